// The playback controller on a real main window, playing generated files through the engine on
// SDL's dummy driver: starting rows, the step buttons, the end of a track with its wrap, pause and
// resume, the time label, unplayable rows and hostile files.

#include "CmdBtn.h"
#include "KeyCommands.h"
#include "PlaybackController.h"
#include "PlayerWindow.h"
#include "PlaylistFile.h"
#include "PlaylistTabs.h"
#include "ProgramFolder.h"
#include "SpectrumDisplay.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TimeLabel.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

using namespace PlayerTest;

namespace {
QString caption(const frmMainCentr& window) { return window.BotPlayStop->Caption(); }
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// A playlist file `caption`.datl of these paths with `current` as its current row.
void writePlaylist(const QString& caption, const QStringList& paths, int current) {
    std::vector<clsListItem> rows(paths.size());
    for (int row = 0; row < paths.size(); ++row) {
        rows[row].SetText(QFileInfo(paths[row]).fileName());
        rows[row].SubItems(std::vector<QString>{QString(), QString(), paths[row]});
    }
    QDir().mkpath(ProgramFolder::PlayListFolder());
    QFile file(ProgramFolder::PlayListFolder() + "/" + caption + ".datl");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PlaylistFile::Compose(rows, current, 0));
}
}  // namespace

class TestPlaybackController : public QObject {
    Q_OBJECT
private slots:
    void init();
    void doubleClickStartsTheRow();
    void firstPlayPressStartsTheCurrentRow();
    void stepButtons_data();
    void stepButtons();
    void shortTracksRunOutAndWrapToRowZero();
    void aTrackEndingAfterATabSwitchPlaysThatTabsRow();
    void pauseAndResumeKeepThePosition();
    void progressLeavesTheBoxToTheHover();
    void endOfTrackCondition_data();
    void endOfTrackCondition();
    void nextRowStartsNearTheEndOfA180Point4SecondTrack();
    void trackerModuleAdvancesDespiteItsLoopFlag();
    void timeLabelFormats_data();
    void timeLabelFormats();
    void unplayableRowsAreSkippedThenPlaybackStops();
    void hostileRowsLeaveThePlayerResponsive_data();
    void hostileRowsLeaveThePlayerResponsive();
    void restartFromTheShownList();
    void stopPlaybackFreesTheChannel();
    void closingStopsTheProgressAndTheKeyPoll();

private:
    std::unique_ptr<Folders> folders_;
};

void TestPlaybackController::init() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    Renew(folders_);
    QCursor::setPos(0, 0);  // away from the seek bar, whose hover would own the time label
}

void TestPlaybackController::doubleClickStartsTheRow() {
    const QString tone = Tone(folders_->audio.path(), "tone", 4);
    auto window = StartMainWindow();
    QVERIFY(window);
    QStringList paths;
    for (int row = 0; row < 10; ++row)
        paths << tone;
    paths[5] = Tone(folders_->audio.path(), "row5", 4, 440);
    FillList(*window, paths);
    window->ucHyperListNG1->SetItemIcon(2, 1);
    window->state.CurrentIndex = 2;
    window->ucHyperListNG1->Izmenenie = false;

    DoubleClickRow(*window, 5);

    QCOMPARE(window->windowTitle(), paths[5] + " - Zarno");
    QCOMPARE(window->state.CurrentIndex, 5);
    QCOMPARE(window->state.CurrentTrackPath, paths[5]);
    QCOMPARE(window->ucHyperListNG1->ItemIcon(5), 1);
    QCOMPARE(window->ucHyperListNG1->ItemIcon(2), 0);
    QCOMPARE(caption(*window), "Pause");
    QCOMPARE(window->ChannelState(), 1);
    QVERIFY(window->ucHyperListNG1->Izmenenie);
    QCOMPARE(window->state.PlayingTabTag, window->Tabs()->mActivTabTag());
    QVERIFY(window->Playback().ProgressRunning());
    QTRY_VERIFY_WITH_TIMEOUT(HeardSeconds(*window) > 0.3, 3000);
}

