// editing: the steps of the fields, undo and redo, and the keys the window takes from its fields.
#include "window/editing.h"

#include "window/fieldspanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

// Older steps are dropped beyond this many.
constexpr std::size_t MaxSteps = 200;

const QString UndoText = QStringLiteral("&Rückgängig");
const QString RedoText = QStringLiteral("&Wiederholen");

bool HasShortcut(const QAction* action, QKeyCombination key)
{
    for (const QKeySequence& shortcut : action->shortcuts())
        if (shortcut == QKeySequence(key))
            return true;
    return false;
}

} // namespace

bool EditHistory::Step::SameFields(const Step& other) const
{
    return formula == other.formula && lower == other.lower && upper == other.upper && param == other.param;
}

EditHistory::EditHistory(QMenu* editMenu, FieldsPanel* fieldsPanel, CurveListPanel* listPanel, QAction* copyItem,
                         QObject* parent)
    : QObject(parent), fields(fieldsPanel), list(listPanel), copyAction(copyItem)
{
    UndoAction = MakeNamed<QAction>("UndoAction", UndoText, this);
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = MakeNamed<QAction>("RedoAction", RedoText, this);
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->addActions({UndoAction, RedoAction});
    connect(UndoAction, &QAction::triggered, this, &EditHistory::Undo);
    connect(RedoAction, &QAction::triggered, this, &EditHistory::Redo);

    for (QLineEdit* field : fieldsPanel->FormulaFields()) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &EditHistory::UpdateActions);
    }
    if (auto* stepField = fieldsPanel->StepWidthBox()->findChild<QLineEdit*>())
        stepField->installEventFilter(this);
    UpdateActions();
}

EditHistory::Step EditHistory::Current() const
{
    const auto [formula, lower, upper, param] = fields->FormulaFields();
    return {formula->text(), lower->text(), upper->text(), param->text(), list->Selected()};
}

void EditHistory::Apply(const Step& step)
{
    const auto [formula, lower, upper, param] = fields->FormulaFields();
    fields->ShowFormula(step.formula);
    lower->setText(step.lower);
    upper->setText(step.upper);
    param->setText(step.param);
    list->ClearSelection();
    if (step.entry)
        list->Select(*step.entry);
}

bool EditHistory::Typed() const
{
    return !steps.empty() && !Current().SameFields(steps[current]);
}

void EditHistory::Commit()
{
    if (!Typed() && !steps.empty()) {
        // The same fields with another entry (a choice of a curve already shown) change no step.
        steps[current].entry = list->Selected();
        return;
    }
    Push(Current());
}

// Typing leaves the list as it was: the step keeps the entry of the one it was typed over,
// whatever the choice that ends it has selected meanwhile.
void EditHistory::KeepTyped()
{
    if (!Typed())
        return;
    Step typed = Current();
    typed.entry = steps[current].entry;
    Push(typed);
}

void EditHistory::Push(const Step& step)
{
    if (!steps.empty())
        steps.resize(current + 1);
    steps.push_back(step);
    if (steps.size() > MaxSteps)
        steps.erase(steps.begin());
    current = steps.size() - 1;
    UpdateActions();
}

void EditHistory::Undo()
{
    KeepTyped();
    if (steps.empty() || current == 0)
        return;
    --current;
    Apply(steps[current]);
    UpdateActions();
    emit restored();
}

void EditHistory::Redo()
{
    if (Typed() || current + 1 >= steps.size())
        return;
    ++current;
    Apply(steps[current]);
    UpdateActions();
    emit restored();
}

void EditHistory::UpdateActions()
{
    UndoAction->setEnabled(current > 0 || Typed());
    RedoAction->setEnabled(!Typed() && current + 1 < steps.size());
}

bool EditHistory::WindowsKey(const QLineEdit* field, QKeyCombination key) const
{
    if (HasShortcut(UndoAction, key) || HasShortcut(RedoAction, key))
        return true;
    return !field->hasSelectedText() && HasShortcut(copyAction, key);
}

// A line edit claims its undo, redo and copy keys before any shortcut sees them. The window's
// undo spans all fields, so the fields give up their own undo keys (their context menu keeps it),
// even when the window has nothing to undo; the copy key only when there is no text to copy.
bool EditHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* field = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (field && WindowsKey(field, key->keyCombination())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
