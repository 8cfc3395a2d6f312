// editing: the "Bearbeiten" menu's "Rückgängig" and "Wiederholen" over the formula, the range
// of W and P as a whole, with the curve list's entry that goes with them. A step is what the
// fields held when a picture was drawn from them, and what was typed before the fields were
// replaced (a curve choice, a formula from the history, the last session); keystrokes between
// two pictures are one step. Ctrl+Z and Ctrl+Shift+Z are always the window's, also in a field;
// Ctrl+C in a field with nothing selected copies the picture. It changes the fields and the
// list's selection only on undo and redo, and draws nothing itself.
#pragma once

#include "window/curvelistpanel.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class FieldsPanel;
class QAction;
class QLineEdit;
class QMenu;

class EditHistory : public QObject {
    Q_OBJECT
public:
    // Adds the two entries to editMenu. copyAction's shortcut reaches the window from a field
    // with nothing selected.
    EditHistory(QMenu* editMenu, FieldsPanel* fields, CurveListPanel* list, QAction* copyAction, QObject* parent);

    // A picture is drawn from the fields: they become a step when they differ from the current one.
    void Commit();
    // The fields are about to be replaced: what was typed since the last step becomes one, once a
    // first picture has been drawn.
    void KeepTyped();
    void Undo();
    void Redo();

    QAction* UndoAction;
    QAction* RedoAction;

signals:
    // The fields hold an earlier or later step: the picture is to be drawn anew.
    void restored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step {
        QString formula, lower, upper, param;
        std::optional<CurveEntry> entry;
        bool SameFields(const Step& other) const;
    };
    Step Current() const;
    void Apply(const Step& step);
    // step becomes the current one; what could be redone is dropped.
    void Push(const Step& step);
    // Whether the fields differ from the current step.
    bool Typed() const;
    void UpdateActions();
    // Whether a key belongs to the window rather than to the line edit field.
    bool WindowsKey(const QLineEdit* field, QKeyCombination key) const;

    FieldsPanel* fields;
    CurveListPanel* list;
    QAction* copyAction;
    std::vector<Step> steps;
    std::size_t current = 0; // index into steps, valid when steps is not empty
};
