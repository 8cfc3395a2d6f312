// pictureoutput: PNG from the shown pixels, SVG and PDF through the core's vector canvases (in the
// background, VectorSave); print through Qt's printer, onto which the SVG of the same run is drawn
// as vectors.
#include "window/pictureoutput.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "window/controls.h"
#include "window/lastfolders.h"
#include "window/plotimage.h"
#include "window/vectorsave.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolBar>
#include <algorithm>

namespace {

// The title of the message boxes about saving.
const QString WindowCaption = QStringLiteral("Rosettarium");
// The dialog title: the menu entry without its underlined letter.
const QString SaveText = QStringLiteral("Bild speichern …");
// The menu entries, each with its underlined letter.
const QString SaveEntry = QStringLiteral("Bild &speichern …");
const QString CopyText = QStringLiteral("Bild &kopieren");
const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");
const QString PngEnding = QStringLiteral(".png");
const QString SvgEnding = QStringLiteral(".svg");
const QString PdfFilter = QStringLiteral("PDF-Dokument (*.pdf)");
// The margin around picture and caption, in parts of the page's shorter side.
constexpr double MarginShare = 0.06;

// A label of the SVG picture: its baseline point, anchor, face, size and colour.
struct SvgLabel {
    QPointF at;
    QString anchor;
    QStringList families;
    // A label without a font-size keeps 0 and is not drawn by DrawLabels.
    double pixels = 0;
    QColor colour;
    QString text;
};

QString Unescaped(QString text)
{
    // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Takes the labels out of svg. Qt's SVG renderer draws text on a printer as outlines, which a
// reader can neither find nor copy; the labels are drawn as text of their own instead.
std::vector<SvgLabel> TakeLabels(QByteArray& svg)
{
    // Matches only text elements whose content has no further markup, together with a newline that
    // follows. Any other text stays in the SVG for the renderer.
    static const QRegularExpression element(QStringLiteral("<text ([^>]*)>([^<]*)</text>\n?"));
    static const QRegularExpression attribute(QStringLiteral("([a-z-]+)=\"([^\"]*)\""));
    std::vector<SvgLabel> labels;
    const QString document = QString::fromUtf8(svg);
    for (auto match = element.globalMatch(document); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        SvgLabel label;
        label.text = Unescaped(found.captured(2));
        double x = 0;
        double y = 0;
        for (auto pairs = attribute.globalMatch(found.captured(1)); pairs.hasNext();) {
            const QRegularExpressionMatch pair = pairs.next();
            const QString name = pair.captured(1);
            const QString value = Unescaped(pair.captured(2));
            if (name == QLatin1String("x"))
                x = value.toDouble();
            else if (name == QLatin1String("y"))
                y = value.toDouble();
            else if (name == QLatin1String("font-size"))
                label.pixels = value.toDouble();
            else if (name == QLatin1String("fill"))
                label.colour = QColor(value);
            else if (name == QLatin1String("text-anchor"))
                label.anchor = value;
            else if (name == QLatin1String("font-family")) {
                // "'DejaVu Sans', sans-serif" becomes the two families DejaVu Sans and sans-serif,
                // tried in that order.
                for (QString family : value.split(QLatin1Char(',')))
                    label.families << family.remove(QLatin1Char('\'')).trimmed();
            }
        }
        // A label without x or y is placed at 0 on that axis.
        label.at = QPointF(x, y);
        labels.push_back(label);
    }
    // Every matched element is removed, its newline included, so the renderer draws none of them
    // as outlines.
    svg = QString(document).remove(element).toUtf8();
    return labels;
}

// Draws the labels as text, in the picture's coordinates mapped onto target.
void DrawLabels(QPainter& painter, const std::vector<SvgLabel>& labels, const QSizeF& picture, const QRectF& target)
{
    painter.save();
    painter.translate(target.topLeft());
    // Picture units map onto the target. An 800-pixel-wide picture in a 4000-pixel-wide target is
    // scaled by 5.
    painter.scale(target.width() / picture.width(), target.height() / picture.height());
    for (const SvgLabel& label : labels) {
        if (label.pixels <= 0)
            continue;
        QFont font;
        font.setFamilies(label.families);
        // Rounded to whole pixels, at least 1.
        font.setPixelSize(qMax(1, qRound(label.pixels)));
        painter.setFont(font);
        painter.setPen(label.colour);
        const double width = QFontMetricsF(font).horizontalAdvance(label.text);
        // The SVG anchor becomes a shift to the left. A 60-pixel-wide label anchored middle starts
        // 30 pixels left of its point; start, or no anchor, starts at the point.
        const double shift = label.anchor == QLatin1String("middle") ? width / 2
                             : label.anchor == QLatin1String("end")  ? width
                                                                     : 0.0;
        painter.drawText(label.at - QPointF(shift, 0), label.text);
    }
    painter.restore();
}

// Tool bar icons are made no smaller than this to fit a small screen.
constexpr int SmallestToolIcon = 12;

} // namespace

void FitOnScreen(QWidget& dialog, const QWidget* over)
{
    // Without a window to go by the primary screen is used; with no screen at all nothing is
    // changed.
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window manager's frame and title bar come on top of the dialog's own size: as much as it
    // gives the window, else what the style reckons.
    QSize decoration = over ? over->window()->frameGeometry().size() - over->window()->geometry().size() : QSize();
    if (decoration.width() <= 0 && decoration.height() <= 0) {
        const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
        const int frame = dialog.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &dialog);
        // With titleBar 30 and frame 2, this reckons 4 pixels in width and 34 in height.
        decoration = QSize(2 * frame, titleBar + 2 * frame);
    }
    const QSize room = screen->availableGeometry().size() - decoration;
    // Polished and laid out first, so that the size hints below are current.
    dialog.ensurePolished();
    if (dialog.layout())
        dialog.layout()->activate();
    // A tool bar narrower than its buttons hides the last ones (the preview's print button) behind
    // its extension: the dialog is made as wide as its tool bars, and where the screen is narrower
    // still, their icons smaller.
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    const int sides = margins.left() + margins.right();
    int barsWidth = 0;
    for (QToolBar* bar : dialog.findChildren<QToolBar*>()) {
        // Icons shrink by 2 pixels per step until the bar fits the screen or they reach
        // SmallestToolIcon; a bar that still does not fit keeps 12-pixel icons.
        while (bar->sizeHint().width() + sides > room.width() && bar->iconSize().width() > SmallestToolIcon)
            bar->setIconSize(bar->iconSize() - QSize(2, 2));
        barsWidth = std::max(barsWidth, bar->sizeHint().width() + sides);
    }
    // The minimum is bounded by the room, so the resize below is never held larger than the
    // screen.
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(room));
    // A size the dialog already has is kept; otherwise its size hint is the start.
    const QSize start = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    // At least three quarters of the screen's height: 750 of a room 1000 high.
    const QSize wanted(std::max(start.width(), barsWidth), std::max(start.height(), room.height() * 3 / 4));
    dialog.resize(wanted.boundedTo(room));
}

