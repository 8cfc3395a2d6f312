// The window's own controls: the upper-case edit, the decimal-point and step-width spin edits, the
// curve list that reports user picks, the plot box that shows finished pictures, and the zoom glyphs.
#include "window/controls.h"

#include "curves/curvefields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QValidator>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Upper-cases in place by the fields' rule, character by character, so the text keeps its length
// and the cursor its place. Refuses nothing.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (QChar& character : input) {
            const char32_t upper = FieldUpperCase(character.unicode());
            if (upper <= 0xFFFF)
                character = QChar(char16_t(upper));
        }
        return Acceptable;
    }
};

constexpr int GlyphSize = 20;

// The dynamic properties that keep a widget's light colours (a map from palette role to colour)
// and which glyph a button shows.
const char* const LightColoursProperty = "lightColours";
const char* const ArrowsGlyphProperty = "arrowsGlyph";
// The scheme a window was given, kept on the window.
const char* const WindowSchemeProperty = "windowScheme";

// The dark scheme's window colours: the panels, the ground (the picture's dark background), text,
// and the counterparts of the window's navy labels and red marks.
const QColor DarkPanel(0x2B, 0x2D, 0x33);
const QColor DarkGround(0x1C, 0x1E, 0x24);
const QColor DarkText(0xE6, 0xE6, 0xE6);
const QColor DarkNavy(0x9D, 0xB8, 0xFF);
const QColor DarkRust(0xFF, 0x9E, 0x80);

void SetRoleColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void RememberLight(QWidget* widget, QPalette::ColorRole role, const QColor& light)
{
    QVariantMap kept = widget->property(LightColoursProperty).toMap();
    kept.insert(QString::number(int(role)), light);
    widget->setProperty(LightColoursProperty, kept);
    SetRoleColour(widget, role, SchemeColour(light, WindowSchemeOf(widget)));
}

} // namespace

void MakeIntoPanel(QWidget* panel, const char* name, const QRect& place, const QColor& colour)
{
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(place);
    RememberLight(panel, QPalette::Window, colour);
    panel->setAutoFillBackground(true);
}

QWidget* MakePanel(QWidget* parent, const char* name, const QRect& place, const QColor& colour)
{
    auto* panel = new QWidget(parent);
    MakeIntoPanel(panel, name, place, colour);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = MakeNamed<QLabel>(name, text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    label->lower();
    return label;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    RememberLight(widget, QPalette::WindowText, colour);
}

void SetBaseColour(QWidget* widget, const QColor& colour)
{
    RememberLight(widget, QPalette::Base, colour);
}

QColor SchemeColour(const QColor& light, ColorScheme scheme)
{
    if (scheme == ColorScheme::Light)
        return light;
    const struct {
        QRgb light;
        QColor dark;
    } counterparts[] = {
        {PanelColour.rgb(), DarkPanel},     {qRgb(0xFF, 0xFF, 0xFF), DarkGround}, {qRgb(0x00, 0x00, 0x00), DarkText},
        {qRgb(0x00, 0x00, 0x80), DarkNavy}, {qRgb(0x8A, 0x1C, 0x00), DarkRust},   {qRgb(0xD0, 0x20, 0x00), DarkRust},
    };
    for (const auto& counterpart : counterparts) {
        if (light.rgb() == counterpart.light)
            return counterpart.dark;
    }
    // Any other colour keeps its hue with its lightness turned over.
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    light.getHslF(&hue, &saturation, &lightness);
    return QColor::fromHslF(hue, saturation, 1.0f - lightness);
}

ColorScheme SchemeOfPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness()
               ? ColorScheme::Dark
               : ColorScheme::Light;
}

void ApplyWindowScheme(QWidget* window, ColorScheme scheme)
{
    window->setProperty(WindowSchemeProperty, int(scheme));
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        const QVariantMap kept = widget->property(LightColoursProperty).toMap();
        for (auto entry = kept.cbegin(); entry != kept.cend(); ++entry)
            SetRoleColour(widget, QPalette::ColorRole(entry.key().toInt()),
                          SchemeColour(entry.value().value<QColor>(), scheme));
        const QVariant glyph = widget->property(ArrowsGlyphProperty);
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && glyph.isValid())
            button->setIcon(DiagonalArrowsGlyph(glyph.toBool(), SchemeColour(Qt::black, scheme)));
    }
}

UpperCaseEdit::UpperCaseEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new UpperCaseValidator(this));
}

// A switch to another window or a context menu is no leaving: the cursor stays for the return.
void UpperCaseEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setCursorPosition(0);
}

void ShowFromStart(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

DecimalPointSpinBox::DecimalPointSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setLocale(QLocale::c());
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// A comma becomes a point as it is typed, so the field always shows the point.
QValidator::State DecimalPointSpinBox::validate(QString& text, int&) const
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString number = text.trimmed();
    if (number.isEmpty() || number == QLatin1String("-") || number == QLatin1String(".") ||
        number == QLatin1String("-."))
        return QValidator::Intermediate;
    bool isNumber = false;
    const double typed = QLocale::c().toDouble(number, &isNumber);
    if (!isNumber || number.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return QValidator::Invalid;
    const std::optional<double> held = TypedValue(number);
    return held && *held == typed && typed >= minimum() && typed <= maximum() ? QValidator::Acceptable
                                                                              : QValidator::Intermediate;
}

// What is no number gives back the value held before: Qt's own correction would take zero.
void DecimalPointSpinBox::fixup(QString& text) const
{
    text = textFromValue(TypedValue(text).value_or(value()));
}

double DecimalPointSpinBox::valueFromText(const QString& text) const
{
    return TypedValue(text).value_or(value());
}

std::optional<double> DecimalPointSpinBox::TypedValue(const QString& text) const
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool isNumber = false;
    const double typed = QLocale::c().toDouble(number, &isNumber);
    if (!isNumber || !std::isfinite(typed))
        return std::nullopt;
    const double unitsPerOne = std::pow(10.0, decimals());
    return std::clamp(std::nearbyint(typed * unitsPerOne) / unitsPerOne, minimum(), maximum());
}

