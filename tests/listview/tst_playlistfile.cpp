// The playlist file without a widget: the Windows-1251 table, the bytes written for a list, the
// UTF-8 form for texts that code page cannot hold, and reading every shape of record.

#include "PlaylistFile.h"
#include "Windows1251.h"

#include <QtTest>

namespace {
// Builds a playlist row as the program does: title, then artist, duration and path.
clsListItem row(const QString& title, const QString& artist, const QString& duration, const QString& path) {
    clsListItem item;
    // The title becomes the row's own text and the other three become sub-items 1 to 3, the order
    // in which describe() reads them.
    item.Add(0, QString(), title, 0, 3);
    item.SubItem(1, artist);
    item.SubItem(2, duration);
    item.SubItem(3, path);
    return item;
}

// A row as "title|artist|duration|path".
QString describe(const clsListItem& item) {
    // A sub-item that is not stored reads as empty, so there are always three bars from the
    // joining: a row with only a title gives "title|||".
    return QStringList{item.Text(), item.SubItemText(1), item.SubItemText(2), item.SubItemText(3)}.join('|');
}

QStringList describeAll(const std::vector<clsListItem>& rows) {
    QStringList out;
    for (const clsListItem& item : rows)
        out << describe(item);
    return out;
}

QByteArray encode1251(const QString& text) {
    // One byte per UTF-16 unit is enough room, since the code page has single-byte characters
    // only. When Encode reports failure the buffer is discarded and the marker text stands in for
    // it.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    return Windows1251::Encode(text, bytes.data()) ? bytes : QByteArray("<unencodable>");
}

// Fields joined by SOH, and records joined by NUL, as a playlist file holds them.
QByteArray soh(const QByteArrayList& fields) { return fields.join('\x01'); }
// The NUL stands only between records. Nothing follows the last one, which ends with the line
// break inside its own last field.
QByteArray nul(const QByteArrayList& records) { return records.join('\0'); }

using Rows = std::vector<clsListItem>;
}  // namespace

class TestPlaylistFile : public QObject {
    Q_OBJECT
private slots:
    void codePageMapsBothWays_data();
    void codePageMapsBothWays();
    void everyByteSurvivesDecodeAndEncode();
    void textOutsideTheCodePageIsRefused_data();
    void textOutsideTheCodePageIsRefused();
    void composeWritesTheLayoutByteForByte_data();
    void composeWritesTheLayoutByteForByte();
    void textOutsideTheCodePageIsWrittenInUtf8();
    void parseReadsEveryShapeOfRecord_data();
    void parseReadsEveryShapeOfRecord();
    void roundTripKeepsEveryText();
};

void TestPlaylistFile::codePageMapsBothWays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("C:\\Music\\a.mp3") << QByteArray("C:\\Music\\a.mp3");
    QTest::newRow("capital A to small ya") << QStringLiteral("АБЯабя") << QByteArray("\xC0\xC1\xDF\xE0\xE1\xFF");
    // These two letters lie outside the unbroken run from 0xC0 to 0xFF that holds the rest of the
    // Russian alphabet, so they need table entries of their own.
    QTest::newRow("yo") << QStringLiteral("Ёё") << QByteArray("\xA8\xB8");
    QTest::newRow("Ukrainian and Serbian letters") << QStringLiteral("ҐґЇїЂђЉљ") << QByteArray("\xA5\xB4\xAF\xBF\x80\x90\x8A\x9A");
    QTest::newRow("punctuation") << QStringLiteral("№€—«»…") << QByteArray("\xB9\x88\x97\xAB\xBB\x85");
    // Byte 0x98 has no character in the code page. It maps to U+0098 and back, so that it is not
    // lost.
    QTest::newRow("no-break space and unassigned 0x98") << QStringLiteral("\u00A0\u0098") << QByteArray("\xA0\x98");
}

void TestPlaylistFile::codePageMapsBothWays() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encode1251(text), bytes);
    QCOMPARE(Windows1251::Decode(bytes), text);
}

// Getting all 256 bytes back proves that no two bytes share a character and that none is refused,
// including NUL and the control bytes.
void TestPlaylistFile::everyByteSurvivesDecodeAndEncode() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Windows1251::Decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(encode1251(text), all);
}

void TestPlaylistFile::textOutsideTheCodePageIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("German umlaut") << QStringLiteral("Mädchen");
    // One letter outside the table is enough to refuse the whole text, even though the others are
    // plain ASCII.
    QTest::newRow("Greek") << QStringLiteral("Ωμέγα");
    QTest::newRow("Chinese") << QStringLiteral("音乐");
    QTest::newRow("emoji (surrogate pair)") << QStringLiteral("a\U0001F3B5");
}

