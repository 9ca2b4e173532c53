// The information panel: its lines built from stream data, and the whole text for real files
// shown on a main window in a temporary program folder (an MP3 and a FLAC with tags, a tracker
// module, a missing file, hidden and hostile files, a closed panel, an empty list).

#include "Fixtures.h"
#include "StartedWindow.h"
#include "TagText.h"
#include "TaggedAudio.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "TrackInfoPanel.h"
#include "TrackInfoText.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {
using modBass::ChannelInfo;

// Sets only the channel count and the flags; everything else keeps its default.
ChannelInfo infoOf(modBass::DWORD chans, modBass::DWORD flags) {
    ChannelInfo info;
    info.chans = chans;
    info.flags = flags;
    return info;
}

// In the order of the panel's first ten lines. The trailing spaces matter: a field without a value
// shows the bare label, and the tests compare it exactly.
const QStringList Labels{"Название: ", "Исполнитель: ", "Альбом: ", "Жанр: ", "Год: ", "Комментарий: ",
                         "Номер дорожки: ", "Композитор: ", "Подзаголовок: ", "Номер диска: "};
}  // namespace

// All tests share one main window that is started once. A test that changes the panel's height
// must restore it, or the later ones would find the panel closed.
class TestTrackInfoPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qualityLine_data();
    void qualityLine();
    void positionAndSizeLines();
    void generalDate_data();
    void generalDate();
    void tagText();
    void taggedMp3();
    void flacHidesPictureControls();
    void qualityOfRealFiles_data();
    void qualityOfRealFiles();
    void trackerModule();
    void missingAndHiddenFiles();
    void closedPanelAndEmptyList();
    void hostileFiles();

private:
    QString textOf(const QStringList& paths, int index);
    // Finds a control by its object name and gives null for an unknown one. The callers use the
    // result unchecked, so the names must match the window's.
    QWidget* artControl(const char* name) { return window_->PicBootBar->findChild<QWidget*>(name); }

    // Fields are destroyed in reverse order: first the window, then the program folder it was
    // started in, and last the media files.
    QTemporaryDir media_;
    std::unique_ptr<TempProgramFolder> program_;
    std::unique_ptr<frmMainCentr> window_;
};

void TestTrackInfoPanel::initTestCase() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to encode the audio fixtures");
    // The program folder has to be in place before the window starts, since the window runs in it.
    program_ = std::make_unique<TempProgramFolder>();
    window_ = StartMainWindow();
    QVERIFY(window_);
    // A height above zero counts as an open panel. At zero ShowTrackInfo leaves the text alone,
    // and every comparison would see old text.
    window_->PicBootBar->resize(window_->PicBootBar->width(), 219);
}

// The panel's text for row `index` of a list holding `paths`.
QString TestTrackInfoPanel::textOf(const QStringList& paths, int index) {
    ucHyperListNG& list = *window_->ucHyperListNG1;
    list.ClearList();
    for (const QString& path : paths)
        window_->AddTrackRow(list.Count(), path);
    window_->ShowTrackInfo(index);
    return window_->InfoPanel().TxtTagsIno->text();
}

void TestTrackInfoPanel::qualityLine_data() {
    QTest::addColumn<float>("rate");
    QTest::addColumn<ChannelInfo>("info");
    QTest::addColumn<QString>("line");
    // Without a flag the depth is 16 bits. The 8-bit flag gives 8 and the float flag 32, and one
    // or two channels have names while other counts are shown as numbers.
    QTest::newRow("16-bit stereo") << 44100.f << infoOf(2, 0) << "Качество: 44100 Hz, 16 bits, Stereo\r\n";
    QTest::newRow("8-bit mono") << 8000.f << infoOf(1, modBass::Sample8Bits) << "Качество: 8000 Hz, 8 bits, Mono\r\n";
    QTest::newRow("float 5.1") << 48000.f << infoOf(6, modBass::SampleFloat) << "Качество: 48000 Hz, 32 bits, 6 MultiChannel\r\n";
    QTest::newRow("8-bit wins over float") << 22050.f << infoOf(2, modBass::Sample8Bits | modBass::SampleFloat)
                                           << "Качество: 22050 Hz, 8 bits, Stereo\r\n";
    // A float holds 11025.5 exactly, so the text must show the half without rounding it or adding
    // digits.
    QTest::newRow("a fractional rate") << 11025.5f << infoOf(2, 0) << "Качество: 11025.5 Hz, 16 bits, Stereo\r\n";
    // The default values of a missing stream take the ordinary path: zero channels is neither mono
    // nor stereo, so it falls under the numbered form.
    QTest::newRow("no stream") << 0.f << ChannelInfo{} << "Качество: 0 Hz, 16 bits, 0 MultiChannel\r\n";
}

