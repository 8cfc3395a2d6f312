// Qt stand-ins for the platform controls the main window needs and Qt lacks as such: the
// upper-case edit, the step-width spin edit, the curve list that reports user picks, the
// plot box that shows the last finished picture, and the glyphs of the zoom buttons; and the
// helpers that give the window's parts their panels, labels and colours.
#pragma once

#include "plotting/plotrun.h"

#include <QAbstractButton>
#include <QColor>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QValidator>
#include <QWidget>
#include <optional>

// An edit whose letters are forced to upper case, whether typed, pasted or set by the program.
// When the user leaves it, the edit shows its text from the start again.
class UpperCaseEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UpperCaseEdit(QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Sets the edit's text and shows it from its start, where a long text shows its beginning.
void ShowFromStart(QLineEdit* edit, const QString& text);

// A new control or action with its name as its objectName.
template <typename Control, typename... Arguments>
Control* MakeNamed(const char* name, Arguments... arguments)
{
    auto* control = new Control(arguments...);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The panels' light grey, 15790320.
inline const QColor PanelColour(0xF0, 0xF0, 0xF0);

// The window's fixed colours follow the colour scheme: the helpers below take the light colour, the
// window's own, and remember it, so that ApplyWindowScheme can give every part its counterpart.
// Gives panel its name, place and background colour.
void MakeIntoPanel(QWidget* panel, const char* name, const QRect& place, const QColor& colour);
QWidget* MakePanel(QWidget* parent, const char* name, const QRect& place, const QColor& colour);
// Labels sit below the controls of their panel, as graphic controls do on Windows.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text);
void SetTextColour(QWidget* widget, const QColor& colour);
void SetBaseColour(QWidget* widget, const QColor& colour);

// A fixed light colour of the window in scheme: itself in the light scheme; in the dark one the
// dark palette's panel and ground for the light ones, and light text and marks for the dark ones,
// legible on the dark panels (4.5:1 for text, 3:1 for lines and marks).
QColor SchemeColour(const QColor& light, ColorScheme scheme);
// The scheme a palette looks like: dark when its text is lighter than its window.
ColorScheme SchemeOfPalette(const QPalette& palette);
// Gives window and every widget in it the colours of scheme that the helpers above remembered;
// parts made later in the window (its dialogs too) start in it.
void ApplyWindowScheme(QWidget* window, ColorScheme scheme);
// The scheme the window of widget (the nearest ancestor given one) was last given, light until
// then; colours drawn rather than given by a palette role follow it.
ColorScheme WindowSchemeOf(const QWidget* widget);

// A real spin edit that shows its value with a decimal point whatever the locale and takes
// typed values with a point or a comma, as the formula fields do; a typed value is rounded to
// the decimals shown (ties to even) and held to the range when the edit is finished.
class DecimalPointSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalPointSpinBox(QWidget* parent);

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    double valueFromText(const QString& text) const override;

private:
    // The typed value rounded to the decimals shown and held to the range; none for no number.
    std::optional<double> TypedValue(const QString& text) const;
};

// The step width: a decimal-point spin edit whose every step (buttons, arrow and page keys, wheel
// with or without Ctrl) moves it by one increment to a value of the two decimals shown, so that
// steps never add up a remainder (20 steps down from 0.2 are exactly 0, which holds P still and is
// saved as 0).
class StepWidthSpinBox : public DecimalPointSpinBox {
    Q_OBJECT
public:
    explicit StepWidthSpinBox(QWidget* parent);

protected:
    void stepBy(int steps) override;
    QString textFromValue(double value) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A list box that reports every pick by the user: a click on an entry (the selected one too)
// and every move of the selection by key. Changes made by the program report nothing.
class CurveListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CurveListBox(QWidget* parent);

signals:
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The paint box of the plot. Shows the picture of the last finished run, whole; when the
// platform asks for a repaint it first asks its owner for a new run through paintRequested.
class PlotBox : public QWidget {
    Q_OBJECT
public:
    explicit PlotBox(QWidget* parent);

    // Takes the picture of a finished run and shows it at the next paint, without a new run.
    void ShowPicture(const QImage& picture);
    const QImage& Picture() const { return shownPicture; }

signals:
    void paintRequested();
    // Whole notches of the mouse wheel over the picture, positive away from the user, and where
    // the mouse was.
    void wheelTurned(int notches, QPointF at);
    // The middle button pressed (begun), the mouse moved by moved since then, and released.
    void dragBegun();
    void dragged(QPoint moved);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage shownPicture;
    std::optional<QPointF> dragFrom; // where the middle button went down
    int wheelAngle = 0;              // eighths of a degree not yet a whole notch
    bool pictureFresh = false;
    bool painting = false;
};

// 20 x 20 glyph of four diagonal arrows (black unless told) on a transparent ground, pointing out
// to the corners (outward) or in from them.
QPixmap DiagonalArrowsGlyph(bool outward, const QColor& colour = Qt::black);
// Gives button the glyph, redrawn in the scheme's colour by ApplyWindowScheme.
void SetArrowsGlyph(QAbstractButton* button, bool outward);