QString WithPictureEnding(const QString& path, bool svgChosen)
{
    // A path that already ends in .svg or .png is kept. "bild.jpg" with the PNG filter becomes
    // "bild.jpg.png".
    if (IsSvgPath(path) || path.endsWith(PngEnding, Qt::CaseInsensitive))
        return path;
    return path + (svgChosen ? SvgEnding : PngEnding);
}

QString PrintCaption(const PlotRunInput& run)
{
    // With a numeric P the value is written with up to 10 significant digits; otherwise the typed
    // text.
    const QString p =
        run.paramValue ? QString::number(*run.paramValue, 'g', 10) : QString::fromStdString(Cp1252ToUtf8(run.param));
    return QStringLiteral("R = %1     W = %2 … %3°     P = %4")
        .arg(QString::fromStdString(Cp1252ToUtf8(run.formula)), QString::fromStdString(Cp1252ToUtf8(run.lower)),
             QString::fromStdString(Cp1252ToUtf8(run.upper)), p);
}

bool PrintPicture(QPrinter& printer, const PlotRunInput& run)
{
    // The SVG run keeps P and Q; the picture is the one shown, drawn again as vectors.
    QByteArray svg = QByteArray::fromStdString(RunPlotSvg(run));
    const std::vector<SvgLabel> labels = TakeLabels(svg);
    QSvgRenderer renderer(svg);
    QPainter painter(&printer);
    // The painter fails to start when the printer cannot be opened; nothing is drawn then.
    if (!painter.isActive())
        return false;
    // The printable area in device pixels, with its origin moved to 0,0 below.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double margin = std::min(page.width(), page.height()) * MarginShare;
    const QRectF inside = QRectF(0, 0, page.width(), page.height()).adjusted(margin, margin, -margin, -margin);
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    // Two line heights of a 10-point font are kept free below the picture for the caption.
    const double captionHeight = painter.fontMetrics().height() * 2.0;
    QSizeF size = renderer.defaultSize();
    // The picture fills the width or the height left above the caption, whichever limits first,
    // keeping its aspect.
    size.scale(inside.width(), inside.height() - captionHeight, Qt::KeepAspectRatio);
    const QRectF target(inside.left() + (inside.width() - size.width()) / 2, inside.top(), size.width(), size.height());
    renderer.render(&painter, target);
    // Drawn after the render, onto the same target, so the labels stand over the curves as text.
    DrawLabels(painter, labels, renderer.defaultSize(), target);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(inside.left(), target.bottom(), inside.width(), captionHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, PrintCaption(run));
    return painter.end();
}

