// Seeded random mutations of valid tags through the fuzz harness: a few seconds of damaged
// headers, sizes and bodies must neither crash nor give a picture larger than its input. The
// libFuzzer target (fuzz_albumart, -DZARNO_FUZZ=ON) runs the same harness for longer.
#include "AlbumArtFuzz.h"
#include "Id3Fixtures.h"
#include "Id3v2Frames.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace Id3Fixtures;

namespace {

constexpr qint64 BudgetMs = 3000;
constexpr int MaxRounds = 1000000;

QList<QByteArray> Seeds() {
    const QByteArray jpeg = Jpeg(16, 16);
    const QByteArray utf16Description("\xFF\xFE" "b\0\0\0", 6);
    const QByteArray body = ApicBody("image/jpeg", 4, utf16Description, jpeg, 1);
    const QByteArray text = Frame(3, "TIT2", QByteArray("\0t", 2));
    QList<QByteArray> seeds;
    for (const int version : {2, 3, 4})
        seeds << Tag(version, {modAlbumArt::BuildPictureFrame(jpeg, 3, version), text}, 30);
    seeds << Tag(4, {Frame(4, "APIC", Unsynchronised(body), 0x0003), text}, 10);
    const QByteArray footed = Frame(4, "APIC", body);
    seeds << TagHeader(4, footed.size(), 0x10) + footed + "3DI" + TagHeader(4, footed.size()).mid(3);
    return seeds;
}

// One random change: a byte set to a telling value or to noise, bytes inserted or cut.
void Mutate(QByteArray& input, QRandomGenerator& random) {
    static const char telling[] = {'\0', '\x7F', '\x80', '\xFF', '\x10', 'A', 'P', 'I', 'C'};
    const qsizetype at = random.bounded(qMax<qsizetype>(input.size(), 1));
    switch (random.bounded(5)) {
    case 0: input[at] = telling[random.bounded(int(sizeof telling))]; break;
    case 1: input[at] = char(random.bounded(256)); break;
    case 2: input.insert(at, random.bounded(1, 16), char(random.bounded(256))); break;
    case 3: input.remove(at, random.bounded(1, 16)); break;
    default: input.truncate(at); break;
    }
    if (input.size() < 10) input.append(10 - input.size(), '\0');
}

}  // namespace

class TestAlbumArtMutation : public QObject {
    Q_OBJECT

private slots:
    void mutatedTags() {
        const QList<QByteArray> seeds = Seeds();
        for (const QByteArray& seed : seeds) QVERIFY(AlbumArtFuzz::Run(seed).largestPicture > 0);

        QRandomGenerator random(20261213);
        int withPictures = 0;
        int rejected = 0;
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < MaxRounds && clock.elapsed() < BudgetMs; ++round) {
            QByteArray input = seeds[random.bounded(int(seeds.size()))];
            for (int changes = random.bounded(1, 6); changes > 0; --changes) Mutate(input, random);
            const AlbumArtFuzz::Outcome outcome = AlbumArtFuzz::Run(input);
            QVERIFY2(outcome.largestPicture <= input.size(), input.toHex().constData());
            withPictures += outcome.largestPicture > 0;
            rejected += outcome.rejected;
        }
        // The mutations reach both the picture reading and the refusals of damaged tags.
        QVERIFY(withPictures > 100);
        QVERIFY(rejected > 100);
    }
};

QTEST_GUILESS_MAIN(TestAlbumArtMutation)
#include "tst_albumart_mutation.moc"
