// animationclock: the animation of P. Timer3 ticks at the settings' interval; each tick reads P
// from E8, moves it by Rx10's step width in the direction the picture model keeps (held to the
// range by the loop mode), writes it back into E8 and asks for a run. While the user edits E8
// during the animation, ticks go on from the value they last showed and leave the typed text
// alone, and the model draws that value; the typed text takes over with Enter or when the field
// loses the focus.
#pragma once

#include "animation/animation.h"
#include "window/controls.h"
#include "window/picturemodel.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <string>

class AnimationClock : public QObject {
    Q_OBJECT
public:
    // One tick by rule: AnimationStep forwards (the timer, "Einzelschritt vor"), AnimationStepBack
    // backwards ("Einzelschritt zurück").
    using TickRule = AnimationTick (*)(double, bool, long double, const AnimationSettings&);

    // Drives param (E8) by the step width of stepWidth (Rx10); button (D20) says "Stopp" while it
    // runs. The direction is model's, never reset: not when the animation stops and not when the
    // window is shown, so that it carries over from one running phase to the next.
    AnimationClock(UpperCaseEdit* param, StepWidthSpinBox* stepWidth, QPushButton* button, PictureModel* model,
                   QObject* parent);

    bool Running() const { return Timer3->isActive(); }
    // Starts the animation when it stands, else stops it. "Einmal" started with P at its end starts
    // again from the other end, and says so by notice().
    void Toggle();
    void Stop();
    // P from E8 one step on by rule, the new P into E8, then stepped(). A fault reading P
    // stops the animation and is reported by faulted().
    void Step(TickRule rule);
    // The direction of the steps: true adds the step width.
    bool Ascending() const;
    // Enter in a field: P goes back to the typed text.
    void ParamEditDone();

    // The range, interval and loop mode; a tick reads them when it runs.
    const AnimationSettings& Settings() const { return settings; }
    // New settings: the interval at once, the rest at the next tick.
    void ApplySettings(const AnimationSettings& newSettings);
    double StepWidth() const;

signals:
    // Timer3 fell due.
    void tick();
    // P moved: a run is wanted.
    void stepped();
    // Reading P met an arithmetic fault; its message.
    void faulted(const QString& message);
    // Something the user should know, for the status bar.
    void notice(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the user is at work in E8 while the animation runs: it has the focus, and the user
    // has changed it, clicked or pressed a key in it or entered it since it was last entered or left.
    bool ParamBeingEdited() const;
    // "Einmal" with P at its end: P to the other end, drawn and said.
    void RestartOnceAtEnd();
    // Tells the model the P a run draws: the animation's own value while the user edits E8, else
    // E8's text.
    void PublishParam();

    UpperCaseEdit* E8;      // the parameter P, read and written at every tick
    StepWidthSpinBox* Rx10; // the step width
    QPushButton* D20;       // "Simulation" / "Stopp"
    QTimer* Timer3;         // the animation's clock, 50 ms unless the settings say otherwise
    // The model goes before the fields when the window is torn down, and E8 still sends events
    // to the filter then.
    QPointer<PictureModel> model;
    AnimationSettings settings;
    bool paramEdited = false;
    bool paramTouched = false;
    // The text of P the animation goes on from (UTF-8): E8's text at the last tick, or the tick's
    // own value while the user edits E8.
    std::string tickParamText;
};
