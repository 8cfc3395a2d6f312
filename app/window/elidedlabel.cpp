// Elision is drawn here rather than set as the text, so that the whole text stays the label's and
// whoever writes the label needs to know nothing of it.
#include "window/elidedlabel.h"

#include <QFrame>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The popup is never narrower than this, so that a long text wraps into a few readable lines.
constexpr int DetailMinWidth = 360;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QString ElidedLabel::WholeText() const
{
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return rich ? QTextDocumentFragment::fromHtml(text()).toPlainText() : text();
}

QRect ElidedLabel::TextRect() const
{
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (indent() > 0)
        rect.setLeft(rect.left() + indent());
    return rect;
}

bool ElidedLabel::IsElided() const
{
    return !text().isEmpty() && fontMetrics().horizontalAdvance(WholeText()) > TextRect().width();
}

QString ElidedLabel::ShownToolTip() const
{
    if (!IsElided())
        return toolTip();
    return toolTip().isEmpty() ? WholeText() : WholeText() + "\n\n" + toolTip();
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ShownToolTip(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect rect = TextRect();
    const QString shown = fontMetrics().elidedText(WholeText().simplified(), Qt::ElideRight, rect.width());
    style()->drawItemText(&painter, rect, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

void ElidedLabel::mousePressEvent(QMouseEvent* event)
{
    // A cut text keeps its clicks: its links no longer lie where they are drawn.
    if (IsElided() && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsElided() && event->button() == Qt::LeftButton) {
        event->accept();
        emit elidedClicked();
        OpenDetail();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ElidedLabel::OpenDetail()
{
    if (detail)
        detail->deleteLater();
    detail = new QFrame(this, Qt::Popup);
    detail->setObjectName("StatusDetail");
    detail->setAttribute(Qt::WA_DeleteOnClose);
    detail->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(detail);
    auto* whole = new QLabel(WholeText(), detail);
    whole->setObjectName("StatusDetailText");
    whole->setTextFormat(Qt::PlainText);
    whole->setWordWrap(true);
    whole->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(whole);
    QWidget* top = window();
    const int width = std::min(std::max(this->width(), DetailMinWidth), std::max(top->width(), DetailMinWidth));
    detail->setFixedWidth(width);
    detail->adjustSize();
    // Above the label, inside the window where it can.
    QPoint place = mapToGlobal(QPoint(0, -detail->height()));
    const QRect frame = top->geometry();
    place.setX(std::clamp(place.x(), frame.left(), std::max(frame.left(), frame.right() - width)));
    detail->move(place);
    detail->show();
}
