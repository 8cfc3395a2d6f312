// plotview: the view choices, the pixel scale of the box's screen and the read-out under the mouse.
#include "window/plotview.h"

#include "plotting/readout.h"
#include "window/controls.h"
#include "window/picturemodel.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

// A ratio a rounding error above a whole number is that number.
constexpr qreal RatioTolerance = 1e-3;

// A sampling step's entry: "0.&5°" named "SamplingStep05". Its underlined digit is the last one
// that no entry before it underlines ("&0.1°" after "&1°"); underlined gathers them.
QString StepText(const SamplingStepChoice& step, QString& underlined)
{
    QString text = QString::fromLatin1(step.name);
    for (auto i = text.size() - 1; i >= 0; --i) {
        if (text[i].isDigit() && !underlined.contains(text[i])) {
            underlined += text[i];
            text.insert(i, '&');
            break;
        }
    }
    return text + QStringLiteral("°");
}

QByteArray StepName(const SamplingStepChoice& step)
{
    return "SamplingStep" + QByteArray(step.name).replace(".", "");
}

// A negative-radii mode's entry: "&gegenüber zeichnen" named "NegativeRadiiMirror".
QString NegativeText(NegativeRadii mode)
{
    return mode == NegativeRadii::Mirror ? QStringLiteral("&gegenüber zeichnen") : QStringLiteral("&weglassen");
}

QByteArray NegativeName(const NegativeRadiiChoice& negative)
{
    QByteArray name(negative.name);
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return "NegativeRadii" + name;
}

} // namespace

int PixelScaleForRatio(qreal ratio)
{
    if (!(ratio > 1))
        return 1;
    return std::clamp(static_cast<int>(std::ceil(ratio - RatioTolerance)), 1, int(MaxPixelScale));
}

PlotView::PlotView(QWidget* plotBox, QMenu* viewMenu, QLabel* textLabel, PictureModel* pictureModel, QObject* parent)
    : QObject(parent), box(plotBox), model(pictureModel), label(textLabel)
{
    QMenu* stepMenu = viewMenu->addMenu(QStringLiteral("&Abtastung"));
    stepChoices = AddChoices("SamplingSteps");
    QString underlined;
    for (const SamplingStepChoice& step : SamplingStepChoices)
        stepMenu->addAction(
            AddChoice(stepChoices, StepName(step).constData(), StepText(step, underlined), step.degrees));
    QMenu* negativeMenu = viewMenu->addMenu(QStringLiteral("&Negative Radien"));
    negativeChoices = AddChoices("NegativeRadii");
    for (const NegativeRadiiChoice& negative : NegativeRadiiChoices)
        negativeMenu->addAction(AddChoice(negativeChoices, NegativeName(negative).constData(),
                                          NegativeText(negative.mode), int(negative.mode)));
    // The first of each is what the window always did.
    stepChoices->actions().constFirst()->setChecked(true);
    negativeChoices->actions().constFirst()->setChecked(true);
    Publish();

    plotBox->setMouseTracking(true);
    plotBox->installEventFilter(this);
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
    // However a choice is checked, the model follows it.
    connect(action, &QAction::toggled, this, &PlotView::Publish);
    return action;
}

void PlotView::Publish()
{
    if (!stepChoices || !negativeChoices || !stepChoices->checkedAction() || !negativeChoices->checkedAction())
        return;
    model->SetSampling(stepChoices->checkedAction()->data().toDouble(),
                       static_cast<NegativeRadii>(negativeChoices->checkedAction()->data().toInt()));
}

void PlotView::Apply(PlotRunInput& input) const
{
    input.scale = PixelScaleForRatio(box->devicePixelRatioF());
}

QString PlotView::StepChoice() const
{
    return stepChoices->checkedAction()->objectName();
}

QString PlotView::NegativeChoice() const
{
    return negativeChoices->checkedAction()->objectName();
}

void PlotView::Choose(const QString& step, const QString& negative)
{
    for (QActionGroup* group : {stepChoices, negativeChoices})
        for (QAction* choice : group->actions())
            if (choice->objectName() == (group == stepChoices ? step : negative))
                choice->setChecked(true);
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
