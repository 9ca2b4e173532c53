// What the first bytes of a file name: the demuxer to open it with and, for MPEG audio, the first
// frame's layer, rate and channels. A wrong answer here opens a file with the wrong demuxer or
// reports a wrong stream type, so each container and the look-alikes are checked.

#include "FileSignature.h"

#include <QTemporaryDir>
#include <QTest>

// Feeds generated byte strings through ReadFileSignature and compares the demuxer, layer, rate and
// channels it reports. Each data row builds a file's content from the helpers below, and the test
// slot writes it to a temporary file, closes it and passes its path on. An empty demuxer with
// three zeros means not recognised; containers other than MPEG audio expect the zeros too.
class TestFileSignature : public QObject {
    Q_OBJECT
private slots:
    void namesTheContainer_data();
    void namesTheContainer();
};

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// An ID3v2.3 tag with a body of `size` bytes.
QByteArray Id3Tag(int size) {
    // The tag size holds seven bits per byte: 300 is 2 * 128 + 44, so its last two bytes are 2 and
    // 44. The upper two stay zero, which limits `size` to 16383. The ten header bytes are not
    // counted in it.
    return "ID3" + Bytes({3, 0, 0, 0, 0, (size >> 7) & 0x7F, size & 0x7F}) + QByteArray(size, '\0');
}

// No byte here is 0xFF, so the filler cannot start a frame sync of its own.
const QByteArray Padding(32, '\x55');

}  // namespace

void TestFileSignature::namesTheContainer_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("demuxer");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    const QByteArray layer3 = Bytes({0xFF, 0xFB, 0x90, 0x64});  // MPEG-1 layer III, 44100 Hz, stereo
    QTest::newRow("MPEG-1 layer III") << layer3 + Padding << "mp3" << 3 << 44100 << 2;
    QTest::newRow("after an ID3v2 tag") << Id3Tag(300) + layer3 + Padding << "mp3" << 3 << 44100 << 2;
    // In 0x84 the rate index is 1, which means 24000 Hz for MPEG-2 but 48000 Hz for MPEG-1, as in
    // the layer II row. The top two bits of 0xC4 select mono.
    QTest::newRow("MPEG-2 layer III mono") << Bytes({0xFF, 0xF3, 0x84, 0xC4}) + Padding << "mp3" << 3 << 24000 << 1;
    QTest::newRow("MPEG-2.5 layer III") << Bytes({0xFF, 0xE3, 0x18, 0x00}) + Padding << "mp3" << 3 << 8000 << 2;
    QTest::newRow("MPEG-1 layer II") << Bytes({0xFF, 0xFD, 0x84, 0x00}) + Padding << "mp3" << 2 << 48000 << 2;
    QTest::newRow("MPEG-1 layer I") << Bytes({0xFF, 0xFF, 0x88, 0x00}) + Padding << "mp3" << 1 << 32000 << 2;
    // The layer bits of 0xF1 are 00, a value reserved in MPEG audio.
    QTest::newRow("AAC ADTS shares the sync") << Bytes({0xFF, 0xF1, 0x50, 0x80}) + Padding << "" << 0 << 0 << 0;
    QTest::newRow("reserved MPEG version") << Bytes({0xFF, 0xEB, 0x90, 0x64}) + Padding << "" << 0 << 0 << 0;
    QTest::newRow("bad bit rate index") << Bytes({0xFF, 0xFB, 0xF0, 0x64}) + Padding << "" << 0 << 0 << 0;
    QTest::newRow("FLAC behind an ID3v2 tag") << Id3Tag(40) + "fLaC" + Padding << "flac" << 0 << 0 << 0;
    QTest::newRow("Ogg") << "OggS" + Padding << "ogg" << 0 << 0 << 0;
    QTest::newRow("WAV") << "RIFF" + Bytes({0x24, 0, 0, 0}) + "WAVEfmt " + Padding << "wav" << 0 << 0 << 0;
    // Differs from the WAV row only from offset 8 on, so "RIFF" alone must not decide.
    QTest::newRow("RIFF that is not WAV") << "RIFF" + Bytes({0x24, 0, 0, 0}) + "AVI LIST" + Padding << "" << 0 << 0 << 0;
    QTest::newRow("AIFF-C") << "FORM" + Bytes({0, 0, 1, 0}) + "AIFC" + Padding << "aiff" << 0 << 0 << 0;
    QTest::newRow("APE") << "MAC " + Padding << "ape" << 0 << 0 << 0;
    QTest::newRow("ASF") << Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11}) + Padding << "asf" << 0 << 0 << 0;
    QTest::newRow("a tag and nothing after it") << Id3Tag(20) << "" << 0 << 0 << 0;
    // Keeps the ten header bytes and two of the 20 declared.
    QTest::newRow("a tag declaring more than the file") << Id3Tag(20).left(12) << "" << 0 << 0 << 0;
    QTest::newRow("text") << QByteArray("just some text, long enough to read") << "" << 0 << 0 << 0;
    QTest::newRow("shorter than a signature") << QByteArray("fLaC") << "" << 0 << 0 << 0;
}

void TestFileSignature::namesTheContainer() {
    QFETCH(QByteArray, content);
    QFETCH(QString, demuxer);
    QFETCH(int, layer);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    // Flushes the buffered bytes to disk before the file is read by path.
    file.close();
    const FileSignature signature = ReadFileSignature(QFile::encodeName(path).toStdString());
    QCOMPARE(QString::fromStdString(signature.demuxer), demuxer);
    QCOMPARE(signature.mpegLayer, layer);
    QCOMPARE(signature.mpegRate, rate);
    QCOMPARE(signature.mpegChannels, channels);
}

QTEST_APPLESS_MAIN(TestFileSignature)
#include "tst_file_signature.moc"
