// clientarea: the column and the plot box at any size of the window.
#include "window/clientarea.h"

#include "plotting/plotrun.h"
#include "window/controls.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int ColumnWidth = 249;       // P22
constexpr int UpperColumnHeight = 321; // P23
// The curve list shows at least a few entries before the column scrolls.
constexpr int LowestCurveList = 5 * 14 + 5;
constexpr int LowestColumn = UpperColumnHeight + LowestCurveList;
// The smallest plot box: the graph spans its width from 200 pixels on, and the margins are 40.
constexpr int LowestPicture = 240;
// The column never grows wider than this, whatever its texts want.
constexpr int WidestColumn = 560;

} // namespace

ClientArea::ClientArea(QWidget* parent) : QWidget(parent)
{
    P4 = MakePanel(this, "P4", {0, 0, ColumnWidth + PictureWidth, PictureHeight}, Qt::white);
    columnScroll = MakeNamed<QScrollArea>("P22Scroll", P4);
    columnScroll->setFrameShape(QFrame::NoFrame);
    columnScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    columnScroll->setWidgetResizable(false);
    P22 = MakePanel(nullptr, "P22", {0, 0, ColumnWidth, PictureHeight}, PanelColour);
    columnScroll->setWidget(P22);
    columnScroll->setGeometry(0, 0, ColumnWidth, PictureHeight);
}

void ClientArea::SetColumnGrowth(QWidget* upperColumn, int wantedWidth)
{
    upper = upperColumn;
    wantedColumn = wantedWidth;
    Arrange();
}

int ClientArea::ColumnWidthNow() const
{
    const int widest = std::clamp(wantedColumn, ColumnWidth, WidestColumn);
    const int extra = std::max(width() - (ColumnWidth + PictureWidth), 0);
    return std::min(ColumnWidth + extra / 2, widest);
}

void ClientArea::SetParts(QWidget* lowerColumn, QWidget* plotBox)
{
    lower = lowerColumn;
    box = plotBox;
    Arrange();
}

QSize ClientArea::sizeHint() const
{
    return {ColumnWidth + PictureWidth, PictureHeight};
}

QSize ClientArea::minimumSizeHint() const
{
    return {ColumnWidth + columnScroll->verticalScrollBar()->sizeHint().width() + LowestPicture, LowestPicture};
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// A column lower than it needs scrolls, and its scroll bar takes its room from the plot box.
void ClientArea::Arrange()
{
    const int height = this->height();
    const int columnWidth = ColumnWidthNow();
    const int columnHeight = std::max(height, LowestColumn);
    const int scrollWidth =
        columnWidth + (columnHeight > height ? columnScroll->verticalScrollBar()->sizeHint().width() : 0);
    P4->setGeometry(rect());
    P22->resize(columnWidth, columnHeight);
    columnScroll->setGeometry(0, 0, std::min(scrollWidth, width()), height);
    if (upper)
        upper->resize(columnWidth, upper->height());
    if (lower)
        lower->setGeometry(0, UpperColumnHeight, columnWidth, columnHeight - UpperColumnHeight);
    if (box)
        box->setGeometry(scrollWidth, 0, std::max(width() - scrollWidth, 0), height);
}
