#include "PlaybackController.h"

#include "CmdBtn.h"
#include "GuardedStep.h"
#include "MouseEnter.h"
#include "Mscloll.h"
#include "PlaylistTabs.h"
#include "ShellTexts.h"
#include "TimeLabel.h"
#include "TrackStream.h"
#include "frmMainCentr.h"
#include "modBass.h"

#include <QLabel>

#include <cmath>

using namespace modBass;

namespace {

const QString PlayCaption = QStringLiteral("Play");
const QString PauseCaption = QStringLiteral("Pause");
constexpr int PathColumn = 3;

// The add-on openers and the module loader are given the loop flag, as they always were.
const TrackStream::OpenFlags PlayFlags{0, SampleLoop, MusicRamp | SampleLoop};

// A byte count of the channel in whole seconds, halves to even; -1 without a channel.
int64_t wholeSeconds(DWORD handle, QWORD bytes) { return std::llrint(ChannelBytes2Seconds(handle, bytes)); }

}  // namespace

PlaybackController::PlaybackController(frmMainCentr& window) : w_(window) {
    tmrPlugins.setInterval(ProgressIntervalMs);
    connect(&tmrPlugins, &QTimer::timeout, this, &PlaybackController::tmrPlugins_Timer);
    connect(w_.BotPlayStop, &CmdBtn::Click, this, &PlaybackController::BotPlayStop_Click);
    connect(w_.CmdTopBootList[0], &CmdBtn::Click, this, [this] { CmdTopBootList_Click(0); });
    connect(w_.CmdTopBootList[1], &CmdBtn::Click, this, [this] { CmdTopBootList_Click(1); });
    connect(w_.ucHyperListNG1, &ucHyperListNG::eHItemDblClick, this,
            &PlaybackController::ucHyperListNG1_eHItemDblClick);
    // After the close the library is gone: a further step would start rows on a closed window.
    connect(&w_, &frmMainCentr::Ended, &tmrPlugins, &QTimer::stop);
}

void PlaybackController::ucHyperListNG1_eHItemDblClick(int32_t row) {
    MainWindowState& state = w_.state;
    state.CurrentTrackPath = w_.ucHyperListNG1->SubItemText(row, PathColumn);
    w_.setWindowTitle(state.CurrentTrackPath + QStringLiteral(" - ") + ShellTexts::WindowTitle);
    TrackStream::Free(state.StreamHandle);
    RunGuarded([&] { openCurrentTrack(); });
    rowStartPending_ = true;
    RunGuarded([&] { BotPlayStop_Click(); });
    RunGuarded([&] { w_.ApplyEqualizer(); });
    RunGuarded([&] { w_.ShowTrackInfo(row); });
    RunGuarded([&] { moveCurrentRowMark(row); });
    w_.ucHyperListNG1->Izmenenie = true;
    state.PlayingTabTag = activeTabTag();
    tmrPlugins.start();
}

void PlaybackController::openCurrentTrack() {
    MainWindowState& state = w_.state;
    state.StreamHandle = TrackStream::Open(state.CurrentTrackPath, PlayFlags);
    if (state.StreamHandle != 0) {
        failedStartsInARow_ = 0;
        return;
    }
    ++failedStartsInARow_;
    ChannelStop(0);
    setPlayCaption(PlayCaption);
}

void PlaybackController::moveCurrentRowMark(int32_t row) {
    ucHyperListNG& list = *w_.ucHyperListNG1;
    int32_t& current = w_.state.CurrentIndex;
    list.SetItemIcon(current, 0);
    list.ItemRedraw(current);
    current = row;
    list.SetItemIcon(row, 1);
    list.ItemRedraw(row);
    list.ItemEnsureVisible(row);
}

void PlaybackController::BotPlayStop_Click() {
    MainWindowState& state = w_.state;
    if (ChannelState() == Playing) {
        ChannelPause(state.StreamHandle);
        w_.StopAnalyser();
        setPlayCaption(PlayCaption);
        tmrPlugins.stop();
        return;
    }
    ChannelPlay(state.StreamHandle, false);
    w_.StartAnalyser();
    setPlayCaption(PauseCaption);
    tmrPlugins.start();
    w_.PicScrolProk->show();
    SetConfig(ConfigStreamVolume, DWORD(state.VolumeLevel));
    ChannelSetAttribute(state.StreamHandle, AttribPan, float(10 - state.BalanceStep) / 10.0f);
    if (state.PlaybackStarted)
        return;
    state.PlaybackStarted = true;
    // The first press with nothing started opens the current row; the row start puts the
    // equalizer on its new channel, so the first channel gets one set of bands like every other.
    if (!rowStartPending_)
        ucHyperListNG1_eHItemDblClick(state.CurrentIndex);
}

