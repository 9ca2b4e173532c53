// The byte half of the album art module on buffers: sizes, the frame walk, taking picture frames
// apart (descriptions, unsynchronisation) and building new ones.
#include "Id3Fixtures.h"
#include "Id3v2Frames.h"

#include <QTest>

using namespace modAlbumArt;
using namespace Id3Fixtures;

namespace {

// The tag buffer of a whole tag: the bytes after its header.
QByteArrayView FramesOf(const QByteArray& tag) { return QByteArrayView(tag).sliced(10); }

// Offsets in the result count from the first byte after the tag header, so a first frame has index
// 0. The tag must hold at least ten bytes, because FramesOf slices the header off without
// checking.
QList<FrameRef> Walk(const QByteArray& tag) {
    int version = 0;
    // TagLengthOf fills version through a reference, so it has to finish in its own statement.
    // Nested in the call below, it would leave the order of the two arguments open.
    const qint32 length = TagLengthOf(tag, version);
    return PictureFrames(FramesOf(tag), length, version);
}

// Walks the whole tag again on each call and takes a zero-based picture number, which must be
// below the number of frames found. The version comes straight from byte 3 of the header.
PictureData Extract(const QByteArray& tag, int picture) {
    return ExtractPicture(FramesOf(tag), Walk(tag).at(picture), uchar(tag[3]));
}

}  // namespace

