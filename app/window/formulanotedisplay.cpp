// Underlining works through an input-method event that carries only text formats: QLineEdit shows
// them in place without changing its text, and an edit of the text drops them again.
#include "window/formulanotedisplay.h"

#include "formula/notetext.h"
#include "window/controls.h"
#include "window/elidedlabel.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextCharFormat>

namespace {

// Indexed by field number in the order formula, lower bound, upper bound, P. Only WindowNoteText
// reads it, and that function returns before reading index 0.
const char* const FieldNames[] = {"", "Feld von", "Feld bis", "Feld P"};
// MarkColour always passes through SchemeColour for the window's scheme before it is drawn.
// NoteColour does so for the link in Show.
const QColor NoteColour(0x8A, 0x1C, 0x00);
const QColor MarkColour(0xD0, 0x20, 0x00);

} // namespace

QString WindowNoteText(int field, const FormulaNote& note)
{
    const QString line = QString::fromStdString(NoteLine(note, NoteLanguage::German));
    if (field == 0)
        return line;
    // A placed note (position > 0) follows the field name after a comma, so its own text supplies
    // the colon after the place. An unplaced note follows after a colon.
    return QString::fromLatin1(FieldNames[field]) + (note.position > 0 ? ", " : ": ") + line;
}

FormulaNoteDisplay::FormulaNoteDisplay(QStatusBar* bar, std::array<QLineEdit*, 4> formulaFields)
    : QObject(bar), fields(formulaFields)
{
    auto* elided = new ElidedLabel(bar);
    label = elided;
    label->setObjectName("NoteLabel");
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The colours come from the palette, so that they follow the window's colour scheme.
    label->setStyleSheet("QLabel { padding: 0 6px; }");
    SetTextColour(label, NoteColour);
    label->hide();
    bar->addWidget(label, 2);
    // The label is a link only when the first note has a place, so only such a note can select a
    // span this way.
    connect(label, &QLabel::linkActivated, this, [this] { SelectFirst(); });
    // A cut note keeps its click: it still selects the span, beside opening the whole note.
    connect(elided, &ElidedLabel::elidedClicked, this, [this] {
        // An unplaced first note has no span, so a click on a cut label selects nothing here.
        if (!shown.empty() && shown.front().note.position > 0)
            SelectFirst();
    });
    // A long formula is read whole in the tooltip.
    formulaFields[0]->setToolTip(OwnTooltip(0));
    // textChanged fires for programmatic changes too. Resetting to the bare text also drops any
    // notes Show appended to this tooltip.
    connect(formulaFields[0], &QLineEdit::textChanged, this, [this] { this->fields[0]->setToolTip(OwnTooltip(0)); });
    for (int f = 0; f < 4; ++f) {
        // An edit makes the marks and notes of the field stale.
        connect(formulaFields[f], &QLineEdit::textEdited, this, [this, f] {
            // A length of 0 sends an event with no formats, which removes every underline in the
            // field. notesOfField is cleared before OwnTooltip, so RestoreTooltips later leaves
            // this field alone.
            Underline(this->fields[f], 0, 0);
            notesOfField[f].clear();
            this->fields[f]->setToolTip(OwnTooltip(f));
        });
    }
}

QString FormulaNoteDisplay::OwnTooltip(int field) const
{
    return field == 0 ? fields[0]->text() : QString();
}

