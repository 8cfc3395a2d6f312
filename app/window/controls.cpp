// The window's own controls: the upper-case edit, the step-width spin edit that refuses typing, the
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
#include <QWheelEvent>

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

} // namespace

void MakeIntoPanel(QWidget* panel, const char* name, const QRect& place, const QColor& colour)
{
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(place);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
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
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBaseColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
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

StepWidthSpinBox::StepWidthSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // The decimal point is "." whatever the user's locale.
    setLocale(QLocale::c());
    lineEdit()->setReadOnly(true);
}

// Qt's own step adds the increment unrounded; setValue rounds to the decimals.
void StepWidthSpinBox::stepBy(int steps)
{
    setValue(value() + steps * singleStep());
}

// A tiny negative (from a session saved before steps were rounded) shows as zero without a minus.
QString StepWidthSpinBox::textFromValue(double value) const
{
    const QString text = QDoubleSpinBox::textFromValue(value);
    const QString zero = QDoubleSpinBox::textFromValue(0.0);
    return text == QLatin1Char('-') + zero ? zero : text;
}

void StepWidthSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        stepBy(event->key() == Qt::Key_PageUp ? 1 : -1);
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

// Qt steps ten increments a notch while Ctrl is held; here a notch is one increment either way.
void StepWidthSpinBox::wheelEvent(QWheelEvent* event)
{
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                      event->buttons(), event->modifiers() & ~Qt::ControlModifier, event->phase(), event->inverted(),
                      event->source(), event->pointingDevice());
    QDoubleSpinBox::wheelEvent(&plain);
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
        emit wheelTurned(notches);
}

QPixmap DiagonalArrowsGlyph(bool outward)
{
    // One arrow in the top-left quadrant; the other three are its mirror images.
    const int half = GlyphSize / 2;
    QImage quadrant(half, half, QImage::Format_ARGB32_Premultiplied);
    quadrant.fill(Qt::transparent);
    {
        QPainter painter(&quadrant);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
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
