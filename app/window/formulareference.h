// "Hilfe → Formelsprache …": a window of its own, not modal, with the formula reference: the 72
// functions by family, the operators, variables and constants and the traps, filtered by a search
// field. A double-click on a function asks for its name to be put into the formula.
#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class FormulaReferenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormulaReferenceWindow(QWidget* parent = nullptr);

    // Shows only the entries that contain text (in any column, any case); empty shows all.
    void SetFilter(const QString& text);

    // The size the window asks for (its client area) on a large screen.
    static QSize PreferredSize();
    // The client size for `wanted` when the window's frame adds `frame` around it and the screen's
    // available area is `available`: the frame included, never larger than that area.
    static QSize FittedSize(QSize wanted, QRect available, QMargins frame);
    // Top left of the window's frame (of size `frame`) beside the main window's frame `main`: right
    // of it where there is room, else left of it, else overlapping it but inside `available`.
    static QPoint PlacedBeside(QRect main, QSize frame, QRect available);

    // Sized to the screen of `mainWindow` and placed beside it; what the first show does.
    void ShowBeside(QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // A function was double-clicked: its name, such as "WURZEL".
    void NameChosen(const QString& name);

private:
    void ItemActivated(QTreeWidgetItem* item);

    QLineEdit* search;
    QTreeWidget* tree;
    bool placed = false;
};

// The version of the program and the libraries it uses with their licences, as rich text for
// "Hilfe → Über Rosettarium".
QString AboutText();