// A press on the list while it has no rows starts nothing and leaves the first start to the
// first press with rows.
void TestPlaybackController::firstPlayPressStartsTheCurrentRow() {
    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->ucHyperListNG1->Count(), 0);
    ClickButton(window->BotPlayStop);
    QVERIFY(!window->state.PlaybackStarted);
    QCOMPARE(window->state.StreamHandle, 0u);

    const QStringList paths{Tone(folders_->audio.path(), "a", 3), Tone(folders_->audio.path(), "b", 3)};
    FillList(*window, paths);
    window->state.CurrentIndex = 1;

    ClickButton(window->BotPlayStop);

    QCOMPARE(window->state.CurrentTrackPath, paths[1]);
    QVERIFY(window->state.PlaybackStarted);
    QCOMPARE(window->ChannelState(), 1);
    QCOMPARE(caption(*window), "Pause");
}

void TestPlaybackController::stepButtons_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("next from the middle") << 1 << 1 << 2;
    QTest::newRow("next on the last row does nothing") << 2 << 1 << 2;
    QTest::newRow("previous from the middle") << 1 << 0 << 0;
    QTest::newRow("previous on row 0 does nothing") << 0 << 0 << 0;
}

void TestPlaybackController::stepButtons() {
    QFETCH(int, current);
    QFETCH(int, button);
    QFETCH(int, expected);
    auto window = StartMainWindow();
    QVERIFY(window);
    const QString tone = Tone(folders_->audio.path(), "tone", 3);
    FillList(*window, {tone, tone, tone});
    window->ucHyperListNG1_eHItemDblClick(current);
    const modBass::DWORD before = window->state.StreamHandle;

    ClickButton(window->CmdTopBootList[button]);

    QCOMPARE(window->state.CurrentIndex, expected);
    QCOMPARE(window->state.StreamHandle != before, expected != current);
    QCOMPARE(window->ChannelState(), 1);
    QCOMPARE(focusName(), "cmbMouseWheel");
}

void TestPlaybackController::shortTracksRunOutAndWrapToRowZero() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "a", 2), Tone(folders_->audio.path(), "b", 2), Tone(folders_->audio.path(), "c", 2)});
    window->ucHyperListNG1_eHItemDblClick(1);

    QTRY_COMPARE_WITH_TIMEOUT(window->state.CurrentIndex, 2, 4000);
    QCOMPARE(window->ChannelState(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->state.CurrentIndex, 0, 4000);
    QCOMPARE(window->ChannelState(), 1);
    QCOMPARE(window->ucHyperListNG1->ItemIcon(0), 1);
    QCOMPARE(window->ucHyperListNG1->ItemIcon(2), 0);
}

// The user switched to playlist B while a track of A played: at its end B's remembered row plays,
// not the row after the ended one.
void TestPlaybackController::aTrackEndingAfterATabSwitchPlaysThatTabsRow() {
    const QString shortTone = Tone(folders_->audio.path(), "a", 2);
    const QStringList other{Tone(folders_->audio.path(), "b0", 3), Tone(folders_->audio.path(), "b1", 3), Tone(folders_->audio.path(), "b2", 3)};
    writePlaylist("A", {shortTone, shortTone}, 0);
    writePlaylist("B", other, 1);
    QVERIFY(TempProgramFolder::WriteSettings("[NameTabSection]\r\nCount=2\r\nName1=A\r\nName2=B\r\n"));
    auto window = StartMainWindow();
    QVERIFY(window);
    QCOMPARE(window->state.CurrentListName, "A");
    window->ucHyperListNG1_eHItemDblClick(0);
    const QString tagOfA = window->state.PlayingTabTag;

    TabManager& strip = window->Tabs()->Strip();
    strip.SetSelectedItem(strip.Items().item(2));
    window->Tabs()->SwitchPlaylist("B");
    QCOMPARE(window->state.CurrentIndex, 1);
    QVERIFY(window->Tabs()->mActivTabTag() != tagOfA);

    QTRY_COMPARE_WITH_TIMEOUT(window->state.PlayingTabTag, window->Tabs()->mActivTabTag(), 4000);
    QCOMPARE(window->state.CurrentTrackPath, other[1]);
    QCOMPARE(window->state.CurrentIndex, 1);
    QCOMPARE(window->windowTitle(), other[1] + " - Zarno");
    QCOMPARE(window->ChannelState(), 1);
}