void TestTrackInfoPanel::qualityLine() {
    QFETCH(float, rate);
    QFETCH(ChannelInfo, info);
    QFETCH(QString, line);
    QCOMPARE(TrackInfoText::QualityLine(rate, info), line);
}

void TestTrackInfoPanel::positionAndSizeLines() {
    // The row is counted from zero inside the program and from one in the text.
    QCOMPARE(TrackInfoText::PositionLine(0, 12), "Номер в листе: 1   Всего в листе: 12\r\n");
    // The size is divided by 1024 and rounded down, so 1023 bytes show as 0. Only the start of the
    // line is compared, because the test fixes no text for an invalid date.
    QVERIFY(TrackInfoText::SizeDateLine(1023, QDateTime()).startsWith("Размер: 0 Kb   Изменён: "));
    QVERIFY(TrackInfoText::SizeDateLine(2048, QDateTime()).startsWith("Размер: 2 Kb   Изменён: "));
    // 5 * 2^32 bytes are 20971520 Kb. A size cut to 32 bits would show 0.
    QVERIFY(TrackInfoText::SizeDateLine(Q_INT64_C(5) << 32, QDateTime()).startsWith("Размер: 20971520 Kb"));
    // The missing form has no unit, no date and no line break.
    QCOMPARE(TrackInfoText::MissingSizeDateLine(), "Размер: 0   Изменён: ");
}

void TestTrackInfoPanel::generalDate_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QDateTime(QDate(2011, 12, 12), QTime(14, 5, 9)) << "12.12.2011 14:05:09";
    QTest::newRow("just after midnight") << QDateTime(QDate(2011, 12, 12), QTime(0, 0, 1)) << "12.12.2011 00:00:01";
    // At midnight the time is left out altogether, while one second later it is shown in full.
    QTest::newRow("midnight") << QDateTime(QDate(2011, 12, 12), QTime(0, 0)) << "12.12.2011";
    // Whole seconds decide: 400 milliseconds after midnight still counts as midnight.
    QTest::newRow("midnight and some milliseconds") << QDateTime(QDate(2011, 1, 2), QTime(0, 0, 0, 400)) << "02.01.2011";
}

void TestTrackInfoPanel::generalDate() {
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    // The locale is passed in, so the result doesn't depend on the settings of the machine.
    QCOMPARE(TrackInfoText::GeneralDate(when, QLocale(QLocale::Russian, QLocale::Russia)), text);
}

void TestTrackInfoPanel::tagText() {
    QCOMPARE(TagText(nullptr), QString());
    QCOMPARE(TagText(""), QString());
    // The escapes are the three UTF-8 bytes of the last character, which checks that the text is
    // decoded as UTF-8 for more than Cyrillic.
    QCOMPARE(TagText("Ночь \xe9\x9f\xb3"), QString::fromUtf8("Ночь 音"));
    // Handle 0 stands for no stream and has to give an empty text.
    QCOMPARE(ReadTag(0, TitleField), QString());
}

