// screenplacement: the start place from a guessed frame, corrected once the real one is known.
#include "window/screenplacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

// The frame a window manager puts around the window, until it is known: a title bar, thin sides
// and a handle below (openbox: 20 above, 5 below, 1 at the sides; most others less below).
constexpr QMargins FrameGuess(2, 30, 2, 6);
// How long after the first show the frame is watched; window managers frame a new window within
// a few hundred milliseconds, a busy machine takes longer.
constexpr qint64 SettleMs = 3000;
// Checks also without a move or resize (a frame known without either).
constexpr int CheckAfterMs[] = {0, 100, 300, 1000, 2000};
// A window manager that will not take a place is not asked again and again.
constexpr int MostCorrections = 4;
// A frame of an odd number of device pixels loses half a pixel to the scaled geometry: one pixel
// to spare on every side of a known frame.
constexpr QMargins Spare(1, 1, 1, 1);

QMargins FrameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect frame = window->frameGeometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

QRect StartGeometry(const QRect& available, const QMargins& frame, const QSize& wanted, const QSize& minimum)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    const QSize framed = size.grownBy(frame);
    QPoint corner = available.topLeft() +
                    QPoint((available.width() - framed.width()) / 2, (available.height() - framed.height()) / 2);
    corner.setX(std::max(corner.x(), available.left()));
    corner.setY(std::max(corner.y(), available.top()));
    return {corner + QPoint(frame.left(), frame.top()), size};
}

ScreenPlacement::ScreenPlacement(QWidget* mainWindow) : QObject(mainWindow), window(mainWindow)
{
    // Not adjustSize, which keeps a window to two thirds of the screen.
    wanted = mainWindow->sizeHint();
    const QRect available = mainWindow->screen()->availableGeometry();
    // Where the screen has room, the window stands where it always stood: its frame's top left
    // where the client area, centred, would have its own.
    const QPoint centred = available.center() - QRect(QPoint(), wanted).center();
    const QRect framed =
        QRect(centred, wanted).marginsAdded(FrameGuess).translated(FrameGuess.left(), FrameGuess.top());
    if (available.contains(framed)) {
        mainWindow->resize(wanted);
        mainWindow->move(centred);
    } else {
        mainWindow->setGeometry(StartGeometry(available, FrameGuess, wanted, mainWindow->minimumSizeHint()));
    }
    placed = mainWindow->size();
    mainWindow->installEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        if (event->type() == QEvent::Show && !shownFor.isValid()) {
            shownFor.start();
            for (const int ms : CheckAfterMs)
                QTimer::singleShot(ms, this, &ScreenPlacement::Check);
        } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            CheckSoon();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Several events in a row are checked once, after them.
void ScreenPlacement::CheckSoon()
{
    if (checkQueued || settled || !shownFor.isValid())
        return;
    checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        checkQueued = false;
        Check();
    });
}

void ScreenPlacement::Settle()
{
    settled = true;
}

void ScreenPlacement::Check()
{
    if (!shownFor.isValid())
        return;
    if (settled || shownFor.elapsed() > SettleMs) {
        settled = true;
        return;
    }
    if (!window->isVisible() || corrections >= MostCorrections ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect available = window->screen()->availableGeometry();
    // No frame yet: either none will come or it is not known yet; the window is only kept on the
    // screen then, never grown.
    QMargins frame = FrameMargins(window);
    const bool frameKnown = !frame.isNull();
    if (frameKnown)
        frame += Spare;
    // A size this part did not give (beyond a pixel of scaling) was given by the user or the window
    // manager: it stays, as far as the screen holds it.
    const QSize change = window->size() - placed;
    if (std::abs(change.width()) > 1 || std::abs(change.height()) > 1)
        resizedElsewhere = true;
    const QSize size = resizedElsewhere || !frameKnown ? window->size() : wanted;
    const QRect place = StartGeometry(available, frame, size, window->minimumSizeHint());
    const bool onScreen = available.contains(window->geometry().marginsAdded(frame));
    if (onScreen && window->size().expandedTo(place.size()) == window->size())
        return;
    ++corrections;
    placed = place.size();
    window->setGeometry(place);
}
