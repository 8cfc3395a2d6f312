/*
 * Ties the animation clock, the plot runner and the window's menus together. The Animation menu
 * drives the clock directly. Saving turns the shown run into a list of P values and hands them,
 * with a copy of the run, to a BackgroundJob that writes the file on its worker thread. Export
 * sets the per-export state (frames_, path_, startNote_, exportClock_) before the job starts. The
 * worker writes only report_, which ExportDone reads once the job's finished signal arrives.
 * SaveAnimationAction stays disabled in between, and an event filter on the window holds back
 * closing while the job runs.
 */
#include "window/animationstudio.h"

#include "plotting/formatreal.h"
#include "window/animationclock.h"
#include "window/animationsettingsdialog.h"
#include "window/lastfolders.h"
#include "window/plotrunner.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

namespace {

const QString SaveTitle = QStringLiteral("Animation speichern");
const QString GifFilter = QStringLiteral("GIF-Animation (*.gif)");
const QString WebpFilter = QStringLiteral("WebP-Animation (*.webp)");
const QString FolderFilter = QStringLiteral("PNG-Einzelbilder in einen Ordner (*)");
constexpr int StatusMessageMs = 5000;
constexpr int MsPerSecond = 1000;

QString PText(double p)
{
    // Uses the animation's fixed width and decimals, so P reads the same in every message.
    return QString::fromStdString(FormatReal(AnimationParamWidth, AnimationParamDecimals, p));
}

// The name as the chosen type wants it: its ending, or "/" for a folder of frames.
QString WithAnimationEnding(QString path, const QString& filter)
{
    // A trailing '/' is what tells Export to write PNG frames; for example, "bilder" becomes
    // "bilder/".
    if (filter == FolderFilter)
        return path.endsWith('/') ? path : path + '/';
    // Any filter other than WebP, an empty one included, gives ".gif". The check ignores case, so
    // "A.GIF" is kept and "a" becomes "a.gif".
    const QString ending = filter == WebpFilter ? QStringLiteral(".webp") : QStringLiteral(".gif");
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

} // namespace

// job_ has the window as its parent rather than this object, which is why the destructor deletes
// it explicitly.
AnimationStudio::AnimationStudio(AnimationClock* clock, PlotRunner* runner, QMenu* animationMenu, QMenu* fileMenu,
                                 QStatusBar* statusBar, QWidget* window)
    : QObject(window), clock_(clock), runner_(runner), animationMenu_(animationMenu), fileMenu_(fileMenu),
      statusBar_(statusBar), window_(window), job_(new BackgroundJob(window))
{
    setObjectName(QStringLiteral("AnimationStudio"));
    BuildActions();
    // The label ignores the reported total and counts against frames_, which Export fixes before
    // the job starts.
    job_->LabelText = [this](std::int64_t done, std::int64_t) { return ProgressText(done); };
    connect(job_, &BackgroundJob::finished, this, &AnimationStudio::ExportDone);
    connect(clock_, &AnimationClock::notice, this,
            [this](const QString& text) { statusBar_->showMessage(text, StatusMessageMs); });
    // Needed so eventFilter sees the window's close events.
    window_->installEventFilter(this);
}

// BackgroundJob's destructor raises the cancel flag and waits for the worker thread before
// returning.
AnimationStudio::~AnimationStudio()
{
    // A running export writes into this object: it ends first.
    delete job_;
}

void AnimationStudio::BuildActions()
{
    QMenu* menu = animationMenu_;
    // Start/Stopp goes straight to the clock, without passing through this object.
    StartStopAction = menu->addAction(QStringLiteral("&Start/Stopp"), clock_, &AnimationClock::Toggle);
    StartStopAction->setShortcut(QKeySequence(Qt::Key_F5));
    StepForwardAction = menu->addAction(QStringLiteral("Einzelschritt &vor"), this, &AnimationStudio::StepForward);
    StepForwardAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    StepBackAction = menu->addAction(QStringLiteral("Einzelschritt &zurück"), this, &AnimationStudio::StepBack);
    StepBackAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    menu->addSeparator();
    SettingsAction = menu->addAction(QStringLiteral("&Einstellungen …"), this, &AnimationStudio::EditSettings);
    // Single steps are for a stopped animation.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        StepForwardAction->setEnabled(!clock_->Running());
        StepBackAction->setEnabled(!clock_->Running());
    });

    SaveAnimationAction = new QAction(QStringLiteral("&Animation speichern …"), this);
    SaveAnimationAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(SaveAnimationAction, &QAction::triggered, this, &AnimationStudio::SaveAnimation);
    // With the picture's entries, before the first separator of "Datei".
    const QList<QAction*> entries = fileMenu_->actions();
    const auto separator = std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->isSeparator(); });
    // When "Datei" has no separator, inserting before nullptr appends the entry at the end.
    fileMenu_->insertAction(separator != entries.end() ? *separator : nullptr, SaveAnimationAction);
}