void FormulaNoteDisplay::Show(const PlotRunWatch& watch)
{
    shown.clear();
    // Notes are gathered field by field in this order, so shown.front() is the first note of the
    // lowest-numbered field that has any.
    const std::vector<FormulaNote>* lists[] = {&watch.notes, &watch.lowerNotes, &watch.upperNotes, &watch.paramNotes};
    for (int f = 0; f < 4; ++f) {
        for (const FormulaNote& note : *lists[f])
            shown.push_back({f, note});
    }
    // This must run before notesOfField is cleared: it uses the previous run's notes to find which
    // tooltips carry appended lines.
    RestoreTooltips();
    for (int f = 0; f < 4; ++f) {
        notesOfField[f].clear();
        // All underlines go first; the loop below puts back only this run's marks.
        Underline(fields[f], 0, 0);
    }
    if (shown.empty()) {
        firstNote.clear();
        label->clear();
        label->hide();
        return;
    }
    for (const Shown& s : shown) {
        // Tooltip lines leave out the field name (field 0), since the tooltip already belongs to
        // that field.
        notesOfField[s.field] += "\n• " + WindowNoteText(0, s.note);
        // Position counts from 1, and 0 means no place. Position 8 with length 2 therefore
        // underlines the characters at 7 and 8, counted from 0.
        if (s.note.position > 0 && s.note.length > 0)
            Underline(fields[s.field], int(s.note.position) - 1, int(s.note.length));
    }
    for (int f = 0; f < 4; ++f) {
        if (!notesOfField[f].isEmpty())
            fields[f]->setToolTip(fields[f]->toolTip() + (fields[f]->toolTip().isEmpty() ? "" : "\n") +
                                  "Hinweise:" + notesOfField[f]);
    }
    // Only the label names the field, through the note's real field number.
    firstNote = WindowNoteText(shown.front().field, shown.front().note);
    const bool placed = shown.front().note.position > 0;
    // The text is HTML-escaped because the label renders rich text. The link carries the
    // scheme-adjusted NoteColour inline.
    label->setText(placed ? QStringLiteral("<a href=\"mark\" style=\"color: %1;\">%2</a>")
                                .arg(SchemeColour(NoteColour, WindowSchemeOf(label)).name(), firstNote.toHtmlEscaped())
                          : firstNote.toHtmlEscaped());
    label->setToolTip(shown.size() > 1 ? QString("%1 Hinweise; alle im Tooltip des Felds").arg(shown.size())
                                       : QString("Klick markiert die Stelle im Feld"));
    label->show();
}

void FormulaNoteDisplay::Clear()
{
    // Clearing goes through Show, so tooltips, underlines and the label are reset by the same
    // path.
    PlotRunWatch none;
    Show(none);
}

void FormulaNoteDisplay::SelectFirst()
{
    if (shown.empty())
        return;
    const Shown& first = shown.front();
    QLineEdit* field = fields[first.field];
    field->setFocus(Qt::OtherFocusReason);
    // A note without length has no span, so the cursor goes to the end of the field instead.
    if (first.note.length > 0)
        field->setSelection(int(first.note.position) - 1, int(first.note.length));
    else
        field->setCursorPosition(int(field->text().size()));
}

void FormulaNoteDisplay::Underline(QLineEdit* field, int start, int length)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (length > 0) {
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(SchemeColour(MarkColour, WindowSchemeOf(field)));
        // The event's positions count from the cursor.
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start - field->cursorPosition(),
                                                   length, format);
        // Earlier marks of the same field stay: gather them all.
        for (const Shown& s : shown) {
            // This skips notes of other fields, notes without length, and the span at start, which
            // is already added above. Take notes at positions 8 and 15 with the cursor at 20:
            // their relative starts are 7−20 = −13 and 14−20 = −6.
            if (fields[s.field] != field || s.note.length == 0 || int(s.note.position) - 1 == start)
                continue;
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                       int(s.note.position) - 1 - field->cursorPosition(),
                                                       int(s.note.length), format);
        }
    }
    // An empty commit string changes no text. The attribute list replaces the field's earlier
    // formats, so an empty list clears them.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
}

void FormulaNoteDisplay::RestoreTooltips()
{
    for (int f = 0; f < 4; ++f) {
        if (notesOfField[f].isEmpty())
            continue;
        // Only fields that carried notes are reset to their own tooltip.
        fields[f]->setToolTip(OwnTooltip(f));
    }
}
