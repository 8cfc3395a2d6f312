// backgroundjob: the worker thread, the progress dialog and the timer that brings it up to date.
#include "window/backgroundjob.h"

#include <QFontMetrics>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int ProgressEveryMs = 100;
// Room beside the title for the window manager's icon and buttons, so that the title shows whole.
constexpr int TitleBarAllowance = 140;

} // namespace

BackgroundJob::BackgroundJob(QWidget* window) : QObject(window), window_(window) {}

BackgroundJob::~BackgroundJob()
{
    if (worker_) {
        progress_.cancel_ = true;
        worker_->wait();
        delete worker_;
    }
}

bool BackgroundJob::Start(const Look& look, std::function<void(JobProgress&)> work)
{
    if (worker_)
        return false;
    progress_.done_ = 0;
    progress_.total_ = 0;
    progress_.cancel_ = false;
    steps_ = std::max(look.steps, 1);
    worker_ = QThread::create([this, work = std::move(work)] { work(progress_); });
    connect(worker_, &QThread::finished, this, &BackgroundJob::Done);

    Dialog = new QProgressDialog(look.label, QStringLiteral("Abbrechen"), 0, steps_, window_);
    Dialog->setObjectName(look.objectName);
    Dialog->setWindowTitle(look.title);
    Dialog->setMinimumWidth(
        std::max(Dialog->sizeHint().width(), Dialog->fontMetrics().horizontalAdvance(look.title) + TitleBarAllowance));
    Dialog->setWindowModality(Qt::NonModal);
    Dialog->setAutoClose(false);
    Dialog->setAutoReset(false);
    Dialog->setMinimumDuration(look.showAfterMs);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(Dialog, &QProgressDialog::canceled, this, &BackgroundJob::Cancel);
    auto* poll = new QTimer(Dialog);
    connect(poll, &QTimer::timeout, this, &BackgroundJob::ShowProgress);
    poll->start(ProgressEveryMs);
    ShowProgress();
    if (look.showAfterMs <= 0)
        Dialog->show();
    worker_->start();
    return true;
}

void BackgroundJob::Cancel()
{
    progress_.cancel_ = true;
}

void BackgroundJob::ShowProgress()
{
    if (!Dialog)
        return;
    const std::int64_t total = progress_.total_;
    const std::int64_t done = progress_.done_;
    if (total > 0)
        Dialog->setValue(int(std::min(done, total) * steps_ / total));
    if (LabelText)
        Dialog->setLabelText(LabelText(done, total));
}

// The memory the work took goes back to the system, not only to the allocator.
void BackgroundJob::Done()
{
    worker_->deleteLater();
    worker_ = nullptr;
    // Gone also when it never showed, and its timer with it.
    if (Dialog) {
        Dialog->hide();
        Dialog->deleteLater();
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    emit finished();
}
