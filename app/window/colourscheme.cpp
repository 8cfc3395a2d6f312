// colourscheme: the scheme choice and its settings.
#include "window/colourscheme.h"

#include "window/controls.h"

#include <QApplication>
#include <QSettings>
#include <QStyleHints>

namespace {

const QString SchemeKey = QStringLiteral("view/scheme");
const QString ExportsLightKey = QStringLiteral("view/exportsLight");

// The palette the program started with: the desktop's.
const QPalette& StartPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

SchemeChoice::SchemeChoice(QMenu* viewMenu, QObject* parent) : QObject(parent)
{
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
    if (Shown() != before)
        emit changed();
}