void TestPlaylistFile::textOutsideTheCodePageIsRefused() {
    QFETCH(QString, text);
    QCOMPARE(encode1251(text), QByteArray("<unencodable>"));
}

void TestPlaylistFile::composeWritesTheLayoutByteForByte_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("lastVisible");
    QTest::addColumn<QByteArray>("expected");
    // Each record is "0", title, artist, duration and path; the last one also carries the current
    // row and the last visible row. The 19 is written as given although the list ends at row 2.
    QTest::newRow("three rows, current 1, twenty rows a page")
        << 3 << 1 << 19
        << nul({soh({"0", "One", "Artist A", "3:07", "/m/one.mp3"}),
                soh({"0", "\xC4\xE2\xE0", "\xC1", "0:05", "/m/\xE4\xE2\xE0.ogg"}),
                soh({"0", "Three", "", "10:00", "/m/three.flac", "1", "19\r\n"})});
    // A single row is also the last record, so the numbers come straight after its path, and -1 is
    // written out as text.
    QTest::newRow("one row, no current row, nothing visible")
        << 1 << -1 << -1 << soh({"0", "One", "Artist A", "3:07", "/m/one.mp3", "-1", "-1\r\n"});
}

void TestPlaylistFile::composeWritesTheLayoutByteForByte() {
    QFETCH(int, rowCount);
    QFETCH(int, current);
    QFETCH(int, lastVisible);
    QFETCH(QByteArray, expected);
    Rows rows;
    rows.push_back(row("One", "Artist A", "3:07", "/m/one.mp3"));
    rows.push_back(row(QStringLiteral("Два"), QStringLiteral("Б"), "0:05", QStringLiteral("/m/два.ogg")));
    rows.push_back(row("Three", "", "10:00", "/m/three.flac"));
    // The count is 3 or 1, so this only ever cuts rows off the end.
    rows.resize(rowCount);
    QCOMPARE(PlaylistFile::Compose(rows, current, lastVisible), expected);
}

// A text the code page cannot hold would come back as '?', and its row would point to no file.
// Such a list is written in UTF-8 behind the byte order mark, in the same layout.
void TestPlaylistFile::textOutsideTheCodePageIsWrittenInUtf8() {
    Rows rows;
    // The code page could hold this row, but the next one decides for the whole file: a list is
    // written in one encoding, never row by row.
    rows.push_back(row(QStringLiteral("Песня"), "", "1:00", QStringLiteral("/m/песня.mp3")));
    rows.push_back(row(QStringLiteral("Ωμέγα"), "", "2:00", QStringLiteral("/m/音乐/Ωμέγα.flac")));
    const QByteArray expected =
        "\xEF\xBB\xBF"
        + nul({soh({"0", QStringLiteral("Песня").toUtf8(), "", "1:00", QStringLiteral("/m/песня.mp3").toUtf8()}),
               soh({"0", QStringLiteral("Ωμέγα").toUtf8(), "", "2:00", QStringLiteral("/m/音乐/Ωμέγα.flac").toUtf8(), "0",
                    "5\r\n"})});
    const QByteArray bytes = PlaylistFile::Compose(rows, 0, 5);
    QCOMPARE(bytes, expected);
    // Parse has to take the byte order mark off first. Left in place, it would join the first
    // record's "0", and a record with any other marker reads as a blank row.
    QCOMPARE(describeAll(PlaylistFile::Parse(bytes).rows),
             QStringList({QStringLiteral("Песня||1:00|/m/песня.mp3"), QStringLiteral("Ωμέγα||2:00|/m/音乐/Ωμέγα.flac")}));
}

