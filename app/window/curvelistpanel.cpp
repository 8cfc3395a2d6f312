// curvelistpanel: LB7 and its margins, the library's names and the own ones.
#include "window/curvelistpanel.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curveorder.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// P24's place in the window: the margins and LB7 side by side make 12 + 225 + 12 = 249 wide, and
// LB7 takes 368 of the 369 pixels of height.
constexpr QRect Place(0, 321, 249, 369);
constexpr int CurveItemHeight = 14;
// The list's item text starts this far inside the item, on either side.
constexpr int CurveTextMargin = 3;
constexpr int CurveListBorder = 2; // leaves room for whole items only: 368 = 2 * 2 + 26 * 14

// Marks LB7's own entries; library entries carry nothing under it.
constexpr int OwnRole = Qt::UserRole + 1;
// The own-entry marker is a 6-pixel dot centred in a 10-pixel square: (10 - 6) / 2 = 2 pixels of
// inset on every side.
constexpr int MarkerSide = 10;
constexpr int MarkerDot = 6;
const QColor MarkerColour(0x00, 0x00, 0x80);

QIcon OwnMarker(const QColor& colour);

// The list's entries are 14 pixels high whatever the font says. An own entry's marker takes the
// colour of the list's scheme.
class CurveItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the height is fixed; together with LB7's uniform item sizes, every row is 14 pixels,
    // which is what the panel's whole-entry arithmetic counts on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CurveItemHeight};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The delegate's parent is LB7 (see the constructor), so this finds the scheme of LB7's
        // window. In the light scheme the item keeps the icon AddOwnEntries gave it, already in
        // MarkerColour.
        const ColorScheme scheme = WindowSchemeOf(qobject_cast<const QWidget*>(parent()));
        if (scheme != ColorScheme::Light && index.data(OwnRole).toBool())
            option->icon = OwnMarker(SchemeColour(MarkerColour, scheme));
    }
};

QIcon OwnMarker(const QColor& colour)
{
    QPixmap pixmap(MarkerSide, MarkerSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const int inset = (MarkerSide - MarkerDot) / 2;
    painter.drawEllipse(inset, inset, MarkerDot, MarkerDot);
    return QIcon(pixmap);
}

// Curve names are held in Windows-1252; Qt gets them through UTF-8.
QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

} // namespace

CurveListPanel::CurveListPanel(QWidget* parent) : QWidget(parent)
{
    MakeIntoPanel(this, "P24", Place, PanelColour);
    // P29 starts at 237 = 12 + 225, right after LB7.
    P28 = MakePanel(this, "P28", {0, 0, 12, Place.height()}, PanelColour);
    P29 = MakePanel(this, "P29", {237, 0, 12, Place.height()}, PanelColour);
    LB7 = MakeNamed<CurveListBox>("LB7", this);
    LB7->setGeometry(12, 0, 225, 368);
    LB7->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LB7->setLineWidth(CurveListBorder);
    // Parented to LB7 so that it is deleted with the list and can find LB7's window scheme.
    LB7->setItemDelegate(new CurveItemDelegate(LB7));
    LB7->setUniformItemSizes(true);
    SetBaseColour(LB7, PanelColour);
    connect(LB7, &CurveListBox::picked, this, &CurveListPanel::picked);
}

void CurveListPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int height = this->height();
    P28->resize(P28->width(), height);
    P29->setGeometry(width() - P29->width(), 0, P29->width(), height);
    // Counts the whole entries that fit with the border and at least one pixel left below, never
    // fewer than one: a height of 369 gives (369 - 1 - 4) / 14 = 26 entries, so LB7 is 4 + 364 =
    // 368 high.
    const int entries = std::max((height - 1 - 2 * CurveListBorder) / CurveItemHeight, 1);
    LB7->resize(width() - P28->width() - P29->width(), 2 * CurveListBorder + entries * CurveItemHeight);
    // Which names are cut off depends on LB7's width, so the tooltips are recomputed when the
    // width changes.
    if (event->oldSize().width() != width())
        SetToolTips();
}

// Only library names are measured here; own names do not widen the panel.
int CurveListPanel::WantedWidth() const
{
    int widest = 0;
    for (const std::string& name : SortedPolarCurveNames())
        widest = std::max(widest, LB7->fontMetrics().horizontalAdvance(FromCp1252(name)));
    const int scrollBar = LB7->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LB7);
    return P28->width() + 2 * CurveListBorder + 2 * CurveTextMargin + widest + scrollBar + P29->width();
}

