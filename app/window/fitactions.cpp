// fitactions: fitting the zoom once or always, and the full screen.
#include "window/fitactions.h"

#include "window/controls.h"
#include "window/plotrunner.h"

#include <QMenu>
#include <QWidget>

FitActions::FitActions(PlotRunner* runner, QMenu* viewMenu, QWidget* window) : QObject(window), window(window)
{
    FitAction = MakeNamed<QAction>("FitAction", QStringLiteral("&Einpassen"), this);
    FitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    AlwaysFitAction = MakeNamed<QAction>("AlwaysFitAction", QStringLiteral("&Immer einpassen"), this);
    AlwaysFitAction->setCheckable(true);
    FullScreenAction = MakeNamed<QAction>("FullScreenAction", QStringLiteral("&Vollbild"), this);
    FullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    FullScreenAction->setCheckable(true);
    viewMenu->addSeparator();
    viewMenu->addActions({FitAction, AlwaysFitAction});
    viewMenu->addSeparator();
    viewMenu->addAction(FullScreenAction);
    window->addActions({FitAction, FullScreenAction});

    connect(FitAction, &QAction::triggered, runner, &PlotRunner::FitZoom);
    connect(AlwaysFitAction, &QAction::toggled, runner, &PlotRunner::SetAlwaysFit);
    connect(FullScreenAction, &QAction::triggered, this, &FitActions::ToggleFullScreen);
}

void FitActions::ToggleFullScreen()
{
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
    FullScreenAction->setChecked(window->isFullScreen());
}
