// paperoutput: the picture on paper and as PDF. "Datei → Als PDF speichern …", "Drucken …"
// (Ctrl+P) and "Druckvorschau …" take the run of the picture shown (in the export scheme) and
// put it on the page as vectors, scaled to fit inside a margin, with its formula, range and P as
// a caption below.
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class VectorSave;

// The caption under a printed picture: "R = formula   W = lower … upper°   P = value".
QString PrintCaption(const PlotRunInput& run);
// Draws the picture of run with its caption on the printer's current page; false when the printer
// could not be started (its file cannot be written, say).
bool PrintPicture(QPrinter& printer, const PlotRunInput& run);

class PaperOutput : public QObject {
    Q_OBJECT
public:
    // Adds the three entries to fileMenu, before its last one; exportRun gives the run to put on
    // paper (none before the first picture). "Als PDF speichern …" writes through saver, in the
    // background.
    PaperOutput(QMenu* fileMenu, std::function<std::optional<PlotRunInput>()> exportRun, VectorSave* saver,
                QWidget* window);

    // Writes the picture as PDF to path and waits for it; an empty text when done, else the reason.
    QString SavePdf(const QString& path) const;
    // Starts writing the picture as PDF to path in the background; false when there is no picture
    // yet or a save still runs.
    bool StartSavePdf(const QString& path);

    QAction* SavePdfAction;
    QAction* PrintAction;
    QAction* PreviewAction;

private:
    void AskAndSavePdf();
    void Print();
    void Preview();

    std::function<std::optional<PlotRunInput>()> exportRun;
    VectorSave* saver;
    QWidget* window;
};
