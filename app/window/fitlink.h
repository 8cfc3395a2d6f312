// After the count of a run whose points lie outside the grid: a link "Einpassen" that fits the
// zoom, as "Ansicht → Einpassen" does. Hidden otherwise, so that the status bar looks as without it.
#pragma once

#include "plotting/plotrun.h"

#include <QObject>

class QLabel;
class QStatusBar;

class FitLink : public QObject {
    Q_OBJECT
public:
    // The link follows the label that holds the count.
    FitLink(QStatusBar* bar, QLabel* countLabel);

    QLabel* Label() const { return label; }

    // Shows the link when fitting would show the run's points.
    void Show(const PlotRunWatch& watch);
    void Hide();

signals:
    void fitWanted();

private:
    QLabel* label;
    QLabel* count;
};
