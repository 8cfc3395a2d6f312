/*
 * Keeps a rich-text link in the status bar that emits fitWanted when activated. Show decides from
 * the run's reason texts whether the link appears, and Hide takes it away again. While the link
 * shows, the count label's horizontal policy is Maximum, so the link sits right beside the count.
 */
#include "window/fitlink.h"

#include <QLabel>
#include <QStatusBar>

FitLink::FitLink(QStatusBar* bar, QLabel* countLabel) : QObject(bar), count(countLabel)
{
    label = new QLabel(bar);
    label->setObjectName("FitLinkLabel");
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setText(QStringLiteral("<a href=\"fit\">Einpassen</a>"));
    label->setToolTip(QStringLiteral("Den Zoom so wählen, dass die Kurve ins Gitter passt (Ansicht → Einpassen)"));
    label->hide();
    bar->addWidget(label);
    // The href is not inspected: any activation of the link means a fit.
    connect(label, &QLabel::linkActivated, this, &FitLink::fitWanted);
}

void FitLink::Show(const PlotRunWatch& watch)
{
    const bool shown = ReasonTexts(watch.reasons, NoteLanguage::German).fitShows;
    // The count's label takes the bar's free room otherwise, which would push the link to its end.
    count->setSizePolicy(shown ? QSizePolicy::Maximum : QSizePolicy::Preferred, count->sizePolicy().verticalPolicy());
    label->setVisible(shown);
}

void FitLink::Hide()
{
    count->setSizePolicy(QSizePolicy::Preferred, count->sizePolicy().verticalPolicy());
    label->hide();
}
