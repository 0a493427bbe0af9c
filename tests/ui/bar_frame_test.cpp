/*
 * Tests the bar's self-drawn frame: the caption strip with its text, the borders that resize, and
 * the client area holding the buttons, each on a bar that a BarFixture builds and starts the way
 * the program does. Sizes are checked against the placement file, which these tests reckon at 15
 * twips for each logical pixel, so 227 pixels wide is saved as 3405. Caption fit is judged both by
 * font metrics and by the pixels actually drawn in a grab. Drags are driven by hand with QTest
 * mouse events and then read back through ReadPlacementFile after close().
 */
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>
#include <QtTest>

#include "bar_fixture.h"
#include "core/caption_samples.h"
#include "core/placement_file.h"
#include "platform/twips.h"
#include "ui/qt_text.h"

using namespace mokulo;
using namespace mokulo::ui;
using ui::test::At;
using ui::test::BarFixture;

namespace {

// The rightmost column of the caption text rectangle that holds a pixel of
// another colour than the strip's background, in logical pixels; -1 if none.
int RightmostInk(BarFrame& bar) {
    // grab() yields device pixels, so every logical coordinate is scaled by the ratio on the way
    // in and divided by it on the way out.
    const QImage image = bar.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect text = bar.CaptionTextRect();
    // The background is sampled at the text rectangle's top-left corner, so a glyph reaching that
    // corner would hide ink of the same colour.
    const QColor background = image.pixelColor(QPointF(text.topLeft() * ratio).toPoint());
    // The scan runs right to left, so the first differing pixel found is the rightmost one; e.g.
    // right 150 at ratio 2 starts at device column 301, the last column of logical column 150.
    for (int x = static_cast<int>((text.right() + 1) * ratio) - 1; x >= text.left() * ratio; --x) {
        for (int y = static_cast<int>(text.top() * ratio); y < (text.bottom() + 1) * ratio; ++y) {
            if (image.pixelColor(x, y) != background) {
                // Integer division folds device columns back onto logical ones: at ratio 2,
                // columns 300 and 301 both give 150.
                return static_cast<int>(x / ratio);
            }
        }
    }
    // Reached when every pixel matches the corner's colour, as with an empty title.
    return -1;
}

// Gathers what the window system has the bar repaint.
class PaintedRegion : public QObject {
  public:
    // The object has no parent, so it must be destroyed before the widget it watches; declaring it
    // after the fixture in a test gives that order.
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

  protected:
    // Returning false lets the paint go on to the bar; the filter only adds each event's region to
    // what it has seen.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Samples two logical pixels below the top at the horizontal middle, a point inside the strip that
// no caption text reaches at the first-run size.
QColor StripColour(BarFrame& bar) {
    const QImage image = bar.grab().toImage();
    return image.pixelColor(
        QPointF(QPoint(bar.width() / 2, 2) * image.devicePixelRatio()).toPoint());
}

}  // namespace

class BarFrameTest : public QObject {
    Q_OBJECT

  private slots:
    // With no placement file in the fresh folder, the bar takes its first-run size. frameGeometry
    // equals geometry because the bar is frameless and draws its own border.
    void firstRunBarHasItsOwnFrameAndWholeControls() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        QVERIFY(bar.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(bar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The window's own geometry is the outer size stamp.ini holds.
        QCOMPARE(bar.geometry().size(), QSize(227, 67));
        QCOMPARE(bar.frameGeometry(), bar.geometry());
        QVERIFY(bar.CaptionRect().height() >= 18 && bar.CaptionRect().height() <= 20);
        const QRect client = bar.Client()->geometry();
        QCOMPARE(client.top(), bar.CaptionRect().bottom() + 1);
        // 登 and 終 show whole below the strip.
        for (QPushButton* button : {f.controls.editorButton, f.controls.quitButton}) {
            // Button geometry is in client coordinates, so it is tested against a rectangle at the
            // origin with the client's size.
            QVERIFY(QRect(QPoint(), client.size()).contains(button->geometry()));
        }
    }

    void widestCaptionsShowWholeAtTheFirstRunWidth() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const QFontMetricsF metrics(bar.CaptionFont(), &bar);
        // Logs the font actually resolved, its pixel size and the screen scale, so a failure on
        // another machine shows which face was measured.
        qInfo("caption font: %s, bold %d, %d px (%s), strip %d px; scale %g",
              qPrintable(QFontInfo(bar.CaptionFont()).family()), bar.CaptionFont().bold(),
              bar.CaptionFont().pixelSize(), qPrintable(bar.CaptionFont().family()),
              bar.CaptionRect().height(), bar.devicePixelRatioF());
        QVERIFY(metrics.height() <= bar.CaptionRect().height());
        for (const std::u16string& text : WidestCaptionTexts()) {
            // The strip draws the window title, so setting it is what makes the following grab
            // show this text.
            bar.setWindowTitle(ToQString(text));
            QVERIFY2(metrics.horizontalAdvance(ToQString(text)) <= bar.CaptionTextRect().width(),
                     qPrintable(ToQString(text)));
            // Drawn, the text ends inside the strip rather than at its edge.
            const int ink = RightmostInk(bar);
            // Strict bounds: ink reaching either edge of the text rectangle suggests the text was
            // clipped there.
            QVERIFY2(ink > bar.CaptionTextRect().left() && ink < bar.CaptionTextRect().right(),
                     qPrintable(QStringLiteral("%1: ink to x=%2").arg(ToQString(text)).arg(ink)));
        }
    }

