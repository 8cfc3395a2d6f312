// colourscheme: the scheme choice, the window's palette for it and its settings.
#include "window/colourscheme.h"

#include "window/controls.h"
#include "window/picturemodel.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOptionButton>

namespace {

const QString SchemeKey = QStringLiteral("view/scheme");
const QString ExportsLightKey = QStringLiteral("view/exportsLight");

// The palette the program started with (the desktop's), taken before any scheme changes it.
const QPalette& StartPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

// The frame of an unticked check box or radio button on the dark panels: the style draws it a
// little darker than the ground, which is near black there; this grey stands out 3:1 and more.
const QColor DarkIndicatorFrame(0x8C, 0x90, 0x99);

// The application's style, but in a dark palette its check box and radio button frames (of menu
// entries too) take DarkIndicatorFrame. In a light palette it draws exactly as the style does.
class DarkIndicatorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
        if (!indicator || !option || SchemeOfPalette(option->palette) != ColorScheme::Dark) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The style takes the frame from the window colour, darkened by 140 %.
        const QColor frameGround = DarkIndicatorFrame.lighter(140);
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton lighter(*button);
            lighter.palette.setColor(QPalette::Window, frameGround);
            QProxyStyle::drawPrimitive(element, &lighter, painter, widget);
            return;
        }
        QStyleOption lighter(*option);
        lighter.palette.setColor(QPalette::Window, frameGround);
        QProxyStyle::drawPrimitive(element, &lighter, painter, widget);
    }
};

// The dark scheme's style, put in the first time the window turns dark; a window that stays
// light keeps the style it started with.
void UseDarkIndicatorStyle()
{
    if (dynamic_cast<DarkIndicatorStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new DarkIndicatorStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace

QPalette DarkPalette()
{
    const QColor window = SchemeColour(PanelColour, ColorScheme::Dark);
    const QColor base = SchemeColour(Qt::white, ColorScheme::Dark);
    const QColor text = SchemeColour(Qt::black, ColorScheme::Dark);
    const QColor disabled(0x9A, 0x9C, 0xA2);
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
    palette.setColor(QPalette::Link, SchemeColour(QColor(0x00, 0x00, 0x80), ColorScheme::Dark));
    palette.setColor(QPalette::LinkVisited, SchemeColour(QColor(0x00, 0x00, 0x80), ColorScheme::Dark));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x65, 0xA8));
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

SchemeChoice::SchemeChoice(QMenu* viewMenu, PictureModel* pictureModel, QWidget* mainWindow)
    : QObject(mainWindow), window(mainWindow), model(pictureModel)
{
    StartPalette();
    QMenu* menu = viewMenu->addMenu(QStringLiteral("&Farbschema"));
    Choices = new QActionGroup(this);
    Choices->setObjectName(QStringLiteral("SchemeChoices"));
    const struct {
        const char* name;
        const char* text;
        Choice choice;
    } entries[] = {{"SchemeLightAction", "&Hell", Choice::Light},
                   {"SchemeDarkAction", "&Dunkel", Choice::Dark},
                   {"SchemeSystemAction", "Wie das &System", Choice::System}};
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
    ExportsLightAction = MakeNamed<QAction>("ExportsLightAction", QStringLiteral("&Exporte immer hell"), this);
    ExportsLightAction->setCheckable(true);
    ExportsLightAction->setChecked(QSettings().value(ExportsLightKey, true).toBool());
    menu->addAction(ExportsLightAction);

    connect(Choices, &QActionGroup::triggered, this, [this](QAction* action) {
        QSettings().setValue(SchemeKey, action->data().toInt());
        Choose(Choice(action->data().toInt()));
    });
    connect(ExportsLightAction, &QAction::toggled, this, [](bool on) { QSettings().setValue(ExportsLightKey, on); });
    choice = Choice(Choices->checkedAction()->data().toInt());
    // The light scheme is what the window is made in.
    if (Shown() != ColorScheme::Light)
        ApplyToWindow();
    pictureModel->SetScheme(Shown());
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The picture of "Wie das System" follows the desktop at its next run.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { this->model->SetScheme(Shown()); });
#endif
}

SchemeChoice::~SchemeChoice()
{
    if (Shown() == ColorScheme::Light)
        return;
    QApplication::setPalette(StartPalette());
}

// "Wie das System" asks Qt for the desktop's scheme where it reports one (from Qt 6.5 on), else
// judges the palette the program started with.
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
    return SchemeOfPalette(StartPalette());
}

ColorScheme SchemeChoice::ForExport() const
{
    return ExportsLightAction->isChecked() ? ColorScheme::Light : Shown();
}

void SchemeChoice::Choose(Choice chosen)
{
    const ColorScheme before = Shown();
    choice = chosen;
    if (Shown() == before)
        return;
    ApplyToWindow();
    emit changed();
}

// "Hell" gives back the palette the program started with, so the window is as it always was.
void SchemeChoice::ApplyToWindow()
{
    const ColorScheme scheme = Shown();
    if (scheme == ColorScheme::Dark)
        UseDarkIndicatorStyle();
    QApplication::setPalette(scheme == ColorScheme::Dark ? DarkPalette() : StartPalette());
    ApplyWindowScheme(window, scheme);
    model->SetScheme(scheme);
}