// Save and copy come first in "Datei"; an edit with the focus keeps Ctrl+C for its own selected
// text (see EditHistory).
PictureOutput::PictureOutput(QMenu* fileMenu, PlotBox* plotBox, std::function<std::optional<PlotRunInput>()> shownInput,
                             std::function<ColorScheme()> schemeForFiles, QStatusBar* statusBar, QWidget* mainWindow)
    : QObject(mainWindow), box(plotBox), shown(std::move(shownInput)), fileScheme(std::move(schemeForFiles)),
      saver(new VectorSave(statusBar, mainWindow)), window(mainWindow)
{
    SaveAction = MakeNamed<QAction>("SaveAction", SaveEntry, mainWindow);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    CopyAction = MakeNamed<QAction>("CopyAction", CopyText, mainWindow);
    CopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // On the window their shortcuts work anywhere in it; on the plot box they also make its
    // context menu.
    mainWindow->addActions({SaveAction, CopyAction});
    plotBox->addActions({SaveAction, CopyAction});
    plotBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // In an empty menu, first is null and the two entries are appended.
    QAction* first = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().first();
    fileMenu->insertActions(first, {SaveAction, CopyAction});

    SavePdfAction = MakeNamed<QAction>("SavePdfAction", QStringLiteral("Als &PDF speichern …"), this);
    PrintAction = MakeNamed<QAction>("PrintAction", QStringLiteral("&Drucken …"), this);
    PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PreviewAction = MakeNamed<QAction>("PreviewAction", QStringLiteral("Druck&vorschau …"), this);
    // The last entry, presumably closing the program, stays last. The PDF and print entries and a
    // separator go before it.
    QAction* last = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().last();
    fileMenu->insertActions(last, {SavePdfAction, PrintAction, PreviewAction});
    fileMenu->insertSeparator(last);
    mainWindow->addAction(PrintAction);
    connect(SaveAction, &QAction::triggered, this, &PictureOutput::SavePicture);
    connect(CopyAction, &QAction::triggered, this, &PictureOutput::CopyPicture);
    connect(SavePdfAction, &QAction::triggered, this, &PictureOutput::AskAndSavePdf);
    connect(PrintAction, &QAction::triggered, this, &PictureOutput::Print);
    connect(PreviewAction, &QAction::triggered, this, &PictureOutput::Preview);
}

// The run of the picture shown, in the scheme of picture files.
std::optional<PlotRunInput> PictureOutput::ExportRun() const
{
    // Nothing before the first picture; otherwise the shown run with the picture files' scheme.
    std::optional<PlotRunInput> run = shown();
    if (run)
        run->scheme = fileScheme();
    return run;
}

bool PictureOutput::SaveTo(const QString& path)
{
    QString failure = QStringLiteral("Es wird noch kein Bild gezeigt.");
    if (const std::optional<PlotRunInput> run = ExportRun()) {
        try {
            // In the same scheme the PNG takes the shown pixels; in another one the picture is
            // drawn again.
            const bool asShown = run->scheme == shown()->scheme;
            failure = IsSvgPath(path) ? WriteSvg(path, RunPlotSvg(*run))
                                      : WritePng(path, asShown ? box->Picture() : RunPlot(*run));
        } catch (const std::exception& fault) {
            failure = QString::fromUtf8(fault.what());
        }
    }
    // An empty message from the writers means the file was written.
    if (failure.isEmpty())
        return true;
    SaveFailureBox =
        new QMessageBox(QMessageBox::Warning, WindowCaption,
                        QStringLiteral("Das Bild konnte nicht gespeichert werden:\n%1\n\n%2").arg(path, failure),
                        QMessageBox::Ok, window);
    SaveFailureBox->setAttribute(Qt::WA_DeleteOnClose);
    SaveFailureBox->open();
    return false;
}