    void captionTakesTheListsFace() {
#if defined(_WIN32)
        // On Windows the caption uses the system's UI face, so matching the list's face does not
        // apply.
        QSKIP("the caption keeps Windows' own UI faces");
#endif
        // One Japanese font file for the whole bar: each face measured or
        // drawn stays mapped into the program while it runs.
        BarFixture f;
        StampBar& bar = f.StartShown();
        QCOMPARE(QFontInfo(bar.CaptionFont()).family(),
                 QFontInfo(f.controls.stampList->font()).family());
    }

    // Compares against the Active Highlight colour first while the bar has focus, then again after
    // another window takes activation, when the strip must draw in some other colour.
    void stripLooksActiveOnlyWhileTheBarHasTheKeyboard() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        bar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        QCOMPARE(StripColour(bar), bar.palette().color(QPalette::Active, QPalette::Highlight));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!bar.isActiveWindow());
        QVERIFY(StripColour(bar) != bar.palette().color(QPalette::Active, QPalette::Highlight));
    }

    // The clock writes the title every second; the strip must show each one,
    // not the text of whenever it was last painted for another reason.
    void stripRepaintsWhenTheClockChangesTheTitle() {
        BarFixture f;
        f.clock.now = At(12, 34, 56);
        StampBar& bar = f.StartShown();
        // The first tick and the processing of pending events flush paints caused by start-up, so
        // the filter installed afterwards sees only what the second tick causes.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.ClockTick();
        QCoreApplication::processEvents();
        const PaintedRegion painted(&bar);
        f.clock.now = At(12, 34, 57);
        bar.ClockTick();
        // 57 comes from the fixture's freeResourcePercent, the time from the fake clock, and 日
        // from weekday 1 that At passes in.
        QCOMPARE(bar.windowTitle(), QStringLiteral(" 57%  12:34:57  2026/12/13(日)"));
        // QTRY_VERIFY keeps running the event loop until the queued paint arrives or the timeout
        // passes.
        QTRY_VERIFY(painted.region.contains(bar.CaptionTextRect()));
    }

    void edgesAndCursorUnderThePointer_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("cursor");
        // 226 and 66 are the last column and row of the 227×67 first-run bar. The rows show the
        // border is three pixels deep (right − 2 still resizes, right − 3 is client) and that a
        // corner zone reaches several pixels along each side.
        const int right = 226;
        const int bottom = 66;
        const int both = int(Qt::LeftEdge | Qt::TopEdge);
        // (0, 0) would be QTest's "centre of the widget".
        QTest::newRow("top left corner") << QPoint(1, 1) << both << int(Qt::SizeFDiagCursor);
        QTest::newRow("top border near the corner")
            << QPoint(8, 1) << both << int(Qt::SizeFDiagCursor);
        QTest::newRow("top border") << QPoint(100, 1) << int(Qt::TopEdge) << int(Qt::SizeVerCursor);
        QTest::newRow("right border")
            << QPoint(right, 40) << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
        QTest::newRow("right border, innermost pixel")
            << QPoint(right - 2, 40) << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
        QTest::newRow("client area beside the right border")
            << QPoint(right - 3, 40) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("bottom border")
            << QPoint(100, bottom) << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom border, innermost pixel")
            << QPoint(100, bottom - 2) << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom right corner")
            << QPoint(right - 5, bottom) << int(Qt::RightEdge | Qt::BottomEdge)
            << int(Qt::SizeFDiagCursor);
        QTest::newRow("left border near the bottom")
            << QPoint(0, bottom - 5) << int(Qt::LeftEdge | Qt::BottomEdge)
            << int(Qt::SizeBDiagCursor);
        QTest::newRow("caption strip") << QPoint(100, 10) << 0 << int(Qt::ArrowCursor);
    }
    void edgesAndCursorUnderThePointer() {
        QFETCH(QPoint, point);
        QFETCH(int, edges);
        QFETCH(int, cursor);
        BarFixture f;
        StampBar& bar = f.StartShown();
        // EdgesAt is checked directly, and the cursor only after a real mouse move, since the
        // cursor is set on hover.
        QCOMPARE(int(bar.EdgesAt(point)), edges);
        QTest::mouseMove(&bar, point);
        QCOMPARE(int(bar.cursor().shape()), cursor);
        QCOMPARE(int(bar.EdgesAt(QPoint(100, 40))), 0);  // the client area
        // The client widget holds its own arrow cursor, so a border cursor set on the bar does not
        // show over the controls.
        QCOMPARE(int(bar.Client()->cursor().shape()), int(Qt::ArrowCursor));
    }

    // Offscreen there is no window manager to hand a drag to, so these take
    // the by-hand way; the end-to-end test drives the window managers' own.
    void dragOnTheStripMovesTheBarAndClosingSavesThePlace() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const QRect before = bar.geometry();
        const QPoint strip(100, 10);
        QTest::mousePress(&bar, Qt::LeftButton, {}, strip);
        QTest::mouseMove(&bar, strip + QPoint(40, 30));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, strip + QPoint(40, 30));
        QCOMPARE(bar.geometry(), before.translated(40, 30));

        // close() writes the placement. Left and Top are the moved position in twips, while Width
        // stays 3405 because the move did not resize.
        bar.close();
        const auto saved = ReadPlacementFile(f.folder());
        QVERIFY(saved);
        QCOMPARE(saved->Left, float(before.left() + 40) * 15);
        QCOMPARE(saved->Top, float(before.top() + 30) * 15);
        QCOMPARE(saved->Width, 3405.0f);
    }

    void dragOnTheRightAndBottomEdgesResizesAndTheListFollows() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const QRect before = bar.geometry();
        const QPoint right(before.width() - 1, 40);
        QTest::mousePress(&bar, Qt::LeftButton, {}, right);
        QTest::mouseMove(&bar, right + QPoint(60, 0));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, right + QPoint(60, 0));
        QCOMPARE(bar.geometry(), before.adjusted(0, 0, 60, 0));
        // The list keeps a fixed twip margin: (227 + 60) × 15 − 370 = 3935 twips wide, converted
        // back to pixels.
        QCOMPARE(f.controls.stampList->width(),
                 platform::TwipsToPixels((before.width() + 60) * 15 - 370));

        // bar.height() is read after the width drag, which left the height as it was.
        const QPoint bottom(100, bar.height() - 1);
        QTest::mousePress(&bar, Qt::LeftButton, {}, bottom);
        QTest::mouseMove(&bar, bottom + QPoint(0, 50));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, bottom + QPoint(0, 50));
        QCOMPARE(bar.height(), before.height() + 50);
        QCOMPARE(f.controls.stampList->height(),
                 platform::TwipsToPixels((before.height() + 50) * 15 - 300));

        // The dragged size is the bar's own, and closing keeps it.
        bar.close();
        const auto saved = ReadPlacementFile(f.folder());
        QVERIFY(saved);
        QCOMPARE(saved->Width, float(before.width() + 60) * 15);
        QCOMPARE(saved->Height, float(before.height() + 50) * 15);
    }

    // A size no drag asked for, as a tiling window manager lays the bar out
    // (i3 gives it a tile at the screen's corner), is not kept: closing
    // saves the bar's own size at the place it stands.
    void aSizeTheWindowManagerForcesIsNotSaved() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        // setGeometry stands in for a resize no drag made. Only its position, 0,0, is kept; the
        // saved size stays 3405 × 1000 twips.
        bar.setGeometry(QRect(0, 0, 640, 500));
        QTRY_COMPARE(bar.geometry(), QRect(0, 0, 640, 500));

        bar.close();
        const auto saved = ReadPlacementFile(f.folder());
        QVERIFY(saved);
        QCOMPARE(saved->Left, 0.0f);
        QCOMPARE(saved->Top, 0.0f);
        QCOMPARE(saved->Width, 3405.0f);
        QCOMPARE(saved->Height, 1000.0f);
    }

    void doubleClickRollsDownOnTheSurfaceOnlyNotOnTheStrip() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const int height = bar.height();
        // A double-click on the strip at (100,10) must leave both the height and the roll state
        // unchanged.
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(bar.height(), height);
        QCOMPARE(bar.Roll().State(), RollDownState::Off);

        // The green surface below the two buttons.
        QTest::mouseDClick(bar.Client(), Qt::LeftButton, {}, QPoint(5, bar.Client()->height() - 1));
        QCOMPARE(bar.Roll().State(), RollDownState::On);
        QVERIFY(bar.height() > height);
    }

    void draggedGeometryKeepsTheSmallestSize() {
        const QRect start(100, 100, 227, 67);
        const QSize minimum(30, 25);
        QCOMPARE(DraggedGeometry(start, {}, QPoint(-5, 7), minimum), start.translated(-5, 7));
        // Dragging the left and top edges by (10, −10) moves them, so the size changes oppositely:
        // 227 − 10 = 217 wide and 67 + 10 = 77 high.
        QCOMPARE(DraggedGeometry(start, Qt::LeftEdge | Qt::TopEdge, QPoint(10, -10), minimum),
                 QRect(110, 90, 217, 77));
        // Shrinking by 500 clamps to the 30×25 minimum while the top-left corner stays put.
        QCOMPARE(
            DraggedGeometry(start, Qt::RightEdge | Qt::BottomEdge, QPoint(-500, -500), minimum),
            QRect(100, 100, 30, 25));
        // The right edge stays at 100 + 227 = 327, so the clamped 30-pixel width starts at 297.
        QCOMPARE(DraggedGeometry(start, Qt::LeftEdge, QPoint(500, 0), minimum),
                 QRect(297, 100, 30, 67));
    }
};

// QTEST_MAIN supplies the main() that builds the application object these widget tests need.
QTEST_MAIN(BarFrameTest)
#include "bar_frame_test.moc"
