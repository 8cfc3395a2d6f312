// vectorsave: "Bild speichern …" as SVG and "Als PDF speichern …" drawn and written on a worker
// thread, so that a picture of many samples leaves the window usable; its progress shows, the
// save can be cancelled (nothing is written then), and a failure says why.
#pragma once

#include "plotting/plotrun.h"
#include "window/backgroundjob.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

class QStatusBar;
class QWidget;

class VectorSave : public QObject {
    Q_OBJECT
public:
    // Reports in statusBar and opens its messages over window, its parent.
    VectorSave(QStatusBar* statusBar, QWidget* window);
    // A save still running is cancelled first: its work writes into this object.
    ~VectorSave() override;

    // Starts writing the picture of run to path: PDF when the name ends in ".pdf", else SVG.
    // False when a save still runs (its progress is brought to the front).
    bool Start(const PlotRunInput& run, const QString& path);
    bool Saving() const { return job_->Running(); }
    BackgroundJob* Job() const { return job_; }
    QPointer<QMessageBox> FailureBox;

signals:
    // A save ended: written, cancelled or failed.
    void saveFinished();

private:
    void Done();

    QStatusBar* statusBar_;
    QWidget* window_;
    BackgroundJob* job_;
    QString path_;
    bool pdf_ = false;
    // Set on the worker thread, read after it ended.
    std::string failure_;
    bool written_ = false;
};
