// screenplacement: where the main window starts, and keeping it wholly on the screen while the
// window manager frames it. The frame is only known once the window is shown (and, under X11,
// some time after that), so the start uses a guess and corrects itself as soon as the frame is
// known: for the first seconds after the first show, every move or resize of the window checks
// it again.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// The place of a window that wants the size wanted (its frame excluded) on a screen whose free
// area is available, the frame around it being frame: wanted where the area holds it with its
// frame, else as much as the area holds, but never below minimum. Centred in the area, and the
// frame's top left inside it.
QRect StartGeometry(const QRect& available, const QMargins& frame, const QSize& wanted, const QSize& minimum);

class ScreenPlacement : public QObject {
    Q_OBJECT
public:
    // Gives window its start size (its size hint where the screen has room) and place; call it
    // once the window is built, before it is shown.
    explicit ScreenPlacement(QWidget* window);

    // While the frame settles: the whole frame on the screen, and the start size regained where
    // the frame turned out smaller than guessed. A window the user has resized keeps its size;
    // a maximised or full-screen one is left alone.
    void Check();
    // Ends the watch before its time: the window stays wherever it is put from now on.
    void Settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckSoon();

    QWidget* window;
    QSize wanted; // the start size
    QSize placed; // the size this part gave the window last
    QElapsedTimer shownFor;
    int corrections = 0;
    bool checkQueued = false;
    bool settled = false;
    bool resizedElsewhere = false; // by the user or the window manager: never grown again
};
