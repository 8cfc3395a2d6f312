// The window's last session: when it closes, the picture model (the fields, the step width, the
// zoom and the view's centre, both check boxes, the sampling step and the negative radii, "Immer
// einpassen", the pins and the family), the selected list entry, the animation's settings and the
// last formulas drawn are kept with QSettings, every key in this one place; "Datei → Letzte
// Sitzung wiederherstellen" brings them back, and at start too when the user asked for it (off
// unless set). A session kept before a key was kept leaves its part as it is.
#pragma once

#include <QObject>

class AnimationClock;
class CurveListPanel;
class FieldsPanel;
class FormulaHistory;
class PictureModel;
class PlotView;
class QAction;
class QMenu;
class QSettings;

class Session : public QObject {
    Q_OBJECT
public:
    // Adds the two entries to fileMenu, before its last one; keeps and brings back model, through
    // the controls that show it (fields, view), and list and clock.
    Session(QMenu* fileMenu, PictureModel* model, FieldsPanel* fields, CurveListPanel* list, AnimationClock* clock,
            PlotView* view, QObject* parent);

    // The formulas drawn are kept with the session and come back at every start, whether or not
    // the rest is restored.
    void KeepHistory(FormulaHistory* formulas);

    void Save() const;
    // Puts the kept state into the window, then restored(); false when none was kept.
    bool Restore();
    // At the end of the first show: the kept formulas back, and Restore when the setting asks for it.
    void RestoreAtStartIfWanted();

    QAction* RestoreAction;
    // "Beim Start letzte Sitzung wiederherstellen", kept at once when changed.
    QAction* RestoreAtStartAction;

signals:
    // The kept state is about to replace the fields.
    void aboutToRestore();
    // The kept state is back: the picture is to be drawn anew.
    void restored();

private:
    void RestoreAnimation(const QSettings& settings);
    void SaveComparison(QSettings& settings) const;
    void RestoreComparison(QSettings& settings);
    void RestorePoleShift(const QSettings& settings);

    PictureModel* model;
    FieldsPanel* fields;
    CurveListPanel* list;
    AnimationClock* clock;
    PlotView* view;
    FormulaHistory* history = nullptr;
};
