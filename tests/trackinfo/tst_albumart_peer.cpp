// The album art module against an independent ID3v2 implementation (mutagen, through
// id3_peer.py), in both directions: pictures the peer wrote are counted, read and deleted here,
// and pictures added here are read back by the peer; the audio after the tag never changes.
#include "Fixtures.h"
#include "Id3Fixtures.h"
#include "modAlbumArt.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Id3Fixtures;
namespace art = modAlbumArt;

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// A picture as the peer lists it.
struct PeerPicture {
    // No picture type is negative, so -1 marks an entry that was never filled.
    int type = -1;
    QByteArray mime;
    QByteArray data;
};

// What the peer reads from a file.
struct PeerView {
    // Stays -1 until a tag-length line has been parsed. A failed peer run leaves it so together
    // with an empty picture list, and the tests' count checks then fail before the length is used.
    qint64 tagLength = -1;
    QList<PeerPicture> pictures;
};

}  // namespace

// The test rows share one track file, path_, and each row first overwrites it with the bare
// audio_, so no row depends on what an earlier one left behind. initTestCase must fill audio_,
// path_ and images_ before any row runs.
class TestAlbumArtPeer : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QByteArray audio_;
    QString path_;
    QStringList images_;  // the peer's three pictures, each larger than the one before

    // Runs the peer script; its standard output, or a failed test.
    QByteArray RunPeer(const QStringList& arguments) {
        QProcess peer;
        peer.start(Python, QStringList{ZARNO_ID3_PEER_SCRIPT} + arguments);
        // A script that cannot be started also makes waitForFinished return false, so it takes the
        // same failure path as a timeout or a non-zero exit.
        if (!peer.waitForFinished(60000) || peer.exitCode() != 0) {
            qWarning() << peer.readAllStandardError();
            // QVERIFY cannot return from a function with a result, so failure travels as text: it
            // differs from the empty output expected of "write", and Dump finds no fields in it.
            return "failed";
        }
        return peer.readAllStandardOutput();
    }

    // Two fields on a line are the tag length; three are type, MIME type and the path of a file
    // with the picture's bytes. A space inside that path would give a fourth field and the picture
    // would be dropped, so the folder's path must have none.
    PeerView Dump() {
        PeerView view;
        const QByteArray output = RunPeer({"dump", path_, dir_.path()});
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && fields[0] == "tag-length") view.tagLength = fields[1].toLongLong();
            if (fields.size() == 3)
                view.pictures.append({fields[0].toInt(), fields[1], ReadAll(QString::fromUtf8(fields[2]))});
        }
        return view;
    }

    static QImage Decoded(const QByteArray& bytes) { return QImage::fromData(bytes); }

