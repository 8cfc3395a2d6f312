// The completer is tied to the field as its widget, not set on it: QLineEdit's own completer would
// complete the whole text, where a formula needs the word at the cursor.
#include "window/namecompleter.h"

#include "formula/reference.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace {

// Fewer letters offer too much: a single W or P is the angle or the parameter.
constexpr int LettersBeforeOffer = 2;

bool IsWordCharacter(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c.isDigit();
}

QStringList Names()
{
    QStringList names;
    for (const FunctionEntry& entry : FunctionReference)
        names << QString::fromLatin1(entry.name);
    names.sort();
    return names;
}

} // namespace

NameCompleter::NameCompleter(QLineEdit* lineEdit) : QObject(lineEdit), field(lineEdit)
{
    completer = new QCompleter(new QStringListModel(Names(), this), this);
    completer->setObjectName("NameCompleter");
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setWidget(lineEdit);
    connect(lineEdit, &QLineEdit::textEdited, this, &NameCompleter::Offer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &NameCompleter::Insert);
    completer->popup()->installEventFilter(this);
}

// The completer hands Enter to the field before it completes, and Enter in a field draws: the
// unfinished formula would be drawn (and kept among the last formulas) before the name is in.
bool NameCompleter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = completer->popup()->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            completer->popup()->hide();
            Insert(current.data().toString());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int NameCompleter::WordStart() const
{
    const QString text = field->text();
    int start = field->cursorPosition();
    while (start > 0 && IsWordCharacter(text[start - 1]))
        --start;
    // A number before letters is no name: "3W".
    while (start < field->cursorPosition() && text[start].isDigit())
        ++start;
    return start;
}

void NameCompleter::Offer()
{
    const int start = WordStart();
    const QString word = field->text().mid(start, field->cursorPosition() - start);
    if (word.size() < LettersBeforeOffer) {
        completer->popup()->hide();
        return;
    }
    completer->setCompletionPrefix(word);
    if (completer->completionCount() == 0 ||
        (completer->completionCount() == 1 && completer->currentCompletion().compare(word, Qt::CaseInsensitive) == 0)) {
        completer->popup()->hide();
        return;
    }
    completer->complete();
}

void NameCompleter::Insert(const QString& name)
{
    const int start = WordStart();
    const int end = field->cursorPosition();
    const QString text = field->text();
    const bool bracketFollows = end < text.size() && text[end] == '(';
    // As if typed: one step to undo, and the field counts as edited.
    field->setSelection(start, end - start);
    field->insert(bracketFollows ? name : name + "(");
    if (bracketFollows)
        field->cursorForward(false);
}
