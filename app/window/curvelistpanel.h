// curvelistpanel: P24, the lower panel of the left column, with the curve list LB7 between the
// margin panels P28 and P29. LB7 holds the library's polar curves in German order and the user's
// own curves among them (in italics with a marker). It reports the user's picks; what a pick
// loads is the window's business.
#pragma once

#include "window/controls.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

// An entry of LB7: a library curve's name, or an own curve's.
struct CurveEntry {
    QString name;
    bool own = false;
};

class CurveListPanel : public QWidget {
    Q_OBJECT
public:
    explicit CurveListPanel(QWidget* parent);

    // Fills LB7 with the library's polar curves and the own curves of ownNames (Windows-1252).
    void Fill(const std::vector<std::string>& ownNames);
    // Fills LB7 anew, keeping the current entry and the scroll position.
    void Refill(const std::vector<std::string>& ownNames);
    // The entry the user sees selected, if any.
    std::optional<CurveEntry> Selected() const;
    // Selects the entry of entry's name and kind; false when LB7 has none.
    bool Select(const CurveEntry& entry);
    // Selects a library entry by its place in the library's list, whatever own entries lie
    // between: the window starts on the library's second entry.
    void SelectLibraryEntry(int libraryIndex);
    void ClearSelection();
    // Whether an entry of LB7 is an own curve's.
    static bool IsOwn(const QListWidgetItem* item);
    // Where the tab order enters the panel.
    QWidget* List() const { return LB7; }
    // The panel's width at which LB7 shows the library's longest name whole beside its scroll bar.
    int WantedWidth() const;

signals:
    // The user picked an entry (see CurveListBox).
    void picked();

protected:
    // LB7 and its margins take the panel's size; LB7 shows whole entries only.
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddOwnEntries(std::vector<std::string> names);
    void SetToolTips();

    QWidget* P28;      // left margin of LB7
    QWidget* P29;      // right margin of LB7
    CurveListBox* LB7; // the curve list, sorted; a pick loads the curve (LB7Click)
};
