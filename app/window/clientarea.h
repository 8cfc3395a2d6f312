// clientarea: the window's client area. The left column keeps its
// layout at its width and scrolls when the window is lower than the column needs; the plot box
// takes the rest. At the default size everything stands where it always stood (1008 x 690); a
// wider window gives half its extra width to the column, up to the width its longest texts want.
#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent);

    // P4, the panel over the whole area, and P22, the left column; the column's lower part and
    // the plot box are put in with SetParts.
    QWidget* Panel() const { return P4; }
    QWidget* Column() const { return P22; }
    void SetParts(QWidget* lowerColumn, QWidget* box);
    // The column's upper part follows the column's width, which grows up to wantedWidth (capped)
    // in a window wider than at its start.
    void SetColumnGrowth(QWidget* upperColumn, int wantedWidth);
    // The column's width at the area's present width.
    int ColumnWidthNow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QWidget* P4;
    QScrollArea* columnScroll;
    QWidget* P22;
    QWidget* lower = nullptr;
    QWidget* box = nullptr;
    QWidget* upper = nullptr;
    int wantedColumn = 0;
};
