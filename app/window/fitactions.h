// fitactions: the "Ansicht" entries that fit the picture to the curve and the window to the
// screen: "Einpassen" (Ctrl+E), "Immer einpassen" (off at start) and "Vollbild" (F11).
#pragma once

#include <QAction>
#include <QObject>

class PlotRunner;
class QMenu;
class QWidget;

class FitActions : public QObject {
    Q_OBJECT
public:
    // Adds the entries to viewMenu; their shortcuts work in the whole window.
    FitActions(PlotRunner* runner, QMenu* viewMenu, QWidget* window);

    QAction* FitAction;
    QAction* AlwaysFitAction;
    QAction* FullScreenAction;

private:
    void ToggleFullScreen();

    QWidget* window;
};
