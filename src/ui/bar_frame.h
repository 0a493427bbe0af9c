#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

// A top-level window that draws its own frame instead of the window
// manager's: a thin sizable border and a caption strip that shows the window
// title. Window managers draw title bars of their own height with buttons
// that a slim bar cannot refuse, and they cut its caption; this frame has
// exactly the measures the window is given.
//
// Dragging the strip moves the window and dragging the border resizes it,
// through the window system where it offers that, by hand otherwise. A
// double-click on the strip or the border does nothing, as on a title bar
// without a maximise button; one on the client area is the window's own.
namespace mokulo::ui {

class BarFrame : public QWidget {
    Q_OBJECT
  public:
    // Logical pixels, so that the frame scales with everything else.
    static constexpr int kBorder = 3;
    static constexpr int kCaptionHeight = 19;
    // How far along the border from a corner a drag resizes both ways.
    static constexpr int kCornerGrip = 12;
    // What the frame adds around the client area.
    static constexpr QSize kFrameExtra{2 * kBorder, 2 * kBorder + kCaptionHeight};

    // `captionWidth`: the window width (logical pixels) at which every text
    // of `widestCaptions` must show whole; the caption font is sized for it.
    BarFrame(const QStringList& widestCaptions, int captionWidth, Qt::WindowFlags flags);

    // The area the window's controls live in, under the strip.
    QWidget* Client() const { return client_; }
    QRect CaptionRect() const;
    // Where the caption text is drawn, inside the strip's padding.
    QRect CaptionTextRect() const;
    QRect ClientRect() const;
    const QFont& CaptionFont() const { return captionFont_; }
    // What screen readers hear the strip say; the strip itself shows the
    // window title.
    void SetSpokenCaption(const QString& text);

    // The edges a press at `pos` (window coordinates) resizes; none inside
    // the border.
    Qt::Edges EdgesAt(QPoint pos) const;
    // A drag of the strip or the border done by hand is under way.
    bool DraggingByHand() const { return dragging_; }

  signals:
    // A double-click on the client area, where no control took it.
    void ClientDoubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool InFrame(QPointF pos) const;
    void ShowCursorFor(QPoint pos);

    QWidget* client_ = nullptr;
    // Holds the strip's place for screen readers; draws nothing and lets
    // every mouse event through to the frame.
    QWidget* captionStrip_ = nullptr;
    QFont captionFont_;
    // A move or resize done by hand where the window system does not do it.
    bool dragging_ = false;
    Qt::Edges dragEdges_;
    QPoint dragFrom_;
    QRect dragStartGeometry_;
};

// The geometry a drag by `delta` of `edges` gives a window at `start`; no
// edge moves past the point where the window would be smaller than
// `minimum`. With no edges the whole window moves.
QRect DraggedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);

}  // namespace mokulo::ui
