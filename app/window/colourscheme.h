// colourscheme: "Ansicht → Farbschema": the picture in light ("Hell", the program's own colours),
// dark ("Dunkel") or as the desktop is ("Wie das System"), and "Exporte immer hell", which keeps
// picture files light whatever the window shows. Both choices are kept in the settings. The
// window's own palette is left to the desktop: its panels keep their fixed light colours.
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>

class SchemeChoice : public QObject {
    Q_OBJECT
public:
    enum class Choice { Light, Dark, System };

    // Adds the submenu to viewMenu with the kept choices.
    SchemeChoice(QMenu* viewMenu, QObject* parent);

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

    Choice choice = Choice::Light;
};
