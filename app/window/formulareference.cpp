// The reference window: one tree filled from the formula reference table, a search field above.
#include "window/formulareference.h"

#include "formula/reference.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Items of functions carry this role: the name to insert.
constexpr int NameRole = Qt::UserRole + 1;

// A window manager's frame as it usually is, for a window not yet shown (its frame is unknown).
const QMargins AssumedFrame(8, 32, 8, 8);

// Rows as tall as their longest wrapped cell: the tree itself asks the delegate without the
// column's width, so the width comes from the header here (the whole row for spanned cells).
class WrappingDelegate : public QStyledItemDelegate {
public:
    // The tree is kept so sizeHint can read column widths, indentation and spanning when it is
    // asked.
    explicit WrappingDelegate(QTreeWidget* treeWidget) : QStyledItemDelegate(treeWidget), tree(treeWidget) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height of the base hint is ever raised; its width stays.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QTreeWidgetItem* item = tree->itemFromIndex(index);
        const bool spanned = item && item->isFirstColumnSpanned();
        // Spanned rows, which are sections and traps, are measured at the viewport's width. Other
        // cells use their column's header section.
        int width = spanned ? tree->viewport()->width() : tree->header()->sectionSize(index.column());
        if (index.column() == 0)
            width -= tree->indentation() * (item && item->parent() ? 2 : 1);
        // This pads both sides. It is taken off the width and added back to the measured height.
        // If no width is left, for example before the header has sizes, the base hint stands.
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, tree) + 1);
        width -= margin;
        if (width <= 0)
            return size;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFont font = qvariant_cast<QFont>(index.data(Qt::FontRole));
        // Plain rows have no font role, so the option's font is used. Sections carry their bold
        // font, so bold text is measured at its own size.
        const QFontMetrics metrics(index.data(Qt::FontRole).isValid() ? font : option.font);
        // The very tall bound means only the width limits the wrapping.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        size.setHeight(std::max(size.height(), bounds.height() + margin));
        return size;
    }

private:
    QTreeWidget* tree;
};

