// animationclock: Timer3, the step of P and the guard of E8 while the user types into it.
#include "window/animationclock.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "plotting/formatreal.h"
#include "window/picturemodel.h"

#include <QEvent>
#include <exception>
#include <optional>

namespace {

const QString RunningCaption = QStringLiteral("Stopp");
const QString StoppedCaption = QStringLiteral("Simulation");

} // namespace

AnimationClock::AnimationClock(UpperCaseEdit* param, StepWidthSpinBox* stepWidth, QPushButton* button,
                               PictureModel* pictureModel, QObject* parent)
    : QObject(parent), E8(param), Rx10(stepWidth), D20(button), model(pictureModel)
{
    Timer3 = MakeNamed<QTimer>("Timer3", this);
    Timer3->setInterval(settings.intervalMs);
    connect(Timer3, &QTimer::timeout, this, &AnimationClock::tick);
    connect(E8, &QLineEdit::textEdited, this, [this] {
        paramEdited = true;
        PublishParam();
    });
    E8->installEventFilter(this);
    connect(E8, &QLineEdit::editingFinished, this, &AnimationClock::ParamEditDone);
}

void AnimationClock::Toggle()
{
    if (Timer3->isActive()) {
        Stop();
        return;
    }
    tickParamText = E8->text().toStdString();
    if (settings.mode == AnimationMode::Once)
        RestartOnceAtEnd();
    Timer3->start();
    D20->setText(RunningCaption);
    PublishParam();
}

// A P that cannot be read is left to the first tick, which reports it.
void AnimationClock::RestartOnceAtEnd()
{
    double p = 0;
    try {
        p = EvalFormula(Utf8ToCp1252(tickParamText), 0);
    } catch (const std::exception&) {
        return;
    }
    const double start = AnimationRunStart(p, model->Ascending(), Rx10->value(), settings);
    if (start == p)
        return;
    tickParamText = FormatReal(AnimationParamWidth, AnimationParamDecimals, start);
    const QString text = QString::fromStdString(tickParamText);
    E8->setText(text);
    emit stepped();
    emit notice(QStringLiteral("P stand schon am Ende: die Animation beginnt wieder bei P %1 = %2.")
                    .arg(start == settings.pFrom ? QStringLiteral("von") : QStringLiteral("bis"), text));
}

void AnimationClock::Stop()
{
    Timer3->stop();
    D20->setText(StoppedCaption);
    PublishParam();
}

void AnimationClock::Step(TickRule rule)
{
    const bool editing = ParamBeingEdited();
    if (!editing)
        tickParamText = E8->text().toStdString();
    double p = 0;
    try {
        p = EvalFormula(Utf8ToCp1252(tickParamText), 0);
    } catch (const std::exception& fault) {
        emit faulted(QString::fromUtf8(fault.what()));
        return;
    }
    const AnimationTick next = rule(p, model->Ascending(), Rx10->value(), settings);
    model->SetAscending(next.ascending);
    tickParamText = next.text;
    if (!editing)
        E8->setText(QString::fromStdString(tickParamText));
    PublishParam();
    emit stepped();
    if (next.finished)
        Stop();
}

bool AnimationClock::Ascending() const
{
    return model->Ascending();
}

void AnimationClock::PublishParam()
{
    if (!model)
        return;
    model->SetAnimatedParam(ParamBeingEdited() ? std::optional<std::string>(tickParamText) : std::nullopt);
}

void AnimationClock::ApplySettings(const AnimationSettings& newSettings)
{
    settings = newSettings;
    Timer3->setInterval(settings.intervalMs);
}

double AnimationClock::StepWidth() const
{
    return Rx10->value();
}

bool AnimationClock::ParamBeingEdited() const
{
    return Timer3->isActive() && E8->hasFocus() && (paramEdited || paramTouched);
}

void AnimationClock::ParamEditDone()
{
    paramEdited = false;
    paramTouched = false;
    PublishParam();
}

// A selection or a cursor placed in E8 must survive the ticks until the user types: a tick
// rewriting the text between a click and the first key would garble what is typed. Leaving the
// field unchanged shows the animation's value again, so the next tick does not go back to the
// value the field held when it was entered.
bool AnimationClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E8) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            paramTouched = true;
            break;
        case QEvent::FocusOut:
            if (Timer3->isActive() && paramTouched && !paramEdited)
                E8->setText(QString::fromStdString(tickParamText));
            paramTouched = false;
            break;
        default:
            break;
        }
        PublishParam();
    }
    return QObject::eventFilter(watched, event);
}