void PictureOutput::SavePicture()
{
    QString chosenFilter;
    const QString path = QFileDialog::getSaveFileName(window, SaveText, StartFolder(FileKind::Picture),
                                                      PngFilter + ";;" + SvgFilter, &chosenFilter);
    if (path.isEmpty())
        return;
    RememberFolder(FileKind::Picture, path);
    const QString target = WithPictureEnding(path, chosenFilter == SvgFilter);
    const std::optional<PlotRunInput> run = ExportRun();
    // SVG with a picture goes to VectorSave in the background. PNG, or no picture yet, goes to
    // SaveTo, which reports the reason.
    if (run && IsSvgPath(target.toStdString()))
        saver->Start(*run, target);
    else
        SaveTo(target);
}

// A copy is an export: it takes the scheme of picture files.
void PictureOutput::CopyPicture()
{
    // Nothing is shown yet, so the clipboard is left as it is.
    if (box->Picture().isNull())
        return;
    const std::optional<PlotRunInput> run = ExportRun();
    // The picture is drawn again only when the scheme for files differs from the shown one.
    QApplication::clipboard()->setImage(run && run->scheme != shown()->scheme ? RunPlot(*run) : box->Picture());
}

QString PictureOutput::SavePdf(const QString& path) const
{
    const std::optional<PlotRunInput> run = ExportRun();
    if (!run)
        return QStringLiteral("Es ist noch kein Bild gezeichnet.");
    try {
        // Runs at once, not in the background; the message comes back to the caller rather than
        // being shown.
        return QString::fromStdString(WritePdf(path.toStdString(), RunPlotPdf(*run)));
    } catch (const std::exception& fault) {
        return QString::fromUtf8(fault.what());
    }
}

void PictureOutput::AskAndSavePdf()
{
    QString path = QFileDialog::getSaveFileName(window, QStringLiteral("Als PDF speichern"),
                                                StartPath(FileKind::Pdf, QStringLiteral("bild.pdf")), PdfFilter);
    if (path.isEmpty())
        return;
    RememberFolder(FileKind::Pdf, path);
    // "bild" becomes "bild.pdf", but "bild.PDF" is kept as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    StartSavePdf(path);
}

bool PictureOutput::StartSavePdf(const QString& path)
{
    const std::optional<PlotRunInput> run = ExportRun();
    if (!run) {
        auto* warning = new QMessageBox(QMessageBox::Warning, QStringLiteral("Rosettarium"),
                                        QStringLiteral("Das PDF konnte nicht gespeichert werden:\n%1\n\n%2")
                                            .arg(path, QStringLiteral("Es ist noch kein Bild gezeichnet.")),
                                        QMessageBox::Ok, window);
        warning->setAttribute(Qt::WA_DeleteOnClose);
        warning->open();
        return false;
    }
    return saver->Start(*run, path);
}

void PictureOutput::Print()
{
    const std::optional<PlotRunInput> run = ExportRun();
    if (!run)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window);
    // A cancelled dialog or a successful print ends here; only a failed print shows the warning.
    if (dialog.exec() != QDialog::Accepted || PrintPicture(printer, *run))
        return;
    auto* warning = new QMessageBox(QMessageBox::Warning, QStringLiteral("Rosettarium"),
                                    QStringLiteral("Das Bild konnte nicht gedruckt werden."), QMessageBox::Ok, window);
    warning->setAttribute(Qt::WA_DeleteOnClose);
    warning->open();
}

void PictureOutput::Preview()
{
    const std::optional<PlotRunInput> run = ExportRun();
    if (!run)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, window);
    // The run is captured by reference and lives until exec returns. Each repaint the preview asks
    // for draws the picture again, and a failure is not reported.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&run](QPrinter* target) { PrintPicture(*target, *run); });
    // Fitted before exec, so the preview's tool bar shows every button, including print.
    FitOnScreen(dialog, window);
    dialog.exec();
}
