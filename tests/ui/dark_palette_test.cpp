#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QtTest>

#include "bar_fixture.h"
#include "rendered_contrast.h"
#include "ui/alarm_window.h"
#include "ui/controls.h"
#include "ui/stamp_bar.h"
#include "ui/stamp_editor.h"

using namespace mokulo;
using namespace mokulo::ui;
using ui::test::BarFixture;
using ui::test::ContrastRatio;

namespace {

// A dark theme as Fusion with a dark colour scheme gives it (qt6ct's
// "darker" and its like): near-white text on near-black surfaces.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(238, 238, 238);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::BrightText, Qt::red);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(150, 150, 150));
        dark.setColor(group, QPalette::Light, window.lighter(150));
        dark.setColor(group, QPalette::Midlight, window.lighter(125));
        dark.setColor(group, QPalette::Mid, window.darker(150));
        dark.setColor(group, QPalette::Dark, window.darker(200));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    return dark;
}

// How a control's text stands out from its background, measured from what
// was drawn: the background is the colour most of the control's pixels come
// near (a gradient's rows, a few steps apart, count as one), the text the
// pixel that differs most from it.
struct Measured {
    QColor background;
    QColor ink;
    double contrast = 1;
};

Measured Measure(const QImage& window, const QRect& area) {
    struct Bucket {
        int count = 0;
        QRgb first = 0;
    };
    QHash<QRgb, Bucket> buckets;  // by colour with the low four bits cleared
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = window.pixel(x, y);
            Bucket& bucket = buckets[pixel & 0xf0f0f0];
            if (bucket.count++ == 0) {
                bucket.first = pixel;
            }
        }
    }
    Bucket most;
    for (const Bucket& bucket : buckets) {
        if (bucket.count > most.count) {
            most = bucket;
        }
    }
    Measured measured{QColor(most.first), QColor(most.first), 1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(window.pixel(x, y));
            const double contrast = ContrastRatio(measured.background, pixel);
            if (contrast > measured.contrast) {
                measured.ink = pixel;
                measured.contrast = contrast;
            }
        }
    }
    return measured;
}

// Every label and button of `window` that shows a text, with the contrast
// its text has, or a failure naming the first one below 4.5:1 (WCAG AA).
// The picture measured goes to the artifacts as `name`, for a person to see.
void ExpectReadableTexts(QWidget& window, const QString& name) {
    const QImage image = window.grab().toImage();
    if (const QString artifacts = qEnvironmentVariable("MOKULO_ARTIFACTS"); !artifacts.isEmpty()) {
        QDir().mkpath(artifacts);
        image.save(artifacts + QStringLiteral("/dark-%1.png").arg(name));
    }
    const double scale = image.devicePixelRatio();
    int measuredCount = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
        }
        if (text.isEmpty() || !control->isVisibleTo(&window)) {
            continue;
        }
        QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (qobject_cast<QAbstractButton*>(control) != nullptr) {
            // Inside the button's frame, whose dark edge is no text.
            inWindow.adjust(3, 3, -3, -3);
        }
        const QRect logical = inWindow.intersected(window.rect());
        const QRect area(logical.topLeft() * scale, logical.size() * scale);
        const Measured measured = Measure(image, area.intersected(image.rect()));
        ++measuredCount;
        QVERIFY2(measured.contrast >= 4.5,
                 qPrintable(QStringLiteral("「%1」: %2 on %3, contrast %4")
                                .arg(text, measured.ink.name(), measured.background.name())
                                .arg(measured.contrast, 0, 'f', 2)));
    }
    QVERIFY(measuredCount > 0);
}

// The colour drawn in the middle of a control that shows nothing there.
QColor DrawnAtCentre(QWidget& control) {
    const QImage image = control.grab().toImage();
    return QColor(image.pixel(image.rect().center()));
}

}  // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(DarkPalette());
    }

    // Text on a colour of the program's own takes a colour that goes with
    // it; the theme's text colour is meant for the theme's background.
    void everyLabelAndButtonStandsOutFromWhatItIsDrawnOn() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        ExpectReadableTexts(bar, QStringLiteral("bar"));

        StampTable stamps;
        stamps.Slots.push_back({u"09:00 朝会", 1});
        stamps.HighestFileNumber = 1;
        mokulo::test::ScriptedOpenFileDialog dialog;
        EditorServices services;
        services.stamps = &stamps;
        services.clock = &f.clock;
        services.dataFolder = f.folder();
        services.messages = &f.messages;
        services.openFileDialog = &dialog;
        StampEditor editor(services, nullptr);
        editor.show();
        ExpectReadableTexts(editor, QStringLiteral("editor"));

        AlarmWindow alarm(nullptr);
        alarm.ShowAlarm(QStringLiteral("09:00 朝会"), [] {});
        alarm.show();
        ExpectReadableTexts(alarm, QStringLiteral("alarm"));
    }

    // Black or white goes on a colour by WCAG's contrast, whose sRGB curve
    // has the power 2.4: each pair of colours a step apart straddles the
    // point where black and white stand out equally, and a curve a little
    // off (the power 2.2, say) puts both of a pair on the same side.
    void inkOnAColourIsWhicheverStandsOutMore_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("ink");
        const QColor black(0, 0, 0);
        const QColor white(255, 255, 255);
        QTest::newRow("grey 117") << QColor(117, 117, 117) << white;
        QTest::newRow("grey 118") << QColor(118, 118, 118) << black;
        QTest::newRow("green 137") << QColor(0, 137, 0) << white;
        QTest::newRow("green 138") << QColor(0, 138, 0) << black;
        QTest::newRow("red 236") << QColor(236, 0, 0) << white;
        QTest::newRow("red 237") << QColor(237, 0, 0) << black;
        QTest::newRow("blue") << QColor(0, 0, 255) << white;
        QTest::newRow("near black") << QColor(10, 10, 10) << white;
    }
    void inkOnAColourIsWhicheverStandsOutMore() {
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        QCOMPARE(InkOn(background), ink);
    }

    // Where the program fixes no colour, the theme's stay: the boxes the
    // user types in and the bar's list are as dark as the theme's.
    void boxesAndListsKeepTheThemesColours() {
        BarFixture f;
        f.StartShown();
        const QColor base = DarkPalette().color(QPalette::Base);
        QCOMPARE(DrawnAtCentre(*f.controls.stampList->viewport()).rgb(), base.rgb());

        StampTable stamps;
        mokulo::test::ScriptedOpenFileDialog dialog;
        EditorServices services;
        services.stamps = &stamps;
        services.clock = &f.clock;
        services.dataFolder = f.folder();
        services.messages = &f.messages;
        services.openFileDialog = &dialog;
        StampEditor editor(services, nullptr);
        editor.show();
        const ui::test::EditorControls controls = ui::test::ControlsOf(editor);
        QCOMPARE(DrawnAtCentre(*controls.titleEdit).rgb(), base.rgb());
        QCOMPARE(DrawnAtCentre(*controls.bodyEdit->viewport()).rgb(), base.rgb());
    }
};

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