void TestTrackInfoPanel::taggedMp3() {
    const QString path = media_.filePath("tagged.mp3");
    QVERIFY(TaggedAudio::Write(path, {}, {{"title", "Полёт"}, {"artist", "Артист"}, {"album", "Альбом 1"}, {"genre", "Jazz"},
                                          {"date", "1999"}, {"comment", "заметка"}, {"track", "3/9"}, {"composer", "Автор"},
                                          {"TIT3", "Sub"}, {"disc", "2/2"}}));
    const QDateTime modified = QFileInfo(path).lastModified();
    // The same file fills both rows and the second is shown, so the position line must come from
    // the row and not from the path.
    const QStringList lines = textOf({path, path}, 1).split("\r\n");
    // Ten tags, quality, position and size make 13. The last line has no line break, or the split
    // would give a fourteenth, empty one.
    QCOMPARE(lines.size(), 13);
    // The values follow the order of the labels, so one index serves both lists.
    const QStringList values{"Полёт", "Артист", "Альбом 1", "Jazz", "1999", "заметка", "3/9", "Автор", "Sub", "2/2"};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(lines[i], Labels[i] + values[i]);
    QCOMPARE(lines[10], "Качество: 44100 Hz, 16 bits, Stereo");
    QCOMPARE(lines[11], "Номер в листе: 2   Всего в листе: 2");
    QCOMPARE(lines[12], QStringLiteral("Размер: %1 Kb   Изменён: %2").arg(QFileInfo(path).size() / 1024).arg(TrackInfoText::GeneralDate(modified)));
    QCOMPARE(window_->state.InfoPath, path);
    // Asks whether the control would show if the window did, which works even when the window
    // itself is not on screen.
    QVERIFY(artControl("PicMP3Cont")->isVisibleTo(window_.get()));
}

void TestTrackInfoPanel::flacHidesPictureControls() {
    const QString path = media_.filePath("untagged.flac");
    Fixtures::ToneSpec mono;
    mono.channels = 1;
    mono.rate = 22050;
    QVERIFY(Fixtures::EncodeTone(path, mono));
    const QStringList lines = textOf({path}, 0).split("\r\n");
    // Without tags each line is still there as its bare label, so the positions of the later lines
    // don't move.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(lines[i], Labels[i]);
    QCOMPARE(lines[10], "Качество: 22050 Hz, 16 bits, Mono");
    QVERIFY(lines[12].startsWith("Размер: "));
    // Text after the date label tells a file that was found from one that takes the missing form.
    QVERIFY(!lines[12].endsWith("Изменён: "));
    QVERIFY(!artControl("PicMP3Cont")->isVisibleTo(window_.get()));
}

void TestTrackInfoPanel::qualityOfRealFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sampleFormat");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("line");
    QTest::newRow("8-bit WAV") << "u8.wav" << "u8" << 2 << "Качество: 44100 Hz, 8 bits, Stereo";
    QTest::newRow("float WAV") << "f32.wav" << "f32" << 1 << "Качество: 44100 Hz, 32 bits, Mono";
    // The source has 24 bits but is neither 8-bit nor float, so the line says 16.
    QTest::newRow("24-bit AIFF") << "s24.aif" << "s24" << 2 << "Качество: 44100 Hz, 16 bits, Stereo";
}

// The sample format as the stream reports it: 8-bit and float sources are named, others are 16.
void TestTrackInfoPanel::qualityOfRealFiles() {
    QFETCH(QString, name);
    QFETCH(QString, sampleFormat);
    QFETCH(int, channels);
    QFETCH(QString, line);
    Fixtures::ToneSpec tone;
    tone.sampleFormat = sampleFormat;
    tone.channels = channels;
    const QString path = media_.filePath(name);
    QVERIFY(Fixtures::EncodeTone(path, tone));
    // Gives an empty string when the text is too short, so the comparison fails cleanly instead of
    // stopping the program.
    QCOMPARE(textOf({path}, 0).split("\r\n").value(10), line);
}