private slots:
    void initTestCase() {
        if (!Fixtures::HaveFfmpeg()) QSKIP("ffmpeg is not installed");
        // execute gives a negative value when Python is missing or crashes, so that skips the
        // tests as well as a failed import does.
        if (QProcess::execute(Python, {"-c", "import mutagen"}) != 0)
            QSKIP("python3-mutagen is not installed");
        audio_ = Mp3Audio(dir_.path());
        QVERIFY(!audio_.isEmpty());
        path_ = dir_.filePath("track.mp3");
        // Different sizes, seeds and formats make every picture distinct, so one returned in
        // another's place is noticed.
        const QList<QByteArray> pictures{Encoded(NoisyPicture(6, 5, 1), "png"), Jpeg(24, 20, 2),
                                         Encoded(NoisyPicture(40, 30, 3), "png")};
        for (int i = 0; i < pictures.size(); ++i) {
            images_ << dir_.filePath(QString("image%1").arg(i));
            QVERIFY(WriteAll(images_.last(), pictures[i]));
        }
    }

    void peerPicturesAreReadAndDeleted_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("2.2") << "22";
        QTest::newRow("2.3") << "23";
        QTest::newRow("2.4") << "24";
        QTest::newRow("2.4 unsynchronised, data length indicators") << "24u";
    }
    void peerPicturesAreReadAndDeleted() {
        QFETCH(QString, layout);
        QVERIFY(WriteAll(path_, audio_));
        // Each picture argument is "type:path". A successful write prints nothing, hence the
        // comparison with an empty array.
        QCOMPARE(RunPeer({"write", path_, layout, "3:" + images_[0], "4:" + images_[1],
                          "8:" + images_[2]}),
                 QByteArray());

        QCOMPARE(art::CountPictures(path_), 3);
        const QList<int> types{3, 4, 8};
        // ReadPicture counts from 1, the lists from 0: picture 2 is types[1], which is 4.
        for (int n = 1; n <= 3; ++n) {
            QImage picture;
            int type = -1;
            QVERIFY(art::ReadPicture(path_, n, picture, type));
            QCOMPARE(type, types[n - 1]);
            QCOMPARE(picture, Decoded(ReadAll(images_[n - 1])));
        }

        // Removing the middle picture shows that both neighbours survive: types 3, 4, 8 become 3,
        // 8, with their bytes unchanged.
        QVERIFY(art::DeletePicture(path_, 2, false));
        const PeerView view = Dump();
        QCOMPARE(view.pictures.size(), 2);
        QCOMPARE(view.pictures[0].type, 3);
        QCOMPARE(view.pictures[0].data, ReadAll(images_[0]));
        QCOMPARE(view.pictures[1].type, 8);
        QCOMPARE(view.pictures[1].data, ReadAll(images_[2]));
        QCOMPARE(ReadAll(path_).mid(view.tagLength), audio_);
    }

    void addedPicturesAreReadByPeer_data() {
        QTest::addColumn<QString>("layout");  // empty: the file has no tag
        QTest::newRow("no tag") << "";
        QTest::newRow("2.2") << "22";
        QTest::newRow("2.3") << "23";
        QTest::newRow("2.4") << "24";
    }
    void addedPicturesAreReadByPeer() {
        QFETCH(QString, layout);
        QVERIFY(WriteAll(path_, audio_));
        if (!layout.isEmpty()) QCOMPARE(RunPeer({"write", path_, layout, "5:" + images_[0]}), QByteArray());

        // The second argument is the number of pictures that stay in front of the new one. With a
        // type 5 picture present, the first call gives 5, 7 and the second, at 0, gives 3, 5, 7.
        // Without a tag, position 1 is past the end and the picture still goes in. Type 25 is
        // outside ID3v2's 0 to 20 and is read back as 3.
        QVERIFY(art::AddPicture(path_, 1, NoisyPicture(30, 20, 7), 7, false));
        QVERIFY(art::AddPicture(path_, 0, NoisyPicture(10, 12, 8), 25, false));

        const PeerView view = Dump();
        QList<int> expectedTypes{3, 7};
        if (!layout.isEmpty()) expectedTypes = {3, 5, 7};
        QCOMPARE(view.pictures.size(), expectedTypes.size());
        for (int i = 0; i < expectedTypes.size(); ++i) QCOMPARE(view.pictures[i].type, expectedTypes[i]);
        QCOMPARE(view.pictures.first().mime, QByteArray("image/jpeg"));  // mutagen names "JPG" so too
        const QByteArray front = view.pictures.first().data;
        // FF D8 opens every JPEG. As that format is lossy, only the sizes are compared below,
        // which also tell the two added pictures apart.
        QVERIFY(front.startsWith("\xFF\xD8"));
        QCOMPARE(Decoded(front).size(), QSize(10, 12));
        QCOMPARE(Decoded(view.pictures.last().data).size(), QSize(30, 20));
        QCOMPARE(ReadAll(path_).mid(view.tagLength), audio_);
    }
};

QTEST_MAIN(TestAlbumArtPeer)
#include "tst_albumart_peer.moc"
