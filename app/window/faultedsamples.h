// faultedsamples: the "Ansicht" entry "Stellen mit Fehlercode auslassen" (off at start): samples
// whose evaluation left code 2 or 4 are left out of the picture instead of drawn with the
// interpreter's substitute value.
#pragma once

#include <QAction>
#include <QObject>

class PictureModel;
class QMenu;

class FaultedSamplesChoice : public QObject {
    Q_OBJECT
public:
    // Adds the entry to viewMenu; it shows model's choice, also when the session brings it back.
    FaultedSamplesChoice(PictureModel* model, QMenu* viewMenu, QObject* parent);

    QAction* SkipAction;

signals:
    // The user changed the choice: the picture is to be drawn again.
    void changed();
};
