// plotview: how the window shows its picture beyond the fields: the "Ansicht" choices of sampling
// step and negative radii, the pixel scale of the plot box's screen, and the read-out of the
// picture under the mouse in the status bar. It writes its choices into the picture model, gives
// each run the pixel scale and takes what the run left behind; it draws nothing itself.
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointF>
#include <QWidget>
#include <optional>

// The pixel scale for a device pixel ratio: the next whole number, 1 to MaxPixelScale.
int PixelScaleForRatio(qreal ratio);

class PictureModel;

class PlotView : public QObject {
    Q_OBJECT
public:
    // Adds the choices to viewMenu, writes them into model, follows the mouse over box and writes
    // the read-out to label.
    PlotView(QWidget* box, QMenu* viewMenu, QLabel* label, PictureModel* model, QObject* parent);

    // The pixel scale of the box for the next run.
    void Apply(PlotRunInput& input) const;
    // The checked sampling step and negative-radii mode by their entries' names ("SamplingStep05",
    // "NegativeRadiiMirror"), and checking them by name; an unknown name leaves its choice as it is.
    // Choose asks for no picture.
    QString StepChoice() const;
    QString NegativeChoice() const;
    void Choose(const QString& step, const QString& negative);
    // Takes what the run of the picture now shown left behind, and hands back the one it held, so
    // that the next run fills memory already in use; the read-out follows it.
    void Show(PlotReadBack& readBack);
    // What the run of the picture now shown left behind.
    const PlotReadBack& Shown() const { return shown; }

signals:
    // A choice changed: the picture is to be drawn anew.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An exclusive group whose choice asks for a new picture, and one choice in it.
    QActionGroup* AddChoices(const char* groupName);
    QAction* AddChoice(QActionGroup* group, const char* name, const QString& text, const QVariant& value);
    // The read-out at a position in the box, or none.
    void ReadAt(std::optional<QPointF> position);
    // The checked choices into the model.
    void Publish();

    QWidget* box;
    PictureModel* model;
    QLabel* label;
    QActionGroup* stepChoices = nullptr;
    QActionGroup* negativeChoices = nullptr;
    PlotReadBack shown;
    std::optional<QPointF> mouse;
};
