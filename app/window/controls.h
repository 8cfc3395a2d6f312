// Qt stand-ins for the platform controls the main window needs and Qt lacks as such: the
// upper-case edit, the step-width spin edit, the curve list that reports user picks, the
// plot box that shows the last finished picture, and the glyphs of the zoom buttons.
#pragma once

#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

// An edit whose letters are forced to upper case, whether typed, pasted or set by the program.
class UpperCaseEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UpperCaseEdit(QWidget* parent);
};

// A real spin edit that refuses typed input; its buttons and the arrow keys still step it.
class StepWidthSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit StepWidthSpinBox(QWidget* parent);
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shownPicture;
    bool pictureFresh = false;
    bool painting = false;
};

// 20 x 20 glyph of four black diagonal arrows on a transparent ground, pointing out to the
// corners (outward) or in from them.
QPixmap DiagonalArrowsGlyph(bool outward);