void PlaybackController::CmdTopBootList_Click(int index) {
    const int32_t current = w_.state.CurrentIndex;
    if (index == 1 && current + 1 < w_.ucHyperListNG1->Count())
        ucHyperListNG1_eHItemDblClick(current + 1);
    else if (index == 0 && current > 0)
        ucHyperListNG1_eHItemDblClick(current - 1);
    w_.Mscloll1->Ficus();
}

void PlaybackController::tmrPlugins_Timer() {
    const MainWindowState& state = w_.state;
    if (state.CurrentTrackPath.isEmpty() && state.StreamHandle == 0) {
        setPlayCaption(PlayCaption);
        w_.PicScrolProk->resize(0, w_.PicScrolProk->height());
        w_.PicScrolProk->hide();
        w_.PicStatPoz->hide();
    } else {
        RunGuarded([&] { showProgress(); });
        RunGuarded([&] { AdvanceIfTrackEnded(); });
    }
    if (!tmrPlugins.isActive())  // the list proved unplayable: the analyser stays off with playback
        return;
    if (w_.isVisible() && !w_.isMinimized())
        w_.StartAnalyser();
    else
        w_.StopAnalyser();
}

void PlaybackController::showProgress() {
    MainWindowState& state = w_.state;
    w_.PicScrolProk->show();
    w_.PicStatPoz->show();
    state.TrackSeconds = wholeSeconds(state.StreamHandle, ChannelGetLength(state.StreamHandle, PosByte));
    state.PositionSeconds = wholeSeconds(state.StreamHandle, ChannelGetPosition(state.StreamHandle, PosByte));
    if (state.TrackSeconds <= 0)  // no channel or no length: the bar keeps its last state
        return;
    QWidget& bar = *w_.PicProcrutka;
    const int played = int(int64_t(bar.width()) * state.PositionSeconds / state.TrackSeconds);
    w_.PicScrolProk->resize(played, w_.PicScrolProk->height());
    if (!MouseOutside(&bar) || !MouseOutside(w_.PicScrolProk))
        return;  // the seek bar's hover preview owns the box and the label
    w_.PicStatPoz->move(bar.x() + played, w_.PicStatPoz->y());
    w_.Label5->setText(TimeLabelText(state.PositionSeconds));
}

void PlaybackController::AdvanceIfTrackEnded() {
    const MainWindowState& state = w_.state;
    if (state.TrackSeconds != state.PositionSeconds && state.TrackSeconds != state.PositionSeconds + 1)
        return;
    const int32_t count = w_.ucHyperListNG1->Count();
    if (failedStartsInARow_ >= count) {
        stopAfterUnplayableList();
        return;
    }
    if (state.PlayingTabTag != activeTabTag()) {
        ucHyperListNG1_eHItemDblClick(state.CurrentIndex);
        return;
    }
    ucHyperListNG1_eHItemDblClick(state.CurrentIndex + 1 < count ? state.CurrentIndex + 1 : 0);
}

// Every row of the list has been tried without a channel opening: stop, and let the play button
// try the list again.
void PlaybackController::stopAfterUnplayableList() {
    tmrPlugins.stop();
    w_.StopAnalyser();
    setPlayCaption(PlayCaption);
    failedStartsInARow_ = 0;
}

int PlaybackController::ChannelState() const {
    switch (ChannelIsActive(w_.state.StreamHandle)) {
    case ActivePlaying: return Playing;
    case ActivePaused: return Paused;
    case ActiveStopped: return Stopped;
    default: return 0;
    }
}

void PlaybackController::RestartPlaybackFromShownList() {
    releaseChannel();
    setPlayCaption(PlayCaption);
    if (w_.ucHyperListNG1->Count() > 0)
        ucHyperListNG1_eHItemDblClick(w_.state.CurrentIndex);
}

void PlaybackController::StopPlayback() {
    releaseChannel();
    tmrPlugins.stop();
}

// Nothing loaded afterwards: StreamHandle is 0 until the next row start.
void PlaybackController::releaseChannel() {
    ChannelStop(w_.state.StreamHandle);
    TrackStream::Free(w_.state.StreamHandle);
    w_.state.StreamHandle = 0;
}

void PlaybackController::setPlayCaption(const QString& caption) { w_.BotPlayStop->SetCaption(caption); }

QString PlaybackController::activeTabTag() const {
    PlaylistTabs* tabs = w_.Tabs();
    return tabs ? tabs->mActivTabTag() : QString();
}
