// colourscheme: the scheme choice, the window's palette for it and its settings.
#include "window/colourscheme.h"

#include "window/controls.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QStyleHints>

namespace {

const QString SchemeKey = QStringLiteral("view/scheme");
const QString ExportsLightKey = QStringLiteral("view/exportsLight");

// A dark palette whose text keeps well above 4.5:1 on its backgrounds.
QPalette DarkPalette()
{
    const QColor window(0x2B, 0x2D, 0x33);
    const QColor base(0x1C, 0x1E, 0x24);
    const QColor text(0xE6, 0xE6, 0xE6);
    const QColor disabled(0x8A, 0x8C, 0x92);
    const QColor highlight(0x3D, 0x7E, 0xCC);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6E, 0xAF, 0xFF));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(125));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The palette the program started with (the desktop's), taken before any scheme changes it.
const QPalette& StartPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// "Hell": the desktop's palette when it is light, else the style's own light one.
QPalette LightPalette()
{
    return IsDarkPalette(StartPalette()) ? QApplication::style()->standardPalette() : StartPalette();
}

} // namespace

SchemeChoice::SchemeChoice(QMenu* viewMenu, QObject* parent) : QObject(parent)
{
    StartPalette();
    QMenu* menu = viewMenu->addMenu(QStringLiteral("Farbschema"));
    Choices = new QActionGroup(this);
    Choices->setObjectName(QStringLiteral("SchemeChoices"));
    const struct {
        const char* name;
        const char* text;
        Choice choice;
    } entries[] = {{"SchemeLightAction", "Hell", Choice::Light},
                   {"SchemeDarkAction", "Dunkel", Choice::Dark},
                   {"SchemeSystemAction", "Wie das System", Choice::System}};
    const int kept = QSettings().value(SchemeKey, int(Choice::Light)).toInt();
    for (const auto& entry : entries) {
        QAction* action = MakeNamed<QAction>(entry.name, QString::fromUtf8(entry.text), Choices);
        action->setCheckable(true);
        action->setData(int(entry.choice));
        action->setChecked(int(entry.choice) == kept);
        menu->addAction(action);
    }
    if (!Choices->checkedAction())
        Choices->actions().first()->setChecked(true);
    menu->addSeparator();
    ExportsLightAction = MakeNamed<QAction>("ExportsLightAction", QStringLiteral("Exporte immer hell"), this);
    ExportsLightAction->setCheckable(true);
    ExportsLightAction->setChecked(QSettings().value(ExportsLightKey, true).toBool());
    menu->addAction(ExportsLightAction);

    connect(Choices, &QActionGroup::triggered, this, [this](QAction* action) {
        QSettings().setValue(SchemeKey, action->data().toInt());
        Choose(Choice(action->data().toInt()));
    });
    connect(ExportsLightAction, &QAction::toggled, this, [](bool on) { QSettings().setValue(ExportsLightKey, on); });
    choice = Choice(Choices->checkedAction()->data().toInt());
    if (Shown() == ColorScheme::Dark)
        QApplication::setPalette(DarkPalette());
}

// "Wie das System" asks Qt for the desktop's scheme where it reports one, else judges the palette
// the program started with.
ColorScheme SchemeChoice::Shown() const
{
    if (choice == Choice::Dark)
        return ColorScheme::Dark;
    if (choice == Choice::Light)
        return ColorScheme::Light;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme desktop = QGuiApplication::styleHints()->colorScheme();
    if (desktop != Qt::ColorScheme::Unknown)
        return desktop == Qt::ColorScheme::Dark ? ColorScheme::Dark : ColorScheme::Light;
#endif
    return IsDarkPalette(StartPalette()) ? ColorScheme::Dark : ColorScheme::Light;
}

ColorScheme SchemeChoice::ForExport() const
{
    return ExportsLightAction->isChecked() ? ColorScheme::Light : Shown();
}

void SchemeChoice::Choose(Choice chosen)
{
    const ColorScheme before = Shown();
    choice = chosen;
    const ColorScheme now = Shown();
    if (now == before)
        return;
    QApplication::setPalette(now == ColorScheme::Dark ? DarkPalette() : LightPalette());
    emit changed();
}