void CurveListPanel::Fill(const std::vector<std::string>& ownNames)
{
    LB7->clear();
    for (const std::string& name : SortedPolarCurveNames())
        LB7->addItem(FromCp1252(name));
    AddOwnEntries(ownNames);
    SetToolTips();
}

void CurveListPanel::AddOwnEntries(std::vector<std::string> names)
{
    // Merges in one pass: the own names are sorted, and the library rows are already in order, so
    // row only moves forward. An own name goes before the first row it sorts before, which places
    // it after a library entry of the same name. row++ makes the next own name start its search
    // after the one just inserted.
    SortCurveNames(names);
    const QIcon marker = OwnMarker(MarkerColour);
    int row = 0;
    for (const std::string& name : names) {
        while (row < LB7->count() && !CurveNameBefore(name, Utf8ToCp1252(LB7->item(row)->text().toStdString())))
            ++row;
        auto* item = new QListWidgetItem(FromCp1252(name));
        item->setData(OwnRole, true);
        QFont italic = LB7->font();
        italic.setItalic(true);
        item->setFont(italic);
        item->setIcon(marker);
        LB7->insertItem(row++, item);
    }
    // Without this the list would draw the 10-pixel marker at the style's icon size.
    LB7->setIconSize(QSize(MarkerSide, MarkerSide));
}

// Names cut off at the list's edge show whole in their tooltip; a wider list shows more whole.
void CurveListPanel::SetToolTips()
{
    // From LB7's own size: its viewport follows only when LB7 is next laid out.
    const QRect inside = LB7->contentsRect();
    // For example, 27 entries need 378 pixels against the 364 inside a 368-high LB7, so a scroll
    // bar takes part of the width.
    const bool scrolls = LB7->count() * CurveItemHeight > inside.height();
    const int scrollBar = scrolls ? LB7->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LB7) : 0;
    const int room = inside.width() - scrollBar - 2 * CurveTextMargin;
    for (int row = 0; row < LB7->count(); ++row) {
        QListWidgetItem* item = LB7->item(row);
        const bool cut = LB7->fontMetrics().horizontalAdvance(item->text()) > room;
        item->setToolTip(cut ? item->text() : QString());
    }
}

void CurveListPanel::Refill(const std::vector<std::string>& ownNames)
{
    // Fill rebuilds every item, so the current entry is kept by name and kind rather than by
    // pointer.
    const QListWidgetItem* current = LB7->currentItem();
    const std::optional<CurveEntry> kept =
        current ? std::optional<CurveEntry>({current->text(), IsOwn(current)}) : std::nullopt;
    const int scroll = LB7->verticalScrollBar()->value();
    Fill(ownNames);
    if (kept)
        Select(*kept);
    // Restored after Select, which may have scrolled to the kept entry.
    LB7->verticalScrollBar()->setValue(scroll);
}

std::optional<CurveEntry> CurveListPanel::Selected() const
{
    const QList<QListWidgetItem*> selected = LB7->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return CurveEntry{selected.first()->text(), IsOwn(selected.first())};
}

bool CurveListPanel::Select(const CurveEntry& entry)
{
    bool found = false;
    for (int row = 0; row < LB7->count(); ++row) {
        const QListWidgetItem* item = LB7->item(row);
        // All rows are checked, so if several rows match, the last one becomes current.
        if (item->text() == entry.name && IsOwn(item) == entry.own) {
            LB7->setCurrentRow(row);
            found = true;
        }
    }
    return found;
}

void CurveListPanel::SelectLibraryEntry(int libraryIndex)
{
    for (int row = 0; row < LB7->count(); ++row) {
        // Only library rows count down libraryIndex: index 1 selects the second library row,
        // however many own rows come before it. An index past the end, or a negative one, matches
        // nothing and clears the current row.
        if (!IsOwn(LB7->item(row)) && libraryIndex-- == 0) {
            LB7->setCurrentRow(row);
            return;
        }
    }
    LB7->setCurrentRow(-1);
}

bool CurveListPanel::IsOwn(const QListWidgetItem* item)
{
    return item && item->data(OwnRole).toBool();
}

void CurveListPanel::ClearSelection()
{
    LB7->clearSelection();
}
