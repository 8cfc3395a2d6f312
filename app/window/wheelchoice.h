// wheelchoice: "Ansicht → Mausrad zoomt um den Mauszeiger" (off at start, kept in the settings at
// once when changed). On, the wheel over the picture keeps the point under the mouse where it is;
// off, it zooms about the pole as it always did. The runner does the zooming.
#pragma once

#include <QAction>
#include <QObject>

class PlotRunner;
class QMenu;

class WheelChoice : public QObject {
    Q_OBJECT
public:
    // Adds the entry to viewMenu after after (at its end when after is not in it) and gives the
    // runner the kept choice.
    WheelChoice(PlotRunner* runner, QMenu* viewMenu, QAction* after, QObject* parent);

    QAction* WheelAboutMouseAction;
};
