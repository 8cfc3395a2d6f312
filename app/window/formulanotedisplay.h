// The notes of a plotting run in the window: the first one in German with its place in a label of
// the status bar of its own (set off from the message of what was drawn), its span in the field
// underlined, every note of a field in that field's tooltip. A click on the label selects the
// span in its field. Without notes nothing shows: the fields and the bar look as without it. It is
// the only owner of the fields' tooltips: the formula field's own is its text, the others have none.
#pragma once

#include "plotting/plotrun.h"

#include <QObject>
#include <QString>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QStatusBar;

class FormulaNoteDisplay : public QObject {
    Q_OBJECT
public:
    // fields: the formula, the lower and upper bound, P, in this order.
    FormulaNoteDisplay(QStatusBar* bar, std::array<QLineEdit*, 4> fields);

    // The notes of the run just done; the fields hold the texts it was drawn from.
    void Show(const PlotRunWatch& watch);
    // No notes (a run that ended in a fault).
    void Clear();

    QLabel* Label() const { return label; }
    // The first note as the label shows it, without markup; empty when there is none.
    const QString& FirstNote() const { return firstNote; }
    // Selects the span of the first note in its field and gives the field the focus.
    void SelectFirst();

private:
    struct Shown {
        int field = 0;
        FormulaNote note;
    };

    void Underline(QLineEdit* field, int start, int length);
    void RestoreTooltips();
    // The field's tooltip without notes.
    QString OwnTooltip(int field) const;

    QLabel* label;
    std::array<QLineEdit*, 4> fields;
    std::array<QString, 4> notesOfField; // the tooltip lines added to each field
    std::vector<Shown> shown;
    QString firstNote;
};

// A note as the window words it: "Zeichen 8: „+5“ wurde nicht gelesen", with the field named for
// the bounds and P ("Feld P, Zeichen 2: …").
QString WindowNoteText(int field, const FormulaNote& note);
