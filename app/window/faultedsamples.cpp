// faultedsamples: leaving out the samples drawn with a substitute value.
#include "window/faultedsamples.h"

#include "window/controls.h"
#include "window/picturemodel.h"

#include <QMenu>
#include <QSignalBlocker>

FaultedSamplesChoice::FaultedSamplesChoice(PictureModel* model, QMenu* viewMenu, QObject* parent) : QObject(parent)
{
    SkipAction = MakeNamed<QAction>("SkipFaultedAction", QStringLiteral("Stellen mit Fehlercode a&uslassen"), this);
    SkipAction->setCheckable(true);
    // The tick starts from the model's current choice, not from off, so a choice already set shows
    // as ticked.
    SkipAction->setChecked(model->SkipFaulted());
    SkipAction->setToolTip(QStringLiteral("Stellen, an denen die Formel Code 2 oder 4 hinterlässt, nicht zeichnen"));
    viewMenu->addSeparator();
    viewMenu->addAction(SkipAction);
    // Only a toggle from the user arrives here; it sets the model and tells the window to redraw.
    connect(SkipAction, &QAction::toggled, this, [this, model](bool on) {
        model->SetSkipFaulted(on);
        emit changed();
    });
    connect(model, &PictureModel::changed, this, [this, model](PictureChange what) {
        // The model reports other kinds of change too. Only a View change can bring a new choice,
        // and an equal tick leaves nothing to do.
        if (what != PictureChange::View || SkipAction->isChecked() == model->SkipFaulted())
            return;
        // Blocking keeps setChecked from firing toggled, which would set the model again and emit
        // changed as if the user had chosen.
        const QSignalBlocker quiet(SkipAction);
        SkipAction->setChecked(model->SkipFaulted());
    });
}
