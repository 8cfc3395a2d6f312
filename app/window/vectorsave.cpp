// vectorsave: the picture's run drawn on the vector canvas off the window's thread, then written
// whole through an output file, or not at all.
#include "window/vectorsave.h"

#include <QStatusBar>
#include <QWidget>

namespace {

constexpr int StatusMessageMs = 5000;
// A picture of the usual few thousand samples is written before its progress would show.
constexpr int ProgressAfterMs = 400;

} // namespace

VectorSave::VectorSave(QStatusBar* statusBar, QWidget* window)
    : QObject(window), statusBar_(statusBar), window_(window), job_(new BackgroundJob(window))
{
    connect(job_, &BackgroundJob::finished, this, &VectorSave::Done);
}

VectorSave::~VectorSave()
{
    delete job_;
}

// A second save is refused while one runs, since path_, pdf_, failure_ and written_ are shared
// with the running worker and read again by Done.
bool VectorSave::Start(const PlotRunInput& run, const QString& path)
{
    if (job_->Running()) {
        if (job_->Dialog)
            job_->Dialog->raise();
        return false;
    }
    path_ = path;
    pdf_ = IsPdfPath(path.toStdString());
    // Reset before the worker starts, because Done tells the three outcomes apart from these two
    // fields alone.
    failure_.clear();
    written_ = false;
    const std::string file = path.toStdString(); // UTF-8, as every output path
    const bool pdf = pdf_;
    BackgroundJob::Look look;
    look.objectName = QStringLiteral("SaveProgress");
    look.title = pdf ? QStringLiteral("Als PDF speichern") : QStringLiteral("Bild speichern");
    look.label = QStringLiteral("Das Bild wird gezeichnet …\n%1").arg(path);
    look.showAfterMs = ProgressAfterMs;
    // The lambda takes run, file and pdf by value, so the worker reads none of this object's
    // fields; it writes only failure_ and written_.
    return job_->Start(look, [this, run, file, pdf](JobProgress& progress) {
        PlotRunWatch watch;
        // Returning false once the user cancels lets the run stop early. The run then throws
        // PlotRunAbandoned, which is caught with failure_ left empty, so Done reports a cancel.
        watch.progress = [&progress](std::int64_t done, std::int64_t total) {
            progress.Report(done, total);
            return !progress.Cancelled();
        };
        try {
            const std::string document = pdf ? RunPlotPdf(run, &watch) : RunPlotSvg(run, &watch);
            // A cancel that arrives after drawing but before writing still leaves the file
            // untouched.
            if (progress.Cancelled())
                return;
            failure_ = pdf ? WritePdf(file, document) : WriteSvg(file, document);
            written_ = failure_.empty();
        } catch (const PlotRunAbandoned&) {
        } catch (const std::exception& fault) {
            failure_ = fault.what();
        }
    });
}

void VectorSave::Done()
{
    // The three outcomes: written_ means saved; an empty failure_ without written_ means
    // cancelled; anything else failed with a message.
    if (written_) {
        statusBar_->showMessage(QStringLiteral("Gespeichert: %1").arg(path_), StatusMessageMs);
    } else if (failure_.empty()) {
        statusBar_->showMessage(QStringLiteral("Speichern abgebrochen, nichts geschrieben: %1").arg(path_),
                                StatusMessageMs);
    } else {
        // FailureBox is a QPointer. WA_DeleteOnClose frees the box on close, and the pointer then
        // reads null. open() shows the box without blocking.
        FailureBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Rosettarium"),
                                     QStringLiteral("%1 konnte nicht gespeichert werden:\n%2\n\n%3")
                                         .arg(pdf_ ? QStringLiteral("Das PDF") : QStringLiteral("Das Bild"), path_,
                                              QString::fromUtf8(failure_.c_str())),
                                     QMessageBox::Ok, window_);
        FailureBox->setObjectName(QStringLiteral("SaveFailureBox"));
        FailureBox->setAttribute(Qt::WA_DeleteOnClose);
        FailureBox->open();
    }
    failure_.clear();
    // Releases the message's storage and not just its length.
    failure_.shrink_to_fit();
    emit saveFinished();
}
