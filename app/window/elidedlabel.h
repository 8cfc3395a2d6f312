// A status bar label whose text, when longer than its room, ends in "…": the tooltip then holds the
// whole text, and a click opens it in a popup where it can be read and selected. A text that fits
// is drawn by QLabel itself, pixel for pixel as before.
#pragma once

#include <QLabel>
#include <QPointer>

class QFrame;

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text without markup, as the popup shows it.
    QString WholeText() const;
    // Whether the text is longer than the label's room.
    bool IsElided() const;
    // What the tooltip shows now: the whole text when cut, then the label's own tooltip.
    QString ShownToolTip() const;
    // The popup of the last click on a cut text, while it is open.
    QFrame* Detail() const { return detail; }

signals:
    // A click on a cut text: the popup is open (QLabel's links do not answer then).
    void elidedClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect TextRect() const;
    void OpenDetail();

    QPointer<QFrame> detail;
};
