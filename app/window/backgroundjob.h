// backgroundjob: work on a thread of its own while the window stays usable, with a progress dialog
// that shows how far it got and a button that cancels it. The animation export, the measuring of a
// curve and the saving of a vector picture run through it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class QThread;
class QTimer;
class QWidget;

// What the work reports to from its thread: how far it got, and whether it should stop.
class JobProgress {
public:
    void Report(std::int64_t done, std::int64_t total)
    {
        total_ = total;
        done_ = done;
    }
    bool Cancelled() const { return cancel_; }

private:
    friend class BackgroundJob;
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> cancel_{false};
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    struct Look {
        QString objectName; // of the progress dialog
        QString title;
        QString label;
        int steps = 1000;    // of the progress bar
        int showAfterMs = 0; // a job that ends sooner never shows its dialog
    };

    // The dialog opens over window, which is also this object's parent.
    explicit BackgroundJob(QWidget* window);
    // A job still running is cancelled, and its end waited for.
    ~BackgroundJob() override;

    // Runs work on a worker thread and emits finished on this thread after it returned; false when
    // a job is still running.
    bool Start(const Look& look, std::function<void(JobProgress&)> work);
    bool Running() const { return worker_ != nullptr; }
    void Cancel();
    // Whether the last job was cancelled (by the button or by Cancel).
    bool Cancelled() const { return progress_.cancel_; }
    // When set, the dialog's text for (done, total), asked on this thread as the bar moves.
    std::function<QString(std::int64_t done, std::int64_t total)> LabelText;
    QPointer<QProgressDialog> Dialog;

signals:
    void finished();

private:
    void ShowProgress();
    void Done();

    QWidget* window_;
    QThread* worker_ = nullptr;
    JobProgress progress_;
    int steps_ = 1;
};
