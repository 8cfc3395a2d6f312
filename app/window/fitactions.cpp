// fitactions: fitting the zoom once or always, and the full screen.
#include "window/fitactions.h"

#include "window/controls.h"
#include "window/picturemodel.h"
#include "window/plotrunner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

FitActions::FitActions(PlotRunner* runner, PictureModel* model, QMenu* viewMenu, QWidget* mainWindow)
    : QObject(mainWindow), window(mainWindow)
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
    // The two actions with shortcuts also belong to the window, so Ctrl+E and F11 fire while the
    // menu is closed.
    mainWindow->addActions({FitAction, FullScreenAction});

    // Only line edits that exist now get the filter, so this object must be built after the
    // window's fields.
    for (QLineEdit* field : mainWindow->findChildren<QLineEdit*>())
        field->installEventFilter(this);
    // The entry's tick follows the window also when the window manager ends the full screen.
    mainWindow->installEventFilter(this);

    connect(FitAction, &QAction::triggered, runner, &PlotRunner::FitZoom);
    connect(AlwaysFitAction, &QAction::toggled, runner, &PlotRunner::SetAlwaysFit);
    // The same as for the faulted-samples entry: the tick follows a View change, such as a
    // restored session, without calling SetAlwaysFit back.
    connect(model, &PictureModel::changed, this, [this, model](PictureChange what) {
        if (what != PictureChange::View || AlwaysFitAction->isChecked() == model->AlwaysFit())
            return;
        const QSignalBlocker quiet(AlwaysFitAction);
        AlwaysFitAction->setChecked(model->AlwaysFit());
    });
    connect(FullScreenAction, &QAction::triggered, this, &FitActions::ToggleFullScreen);
}

void FitActions::ToggleFullScreen()
{
    // XOR flips only the full-screen bit and keeps the other state bits, such as maximized.
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
    // The tick is taken from the window's actual state, not from the action's own toggle.
    FullScreenAction->setChecked(window->isFullScreen());
}

bool FitActions::eventFilter(QObject* watched, QEvent* event)
{
    // Events to the window pass on unchanged; the filter only reads state changes from them.
    if (watched == window) {
        if (event->type() == QEvent::WindowStateChange)
            FullScreenAction->setChecked(window->isFullScreen());
        return QObject::eventFilter(watched, event);
    }
    // If the line edit accepted the ShortcutOverride, it would keep Ctrl+E for itself. Ignoring
    // the event and swallowing it lets the shortcut reach FitAction instead.
    if (event->type() == QEvent::ShortcutOverride &&
        QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == FitAction->shortcut()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