void TestPlaybackController::pauseAndResumeKeepThePosition() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "a", 6)});
    window->ucHyperListNG1_eHItemDblClick(0);
    QTRY_VERIFY_WITH_TIMEOUT(HeardSeconds(*window) > 1.2, 4000);

    ClickButton(window->BotPlayStop);
    QCOMPARE(caption(*window), "Play");
    QCOMPARE(window->ChannelState(), 2);
    QVERIFY(!window->Playback().ProgressRunning());
    const double paused = HeardSeconds(*window);
    const QString label = window->Label5->text();
    QTest::qWait(600);
    QCOMPARE(HeardSeconds(*window), paused);
    QCOMPARE(window->Label5->text(), label);
    QCOMPARE(label, TimeLabelText(window->state.PositionSeconds));

    ClickButton(window->BotPlayStop);
    QCOMPARE(caption(*window), "Pause");
    QVERIFY(HeardSeconds(*window) < paused + 0.2);
    QTRY_VERIFY_WITH_TIMEOUT(HeardSeconds(*window) > paused + 0.3, 3000);
}

// While the cursor is over the seek bar, its hover preview owns the position box and the time
// label: the progress steps leave both; once the cursor has left, the steps take them back.
void TestPlaybackController::progressLeavesTheBoxToTheHover() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "a", 20)});
    window->ucHyperListNG1_eHItemDblClick(0);
    QTRY_COMPARE_WITH_TIMEOUT(window->state.TrackSeconds, 20, 2000);  // the preview needs the length
    QWidget* bar = window->PicProcrutka;
    const int hoverX = bar->width() * 3 / 4;  // ahead of anything played in this test
    QTest::mouseMove(bar, QPoint(hoverX, 2));
    QTRY_COMPARE(window->PicStatPoz->x(), bar->x() + hoverX);
    const QString preview = window->Label5->text();
    QVERIFY(preview.startsWith(QStringLiteral("0:1")));
    const int hoveredAt = window->state.PositionSeconds;
    QTRY_VERIFY_WITH_TIMEOUT(window->state.PositionSeconds >= hoveredAt + 2, 4000);
    QCOMPARE(window->Label5->text(), preview);
    QCOMPARE(window->PicStatPoz->x(), bar->x() + hoverX);

    QTest::mouseMove(window->ucHyperListNG1, QPoint(5, 5));
    QTRY_COMPARE(window->Label5->text(), TimeLabelText(window->state.PositionSeconds));
    QVERIFY(window->PicStatPoz->x() < bar->x() + hoverX);
}

void TestPlaybackController::endOfTrackCondition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("advances");
    QTest::newRow("two seconds before") << 178 << false;
    QTest::newRow("one second before") << 179 << true;
    QTest::newRow("at the end") << 180 << true;
}

void TestPlaybackController::endOfTrackCondition() {
    QFETCH(int, position);
    QFETCH(bool, advances);
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {"/nowhere/0.mp3", "/nowhere/1.mp3"});
    window->state.PlayingTabTag = window->Tabs()->mActivTabTag();
    window->state.TrackSeconds = 180;
    window->state.PositionSeconds = position;

    window->Playback().AdvanceIfTrackEnded();

    QCOMPARE(window->state.CurrentIndex, advances ? 1 : 0);
}