void AnimationStudio::StepForward()
{
    if (!clock_->Running())
        clock_->Step(AnimationStep);
}

void AnimationStudio::StepBack()
{
    if (!clock_->Running())
        clock_->Step(AnimationStepBack);
}

void AnimationStudio::EditSettings()
{
    // The dialog is parented to the window, does not block, and deletes itself on close.
    auto* dialog = new AnimationSettingsDialog(clock_->Settings(), window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // accepted comes only after the dialog's own validation passed, so the clock never receives a
    // range it refused.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { clock_->ApplySettings(dialog->Settings()); });
    dialog->open();
}

void AnimationStudio::SaveAnimation()
{
    // With no shown run, the question is skipped and Export reports that no picture is shown.
    const std::optional<PlotRunInput>& shown = runner_->ShownRun();
    if (shown && !CurveDependsOnParam(*shown)) {
        QMessageBox question(QMessageBox::Question, SaveTitle,
                             QStringLiteral("Die Kurve hängt nicht von P ab: jedes Bild der Animation wäre gleich. "
                                            "Lieber das Bild speichern?"),
                             QMessageBox::NoButton, window_);
        question.setObjectName(QStringLiteral("NoParamQuestion"));
        QPushButton* still = question.addButton(QStringLiteral("&Bild speichern …"), QMessageBox::AcceptRole);
        QPushButton* anyway = question.addButton(QStringLiteral("&Trotzdem als Animation"), QMessageBox::ActionRole);
        question.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        question.setDefaultButton(still);
        question.exec();
        // Three outcomes: the still button emits the signal and returns; "Trotzdem" goes on;
        // cancelling or closing the box returns as well.
        if (question.clickedButton() == still)
            emit stillPictureWanted();
        if (question.clickedButton() != anyway)
            return;
    }
    QString filter;
    const QString path = QFileDialog::getSaveFileName(window_, SaveTitle, StartFolder(FileKind::Animation),
                                                      GifFilter + ";;" + WebpFilter + ";;" + FolderFilter, &filter);
    if (path.isEmpty())
        return;
    const QString target = WithAnimationEnding(path, filter);
    // The folder is remembered even if Export then refuses to start.
    RememberFolder(FileKind::Animation, target);
    Export(target);
}

bool AnimationStudio::Export(const QString& path)
{
    // One export at a time; a second request returns false without a message.
    if (job_->Running())
        return false;
    const std::optional<PlotRunInput>& shown = runner_->ShownRun();
    if (!shown) {
        ShowMessage(QStringLiteral("Es wird noch kein Bild gezeigt."));
        return false;
    }
    const AnimationSettings settings = clock_->Settings();
    const long double step = clock_->StepWidth();
    // Derives the first P and the direction from the shown P, the clock's direction, the step and
    // the settings.
    const AnimationPassBegin begin = AnimationPassBeginning(*shown->paramValue, clock_->Ascending(), step, settings);
    const double start = begin.p;
    // "Einmal" with P already at its end starts from the other end rather than save one frame.
    startNote_.clear();
    // Example: with a range of 0 … 10 and the shown P at 15, the pass starts where the first step
    // leads, and this note explains why.
    if (!AnimationParamInRange(*shown->paramValue, settings) && start != *shown->paramValue)
        startNote_ = QStringLiteral("P liegt außerhalb des Bereichs %1 … %2: gespeichert wird ab P = %3, wohin die "
                                    "Animation mit ihrem ersten Schritt geht.")
                         .arg(PText(settings.pFrom), PText(settings.pTo), PText(start));
    else if (settings.mode == AnimationMode::Once && start != *shown->paramValue)
        startNote_ = QStringLiteral("P stand schon am Ende: gespeichert wird ab P %1 = %2.")
                         .arg(start == settings.pFrom ? QStringLiteral("von") : QStringLiteral("bis"), PText(start));
    // The list is capped at MaxAnimationFrames; beyond that the pass reports TooManyFrames instead
    // of the values.
    AnimationPass pass = AnimationPassParams(start, begin.ascending, step, settings, MaxAnimationFrames);
    if (pass.problem == AnimationPassProblem::NoStep) {
        ShowMessage(QStringLiteral("Die Schrittweite ist 0: P bleibt stehen, es gibt keine Animation zu speichern."));
        return false;
    }
    if (pass.problem == AnimationPassProblem::TooManyFrames) {
        ShowMessage(QStringLiteral("Die Animation hätte mehr als %1 Bilder.").arg(MaxAnimationFrames));
        return false;
    }

    // frames_ must be set before Start, because ProgressText reads it as the dialog opens.
    frames_ = pass.params.size();
    path_ = path;
    exportClock_.start();
    if (!startNote_.isEmpty())
        statusBar_->showMessage(startNote_, StatusMessageMs);

    const std::string file = path.toStdString(); // UTF-8, as every output path
    // The frames have the settings' size, whatever size the window's picture has.
    PlotRunInput input = *shown;
    input.width = settings.frameWidth;
    input.height = settings.frameHeight;
    if (FileScheme)
        input.scheme = FileScheme();
    BackgroundJob::Look look;
    look.title = SaveTitle;
    // One bar step per frame; BackgroundJob scales each reported done/total pair to this count.
    look.steps = int(frames_);
    // The lambda owns its input, the P list, the path and the delay, so nothing it reads lives on
    // the GUI side. Only report_ is shared, and it is read after finished.
    job_->Start(look, [this, input = std::move(input), params = std::move(pass.params), file,
                       delay = settings.intervalMs](JobProgress& progress) {
        report_ = ExportAnimation(input, params, file, delay, [&progress](std::size_t done, std::size_t total) {
            progress.Report(std::int64_t(done), std::int64_t(total));
            // Returns whether to go on: false once the dialog's button or CancelExport has raised
            // the cancel flag.
            return !progress.Cancelled();
        });
    });
    // Progress is a QPointer, so it becomes null once the job deletes the dialog after the work
    // ends.
    Progress = job_->Dialog;
    SaveAnimationAction->setEnabled(false);
    return true;
}

void AnimationStudio::CancelExport()
{
    job_->Cancel();
}

// The estimate scales the time so far by the frames still to come. For example, 8000 ms for 40 of
// 100 frames gives 8000 / 40 × 60 / 1000 = 12 s. It is skipped at done = 0 to avoid dividing by
// zero, and rounded up.
QString AnimationStudio::ProgressText(std::int64_t done) const
{
    QString text = QStringLiteral("Bild %1 von %2").arg(done).arg(frames_);
    if (!startNote_.isEmpty())
        text = startNote_ + "\n" + text;
    if (done > 0) {
        const double left =
            double(exportClock_.elapsed()) / double(done) * double(std::int64_t(frames_) - done) / MsPerSecond;
        text += QStringLiteral("\nnoch etwa %1 s").arg(std::ceil(left));
    }
    return text;
}

void AnimationStudio::ExportDone()
{
    SaveAnimationAction->setEnabled(true);
    const AnimationExportReport& report = report_;
    // The order decides the message: cancelled first, then no frame drawn, then a write failure,
    // then single or multiple faulty frames, and success last.
    if (report.cancelled) {
        statusBar_->showMessage(QStringLiteral("Speichern der Animation abgebrochen"), StatusMessageMs);
    } else if (report.AllFaulted(frames_)) {
        ShowMessage(QStringLiteral("Kein Bild der Animation ließ sich zeichnen (%1): es wurde nichts gespeichert.")
                        .arg(QString::fromUtf8(report.firstFault.c_str())));
    } else if (!report.failure.empty()) {
        // The failure text is decoded as local 8-bit, while the fault texts are read as UTF-8.
        ShowMessage(QStringLiteral("Die Animation konnte nicht gespeichert werden:\n%1\n\n%2")
                        .arg(path_, QString::fromLocal8Bit(report.failure.c_str())));
    } else if (report.faulted == 1) {
        ShowMessage(QStringLiteral("Die Animation ist gespeichert. 1 von %1 Bildern ließ sich nicht zeichnen, "
                                   "bei P = %2 (%3); es zeigt das Bild davor.")
                        .arg(frames_)
                        .arg(PText(report.firstFaultP), QString::fromUtf8(report.firstFault.c_str())));
    } else if (report.faulted > 0) {
        ShowMessage(QStringLiteral("Die Animation ist gespeichert. %1 von %2 Bildern ließen sich nicht zeichnen, "
                                   "das erste bei P = %3 (%4); sie zeigen das Bild davor.")
                        .arg(report.faulted)
                        .arg(frames_)
                        .arg(PText(report.firstFaultP), QString::fromUtf8(report.firstFault.c_str())));
    } else {
        statusBar_->showMessage((startNote_.isEmpty() ? QString() : startNote_ + " ") +
                                    QStringLiteral("Animation gespeichert: %1").arg(path_),
                                StatusMessageMs);
    }
    // Emitted for every outcome, so listeners need not tell them apart.
    emit exportFinished();
}

// Closing the window (Ctrl+Q, "Beenden", the title bar) during an export asks before the export is
// given up; the window closes only when it is.
bool AnimationStudio::eventFilter(QObject* watched, QEvent* event)
{
    // Ignoring the event and returning true keeps the window open; every other event goes on as
    // usual.
    if (watched == window_ && event->type() == QEvent::Close && !MayClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool AnimationStudio::MayClose()
{
    if (!job_->Running())
        return true;
    QMessageBox question(QMessageBox::Question, SaveTitle,
                         QStringLiteral("Die Animation wird noch gespeichert (%1). Abbrechen und beenden?\n\n"
                                        "Was bisher geschrieben ist, wird verworfen.")
                             .arg(path_),
                         QMessageBox::NoButton, window_);
    question.setObjectName(QStringLiteral("QuitDuringExportQuestion"));
    QPushButton* quit = question.addButton(QStringLiteral("Abbrechen und &beenden"), QMessageBox::DestructiveRole);
    QPushButton* stay = question.addButton(QStringLiteral("&Weiter speichern"), QMessageBox::RejectRole);
    question.setDefaultButton(stay);
    question.exec();
    // Anything but the quit button, Escape included, keeps the export running.
    if (question.clickedButton() != quit)
        return false;
    // CancelExport only raises the flag and does not wait, so the close proceeds at once.
    CancelExport();
    return true;
}

void AnimationStudio::ShowMessage(const QString& text)
{
    // The box does not block and deletes itself, so callers can return right after showing it.
    auto* box = new QMessageBox(QMessageBox::Warning, SaveTitle, text, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("AnimationMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
