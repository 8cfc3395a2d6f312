#include "usortier.h"

Tfsortier::Tfsortier(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Rosettarium");
    setFixedSize(1008, 690);
}