// Every cell says its whole text in its tooltip, before what the row adds.
void SetTips(QTreeWidgetItem* item, const QString& more = QString())
{
    // Empty cells get no tooltip. Extra row text follows the cell's text after a blank line.
    for (int column = 0; column < item->columnCount(); ++column) {
        const QString text = item->text(column);
        if (!text.isEmpty())
            item->setToolTip(column, more.isEmpty() ? text : text + "\n\n" + more);
    }
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QTreeWidgetItem* Section(QTreeWidget* tree, const QString& title)
{
    auto* section = new QTreeWidgetItem(tree, {title});
    QFont font = section->font(0);
    font.setBold(true);
    section->setFont(0, font);
    section->setFirstColumnSpanned(true);
    SetTips(section);
    return section;
}

void FillTree(QTreeWidget* tree)
{
    // Functions appear in the order of ReferenceFamilies. For each family the whole
    // FunctionReference is scanned, and families are compared by their text. An entry whose family
    // is not listed there appears nowhere.
    for (const char* family : ReferenceFamilies) {
        QTreeWidgetItem* section = Section(tree, Text(family));
        for (const FunctionEntry& entry : FunctionReference) {
            if (std::string(entry.family) != family)
                continue;
            QString example = Text(entry.example);
            // An empty result leaves the example alone. A result that starts with the character
            // 0x2248 is joined with a single space, and any other with " = ".
            if (*entry.result)
                example += (Text(entry.result).startsWith(QChar(0x2248)) ? " " : " = ") + Text(entry.result);
            auto* item =
                new QTreeWidgetItem(section, {Text(entry.name), Text(entry.meaning), Text(entry.domain), example});
            // Only function items get NameRole. A double-click on a section, operator, symbol or
            // trap therefore emits nothing.
            item->setData(0, NameRole, Text(entry.name));
            QString tip = Text(entry.name) + ": " + Text(entry.meaning);
            if (const std::string accuracy = AccuracyText(entry.name); !accuracy.empty())
                tip += "\nGenauigkeit: " + QString::fromStdString(accuracy);
            tip += "\nDoppelklick setzt " + Text(entry.name) + "( in die Formel.";
            SetTips(item, tip);
        }
    }
    QTreeWidgetItem* operators = Section(tree, "Operatoren (Stufe 3 bindet am stärksten)");
    for (const OperatorEntry& entry : OperatorReference) {
        // A level of 0 leaves the third column empty.
        const QString level = entry.level > 0 ? QString("Stufe %1").arg(entry.level) : QString();
        SetTips(new QTreeWidgetItem(operators, {Text(entry.symbol), Text(entry.meaning), level, Text(entry.example)}));
    }
    QTreeWidgetItem* symbols = Section(tree, "Variablen und Konstanten");
    for (const SymbolEntry& entry : SymbolReference)
        SetTips(new QTreeWidgetItem(symbols, {Text(entry.symbol), Text(entry.meaning)}));
    QTreeWidgetItem* traps = Section(tree, "Fallen");
    for (const char* trap : TrapReference) {
        // Trap rows span all columns, so the delegate measures them at the viewport's width.
        auto* item = new QTreeWidgetItem(traps, {Text(trap)});
        item->setFirstColumnSpanned(true);
        SetTips(item);
    }
}

bool Matches(const QTreeWidgetItem* item, const QString& text)
{
    // This is a case-insensitive substring test over every column's text; tooltips are not
    // searched.
    for (int column = 0; column < item->columnCount(); ++column) {
        if (item->text(column).contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

FormulaReferenceWindow::FormulaReferenceWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormulaReference");
    setWindowTitle("Formelsprache – Rosettarium");
    search = new QLineEdit(this);
    search->setObjectName("ReferenceSearch");
    search->setPlaceholderText("Suchen: Name, Bedeutung, Beispiel …");
    search->setClearButtonEnabled(true);
    tree = new QTreeWidget(this);
    tree->setObjectName("ReferenceTree");
    tree->setColumnCount(4);
    tree->setHeaderLabels({"Name", "Bedeutung", "Bereich", "Beispiel"});
    // Long texts wrap and their rows grow: nothing is cut at any width.
    tree->setUniformRowHeights(false);
    tree->setWordWrap(true);
    tree->setTextElideMode(Qt::ElideNone);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setItemDelegate(new WrappingDelegate(tree));
    FillTree(tree);
    tree->expandAll();
    tree->header()->setStretchLastSection(false);
    // Column 0 fits the names, and the other three share the rest, so no horizontal scroll bar is
    // needed.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < 4; ++column)
        tree->header()->setSectionResizeMode(column, QHeaderView::Stretch);
    // Other widths wrap into other heights: the rows are laid out again once the columns settle.
    auto* relayout = new QTimer(this);
    // A single-shot timer with zero interval merges the many sectionResized signals of one layout
    // pass into one doItemsLayout, run once control returns to the event loop.
    relayout->setSingleShot(true);
    relayout->setInterval(0);
    connect(relayout, &QTimer::timeout, tree, &QTreeWidget::doItemsLayout);
    connect(tree->header(), &QHeaderView::sectionResized, relayout, qOverload<>(&QTimer::start));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(tree);
    // This is a first size only; the first show fits it to the screen through ShowBeside.
    resize(PreferredSize());
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes this window only while it is the active one.
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(search, &QLineEdit::textChanged, this, &FormulaReferenceWindow::SetFilter);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
}

void FormulaReferenceWindow::SetFilter(const QString& text)
{
    // setText emits textChanged, which calls SetFilter again with the same text. That inner call
    // finds the text equal, so there is no further loop.
    if (search->text() != text)
        search->setText(text);
    const QString wanted = text.trimmed();
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = tree->topLevelItem(s);
        // A query that matches a section's title shows all of its entries. An empty query never
        // sets wholeSection.
        const bool wholeSection = !wanted.isEmpty() && section->text(0).contains(wanted, Qt::CaseInsensitive);
        bool any = false;
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem* item = section->child(i);
            const bool shown = wanted.isEmpty() || wholeSection || Matches(item, wanted);
            item->setHidden(!shown);
            any = any || shown;
        }
        // A section with no shown child is hidden, including one that has no children at all.
        section->setHidden(!any);
    }
}

QSize FormulaReferenceWindow::PreferredSize()
{
    return {980, 640};
}

QSize FormulaReferenceWindow::FittedSize(QSize wanted, QRect available, QMargins frame)
{
    // Take an available area of 1920×1040 and a frame of 8, 32, 8, 8: the room is 1904×1000, so
    // 980×640 stays. On 800×600 the room is 784×560. Each side is kept at least 1.
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    return {std::max(1, std::min(wanted.width(), width)), std::max(1, std::min(wanted.height(), height))};
}

QPoint FormulaReferenceWindow::PlacedBeside(QRect main, QSize frame, QRect available)
{
    // QRect's bottom is inclusive, hence +1. The max pins the top to the area's top when the frame
    // is taller than the area.
    const int lowestTop = std::max(available.top(), available.bottom() + 1 - frame.height());
    const int top = std::clamp(main.top(), available.top(), lowestTop);
    // right() is inclusive, so the frame spans main.right()+1 through main.right()+width. With
    // main ending at 999, a width of 996 and the area ending at 1919, 1995 > 1919 means there is
    // no room on the right.
    if (main.right() + frame.width() <= available.right())
        return {main.right() + 1, top};
    if (main.left() - frame.width() >= available.left())
        return {main.left() - frame.width(), top};
    // No room on either side: over the main window's right part, whole on the screen.
    const int left = std::max(available.left(), available.right() + 1 - frame.width());
    return {left, top};
}

void FormulaReferenceWindow::ShowBeside(QWidget* mainWindow)
{
    // Without a main window the reference window uses its own screen. With no screen at all
    // nothing happens: placed stays false and the next show tries again.
    QWidget* main = mainWindow ? mainWindow->window() : nullptr;
    QScreen* where = main && main->screen() ? main->screen() : screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    QMargins frame = AssumedFrame;
    // Both geometries are equal until the window manager has framed the window; until then
    // AssumedFrame stands in.
    if (frameGeometry() != geometry())
        frame = QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QSize client = FittedSize(PreferredSize(), available, frame);
    resize(client);
    // PlacedBeside works on the outer frame, and move positions a top-level window by its frame's
    // top left.
    const QSize frameSize = client.grownBy(frame);
    // Without a main window this is a zero-size rect at the area's top left, so the window lands
    // at that corner.
    const QRect mainFrame = main ? main->frameGeometry() : QRect(available.topLeft(), QSize(0, 0));
    move(PlacedBeside(mainFrame, frameSize, available));
    placed = true;
}

void FormulaReferenceWindow::showEvent(QShowEvent* event)
{
    // Only the first show places the window; later shows leave it where it is.
    if (!placed)
        ShowBeside(parentWidget());
    QWidget::showEvent(event);
}

void FormulaReferenceWindow::ItemActivated(QTreeWidgetItem* item)
{
    // Items without NameRole give an empty string, so nothing is emitted.
    const QString name = item->data(0, NameRole).toString();
    if (!name.isEmpty())
        emit NameChosen(name);
}

QString AboutText()
{
    // %1 is the program version fixed at build time, and %2 is the version of the Qt library
    // running.
    return QStringLiteral("<h3>Rosettarium %1</h3>"
                          "<p>Polarkurven R = f(P; W) mit eigenem Formelrechner.</p>"
                          "<p>Verwendete Bibliotheken:</p><ul>"
                          "<li>Qt %2 (Widgets, SVG) – GNU LGPL 3</li>"
                          "<li>ICU (Sortierung, Großschreibung) – Unicode License</li>"
                          "<li>zlib (PNG) – zlib License</li>"
                          "<li>giflib (GIF) – MIT License</li>"
                          "<li>libwebp (WebP) – BSD 3-Clause License</li>"
                          "<li>nlohmann/json (Kurvendatei) – MIT License</li>"
                          "</ul>")
        .arg(QStringLiteral(ROSETTARIUM_VERSION), QString::fromLatin1(qVersion()));
}
