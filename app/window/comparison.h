// comparison: curves drawn together with the live one. "Kurven → Festhalten" pins the curve as it
// is shown (up to MaxPins, each in a colour of its own), "Festgehaltene Kurven" removes one or all,
// "Kurvenschar …" sets a family over P. Pins and family go into every run's input, so the picture,
// its files, the clipboard and the animation carry them, and the run draws their legend. The picture
// model holds them (and the session keeps them with the rest of it).
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class PictureModel;
class QWidget;

class CurveComparison : public QObject {
    Q_OBJECT
public:
    // Adds the entries to curvesMenu; shown gives what the picture now shown was drawn from; the
    // pins and the family are model's.
    CurveComparison(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shown, PictureModel* model,
                    QWidget* window);

    const std::vector<PinnedCurve>& Pins() const;
    const CurveFamily& Family() const;
    // The shown curve pinned (nothing when no picture is shown or all pins are taken), one pin or
    // all removed, a family set (count 0: none); each then changed().
    void PinShown();
    void RemovePin(std::size_t index);
    void RemoveAllPins();
    void SetFamily(const CurveFamily& newFamily);
    // Opens the family's dialog (FamilyDialog). It shows the values last confirmed with OK, also
    // when they were confirmed unticked; OK with values other than those shown draws the family
    // (ticks "Kurvenschar zeichnen"), Cancel keeps what was confirmed before.
    void AskFamily();
    // The values the dialog shows when next opened.
    const CurveFamily& AskedFamily() const { return asked; }

    // What "Festhalten" says with all pins taken.
    static const QString AllPinsTakenText;

    QAction* PinAction;
    QMenu* PinsMenu;
    QAction* FamilyAction;

signals:
    // Pins or family changed: the picture is to be drawn anew.
    void changed();
    // Something asked for could not be done: why, for the status bar.
    void told(const QString& message);

private:
    void UpdateActions();
    void FillPinsMenu();
    // A family set, by the dialog or the session, is what the dialog shows next.
    void KeepAsked();

    std::function<std::optional<PlotRunInput>()> shown;
    QWidget* window;
    PictureModel* model;
    // The values last confirmed in the dialog or set as the family, count included when unticked.
    CurveFamily asked{0.0, 2.0, 10};
};
