// The list is a completer tied to the formula field as its widget, as the name completion is: a
// drop-down without a combo box, so the field keeps its pixels.
#include "window/formulahistory.h"

#include "window/controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStringListModel>
#include <algorithm>

namespace {

// Wider than the field for long formulas, but not across the picture.
constexpr int MaxListWidth = 520;
constexpr int ItemMargins = 16;

} // namespace

FormulaHistory::FormulaHistory(QMenu* editMenu, QLineEdit* formulaField, QObject* parent)
    : QObject(parent), field(formulaField)
{
    ShowAction = MakeNamed<QAction>("FormulaHistoryAction", QStringLiteral("&Letzte Formeln …"), this);
    ShowAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    editMenu->addSeparator();
    editMenu->addAction(ShowAction);
    connect(ShowAction, &QAction::triggered, this, &FormulaHistory::ShowList);

    model = new QStringListModel(this);
    completer = new QCompleter(model, this);
    completer->setObjectName("FormulaHistoryList");
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(MaxFormulas);
    completer->setWidget(field);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &FormulaHistory::chosen);
    completer->popup()->installEventFilter(this);
    // Typing goes on in the field; the list of what was drawn would only hide it.
    connect(field, &QLineEdit::textEdited, completer->popup(), &QWidget::hide);
    Changed();
}

void FormulaHistory::Record(const QString& formula)
{
    if (formula.trimmed().isEmpty())
        return;
    formulas.removeAll(formula);
    formulas.prepend(formula);
    if (formulas.size() > MaxFormulas)
        formulas.resize(MaxFormulas);
    Changed();
}

void FormulaHistory::SetFormulas(const QStringList& kept)
{
    formulas.clear();
    for (const QString& formula : kept)
        if (!formula.trimmed().isEmpty() && !formulas.contains(formula) && formulas.size() < MaxFormulas)
            formulas << formula;
    Changed();
}

void FormulaHistory::Changed()
{
    ShowAction->setEnabled(!formulas.isEmpty());
}

void FormulaHistory::ShowList()
{
    if (formulas.isEmpty())
        return;
    field->setFocus(Qt::ShortcutFocusReason);
    model->setStringList(formulas);
    completer->setCompletionPrefix(QString());
    QAbstractItemView* list = completer->popup();
    int widest = 0;
    for (const QString& formula : formulas)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(formula));
    QRect place = field->rect();
    place.setWidth(
        std::clamp(widest + ItemMargins + list->verticalScrollBar()->sizeHint().width(), field->width(), MaxListWidth));
    completer->complete(place);
    list->setCurrentIndex(completer->completionModel()->index(0, 0));
}

// The completer hands Enter to the field before it completes, and Enter in the field draws: the
// formula typed there would be drawn, and kept, before the one chosen.
bool FormulaHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = completer->popup()->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            completer->popup()->hide();
            emit chosen(current.data().toString());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
