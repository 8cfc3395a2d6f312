// pictureoutput: the picture out of the window. "Bild speichern …" (Ctrl+S) writes it as PNG or SVG,
// "Bild kopieren" (Ctrl+C) puts it onto the clipboard, "Als PDF speichern …", "Drucken …" (Ctrl+P)
// and "Druckvorschau …" put it on paper as vectors, scaled to fit inside a margin, with its
// formula, range and P as a caption below. Each takes the run of the picture shown, in the scheme
// of picture files.
#pragma once

#include "plotting/plotrun.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PlotBox;
class QPainter;
class QPrinter;
class QStatusBar;
class VectorSave;

// The file name for a picture chosen in the save dialog: kept when it ends in ".png" or ".svg" (any
// case), else given the ending of the chosen type.
QString WithPictureEnding(const QString& path, bool svgChosen);

// The caption under a printed picture: "R = formula   W = lower … upper°   P = value".
QString PrintCaption(const PlotRunInput& run);
// Draws the picture of run with its caption on the printer's current page; false when the printer
// could not be started (its file cannot be written, say).
bool PrintPicture(QPrinter& printer, const PlotRunInput& run);
// Holds a dialog to the screen of over (its frame included), so that none of its buttons lie
// off the screen at a large scale.
void FitOnScreen(QWidget& dialog, const QWidget* over);

class PictureOutput : public QObject {
    Q_OBJECT
public:
    // Puts "Bild speichern …" and "Bild kopieren" at the top of fileMenu and into box's context
    // menu, the paper's three entries before fileMenu's last one; their shortcuts work in the
    // whole window. shown gives the run of the picture box shows (none before the first),
    // fileScheme the scheme of picture files and print; saves report in statusBar.
    PictureOutput(QMenu* fileMenu, PlotBox* box, std::function<std::optional<PlotRunInput>()> shown,
                  std::function<ColorScheme()> fileScheme, QStatusBar* statusBar, QWidget* window);

    // The run of the picture shown in the scheme of picture files and print; none before the first.
    std::optional<PlotRunInput> ExportRun() const;
    // Writes the picture shown to path: SVG when the name ends in ".svg" (any case), drawn anew
    // from the same inputs and P, else the shown pixels as PNG. A failure shows a message box with
    // the reason and changes nothing else. Returns whether the file was written.
    bool SaveTo(const QString& path);
    // Asks for a file name, then SaveTo for PNG; an SVG is drawn and written by VectorSaver in the
    // background.
    void SavePicture();
    // Puts the picture shown onto the clipboard as an image.
    void CopyPicture();
    // Writes the picture as PDF to path and waits for it; an empty text when done, else the reason.
    QString SavePdf(const QString& path) const;
    // Starts writing the picture as PDF to path in the background; false when there is no picture
    // yet or a save still runs.
    bool StartSavePdf(const QString& path);
    // The SVG and PDF saves of the menus, off the window's thread.
    VectorSave* VectorSaver() const { return saver; }

    QAction* SaveAction;
    QAction* CopyAction;
    QAction* SavePdfAction;
    QAction* PrintAction;
    QAction* PreviewAction;
    // The box of the last failed save, while it is open.
    QPointer<QMessageBox> SaveFailureBox;

private:
    void AskAndSavePdf();
    void Print();
    void Preview();

    PlotBox* box;
    std::function<std::optional<PlotRunInput>()> shown;
    std::function<ColorScheme()> fileScheme;
    VectorSave* saver;
    QWidget* window;
};
