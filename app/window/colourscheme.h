// colourscheme: "Ansicht → Farbschema": the picture and the window in light ("Hell", the program's
// own colours), dark ("Dunkel") or as the desktop is ("Wie das System"), and "Exporte immer hell",
// which keeps picture files light whatever the window shows. Both choices are kept in the settings.
// Dark gives the application a dark palette and the window's panels, labels and marks their dark
// counterparts; light leaves everything as the program always showed it.
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <QPalette>
#include <QWidget>

// The application's palette in the dark scheme: its text at least 4.5:1 on its grounds.
QPalette DarkPalette();

class PictureModel;

class SchemeChoice : public QObject {
    Q_OBJECT
public:
    enum class Choice { Light, Dark, System };

    // Adds the submenu to viewMenu with the kept choices, and gives window and model the kept scheme.
    SchemeChoice(QMenu* viewMenu, PictureModel* model, QWidget* window);
    // The application's palette goes back to the desktop's with the window.
    ~SchemeChoice() override;

    // The scheme of the window's picture, and of picture files and print.
    ColorScheme Shown() const;
    ColorScheme ForExport() const;

    QActionGroup* Choices;
    QAction* ExportsLightAction;

signals:
    // The scheme of the window changed: the picture is to be drawn anew.
    void changed();

private:
    void Choose(Choice choice);
    // Gives the application and the window the colours of the scheme shown.
    void ApplyToWindow();

    QWidget* window;
    PictureModel* model;
    Choice choice = Choice::Light;
};