StepWidthSpinBox::StepWidthSpinBox(QWidget* parent) : DecimalPointSpinBox(parent) {}

// Qt's own step adds the increment unrounded; setValue rounds to the decimals.
void StepWidthSpinBox::stepBy(int steps)
{
    setValue(value() + steps * singleStep());
}

// A tiny negative (from a session saved before steps were rounded) shows as zero without a minus.
QString StepWidthSpinBox::textFromValue(double value) const
{
    const QString text = DecimalPointSpinBox::textFromValue(value);
    const QString zero = DecimalPointSpinBox::textFromValue(0.0);
    return text == QLatin1Char('-') + zero ? zero : text;
}

void StepWidthSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        stepBy(event->key() == Qt::Key_PageUp ? 1 : -1);
        event->accept();
        return;
    }
    DecimalPointSpinBox::keyPressEvent(event);
}

// Qt steps ten increments a notch while Ctrl is held; here a notch is one increment either way.
void StepWidthSpinBox::wheelEvent(QWheelEvent* event)
{
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                      event->buttons(), event->modifiers() & ~Qt::ControlModifier, event->phase(), event->inverted(),
                      event->source(), event->pointingDevice());
    DecimalPointSpinBox::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

CurveListBox::CurveListBox(QWidget* parent) : QListWidget(parent) {}

void CurveListBox::keyPressEvent(QKeyEvent* event)
{
    const int rowBefore = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != rowBefore)
        emit picked();
}

void CurveListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit picked();
}

PlotBox::PlotBox(QWidget* parent) : QWidget(parent) {}

void PlotBox::ShowPicture(const QImage& picture)
{
    shownPicture = picture;
    if (painting)
        return;
    pictureFresh = true;
    update();
}

void PlotBox::paintEvent(QPaintEvent*)
{
    if (!pictureFresh) {
        painting = true;
        emit paintRequested();
        painting = false;
    }
    pictureFresh = false;
    // A picture drawn for a fractional device pixel ratio at the next whole scale is taken down smoothly.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, shownPicture);
}

void PlotBox::wheelEvent(QWheelEvent* event)
{
    constexpr int NotchAngle = 120;
    wheelAngle += event->angleDelta().y();
    const int notches = wheelAngle / NotchAngle;
    wheelAngle -= notches * NotchAngle;
    event->accept();
    if (notches != 0)
        emit wheelTurned(notches, event->position());
}

namespace {

// A move in whole pixels of the box, halves to the even one.
QPoint WholePixels(QPointF moved)
{
    return {static_cast<int>(std::nearbyint(moved.x())), static_cast<int>(std::nearbyint(moved.y()))};
}

} // namespace

void PlotBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
    emit dragBegun();
}

void PlotBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom || !(event->buttons() & Qt::MiddleButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    emit dragged(WholePixels(event->position() - *dragFrom));
}

void PlotBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton || !dragFrom) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    emit dragged(WholePixels(event->position() - *dragFrom));
    dragFrom.reset();
    unsetCursor();
    emit dragEnded();
}

QPixmap DiagonalArrowsGlyph(bool outward, const QColor& colour)
{
    // One arrow in the top-left quadrant; the other three are its mirror images.
    const int half = GlyphSize / 2;
    QImage quadrant(half, half, QImage::Format_ARGB32_Premultiplied);
    quadrant.fill(Qt::transparent);
    {
        QPainter painter(&quadrant);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawLine(1, 1, 8, 8);
        if (outward)
            painter.drawPolygon(QPolygon({QPoint(1, 1), QPoint(5, 1), QPoint(1, 5)}));
        else
            painter.drawPolygon(QPolygon({QPoint(8, 8), QPoint(4, 8), QPoint(8, 4)}));
    }

    QImage glyph(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.drawImage(0, 0, quadrant);
    painter.drawImage(half, 0, quadrant.mirrored(true, false));
    painter.drawImage(0, half, quadrant.mirrored(false, true));
    painter.drawImage(half, half, quadrant.mirrored(true, true));
    painter.end();
    return QPixmap::fromImage(glyph);
}

void SetArrowsGlyph(QAbstractButton* button, bool outward)
{
    button->setProperty(ArrowsGlyphProperty, outward);
    button->setIcon(DiagonalArrowsGlyph(outward, SchemeColour(Qt::black, WindowSchemeOf(button))));
}

ColorScheme WindowSchemeOf(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant scheme = widget->property(WindowSchemeProperty);
        if (scheme.isValid())
            return ColorScheme(scheme.toInt());
    }
    return ColorScheme::Light;
}
