// "Animation einstellen …": the range of P, the tick interval and the loop mode of the window's
// animation. A range whose start is not below its end is refused with a message.
#pragma once

#include "animation/animation.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QSpinBox>

class AnimationSettingsDialog : public QDialog {
    Q_OBJECT
public:
    AnimationSettingsDialog(const AnimationSettings& settings, QWidget* parent);

    AnimationSettings Settings() const;
    void accept() override;

    QDoubleSpinBox* PFrom;
    QDoubleSpinBox* PTo;
    QSpinBox* Interval;
    QComboBox* Mode;
};
