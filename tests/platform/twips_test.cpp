/*
 * Checks the twip and pixel conversions, which by these rows use 15 twips per pixel and round half
 * away from zero. For example, 1000 twips is 66.67 pixels and gives 67, and -500 is -33.33 pixels
 * and gives -33.
 */
#include <QtTest>

#include "platform/twips.h"

using namespace mokulo::platform;

class TwipsTest : public QObject {
    Q_OBJECT
  private slots:
    void roundsToNearestPixel_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel") << 15.0 << 1;
        QTest::newRow("just under half") << 7.4 << 0;
        QTest::newRow("half rounds up") << 7.5 << 1;
        // -7.5 twips is -0.5 pixels, which rounds to -1, not 0.
        QTest::newRow("negative half rounds away") << -7.5 << -1;
        QTest::newRow("bar height") << 1000.0 << 67;
        QTest::newRow("bar width") << 3405.0 << 227;
        QTest::newRow("saved left") << -500.0 << -33;
        QTest::newRow("fraction kept from file") << 2999.9 << 200;
    }
    void roundsToNearestPixel() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
    }

    void pixelsSurviveRoundTrip() {
        for (int pixels : {-1000, -1, 0, 1, 227, 1920, 100000}) {
            QCOMPARE(TwipsToPixels(PixelsToTwips(pixels)), pixels);
        }
    }

    void rectangleRoundsPlaceAndSizeEachOnItsOwn() {
        // Rounding right and bottom instead would make this 29 wide, not 28.
        const QRectF twips(7.5, 0, 420, 300);
        // The left edge is 7.5 / 15 = 0.5, which rounds to 1; the width is 420 / 15 = 28 and the
        // height 300 / 15 = 20, each converted separately.
        QCOMPARE(TwipsToPixels(twips), QRect(1, 0, 28, 20));
        QCOMPARE(PixelsToTwips(QRect(28, -2, 227, 67)), QRectF(420, -30, 3405, 1005));
        QCOMPARE(TwipsToPixels(QPointF(420, 300)), QPoint(28, 20));
        QCOMPARE(PixelsToTwips(QSize(2, 3)), QSizeF(30, 45));
    }
};

QTEST_APPLESS_MAIN(TwipsTest)
#include "twips_test.moc"
