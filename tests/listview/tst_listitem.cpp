// The row record: sub-item storage that grows and reads empty where nothing is stored, the
// per-cell extras, and the colour lightening.

#include "clsListItem.h"

#include <QtTest>

namespace {
// Indexes run from 1 up to and including the count, so a row whose count is still -1 gives an
// empty list, and comparing two such lists checks the counts too.
QStringList subTexts(const clsListItem& item) {
    QStringList out;
    for (int i = 1; i <= item.SubItemCount(); ++i)
        out << item.SubItemText(i);
    return out;
}
}  // namespace

class TestListItem : public QObject {
    Q_OBJECT
private slots:
    void subItemsGrowAndKeepTheirTexts();
    void subItemsAtOnceMatchOneByOne_data();
    void subItemsAtOnceMatchOneByOne();
    void initGivesEmptyStorage();
    void cellExtrasReadZeroUntilStored();
    void lightenColor_data();
    void lightenColor();
};

void TestListItem::subItemsGrowAndKeepTheirTexts() {
    clsListItem item;
    QCOMPARE(item.SubItemCount(), -1);
    QCOMPARE(item.SubItemText(1), QString());
    // Storing column 3 first raises the count from -1 to 3, and the skipped columns 1 and 2 must
    // read empty.
    item.SubItem(3, "c");
    QCOMPARE(subTexts(item), QStringList({"", "", "c"}));
    item.SubItem(1, "a");
    item.SubItem(5, "e");
    QCOMPARE(subTexts(item), QStringList({"a", "", "c", "", "e"}));
    // U+044F takes two bytes in UTF-8, so these 70000 characters make 140000 bytes. The writes
    // after it empty one cell and lengthen another, and neither may disturb the neighbours.
    const QString huge(70000, QChar(0x044F));  // longer than 16 bits can count
    item.SubItem(2, huge);
    item.SubItem(3, "");
    item.SubItem(1, "longer than before");
    QCOMPARE(subTexts(item), QStringList({"longer than before", huge, "", "", "e"}));
    QCOMPARE(item.CellUtf8(5), QByteArrayView("e"));
    // Indexes outside 1 to 5 read as an empty string; 6 is one past the last column.
    for (int missing : {0, -1, 6})
        QCOMPARE(item.SubItemText(missing), QString());
    // Column 0 is not a sub-item: the write is dropped and the count stays 5.
    item.SubItem(0, "ignored");
    QCOMPARE(item.SubItemCount(), 5);
}

void TestListItem::subItemsAtOnceMatchOneByOne_data() {
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<QStringList>("textsBefore");
    QTest::newRow("fresh row") << -1 << QStringList();
    QTest::newRow("count set, no storage") << 2 << QStringList();
    // Four texts are in place before three new ones arrive, so column 4 must keep "w" and the
    // count must stay 4.
    QTest::newRow("stored texts") << -1 << QStringList({"x", "y", "z", "w"});
}

void TestListItem::subItemsAtOnceMatchOneByOne() {
    QFETCH(int, countBefore);
    QFETCH(QStringList, textsBefore);
    const std::array<QString, 3> texts{"Artist", "3:07", "/music/a.mp3"};
    clsListItem atOnce, oneByOne;
    for (clsListItem* item : {&atOnce, &oneByOne}) {
        item->SetSubItemCount(countBefore);
        for (int i = 0; i < textsBefore.size(); ++i)
            item->SubItem(i + 1, textsBefore[i]);
    }
    atOnce.SubItems(texts);
    // Storing one by one from the same starting state is the reference that the single call is
    // held to.
    for (int i = 0; i < 3; ++i)
        oneByOne.SubItem(i + 1, texts[i]);
    QCOMPARE(subTexts(atOnce), subTexts(oneByOne));
    QCOMPARE(atOnce.SubItemCount(), oneByOne.SubItemCount());
}

void TestListItem::initGivesEmptyStorage() {
    clsListItem item;
    item.SubItem(2, "old");
    item.SetSubItemCount(3);
    // Init drops the texts but keeps the count, hence three empty cells here. With a count of -1,
    // as below, reading a cell still gives an empty string.
    item.Init();
    QCOMPARE(subTexts(item), QStringList({"", "", ""}));
    item.SetSubItemCount(-1);
    item.Init();
    QCOMPARE(item.SubItemText(1), QString());
}

void TestListItem::cellExtrasReadZeroUntilStored() {
    clsListItem item;
    QCOMPARE(item.SubItemIcon(2), 0);
    QCOMPARE(item.CellBackColor(1), 0);
    QCOMPARE(item.CellForeColor(1), 0);
    QVERIFY(!item.Font());
    QVERIFY(!item.CellCustom);

    // An icon alone grows the row: the count goes from -1 to 2 although no text was stored.
    item.SubIcon(2, 7);
    QCOMPARE(item.SubItemIcon(2), 7);
    QCOMPARE(item.SubItemIcon(1), 0);
    QCOMPARE(item.SubItemCount(), 2);

    // With XPColors set, a background of 0 reads back as 176 (0xB0) in each channel. Column 0 was
    // given no colour and still reads 0.
    item.XPColors = true;
    item.SetBackColor(0);
    item.SetCellBackColor(2, 0);
    item.SetCellForeColor(3, 0x123456);
    QCOMPARE(item.BackColor(), 0xB0B0B0);
    QCOMPARE(item.CellBackColor(2), 0xB0B0B0);
    QCOMPARE(item.CellBackColor(0), 0);
    QCOMPARE(item.CellForeColor(3), 0x123456);  // text colours are never lightened
    QVERIFY(item.CellCustom);
    item.SetFont(QFont(QStringLiteral("Arial"), 12));
    QCOMPARE(item.Font()->pointSize(), 12);
}

void TestListItem::lightenColor_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("expected");
    QTest::newRow("black becomes the shift") << 0 << 176 << 0xB0B0B0;
    QTest::newRow("white stays") << 0xFFFFFF << 176 << 0xFFFFFF;
    // The low channel gives 120 + 128 * 135 / 255 = 120 + 67 = 187, or 0xBB; rounding to nearest
    // would give 0xBC. The two zero channels become 120, or 0x78.
    QTest::newRow("channels apart, integer division") << 0x000080 << 120 << 0x7878BB;
    QTest::newRow("high byte is dropped") << int(0xFF00FF00) << 0 << 0x00FF00;
}

void TestListItem::lightenColor() {
    QFETCH(int, color);
    QFETCH(int, shift);
    QFETCH(int, expected);
    QCOMPARE(clsListItem::LightenColor(color, shift), expected);
}

QTEST_GUILESS_MAIN(TestListItem)
#include "tst_listitem.moc"
