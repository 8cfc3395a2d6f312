// "Hilfe → Formelsprache …": a window of its own, not modal, with the formula reference: the 72
// functions by family, the operators, variables and constants and the traps, filtered by a search
// field. A double-click on a function asks for its name to be put into the formula.
#pragma once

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

signals:
    // A function was double-clicked: its name, such as "WURZEL".
    void NameChosen(const QString& name);

private:
    void ItemActivated(QTreeWidgetItem* item);

    QLineEdit* search;
    QTreeWidget* tree;
};

// The version of the program and the libraries it uses with their licences, as rich text for
// "Hilfe → Über Rosettarium".
QString AboutText();
