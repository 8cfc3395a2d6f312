// fitactions: the "Ansicht" entries that fit the picture to the curve and the window to the
// screen: "Einpassen" (Ctrl+E), "Immer einpassen" (off at start) and "Vollbild" (F11).
#pragma once

#include <QAction>
#include <QObject>

class PictureModel;
class PlotRunner;
class QMenu;
class QWidget;

class FitActions : public QObject {
    Q_OBJECT
public:
    // Adds the entries to viewMenu; their shortcuts work in the whole window. "Immer einpassen"
    // shows model's choice, also when the session brings it back.
    FitActions(PlotRunner* runner, PictureModel* model, QMenu* viewMenu, QWidget* window);

    QAction* FitAction;
    QAction* AlwaysFitAction;
    QAction* FullScreenAction;

protected:
    // A line edit takes Ctrl+E for the end of its line before any shortcut sees it; in the
    // window's fields it fits the picture instead (the End key still goes to the end).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleFullScreen();

    QWidget* window;
};
