// The window's last session: when it closes, the fields, the step width, the zoom, both check
// boxes, the selected list entry and the animation's settings are kept with QSettings; "Datei → Letzte Sitzung
// wiederherstellen" brings them back, and at start too when the user asked for it (off unless set).
#pragma once

#include <QObject>

class QAction;
class QSettings;
class Tfsortier;

class Session : public QObject {
    Q_OBJECT
public:
    // Adds the two entries to window's "Datei" menu, before its last one.
    explicit Session(Tfsortier* window);

    void Save() const;
    // Puts the kept state into the window and plots; false when none was kept.
    bool Restore();
    // At the end of the first show: Restore when the setting asks for it.
    void RestoreAtStartIfWanted();

    QAction* RestoreAction;
    // "Beim Start letzte Sitzung wiederherstellen", kept at once when changed.
    QAction* RestoreAtStartAction;

private:
    void RestoreAnimation(const QSettings& settings);

    Tfsortier* window;
};