void TestPlaylistFile::parseReadsEveryShapeOfRecord_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");      // -1: absent
    QTest::addColumn<int>("lastVisible");  // -1: absent
    const QString blank = QStringLiteral("|||");
    const QByteArray first = soh({"0", "T1", "A1", "1:00", "/p1"});
    const QByteArray last = soh({"0", "T2", "A2", "2:00", "/p2", "1", "7\r\n"});
    QTest::newRow("empty") << QByteArray() << QStringList() << -1 << -1;
    QTest::newRow("two rows") << nul({first, last}) << QStringList{"T1|A1|1:00|/p1", "T2|A2|2:00|/p2"} << 1 << 7;
    // With one record both numbers stay absent even when the bytes hold them, so a one-row list
    // comes back without its current row.
    QTest::newRow("one record: the numbers are not read")
        << soh({"0", "T", "A", "3:07", "/p", "5", "9\r\n"}) << QStringList{"T|A|3:07|/p"} << -1 << -1;
    // The unreadable record still takes up a row. Dropping it would shift the rows after it, and
    // the stored current row 1 would no longer mean "T2".
    QTest::newRow("marker other than 0 gives a blank row")
        << nul({soh({"1", "T1", "A1", "1:00", "/p1"}), last}) << QStringList{blank, "T2|A2|2:00|/p2"} << 1 << 7;
    QTest::newRow("missing fields read as empty")
        << nul({soh({"0", "Only title"}), "0"}) << QStringList{"Only title|||", blank} << -1 << -1;
    // Without a separator the whole text is the marker field, and it is not "0".
    QTest::newRow("no separators at all") << QByteArray("just some text\r\n") << QStringList{blank} << -1 << -1;
    // One NUL separates two empty records, hence two blank rows, whereas an empty file gives none.
    QTest::newRow("NUL only") << QByteArray(1, '\0') << QStringList{blank, blank} << -1 << -1;
    QTest::newRow("truncated in a record")
        << nul({first, soh({"0", "T2", "A"})}) << QStringList{"T1|A1|1:00|/p1", "T2|A||"} << -1 << -1;
    // Blanks, the tab and the line break around a number are ignored, so "\t42 \r\n" reads as 42.
    QTest::newRow("numbers with blanks, negative current")
        << nul({soh({"0", "T"}), soh({"0", "U", "", "", "", " -1 ", "\t42 \r\n"})}) << QStringList{"T|||", "U|||"}
        << -1 << 42;
    // A number must fill its field: "1x" is not taken as 1, and a field holding only the line
    // break counts as absent.
    QTest::newRow("numbers that are not numbers")
        << nul({soh({"0", "T"}), soh({"0", "U", "", "", "", "1x", "\r\n"})}) << QStringList{"T|||", "U|||"} << -1 << -1;
    // The path literal is split after \xB9 because a hex escape would otherwise swallow the digit
    // 1 that follows.
    QTest::newRow("Windows-1251 text")
        << soh({"0", "\xCF\xE5\xF1\xED\xFF", "", "", "C:\\\xB9" "1.mp3"})
        << QStringList{QStringLiteral("Песня|||C:\\№1.mp3")} << -1 << -1;
}

void TestPlaylistFile::parseReadsEveryShapeOfRecord() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(int, lastVisible);
    const PlaylistFile::Content content = PlaylistFile::Parse(bytes);
    QCOMPARE(describeAll(content.rows), rows);
    // An absent number and a stored -1 look the same here; roundTripKeepsEveryText compares the
    // optionals themselves.
    QCOMPARE(content.current.value_or(-1), current);
    QCOMPARE(content.lastVisible.value_or(-1), lastVisible);
    // Blank and truncated rows must be complete rows too. describeAll cannot show a missing
    // sub-item, since it reads as empty, so the count is checked separately.
    for (const clsListItem& item : content.rows) {
        QCOMPARE(item.Icon, 0);
        QVERIFY(item.Key.isEmpty());
        QVERIFY(item.SubItemCount() >= 2);
    }
}

void TestPlaylistFile::roundTripKeepsEveryText() {
    Rows rows;
    rows.push_back(row(QStringLiteral("Ёлка"), QStringLiteral("Группа «№1»"), "4:33", QString(300, 'p') + ".mp3"));
    // A row with four empty texts must come back as a row and not vanish.
    rows.push_back(row("", "", "", ""));
    // Tabs, line breaks and outer blanks are ordinary text, because only SOH and NUL separate.
    // Unlike the number fields, texts are not trimmed.
    rows.push_back(row("Tab\tand CR\rLF\n", " spaced ", "0:00", "/m/x y.wav"));
    const PlaylistFile::Content content = PlaylistFile::Parse(PlaylistFile::Compose(rows, 2, 0));
    QCOMPARE(describeAll(content.rows), describeAll(rows));
    QCOMPARE(content.current, std::optional<int32_t>(2));
    // Row 0 must come back as a present 0, distinct from an absent number.
    QCOMPARE(content.lastVisible, std::optional<int32_t>(0));
}

// This main creates a QCoreApplication only, so tests added here cannot use widgets.
QTEST_GUILESS_MAIN(TestPlaylistFile)
#include "tst_playlistfile.moc"
