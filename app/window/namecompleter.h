// Completion of function names in a formula field: typing two or more letters offers the names
// that begin with the word before the cursor; choosing one puts the name and "(" in its place.
#pragma once

#include <QObject>

class QCompleter;
class QLineEdit;

class NameCompleter : public QObject {
    Q_OBJECT
public:
    // Works on field, which owns it.
    explicit NameCompleter(QLineEdit* field);

    QCompleter* Completer() const { return completer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The word of letters and digits that ends at the cursor, starting with a letter.
    int WordStart() const;
    void Offer();
    void Insert(const QString& name);

    QLineEdit* field;
    QCompleter* completer;
};
