#include <QtTest>

#include "core/stamp_table.h"
#include "ui/stamp_list.h"

using namespace mokulo;
using mokulo::ui::StampList;

namespace {

StampTable TableOf(std::initializer_list<std::u16string> titles) {
    StampTable table;
    int number = 1;
    for (const std::u16string& title : titles) {
        table.Slots.push_back(StampEntry{title, number++});
    }
    return table;
}

}  // namespace

// The stamp list keeps its rows' sizes instead of laying each title out on
// every look-up; they must still be what the list would lay out itself, as
// titles, the font and the style change.
class StampListTest : public QObject {
    Q_OBJECT
  private slots:
    void rowSizesFollowTitlesFontAndStyle() {
        StampList list;
        QListWidget plain;
        const auto expectSameRows = [&](const char* when) {
            QCOMPARE(list.count(), plain.count());
            for (int row = 0; row < list.count(); ++row) {
                const QSize ours = list.sizeHintForIndex(list.model()->index(row, 0));
                const QSize theirs = plain.sizeHintForIndex(plain.model()->index(row, 0));
                if (ours != theirs) {
                    QFAIL(qPrintable(QStringLiteral("%1, row %2: %3x%4, the list lays out %5x%6")
                                         .arg(QLatin1String(when))
                                         .arg(row)
                                         .arg(ours.width())
                                         .arg(ours.height())
                                         .arg(theirs.width())
                                         .arg(theirs.height())));
                }
            }
        };
        const auto fillBoth = [&](std::initializer_list<std::u16string> titles) {
            list.RefillStampList(TableOf(titles));
            plain.clear();
            for (const std::u16string& title : titles) {
                plain.addItem(QString::fromStdU16String(title));
            }
        };

        fillBoth({u"Mokulo使い方", u"x", u"", u"とても長いタイトルの見本 0123456789"});
        expectSameRows("filled");

        QFont larger = list.font();
        larger.setPointSize(larger.pointSize() * 2);
        list.setFont(larger);
        plain.setFont(larger);
        expectSameRows("larger font");

        // The editor renames a row in place.
        list.item(1)->setText(QStringLiteral("名前を変えた行"));
        plain.item(1)->setText(QStringLiteral("名前を変えた行"));
        expectSameRows("renamed");

        fillBoth({u"GO https://example.com/", u"別の表"});
        expectSameRows("refilled");

        // A style of its own for the list, such as a theme change gives it.
        list.setStyleSheet(QStringLiteral("QListView::item { padding: 6px; }"));
        plain.setStyleSheet(QStringLiteral("QListView::item { padding: 6px; }"));
        expectSameRows("restyled");
    }
};

QTEST_MAIN(StampListTest)
#include "stamp_list_test.moc"
