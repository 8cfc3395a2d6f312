// The animation studio of the window: the "Animation" menu (Start/Stopp, single steps forwards
// and backwards, settings) and "Datei → Animation speichern …", which writes one pass of the
// animation on a worker thread with a progress dialog while the window stays usable. Closing the
// window during an export asks first.
#pragma once

#include "animation/animationexport.h"
#include "plotting/plotrun.h"
#include "window/backgroundjob.h"

#include <QAction>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>

class AnimationClock;
class PlotRunner;
class QMenu;
class QStatusBar;

class AnimationStudio : public QObject {
    Q_OBJECT
public:
    // Adds its entries to animationMenu and fileMenu (before the first separator); reports in
    // statusBar and opens its dialogs over window, its parent.
    AnimationStudio(AnimationClock* clock, PlotRunner* runner, QMenu* animationMenu, QMenu* fileMenu,
                    QStatusBar* statusBar, QWidget* window);
    ~AnimationStudio() override;

    void StepForward();
    void StepBack();
    void EditSettings();
    // Asks for a file name, then Export. A curve that does not change with P is said first, with
    // the offer of a still picture instead.
    void SaveAnimation();
    // Writes one pass from the shown picture to path (GIF, WebP, or PNG frames into a folder
    // when path ends in "/"); false when it could not start (a message says why).
    bool Export(const QString& path);
    bool Exporting() const { return job_->Running(); }
    // Cancels a running export; nothing is written.
    void CancelExport();

    QAction* StartStopAction;
    QAction* StepForwardAction;
    QAction* StepBackAction;
    QAction* SettingsAction;
    QAction* SaveAnimationAction;
    QPointer<QProgressDialog> Progress;
    // The colour scheme of the files it writes; the shown picture's when not set.
    std::function<ColorScheme()> FileScheme;

signals:
    // An export ended: written, cancelled or failed.
    void exportFinished();
    // The user would rather save the picture shown than an animation of identical frames.
    void stillPictureWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void ShowMessage(const QString& text);
    QString ProgressText(std::int64_t done) const;
    void ExportDone();
    // Whether the window may close: no export runs, or the user gave it up.
    bool MayClose();

    AnimationClock* clock_;
    PlotRunner* runner_;
    QMenu* animationMenu_;
    QMenu* fileMenu_;
    QStatusBar* statusBar_;
    QWidget* window_;
    BackgroundJob* job_;
    std::size_t frames_ = 0;
    QString path_;
    QString startNote_; // why the pass starts elsewhere than at the shown P, or ""
    AnimationExportReport report_;
    QElapsedTimer exportClock_;
};