// The class has no fields: each test builds its own tag in memory, so the tests can run in any
// order or alone.
class TestId3v2Frames : public QObject {
    Q_OBJECT

private slots:
    void readSize32_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("synchSafe");
        QTest::addColumn<qint64>("expected");  // -1: overflow error
        // Seven bits count in each byte: 2097152 + 32768 + 384 + 4 = 2130308. The same bytes read
        // as a plain number give 16909060, so the two readings can't be confused.
        QTest::newRow("synch-safe") << QByteArray("\x01\x02\x03\x04", 4) << true
                                    << qint64((1 << 21) + (2 << 14) + (3 << 7) + 4);
        // A synch-safe byte stays below 0x80, so the 0x90 shows that the field is plain: 400.
        // Masking it to seven bits would give 144.
        QTest::newRow("synch-safe field with a high bit reads plain")
            << QByteArray("\x00\x00\x01\x90", 4) << true << qint64(0x190);
        QTest::newRow("plain") << QByteArray("\x01\x02\x03\x04", 4) << false << qint64(0x01020304);
        // 0x80000000 is one more than the largest signed 32-bit number, so it has to be an error
        // and not a negative size.
        QTest::newRow("plain top bit") << QByteArray("\x80\x00\x00\x00", 4) << false << qint64(-1);
        QTest::newRow("synch-safe falling back to plain top bit")
            << QByteArray("\xFF\x00\x00\x00", 4) << true << qint64(-1);
    }
    void readSize32() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, synchSafe);
        QFETCH(qint64, expected);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        if (expected < 0)
            QVERIFY_THROWS_EXCEPTION(AlbumArtError, ReadSize32(data, synchSafe));
        else
            QCOMPARE(ReadSize32(data, synchSafe), expected);
    }

    // 127 and 128 lie on either side of the first seven-bit border, and 0x0FFFFFFF is the largest
    // value that 28 bits can hold.
    void writeSize32RoundTrips() {
        for (const quint32 value : {0u, 127u, 128u, 0x0FFFFFFFu}) {
            uchar bytes[4];
            WriteSize32(bytes, value, true);
            // The round trip alone would not catch a writer that ignores the flag: 128 written
            // plainly ends in 0x80, and the reader would fall back to plain and return 128 all the
            // same.
            QVERIFY(((bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80) == 0);
            QCOMPARE(quint32(ReadSize32(bytes, true)), value);
        }
        uchar plain[4];
        WriteSize32(plain, 0x12345678, false);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(plain), 4), QByteArray("\x12\x34\x56\x78"));
    }

    void tagLength_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<qint64>("length");  // -1: overflow error
        QTest::addColumn<int>("version");
        // The length is 0 without the ID3 mark, but the version is still set from byte 3, here 7.
        QTest::newRow("no tag keeps byte 3") << QByteArray("RIF\x07xxxxxx") << qint64(0) << 7;
        QTest::newRow("version 2.3") << TagHeader(3, 300) << qint64(310) << 3;
        // The size field leaves out both header and footer, so the length is 300 + 10 + 10.
        QTest::newRow("version 2.4 footer") << TagHeader(4, 300, 0x10) << qint64(320) << 4;
        QTest::newRow("footer flag ignored below 2.4") << TagHeader(3, 300, 0x10) << qint64(310) << 3;
        // With no size field to read, the length is that of the header alone.
        QTest::newRow("shorter than a header") << QByteArray("ID3\x03") << qint64(10) << 3;
        // The FF bytes force the plain reading, 0x7FFFFFFF. That still fits a signed 32-bit
        // number, but adding the header and footer lengths takes it past the limit.
        QTest::newRow("overflowing plain size")
            << QByteArray("ID3\x04\x00\x10\x7F\xFF\xFF\xFF", 10) << qint64(-1) << 4;
    }
    void tagLength() {
        QFETCH(QByteArray, start);
        QFETCH(qint64, length);
        QFETCH(int, version);
        // Starts at a value that no row expects, so the comparison at the end proves that the call
        // set it.
        int read = -1;
        if (length < 0) {
            QVERIFY_THROWS_EXCEPTION(AlbumArtError, TagLengthOf(start, read));
        } else {
            QCOMPARE(TagLengthOf(start, read), length);
        }
        // Also checked after an exception: the version must be stored before the size is worked
        // out.
        QCOMPARE(read, version);
    }

    // Version 2.4 sizes written as plain numbers with a byte of 0x80 or more still walk.
    void walkReadsPlainSizesInVersion24() {
        // 144 picture bytes and 14 bytes of fields before them make a body of 158, or 0x9E. A
        // synch-safe reading would take that as 30 and land inside the picture.
        const QByteArray picture(0x90, 'p');
        const QByteArray body = ApicBody("image/jpeg", 3, QByteArray(1, '\0'), picture);
        // Builds the frame by hand to get a plain big-endian size. The top size byte is fixed at
        // zero, so the body must stay below 16 MB.
        auto plainFrame = [](const QByteArray& id, const QByteArray& frameBody) {
            const quint32 n = frameBody.size();
            return id + QByteArray(1, 0) + char(n >> 16) + char(n >> 8) + char(n) + QByteArray(2, 0) +
                   frameBody;
        };
        const QByteArray text = Frame(4, "TIT2", QByteArray("\x00title", 6));
        const QByteArray tag = Tag(4, {plainFrame("APIC", body), text, plainFrame("APIC", body)}, 40);
        const QList<FrameRef> frames = Walk(tag);
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].index, 0);
        QCOMPARE(frames[0].bodySize, body.size());
        // The second index is right only if the walk stepped over the first body by its plain
        // size: 10 + 158 + 16 = 184.
        QCOMPARE(frames[1].index, 10 + body.size() + text.size());
        QCOMPARE(Extract(tag, 1).bytes, picture);
    }

    void walkFindsPicturesOfEachVersion_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("2.2") << 2;
        QTest::newRow("2.3") << 3;
        QTest::newRow("2.4") << 4;
    }
    void walkFindsPicturesOfEachVersion() {
        QFETCH(int, version);
        const QByteArray data = Jpeg(8, 8);
        const QByteArray empty(1, '\0');
        // Version 2.2 has three-letter frame names and its own body layout, so both the frame name
        // and the body builder change with the version.
        auto picture = [&](int type) {
            return version == 2 ? Frame(2, "PIC", PicBody(type, empty, data))
                                : Frame(version, "APIC", ApicBody("image/jpeg", type, empty, data));
        };
        const QByteArray text = version == 2 ? Frame(2, "TT2", QByteArray("\0t", 2))
                                             : Frame(version, "TIT2", QByteArray("\0t", 2));
        // Text frames stand before and between the pictures, so the walk has to skip them by size.
        // All the pictures share the same data and differ only in type, which is how the checks
        // below tell them apart.
        const QByteArray tag = Tag(version, {text, picture(0), picture(20), text, picture(7)}, 100);
        QCOMPARE(Walk(tag).size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(Extract(tag, i).bytes, data);
        QCOMPARE(Extract(tag, 1).type, 20);
        QCOMPARE(Extract(tag, 2).type, 7);
    }

    // Only an empty description and two-byte text find the data; one-byte "ab" misplaces it.
    void descriptions_data() {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<char>("encoding");
        QTest::addColumn<bool>("found");
        QTest::newRow("empty") << QByteArray(1, '\0') << char(0) << true;
        // The literal is split after FE because the letter a is a hex digit and would otherwise
        // become part of the escape.
        QTest::newRow("two-byte with BOM") << QByteArray("\xFF\xFE" "a\0b\0\0\0", 8) << char(1) << true;
        // Two-byte text counts as such only under encoding 1. The same letters under encoding 2
        // are expected to miss the data.
        QTest::newRow("two-byte big-endian") << QByteArray("\0a\0b\0\0", 6) << char(2) << false;
        QTest::newRow("one-byte ab") << QByteArray("ab\0", 3) << char(0) << false;
    }
    void descriptions() {
        QFETCH(QByteArray, description);
        QFETCH(char, encoding);
        QFETCH(bool, found);
        const QByteArray data = Jpeg(8, 8);
        const QByteArray tag =
            Tag(3, {Frame(3, "APIC", ApicBody("image/jpeg", 4, description, data, encoding))});
        const PictureData picture = Extract(tag, 0);
        // The type byte stands before the description, so it must be right even in the rows where
        // the data is misplaced.
        QCOMPARE(picture.type, 4);
        QCOMPARE(picture.bytes == data, found);
    }

    // A data length indicator with unsynchronised data gives the same bytes as the plain frame,
    // also when the unsynchronisation reaches into a UTF-16 description (FF FE gains a zero).
    void unsynchronisedDataDecodes_data() {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<char>("encoding");
        QTest::newRow("empty description") << QByteArray(1, '\0') << char(0);
        QTest::newRow("UTF-16 description") << QByteArray("\xFF\xFE" "a\0\0\0", 6) << char(1);
    }
    void unsynchronisedDataDecodes() {
        QFETCH(QByteArray, description);
        QFETCH(char, encoding);
        const QByteArray data = Jpeg(32, 32);
        const QByteArray body = ApicBody("image/jpeg", 6, description, data, encoding);
        const QByteArray unsynced = Unsynchronised(body);
        // Four of the extra bytes are the data length indicator, so only a larger difference
        // proves that zeros were inserted.
        QVERIFY(unsynced.size() > body.size() + 4);  // the data had pairs to escape
        // The two low flag bits mark the frame as unsynchronised and as carrying a data length
        // indicator.
        const QByteArray tag = Tag(4, {Frame(4, "APIC", unsynced, 0x0003)}, 20);
        const FrameRef frame = Walk(tag).at(0);
        // The result is the decoded body size, without the indicator and the inserted zeros.
        QCOMPARE(CheckFrameUnsync(FramesOf(tag), frame, 4), body.size());
        const PictureData picture = Extract(tag, 0);
        QCOMPARE(picture.type, 6);
        QCOMPARE(picture.bytes, data);
        // Counts the decoded picture bytes alone, so it is smaller than the body size checked
        // above by the encoding, MIME type, picture type and description.
        QCOMPARE(picture.unsyncDataLength, data.size());
    }

    // A plain 2.4 frame is not mistaken for an unsynchronised one, nor is a 2.3 frame.
    void plainFramesStayPlain_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("2.3") << 3;
        QTest::newRow("2.4") << 4;
    }
    void plainFramesStayPlain() {
        QFETCH(int, version);
        const QByteArray data = Jpeg(16, 16);
        const QByteArray body = ApicBody("image/jpeg", 3, QByteArray(1, '\0'), data);
        const QByteArray tag = Tag(version, {Frame(version, "APIC", body)});
        // JPEG data can contain FF 00 pairs of its own. Decoding a plain frame would drop those
        // zeros and damage the picture, so the stored size must come back unchanged.
        QCOMPARE(CheckFrameUnsync(FramesOf(tag), Walk(tag).at(0), version), body.size());
        QCOMPARE(Extract(tag, 0).bytes, data);
    }

    void frameRunningPastTheTagIsRefused() {
        const QByteArray body = ApicBody("image/jpeg", 3, QByteArray(1, '\0'), Jpeg(8, 8));
        QByteArray tag = Tag(3, {Frame(3, "APIC", body)});
        // The header still claims the full size, so the frame now ends five bytes after the buffer
        // does.
        tag.chop(5);
        int version = 0;
        const qint32 length = TagLengthOf(tag, version);
        // The walk still lists the cut frame. Bounds are a separate question, answered by
        // FrameWithinTag and enforced by ExtractPicture.
        const FrameRef frame = PictureFrames(FramesOf(tag), length, version).at(0);
        QVERIFY(!FrameWithinTag(FramesOf(tag), frame, version));
        QVERIFY_THROWS_EXCEPTION(AlbumArtError, ExtractPicture(FramesOf(tag), frame, version));
    }

    void buildPictureFrame_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray d("DATA");
        // The size 0x0A covers encoding 1, format 3, type 1, description 1 and data 4, but not the
        // six-byte frame header.
        QTest::newRow("2.2") << 2 << 5 << QByteArray("PIC\x00\x00\x0A\x00JPG\x05\x00", 12) + d;
        // The size 0x12 is 14 bytes of fields and 4 of data. Being below 128, it looks the same in
        // 2.3 and 2.4. Types 25 and -1 turn into 3, while 20 is kept.
        QTest::newRow("2.3 type 25 as 3")
            << 3 << 25 << QByteArray("APIC\x00\x00\x00\x12\x00\x00\x00image/jpeg\x00\x03\x00", 24) + d;
        QTest::newRow("2.3 type -1 as 3")
            << 3 << -1 << QByteArray("APIC\x00\x00\x00\x12\x00\x00\x00image/jpeg\x00\x03\x00", 24) + d;
        QTest::newRow("2.4 type 20")
            << 4 << 20 << QByteArray("APIC\x00\x00\x00\x12\x00\x00\x00image/jpeg\x00\x14\x00", 24) + d;
    }
    void buildPictureFrame() {
        QFETCH(int, version);
        QFETCH(int, type);
        QFETCH(QByteArray, expected);
        const QByteArray frame = BuildPictureFrame("DATA", type, version);
        QCOMPARE(frame, expected);
        // The predicted size includes the frame header: 16 bytes for version 2.2 and 28 for the
        // others.
        QCOMPARE(frame.size(), PictureFrameSize(4, true, version));
    }

    // Body sizes of 128 and more: synch-safe in 2.4, plain in 2.3, both read back by the walk.
    void builtFramesWalkBack_data() { walkFindsPicturesOfEachVersion_data(); }
    void builtFramesWalkBack() {
        QFETCH(int, version);
        const QByteArray data = Jpeg(20, 20);
        // From 128 on the two size encodings differ: 200 is 01 48 when synch-safe but C8 when
        // plain. A smaller picture could hide a mix-up.
        QVERIFY(data.size() > 200);
        const QByteArray tag = Tag(version, {BuildPictureFrame(data, 9, version)});
        QCOMPARE(Walk(tag).size(), 1);
        QCOMPARE(Extract(tag, 0).bytes, data);
        QCOMPARE(Extract(tag, 0).type, 9);
    }
};

// Runs without a GUI application, so tests added here must not create widgets or pixmaps.
QTEST_GUILESS_MAIN(TestId3v2Frames)
#include "tst_id3v2frames.moc"
