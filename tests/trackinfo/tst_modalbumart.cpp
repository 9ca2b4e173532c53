// The album art module on real files: MP3 audio from ffmpeg behind tags built byte by byte.
// Pictures are added, found, read and deleted; the bytes around them must not move.
#include "Fixtures.h"
#include "Id3Fixtures.h"
#include "modAlbumArt.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Id3Fixtures;
namespace art = modAlbumArt;

namespace {

// One zero byte, the terminator of an empty text. An empty array would leave the terminator out
// and shift the picture data.
const QByteArray EmptyDescription(1, '\0');

// A picture frame of type `type` in the version's layout, with JPEG data.
QByteArray PictureFrame(int version, int type) {
    // The type goes into both the width and the last argument, so pictures of different types have
    // different bytes. The tests call this again to work out offsets, so equal arguments must give
    // equal frames.
    const QByteArray data = Jpeg(12 + type, 10, quint32(type));
    return version == 2 ? Frame(2, "PIC", PicBody(type, EmptyDescription, data))
                        : Frame(version, "APIC", ApicBody("image/jpeg", type, EmptyDescription, data));
}

QByteArray TextFrame(int version, const QByteArray& text) {
    // The leading zero is the encoding byte that opens the body of a text frame.
    return Frame(version, version == 2 ? "TT2" : "TIT2", '\0' + text);
}

// Adds up seven bits from each byte, so 00 00 02 2C gives 2 * 128 + 44 = 300. The default offset
// suits a header at the start of the file; a footer needs its own.
qint64 SizeField(const QByteArray& file, qint64 at = 6) {
    qint64 size = 0;
    for (qint64 i = at; i < at + 4; ++i) size = (size << 7) | uchar(file[i]);
    return size;
}

// The file with the tag size field blanked, to compare everything else.
QByteArray WithoutSize(QByteArray file) { return file.replace(6, 4, QByteArray(4, '\0')); }

}  // namespace

// The audio is encoded once and shared, while the track file is written anew by each test and
// removed after it. No test may rely on a file left by another.
class TestModAlbumArt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Never changed after initTestCase: the tests compare the end of the file with it byte for
    // byte.
    QByteArray audio_;
    QString path_;

