// The reference window: one tree filled from the formula reference table, a search field above.
#include "window/formulareference.h"

#include "formula/reference.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Items of functions carry this role: the name to insert.
constexpr int NameRole = Qt::UserRole + 1;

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
    return section;
}

void FillTree(QTreeWidget* tree)
{
    for (const char* family : ReferenceFamilies) {
        QTreeWidgetItem* section = Section(tree, Text(family));
        for (const FunctionEntry& entry : FunctionReference) {
            if (std::string(entry.family) != family)
                continue;
            QString example = Text(entry.example);
            if (*entry.result)
                example += (Text(entry.result).startsWith(QChar(0x2248)) ? " " : " = ") + Text(entry.result);
            auto* item =
                new QTreeWidgetItem(section, {Text(entry.name), Text(entry.meaning), Text(entry.domain), example});
            item->setData(0, NameRole, Text(entry.name));
            QString tip = Text(entry.name) + ": " + Text(entry.meaning);
            if (const std::string accuracy = AccuracyText(entry.name); !accuracy.empty())
                tip += "\nGenauigkeit: " + QString::fromStdString(accuracy);
            tip += "\nDoppelklick setzt " + Text(entry.name) + "( in die Formel.";
            for (int column = 0; column < 4; ++column)
                item->setToolTip(column, tip);
        }
    }
    QTreeWidgetItem* operators = Section(tree, "Operatoren (Stufe 3 bindet am stärksten)");
    for (const OperatorEntry& entry : OperatorReference) {
        const QString level = entry.level > 0 ? QString("Stufe %1").arg(entry.level) : QString();
        new QTreeWidgetItem(operators, {Text(entry.symbol), Text(entry.meaning), level, Text(entry.example)});
    }
    QTreeWidgetItem* symbols = Section(tree, "Variablen und Konstanten");
    for (const SymbolEntry& entry : SymbolReference)
        new QTreeWidgetItem(symbols, {Text(entry.symbol), Text(entry.meaning)});
    QTreeWidgetItem* traps = Section(tree, "Fallen");
    for (const char* trap : TrapReference) {
        auto* item = new QTreeWidgetItem(traps, {Text(trap)});
        item->setFirstColumnSpanned(true);
        item->setToolTip(0, Text(trap));
    }
}

bool Matches(const QTreeWidgetItem* item, const QString& text)
{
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
    tree->setUniformRowHeights(true);
    tree->setWordWrap(false);
    FillTree(tree);
    tree->expandAll();
    tree->header()->setStretchLastSection(true);
    tree->setColumnWidth(0, 110);
    tree->setColumnWidth(1, 380);
    tree->setColumnWidth(2, 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(tree);
    resize(980, 640);
    connect(search, &QLineEdit::textChanged, this, &FormulaReferenceWindow::SetFilter);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
}

void FormulaReferenceWindow::SetFilter(const QString& text)
{
    if (search->text() != text)
        search->setText(text);
    const QString wanted = text.trimmed();
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = tree->topLevelItem(s);
        const bool wholeSection = !wanted.isEmpty() && section->text(0).contains(wanted, Qt::CaseInsensitive);
        bool any = false;
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem* item = section->child(i);
            const bool shown = wanted.isEmpty() || wholeSection || Matches(item, wanted);
            item->setHidden(!shown);
            any = any || shown;
        }
        section->setHidden(!any);
    }
}

void FormulaReferenceWindow::ItemActivated(QTreeWidgetItem* item)
{
    const QString name = item->data(0, NameRole).toString();
    if (!name.isEmpty())
        emit NameChosen(name);
}

QString AboutText()
{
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