// 180.4 s is 180 whole seconds: the next row comes at the first progress step whose rounded
// position is 179: never before 178.5 s heard, and before the real end.
void TestPlaybackController::nextRowStartsNearTheEndOfA180Point4SecondTrack() {
    auto window = StartMainWindow();
    QVERIFY(window);
    const QString longPath = LongTone(folders_->audio.path(), "long", 180.4);
    QVERIFY(!longPath.isEmpty());
    FillList(*window, {longPath, Tone(folders_->audio.path(), "next", 3)});
    window->ucHyperListNG1_eHItemDblClick(0);
    const modBass::DWORD handle = window->state.StreamHandle;
    QVERIFY(modBass::ChannelSetPosition(handle, modBass::ChannelSeconds2Bytes(handle, 177.6), modBass::PosByte));

    double lastHeard = 0;
    QElapsedTimer waited;
    waited.start();
    while (window->state.CurrentIndex == 0 && waited.elapsed() < 5000) {
        lastHeard = HeardSeconds(*window);
        QTest::qWait(10);
    }
    QCOMPARE(window->state.CurrentIndex, 1);
    QCOMPARE(window->state.TrackSeconds, 180);
    QVERIFY2(lastHeard >= 178.4 && lastHeard < 180.0, qPrintable(QString::number(lastHeard)));
}

void TestPlaybackController::trackerModuleAdvancesDespiteItsLoopFlag() {
    auto window = StartMainWindow();
    QVERIFY(window);
    const QString module = folders_->audio.path() + "/song.xm";
    Fixtures::ModuleSpec spec;
    spec.seconds = 3;
    QVERIFY(Fixtures::WriteTrackerModule(module, Fixtures::TrackerFormat::Xm, spec));
    FillList(*window, {module, Tone(folders_->audio.path(), "after", 3)});
    window->ucHyperListNG1_eHItemDblClick(0);
    QVERIFY(window->state.StreamHandle != 0);
    QElapsedTimer played;
    played.start();

    QTRY_COMPARE_WITH_TIMEOUT(window->state.CurrentIndex, 1, 6000);
    QVERIFY(played.elapsed() < 3500);  // at the module's end, not after a lap of its loop
    QCOMPARE(window->ChannelState(), 1);
}

void TestPlaybackController::timeLabelFormats_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0:00";
    QTest::newRow("7") << 7 << "0:07";
    QTest::newRow("65") << 65 << "1:05";
    QTest::newRow("185") << 185 << "3:05";
    QTest::newRow("600") << 600 << "10:00";
    QTest::newRow("3700") << 3700 << "61:40";
}

void TestPlaybackController::timeLabelFormats() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLabelText(seconds), text);
}

// Rows that no opener accepts are skipped one per progress step; once every row of the list
// has failed, playback stops instead of cycling for ever, and the play button tries again.
void TestPlaybackController::unplayableRowsAreSkippedThenPlaybackStops() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {"/nowhere/0.mp3", "/nowhere/1.mp3", "/nowhere/2.mp3"});
    QSignalSpy starts(window.get(), &QWidget::windowTitleChanged);
    window->ucHyperListNG1_eHItemDblClick(0);

    QTRY_VERIFY_WITH_TIMEOUT(!window->Playback().ProgressRunning(), 4000);
    QCOMPARE(starts.size(), 3);
    QCOMPARE(caption(*window), "Play");
    QCOMPARE(window->state.StreamHandle, 0u);
    QTest::qWait(1000);
    QCOMPARE(starts.size(), 3);
    QVERIFY(!window->Analyser().tmrSpectrum->isActive());  // stopped with playback, not restarted

    ClickButton(window->BotPlayStop);
    QTRY_VERIFY_WITH_TIMEOUT(!window->Playback().ProgressRunning(), 4000);
    QCOMPARE(starts.size(), 6);
}