private slots:
    void initTestCase() {
        // Skipping here skips every test of the class, since they all need the encoded audio.
        if (!Fixtures::HaveFfmpeg()) QSKIP("ffmpeg is not installed");
        audio_ = Mp3Audio(dir_.path());
        QVERIFY(audio_.size() > 1000);
        path_ = dir_.filePath("track.mp3");
    }
    void cleanup() {
        // Permissions are restored before the removal because readOnlyFile can end with the file
        // still write-protected, and some platforms refuse to delete such a file.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path_);
    }

    void addCreatesVersion23TagInFront() {
        QVERIFY(WriteAll(path_, audio_));
        QVERIFY(!art::HasId3v2Tag(path_));
        QVERIFY(art::AddPicture(path_, 0, NoisyPicture(40, 30, 5), 25, false));

        const QByteArray file = ReadAll(path_);
        // The growth less the ten-byte tag header is the frame. The size check below then also
        // shows that the new tag has no padding.
        const qint64 frameLength = file.size() - audio_.size() - 10;
        QCOMPARE(file.left(6), QByteArray("ID3\x03\x00\x00", 6));
        QCOMPARE(SizeField(file), frameLength);
        QCOMPARE(file.mid(10, 4), QByteArray("APIC"));
        QCOMPARE(file.mid(10 + frameLength), audio_);
        QCOMPARE(art::CountPictures(path_), 1);
        QImage picture;
        int type = -1;
        QVERIFY(art::ReadPicture(path_, 1, picture, type));
        QCOMPARE(type, 3);
        // Only the dimensions are compared, because JPEG is lossy and the pixels don't come back
        // exactly.
        QCOMPARE(picture.size(), QSize(40, 30));
        // The module keeps the place of the last frame found in variables of its own, counted from
        // the start of the file. Check them before another call can replace them.
        QCOMPARE(art::FoundFrameOffset, 10);
        QCOMPARE(art::FoundFrameSize, frameLength);
    }

    // Type 25 is written as 3; the frame is APIC with "image/jpeg", encoding 0, an empty
    // description and JPEG data; the tag and the file grow by exactly the frame length.
    void addToVersion23TagWritesJpegFrame() {
        const QByteArray tag = Tag(3, {TextFrame(3, "title")}, 50);
        QVERIFY(WriteAll(path_, tag + audio_));
        QVERIFY(art::AddPicture(path_, 0, NoisyPicture(16, 16, 2), 25, false));

        const QByteArray file = ReadAll(path_);
        // Taken from the growth of the file, so it is the frame length only if the tag's padding
        // was left alone. The comparison of the rest at the end confirms that.
        const qint64 frameLength = file.size() - tag.size() - audio_.size();
        QCOMPARE(SizeField(file), SizeField(tag) + frameLength);
        const QByteArray frame = file.mid(10, frameLength);
        QCOMPARE(frame.left(4), QByteArray("APIC"));
        // Version 2.3 stores a plain big-endian size that leaves out the ten-byte frame header.
        QCOMPARE(qint64(qFromBigEndian<quint32>(frame.constData() + 4)), frameLength - 10);
        // Two flag bytes, the encoding, ten letters, a terminator, type 3 and the empty
        // description make 16 bytes, so the picture starts at 24.
        QCOMPARE(frame.mid(8, 16), QByteArray("\x00\x00\x00image/jpeg\x00\x03\x00", 16));
        // Start and end markers at the very edges show that nothing stands before or after the
        // JPEG data in the frame.
        QVERIFY(frame.mid(24).startsWith("\xFF\xD8") && frame.endsWith("\xFF\xD9"));
        QCOMPARE(file.mid(10 + frameLength), tag.mid(10) + audio_);
    }

    // Inserting after picture 2 of 3 places the new frame between them, in the tag's layout;
    // every other byte stays where it was relative to its neighbours.
    void insertAfterSecondPicture_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("2.2") << 2;
        QTest::newRow("2.3") << 3;
        QTest::newRow("2.4") << 4;
    }
    void insertAfterSecondPicture() {
        QFETCH(int, version);
        const QByteArray tag = Tag(version,
                                   {TextFrame(version, "a"), PictureFrame(version, 1),
                                    PictureFrame(version, 2), TextFrame(version, "b"),
                                    PictureFrame(version, 4)},
                                   30);
        QVERIFY(WriteAll(path_, tag + audio_));
        // The new frame belongs right after the second picture, before text frame b. Rebuilding
        // the same frames gives their sizes.
        const qint64 insertAt = 10 + TextFrame(version, "a").size() + PictureFrame(version, 1).size() +
                                PictureFrame(version, 2).size();
        // The second argument is the number of the picture to insert after. With 0, as in the
        // tests above, the new frame goes to the front of the tag.
        QVERIFY(art::AddPicture(path_, 2, NoisyPicture(9, 9, 3), 9, false));

        const QByteArray file = ReadAll(path_);
        const qint64 frameLength = file.size() - tag.size() - audio_.size();
        QCOMPARE(PictureTypes(path_), (QList<int>{1, 2, 9, 4}));
        // The tag keeps its version; only a file without a tag gets a new 2.3 one.
        QCOMPARE(file[3], char(version));
        QCOMPARE(file.mid(insertAt, version == 2 ? 3 : 4), QByteArray(version == 2 ? "PIC" : "APIC"));
        // Before the insertion point only the size field may differ, so it is blanked on both
        // sides.
        QCOMPARE(WithoutSize(file.left(insertAt)), WithoutSize(tag.left(insertAt)));
        QCOMPARE(file.mid(insertAt + frameLength), tag.mid(insertAt) + audio_);
        QCOMPARE(SizeField(file), SizeField(tag) + frameLength);
    }

    // Deleting lowers the tag size and the file by exactly the frame's total length.
    void deletePicture_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("left");
        // Each version gets three rows. The last column lists the picture types that should
        // remain, in file order.
        for (const int version : {2, 3, 4}) {
            const QByteArray name = "2." + QByteArray::number(version);
            QTest::newRow(name + " first") << version << 1 << QList<int>{5, 6};
            QTest::newRow(name + " middle") << version << 2 << QList<int>{4, 6};
            QTest::newRow(name + " last") << version << 3 << QList<int>{4, 5};
        }
    }
    void deletePicture() {
        QFETCH(int, version);
        QFETCH(int, n);
        QFETCH(QList<int>, left);
        const QList<QByteArray> frames{PictureFrame(version, 4), TextFrame(version, "x"),
                                       PictureFrame(version, 5), PictureFrame(version, 6)};
        const QByteArray tag = Tag(version, frames, 20);
        QVERIFY(WriteAll(path_, tag + audio_));
        // Picture 1 is frame 0, but pictures 2 and 3 are frames 2 and 3, because the text frame
        // takes index 1.
        const int frameIndex = n == 1 ? 0 : n;  // the text frame sits between pictures 1 and 2
        qint64 offset = 10;
        for (int i = 0; i < frameIndex; ++i) offset += frames[i].size();
        const qint64 length = frames[frameIndex].size();

        QVERIFY(art::DeletePicture(path_, n, false));
        // After a deletion these variables still tell where the removed frame was and how long.
        // They are read before the checks below call the module again.
        QCOMPARE(art::FoundFrameOffset, offset);
        QCOMPARE(art::FoundFrameSize, length);
        const QByteArray file = ReadAll(path_);
        QCOMPARE(file.size(), tag.size() + audio_.size() - length);
        // The tag really shrinks: the freed bytes are not turned into padding.
        QCOMPARE(SizeField(file), SizeField(tag) - length);
        QCOMPARE(WithoutSize(file.left(offset)), WithoutSize(tag.left(offset)));
        QCOMPARE(file.mid(offset), tag.mid(offset + length) + audio_);
        QCOMPARE(PictureTypes(path_), left);
    }

    void deleteWithoutSuchPictureChangesNothing_data() {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<int>("n");
        QTest::newRow("no tag") << QByteArray() << 1;
        // Pictures are numbered from 1, so with a single picture both 0 and 2 name nothing.
        QTest::newRow("index 0") << Tag(3, {PictureFrame(3, 3)}) << 0;
        QTest::newRow("past the last") << Tag(3, {PictureFrame(3, 3)}) << 2;
    }
    void deleteWithoutSuchPictureChangesNothing() {
        QFETCH(QByteArray, tag);
        QFETCH(int, n);
        QVERIFY(WriteAll(path_, tag + audio_));
        // A picture that isn't there gives false and not an exception, even when the call may
        // clear write protection.
        QVERIFY(!art::DeletePicture(path_, n, true));
        QCOMPARE(ReadAll(path_), tag + audio_);
    }

    // A version 2.4 tag with a footer keeps header and footer sizes equal and right; adding and
    // then deleting the picture gives back the original file.
    void footerTagStaysConsistent() {
        const QByteArray frames = PictureFrame(4, 3) + TextFrame(4, "t");
        const QByteArray header = TagHeader(4, frames.size(), 0x10);
        // The footer repeats the header's version, flags and size under its own mark, so a change
        // of size has to be written in two places.
        const QByteArray footer = "3DI" + header.mid(3);
        const QByteArray original = header + frames + footer + audio_;
        QVERIFY(WriteAll(path_, original));
        QCOMPARE(art::CountPictures(path_), 1);

        QVERIFY(art::AddPicture(path_, 1, NoisyPicture(8, 8, 4), 7, false));
        const QByteArray grown = ReadAll(path_);
        const qint64 frameLength = grown.size() - original.size();
        // The tag has no padding, so the footer starts right after the last frame and moves by the
        // length of the new one.
        const qint64 footerAt = 10 + frames.size() + frameLength;
        QCOMPARE(SizeField(grown), frames.size() + frameLength);
        QCOMPARE(grown.mid(footerAt, 3), QByteArray("3DI"));
        // The header and footer sizes count the frames only, not the twenty bytes around them.
        QCOMPARE(SizeField(grown, footerAt + 6), frames.size() + frameLength);
        QCOMPARE(grown.mid(footerAt + 10), audio_);
        QCOMPARE(PictureTypes(path_), (QList<int>{3, 7}));

        QVERIFY(art::DeletePicture(path_, 2, false));
        QCOMPARE(ReadAll(path_), original);
    }

    // A write that fails reaches the caller as an error naming the file, and leaves the file's
    // bytes and permissions as they were; asked to, the module makes the file writable first.
    void readOnlyFile_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("add") << true;
        QTest::newRow("delete") << false;
    }
    void readOnlyFile() {
        QFETCH(bool, add);
        const QByteArray original = Tag(3, {PictureFrame(3, 3)}) + audio_;
        QVERIFY(WriteAll(path_, original));
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path_, readOnly));
        // Read back from the system and not taken from readOnly, because Qt also reports flags for
        // the current user that were never set here.
        const QFileDevice::Permissions before = QFile::permissions(path_);
        // Both changes aim at the file's only picture: adding goes after it, deleting removes it.
        // The argument says whether write protection may be cleared.
        auto change = [&](bool clearReadOnly) {
            return add ? art::AddPicture(path_, 1, NoisyPicture(8, 8, 1), 3, clearReadOnly)
                       : art::DeletePicture(path_, 1, clearReadOnly);
        };

        try {
            change(false);
            QFAIL("the read-only file was written");
        } catch (const art::AlbumArtError& error) {
            // The path in the message lets the caller tell the user which file failed.
            QVERIFY(QString::fromStdString(error.what()).contains(path_));
        }
        QCOMPARE(ReadAll(path_), original);
        QCOMPARE(QFile::permissions(path_), before);

        QVERIFY(change(true));
        QCOMPARE(art::CountPictures(path_), add ? 2 : 0);
        // The file stays writable afterwards; the protection isn't put back.
        QVERIFY(QFile::permissions(path_) & QFile::WriteOwner);
    }

    void missingFile() {
        const QString missing = dir_.filePath("missing.mp3");
        QImage picture;
        int type = 0;
        QVERIFY(!art::HasId3v2Tag(missing));
        QCOMPARE(art::CountPictures(missing), 0);
        QVERIFY(!art::ReadPicture(missing, 1, picture, type));
        // A missing file gives false where a failed write throws, and adding a picture must not
        // create the file.
        QVERIFY(!art::AddPicture(missing, 0, NoisyPicture(4, 4, 1), 3, true));
        QVERIFY(!art::DeletePicture(missing, 1, true));
        QVERIFY(!QFile::exists(missing));
    }

    void nullPictureIsAnError() {
        QVERIFY(WriteAll(path_, audio_));
        // The error has to come before anything is written, as the unchanged bytes below show.
        QVERIFY_THROWS_EXCEPTION(art::AlbumArtError, art::AddPicture(path_, 0, QImage(), 3, false));
        QCOMPARE(ReadAll(path_), audio_);
    }

    // Damaged tags, and tags whose layout a rewrite would break: reading them neither crashes
    // nor reads past the file, deleting refuses, and the file is never written. Count -1: the walk reports the tag as damaged; -2: any count.
    void badInput_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        const QByteArray picture = PictureFrame(3, 3);
        // The header promises 5000 bytes and the file ends much earlier, yet the picture that is
        // present still counts.
        QTest::newRow("tag size beyond the file")
            << TagHeader(3, 5000) + picture + QByteArray(20, '\0') << 1;
        // The size 0x7FFFFFF8 fits a signed 32-bit number, but with the ten bytes of the frame
        // header it becomes 2147483650, past the limit of 2147483647.
        QTest::newRow("frame size overflowing")
            << TagHeader(3, 100) + QByteArray("APIC\x7F\xFF\xFF\xF8\0\0", 10) + QByteArray(90, 'x') << -1;
        QTest::newRow("plain frame size with top bit")
            << TagHeader(3, 100) + QByteArray("APIC\x80\0\0\0\0\0", 10) + QByteArray(90, 'x') << -1;
        // An empty body still leaves a ten-byte frame header to step over, so the walk moves on
        // and counts both frames.
        QTest::newRow("zero-length picture frames")
            << Tag(3, {Frame(3, "APIC", {}), Frame(3, "APIC", {})}, 30) + audio_.left(100) << 2;
        QTest::newRow("truncated picture frame") << Tag(3, {picture}).left(60) << 1;
        // The frame claims 0x1000 bytes, 4096, in a tag of 40. It is counted all the same, because
        // counting doesn't require a frame to fit.
        QTest::newRow("2.2 frame past the tag")
            << TagHeader(2, 40) + QByteArray("PIC\x00\x10\x00", 6) + QByteArray(34, 'p') + audio_.left(50)
            << 1;
        const QByteArray frames = picture + QByteArray(30, '\0');
        // Here and in the next row the frames themselves are sound and only the header flag is
        // set, so any refusal to delete comes from the flag.
        QTest::newRow("extended header flag") << TagHeader(3, frames.size(), 0x40) + frames << 1;
        QTest::newRow("tag-wide unsynchronisation") << TagHeader(3, frames.size(), 0x80) + frames << 1;
        QTest::newRow("footer flag on a short file") << TagHeader(4, 0, 0x10) << 0;
        QTest::newRow("ID3 header on a 10-byte file") << TagHeader(3, 0) << 0;
        QTest::newRow("ID3 header claiming more on a 10-byte file") << TagHeader(4, 4000) << 0;
        QByteArray random("ID3");
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(8);
        for (int i = 0; i < 3000; ++i) random += char(generator.bounded(256));
        QTest::newRow("random bytes after ID3") << random << -2;
    }
    void badInput() {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QVERIFY(WriteAll(path_, file));
        try {
            QVERIFY(art::HasId3v2Tag(path_));
            const int counted = art::CountPictures(path_);
            // Reaching this line means that nothing was thrown, which is wrong for -1. A count of
            // -2 accepts either outcome.
            QVERIFY(count != -1);
            if (count >= 0) QCOMPARE(counted, count);
        } catch (const art::AlbumArtError&) {
            QVERIFY(count < 0);
        }
        // Asks for more pictures than most rows have. The results are ignored: a false or an
        // exception will do, as long as the call returns.
        for (int n = 1; n <= 3; ++n) {
            QImage picture;
            int type = 0;
            try {
                art::ReadPicture(path_, n, picture, type);
            } catch (const art::AlbumArtError&) {
            }
        }
        try {
            // Returning false and throwing both count as refusing; only true fails.
            QVERIFY(!art::DeletePicture(path_, 1, true));
        } catch (const art::AlbumArtError&) {
        }
        // Checked last, so it covers the reads as well as the attempt to delete.
        QCOMPARE(ReadAll(path_), file);
    }
};

QTEST_MAIN(TestModAlbumArt)
#include "tst_modalbumart.moc"
