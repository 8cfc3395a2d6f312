// plotview: the view choices, the pixel scale of the box's screen and the read-out under the mouse.
#include "window/plotview.h"

#include "plotting/readout.h"
#include "window/controls.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A ratio a rounding error above a whole number is that number.
constexpr qreal RatioTolerance = 1e-3;

const struct {
    const char* name;
    const char* text;
    double degrees;
} SamplingSteps[] = {
    {"SamplingStep1", "1°", 1.0},
    {"SamplingStep05", "0,5°", 0.5},
    {"SamplingStep02", "0,2°", 0.2},
    {"SamplingStep01", "0,1°", 0.1},
};

const struct {
    const char* name;
    const char* text;
    NegativeRadii mode;
} NegativeModes[] = {
    {"NegativeRadiiSkip", "weglassen", NegativeRadii::Skip},
    {"NegativeRadiiMirror", "gegenüber zeichnen", NegativeRadii::Mirror},
};

} // namespace

int PixelScaleForRatio(qreal ratio)
{
    if (!(ratio > 1))
        return 1;
    return std::clamp(static_cast<int>(std::ceil(ratio - RatioTolerance)), 1, int(MaxPixelScale));
}

PlotView::PlotView(QWidget* box, QMenu* viewMenu, QLabel* label, QObject* parent)
    : QObject(parent), box(box), label(label)
{
    QMenu* stepMenu = viewMenu->addMenu(QStringLiteral("Abtastung"));
    stepChoices = AddChoices("SamplingSteps");
    for (const auto& step : SamplingSteps)
        stepMenu->addAction(AddChoice(stepChoices, step.name, QString::fromUtf8(step.text), step.degrees));
    QMenu* negativeMenu = viewMenu->addMenu(QStringLiteral("Negative Radien"));
    negativeChoices = AddChoices("NegativeRadii");
    for (const auto& negative : NegativeModes)
        negativeMenu->addAction(
            AddChoice(negativeChoices, negative.name, QString::fromUtf8(negative.text), int(negative.mode)));
    // The first of each is what the window always did.
    stepChoices->actions().constFirst()->setChecked(true);
    negativeChoices->actions().constFirst()->setChecked(true);

    box->setMouseTracking(true);
    box->installEventFilter(this);
}

QActionGroup* PlotView::AddChoices(const char* groupName)
{
    auto* group = MakeNamed<QActionGroup>(groupName, this);
    group->setExclusive(true);
    connect(group, &QActionGroup::triggered, this, &PlotView::changed);
    return group;
}

QAction* PlotView::AddChoice(QActionGroup* group, const char* name, const QString& text, const QVariant& value)
{
    auto* action = MakeNamed<QAction>(name, text, group);
    action->setCheckable(true);
    action->setData(value);
    return action;
}

void PlotView::Apply(PlotRunInput& input) const
{
    input.step = stepChoices->checkedAction()->data().toDouble();
    input.negative = static_cast<NegativeRadii>(negativeChoices->checkedAction()->data().toInt());
    input.scale = PixelScaleForRatio(box->devicePixelRatioF());
}

void PlotView::Show(PlotReadBack& readBack)
{
    std::swap(shown, readBack);
    ReadAt(mouse);
}

bool PlotView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box) {
        if (event->type() == QEvent::MouseMove) {
            mouse = static_cast<QMouseEvent*>(event)->position();
            ReadAt(mouse);
        } else if (event->type() == QEvent::Leave) {
            mouse.reset();
            ReadAt(mouse);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlotView::ReadAt(std::optional<QPointF> position)
{
    // The box shows the picture at its logical size: a box pixel is scale pixels of the picture.
    const std::optional<PictureReading> reading =
        position ? ReadPicture(shown, position->x() * shown.scale, position->y() * shown.scale) : std::nullopt;
    label->setText(reading ? QString::fromStdString(ReadingText(*reading)) : QString());
}
