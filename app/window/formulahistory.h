// formulahistory: the last 20 formulas drawn, newest first, each once. "Bearbeiten → Letzte
// Formeln …" and Alt+↓ open them as a list under the formula field, which keeps its own look;
// a choice is reported, what it loads is the window's business. The session keeps the list.
#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QCompleter;
class QLineEdit;
class QMenu;
class QStringListModel;

class FormulaHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFormulas = 20;

    // Adds its entry to editMenu; the list opens under formulaField.
    FormulaHistory(QMenu* editMenu, QLineEdit* formulaField, QObject* parent);

    // A picture was drawn from formula: it goes to the top. Blank formulas are not kept.
    void Record(const QString& formula);
    const QStringList& Formulas() const { return formulas; }
    // The list kept from an earlier session, cut to its first MaxFormulas distinct entries.
    void SetFormulas(const QStringList& kept);
    // Opens the list under the formula field, the newest formula highlighted.
    void ShowList();
    // The open list, for the window's tests.
    QCompleter* List() const { return completer; }

    QAction* ShowAction;

signals:
    void chosen(const QString& formula);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();

    QLineEdit* field;
    QStringList formulas;
    QStringListModel* model;
    QCompleter* completer;
};
