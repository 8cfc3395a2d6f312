// usortier: the main window Tfsortier.
#pragma once

#include <QWidget>

class Tfsortier : public QWidget {
    Q_OBJECT
public:
    explicit Tfsortier(QWidget* parent = nullptr);
};
