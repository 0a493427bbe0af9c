#include "ui/bar_frame.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

#include "platform/caption_font.h"

namespace mokulo::ui {

namespace {

// Between the strip's edges and its text.
constexpr int kCaptionPadding = 3;
// Smaller than this, the strip could no longer be grabbed to move the window
// or the corners to grow it again.
constexpr QSize kMinimumSize{2 * BarFrame::kBorder + 2 * BarFrame::kCornerGrip,
                             BarFrame::kFrameExtra.height()};

Qt::CursorShape CursorFor(Qt::Edges edges) {
    const bool left = edges.testFlag(Qt::LeftEdge);
    const bool right = edges.testFlag(Qt::RightEdge);
    const bool top = edges.testFlag(Qt::TopEdge);
    const bool bottom = edges.testFlag(Qt::BottomEdge);
    if ((left && top) || (right && bottom)) {
        return Qt::SizeFDiagCursor;
    }
    if ((right && top) || (left && bottom)) {
        return Qt::SizeBDiagCursor;
    }
    if (left || right) {
        return Qt::SizeHorCursor;
    }
    if (top || bottom) {
        return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

constexpr char kCaptionStripName[] = "CaptionStrip";

// A window drawing its own frame is still a frame to screen readers, not
// the nameless filler Qt makes of a plain widget; its caption strip is
// static text, read by the name it is given.
QAccessibleInterface* FrameAccessible(const QString& className, QObject* object) {
    if (auto* frame = qobject_cast<BarFrame*>(object);
        frame != nullptr && className == QLatin1String(BarFrame::staticMetaObject.className())) {
        return new QAccessibleWidget(frame, QAccessible::Window);
    }
    if (object != nullptr && object->objectName() == QLatin1String(kCaptionStripName) &&
        className == QLatin1String("QWidget") && qobject_cast<BarFrame*>(object->parent())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    }
    return nullptr;
}

}  // namespace

BarFrame::BarFrame(const QStringList& widestCaptions, int captionWidth, Qt::WindowFlags flags)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | flags) {
    QAccessible::installFactory(FrameAccessible);
    client_ = new QWidget(this);
    // Nothing drawn, there for screen readers only: a plain widget, where a
    // QLabel kept its code resident in every bar for a text it never shows.
    captionStrip_ = new QWidget(this);
    captionStrip_->setObjectName(QLatin1String(kCaptionStripName));
    captionStrip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A widget without a cursor of its own shows its parent's, which here
    // changes with the border under the pointer.
    client_->setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    setMinimumSize(kMinimumSize);
    const QSize textBox(captionWidth - 2 * kBorder - 2 * kCaptionPadding, kCaptionHeight - 2);
    captionFont_ = platform::CaptionFont(widestCaptions, textBox);
}

QRect BarFrame::CaptionRect() const {
    return {kBorder, kBorder, std::max(0, width() - 2 * kBorder), kCaptionHeight};
}

QRect BarFrame::CaptionTextRect() const {
    return CaptionRect().adjusted(kCaptionPadding, 0, -kCaptionPadding, 0);
}

QRect BarFrame::ClientRect() const {
    return {kBorder, kBorder + kCaptionHeight, std::max(0, width() - kFrameExtra.width()),
            std::max(0, height() - kFrameExtra.height())};
}

Qt::Edges BarFrame::EdgesAt(QPoint pos) const {
    if (!rect().contains(pos)) {
        return {};
    }
    const bool onLeft = pos.x() < kBorder;
    const bool onRight = pos.x() >= width() - kBorder;
    const bool onTop = pos.y() < kBorder;
    const bool onBottom = pos.y() >= height() - kBorder;
    Qt::Edges edges;
    // Along the border near a corner, a drag takes both edges of the corner.
    if (onLeft || ((onTop || onBottom) && pos.x() < kCornerGrip)) {
        edges |= Qt::LeftEdge;
    }
    if (onRight || ((onTop || onBottom) && pos.x() >= width() - kCornerGrip)) {
        edges |= Qt::RightEdge;
    }
    if (onTop || ((onLeft || onRight) && pos.y() < kCornerGrip)) {
        edges |= Qt::TopEdge;
    }
    if (onBottom || ((onLeft || onRight) && pos.y() >= height() - kCornerGrip)) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

bool BarFrame::InFrame(QPointF pos) const {
    return rect().contains(pos.toPoint()) && !ClientRect().contains(pos.toPoint());
}

void BarFrame::paintEvent(QPaintEvent* /*event*/) {
    // Coloured as a title bar: the selection colour while typed keys come
    // here, a grey one while another window has them.
    const bool active = isActiveWindow();
    const QPalette& look = palette();
    const QColor fill = active ? look.color(QPalette::Active, QPalette::Highlight)
                               : look.color(QPalette::Inactive, QPalette::Window).darker(130);
    const QColor ink = active ? look.color(QPalette::Active, QPalette::HighlightedText)
                              : look.color(QPalette::Inactive, QPalette::WindowText);
    QPainter painter(this);
    painter.fillRect(rect(), fill);
    painter.setPen(look.color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(captionFont_);
    painter.setPen(ink);
    painter.drawText(CaptionTextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     windowTitle());
}

void BarFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    client_->setGeometry(ClientRect());
    captionStrip_->setGeometry(CaptionRect());
}

void BarFrame::SetSpokenCaption(const QString& text) {
    captionStrip_->setAccessibleName(text);
}

void BarFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange) {
        update();
    }
}

void BarFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !InFrame(event->position())) {
        event->ignore();  // a press on the client area is the window's own
        return;
    }
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    QWindow* window = windowHandle();
    const bool bySystem =
        window != nullptr && (edges ? window->startSystemResize(edges) : window->startSystemMove());
    if (!bySystem) {
        dragging_ = true;
        dragEdges_ = edges;
        dragFrom_ = event->globalPosition().toPoint();
        dragStartGeometry_ = geometry();
    }
    event->accept();
}

void BarFrame::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        const QPoint delta = event->globalPosition().toPoint() - dragFrom_;
        setGeometry(DraggedGeometry(dragStartGeometry_, dragEdges_, delta, minimumSize()));
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        ShowCursorFor(event->position().toPoint());
    }
    event->ignore();
}

void BarFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        event->accept();
        return;
    }
    event->ignore();
}

void BarFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (!InFrame(event->position())) {
        emit ClientDoubleClicked();
    }
}

void BarFrame::ShowCursorFor(QPoint pos) {
    const Qt::CursorShape shape = CursorFor(EdgesAt(pos));
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
}

QRect DraggedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum) {
    if (!edges) {
        return start.translated(delta);
    }
    QRect dragged = start;
    if (edges.testFlag(Qt::LeftEdge)) {
        dragged.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minimum.width()));
    }
    if (edges.testFlag(Qt::RightEdge)) {
        dragged.setRight(std::max(start.right() + delta.x(), start.left() + minimum.width() - 1));
    }
    if (edges.testFlag(Qt::TopEdge)) {
        dragged.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
    }
    if (edges.testFlag(Qt::BottomEdge)) {
        dragged.setBottom(std::max(start.bottom() + delta.y(), start.top() + minimum.height() - 1));
    }
    return dragged;
}

}  // namespace mokulo::ui