void TestTrackInfoPanel::trackerModule() {
    const QString path = media_.filePath("song.it");
    QVERIFY(Fixtures::WriteTrackerModule(path, Fixtures::TrackerFormat::It, {}));
    const QStringList lines = textOf({path}, 0).split("\r\n");
    QCOMPARE(lines[0], "Название: Zarno test");
    // The sample rate is left open, because this test doesn't set it; only the depth and the
    // channels are fixed.
    QVERIFY(lines[10].startsWith("Качество: ") && lines[10].endsWith(" Hz, 16 bits, Stereo"));
    QVERIFY(!lines[12].endsWith("Изменён: "));
    QVERIFY(!artControl("PicMP3Cont")->isVisibleTo(window_.get()));
}

// A missing file and a hidden one take the missing form: no size, no date, the art cleared.
void TestTrackInfoPanel::missingAndHiddenFiles() {
    // This file exists and holds real audio. The leading dot alone makes it hidden on Unix
    // systems, and that is enough for the missing form.
    const QString hidden = media_.filePath(".hidden.wav");
    QVERIFY(Fixtures::EncodeTone(hidden, {}));
    for (const QString& path : {media_.filePath("gone.mp3"), hidden}) {
        // Set to a non-zero value on each pass, so the zero below proves that showing the file
        // cleared it.
        window_->state.PictureIndex = 1;
        const QStringList lines = textOf({path}, 0).split("\r\n");
        QCOMPARE(lines[12], "Размер: 0   Изменён: ");
        QCOMPARE(window_->state.PictureIndex, 0);
        QVERIFY(artControl("ImageAlbumArt")->isVisibleTo(window_.get()));
    }
    const QStringList gone = textOf({media_.filePath("gone.mp3")}, 0).split("\r\n");
    QCOMPARE(gone[0], "Название: ");
    // No stream could be opened, so the line shows the same default values as the row without a
    // stream in qualityLine.
    QCOMPARE(gone[10], "Качество: 0 Hz, 16 bits, 0 MultiChannel");
}

void TestTrackInfoPanel::closedPanelAndEmptyList() {
    QLabel* text = window_->InfoPanel().TxtTagsIno;
    const QString wav = media_.filePath("tone.wav");
    QVERIFY(Fixtures::EncodeTone(wav, {}));
    textOf({wav}, 0);
    const QString shown = text->text();
    const int height = window_->PicBootBar->height();
    // Zero height closes the panel. The next call must then leave both the text and the remembered
    // path as they were.
    window_->PicBootBar->resize(window_->PicBootBar->width(), 0);
    textOf({media_.filePath("gone.mp3")}, 0);
    QCOMPARE(text->text(), shown);
    QCOMPARE(window_->state.InfoPath, wav);
    QVERIFY(text->isVisibleTo(window_.get()));
    // An empty list hides the label even while the panel is closed.
    textOf({}, 0);
    QVERIFY(!text->isVisibleTo(window_.get()));
    // The panel is opened again before the last check, so the unchanged text there is due to the
    // index and not to the closed panel. The next test needs it open too.
    window_->PicBootBar->resize(window_->PicBootBar->width(), height);
    textOf({wav}, 5);  // outside the list: nothing more changes
    QCOMPARE(text->text(), shown);
}

void TestTrackInfoPanel::hostileFiles() {
    const QDir bad(QStringLiteral(ZARNO_FIXTURES_DIR "/bad"));
    // Sorted by name, so a failing row points to the same file on each run.
    const QStringList names = bad.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        QSKIP("the shared hostile fixtures are absent");
    QStringList paths;
    for (const QString& name : names)
        paths << bad.filePath(name);
    for (int row = 0; row < paths.size(); ++row) {
        const QStringList lines = textOf(paths, row).split("\r\n");
        // Whatever the file contains, the text must keep its 13 lines. A line break let through
        // from a tag would add one and push the position line away from index 11.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[11], QStringLiteral("Номер в листе: %1   Всего в листе: %2").arg(row + 1).arg(paths.size()));
    }
}

QTEST_MAIN(TestTrackInfoPanel)
#include "tst_trackinfo_panel.moc"