void TestPlaybackController::hostileRowsLeaveThePlayerResponsive_data() {
    QTest::addColumn<QString>("path");  // relative names are in the shared fixtures' "bad" folder
    QTest::newRow("vanished file") << "/nowhere/vanished.mp3";
    QTest::newRow("directory") << "<dir>";
    for (const char* name : {"garbage.mp3", "segfault.wav", "zerodiv.ape", "infloop.wav", "excessive_alloc.aif"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPlaybackController::hostileRowsLeaveThePlayerResponsive() {
    QFETCH(QString, path);
    if (path == "<dir>") {
        path = folders_->audio.path() + "/folder.mp3";
        QVERIFY(QDir().mkpath(path));
    } else if (!path.startsWith('/')) {
        path = QStringLiteral(ZARNO_FIXTURES_DIR "/bad/") + path;
        if (!QFileInfo::exists(path))
            QSKIP("shared fixture absent");
    }
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {path, Tone(folders_->audio.path(), "good", 3)});
    window->ucHyperListNG1_eHItemDblClick(0);
    QCOMPARE(window->windowTitle(), path + " - Zarno");

    if (window->state.StreamHandle == 0) {  // refused by every opener: the next row follows
        QTRY_COMPARE_WITH_TIMEOUT(window->state.CurrentIndex, 1, 2000);
        QCOMPARE(window->ChannelState(), 1);
    } else {  // accepted: it plays or ends on its own, the window keeps answering
        QElapsedTimer responsive;
        responsive.start();
        QTest::qWait(1000);
        QVERIFY(responsive.elapsed() < 3000);
    }
}

void TestPlaybackController::restartFromTheShownList() {
    auto window = StartMainWindow();
    QVERIFY(window);
    const QStringList paths{Tone(folders_->audio.path(), "a", 3), Tone(folders_->audio.path(), "b", 3)};
    FillList(*window, paths);
    window->ucHyperListNG1_eHItemDblClick(1);
    const modBass::DWORD closed = window->state.StreamHandle;

    window->state.CurrentIndex = 0;  // the remembered row of the playlist shown after the close
    window->RestartPlaybackFromShownList();
    QCOMPARE(window->state.CurrentTrackPath, paths[0]);
    QVERIFY(window->state.StreamHandle != closed);
    QCOMPARE(window->ChannelState(), 1);

    window->ucHyperListNG1->ClearList();
    window->RestartPlaybackFromShownList();
    QCOMPARE(window->state.StreamHandle, 0u);
    QCOMPARE(caption(*window), "Play");
}

// A folder scan stops playback: the channel is gone and the progress step no longer runs.
void TestPlaybackController::stopPlaybackFreesTheChannel() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "a", 3)});
    window->ucHyperListNG1_eHItemDblClick(0);
    const modBass::DWORD playing = window->state.StreamHandle;

    window->StopPlayback();

    QCOMPARE(window->state.StreamHandle, 0u);
    QCOMPARE(modBass::ChannelIsActive(playing), modBass::ActiveStopped);
    QVERIFY(modBass::ChannelGetLength(playing, modBass::PosByte) == modBass::QWORD(-1));
    QVERIFY(!window->Playback().ProgressRunning());
}

// The close frees the library: a progress step after it would take the track for ended and
// start rows on the closed window, and the key poll has nothing left to serve.
void TestPlaybackController::closingStopsTheProgressAndTheKeyPoll() {
    auto window = StartMainWindow();
    QVERIFY(window);
    FillList(*window, {Tone(folders_->audio.path(), "a", 30), Tone(folders_->audio.path(), "b", 30)});
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->ucHyperListNG1_eHItemDblClick(0);
    QVERIFY(window->Keys().KeyStateTimerRunning());
    const QString title = window->windowTitle();

    window->close();
    QTest::qWait(3 * PlaybackController::ProgressIntervalMs);

    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->state.CurrentIndex, 0);
    QVERIFY(!window->Playback().ProgressRunning());
    QVERIFY(!window->Keys().KeyStateTimerRunning());
}

QTEST_MAIN(TestPlaybackController)
#include "tst_playback_controller.moc"
