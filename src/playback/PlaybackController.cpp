#include "PlaybackController.h"

#include "CmdBtn.h"
#include "GuardedStep.h"
#include "MainWindowState.h"
#include "MouseEnter.h"
#include "Mscloll.h"
#include "PlaylistRow.h"
#include "ProgramName.h"
#include "TimeLabel.h"
#include "TrackStream.h"
#include "modBass.h"
#include "ZebraLook.h"
#include "ucHyperListNG.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

using namespace modBass;

namespace {

const QString PlayCaption = QStringLiteral("Play");
const QString PauseCaption = QStringLiteral("Pause");

// The add-on openers and the module loader are given the loop flag, as they always were.
const TrackStream::OpenFlags PlayFlags{0, SampleLoop, MusicRamp | SampleLoop};

// A byte count of the channel in whole seconds, halves to even; -1 without a channel.
int64_t wholeSeconds(DWORD handle, QWORD bytes) { return std::llrint(ChannelBytes2Seconds(handle, bytes)); }

}  // namespace

PlaybackController::PlaybackController(const Controls& controls, MainWindowState& state, Host host)
    : c_(controls), state_(state), host_(std::move(host)) {
    tmrPlugins.setInterval(ProgressIntervalMs);
    connect(&tmrPlugins, &QTimer::timeout, this, &PlaybackController::tmrPlugins_Timer);
    connect(&c_.playButton, &CmdBtn::Click, this, &PlaybackController::BotPlayStop_Click);
    connect(c_.stepButtons[Previous], &CmdBtn::Click, this, [this] { CmdTopBootList_Click(Previous); });
    connect(c_.stepButtons[Next], &CmdBtn::Click, this, [this] { CmdTopBootList_Click(Next); });
    connect(&c_.list, &ucHyperListNG::eHItemDblClick, this, &PlaybackController::ucHyperListNG1_eHItemDblClick);
}

void PlaybackController::ucHyperListNG1_eHItemDblClick(int32_t row) {
    state_.CurrentTrackPath = c_.list.SubItemText(row, PlaylistRow::PathColumn);
    c_.window.setWindowTitle(state_.CurrentTrackPath + QStringLiteral(" - ") + ProgramName);
    TrackStream::Free(state_.StreamHandle);
    RunGuarded([&] { openCurrentTrack(); });
    rowStartPending_ = true;
    RunGuarded([&] { BotPlayStop_Click(); });
    RunGuarded([&] { host_.ApplyEqualizer(); });
    RunGuarded([&] { host_.ShowTrackInfo(row); });
    RunGuarded([&] { moveCurrentRowMark(row); });
    RunGuarded([&] { ZebraLook::ApplyIfOn(c_.list, state_, row); });
    c_.list.Izmenenie = true;
    state_.PlayingTabTag = host_.ActiveTabTag();
    tmrPlugins.start();
    emit RowStarted();
}

void PlaybackController::openCurrentTrack() {
    state_.StreamHandle = TrackStream::Open(state_.CurrentTrackPath, PlayFlags);
    if (state_.StreamHandle != 0) {
        failedStartsInARow_ = 0;
        return;
    }
    ++failedStartsInARow_;
    ChannelStop(0);
    setPlayCaption(PlayCaption);
}

void PlaybackController::moveCurrentRowMark(int32_t row) {
    PlaylistRow::MarkCurrent(c_.list, state_.CurrentIndex, row);
    c_.list.ItemEnsureVisible(row);
}

// A stalled channel is playing while its decoder catches up, and shows the pause caption: a press
// pauses it, as it would a sounding one, rather than asking it once more to play.
void PlaybackController::BotPlayStop_Click() {
    const int state = ChannelState();
    if (state == Playing || state == Stalled) {
        ChannelPause(state_.StreamHandle);
        host_.StopAnalyser();
        setPlayCaption(PlayCaption);
        tmrPlugins.stop();
        return;
    }
    ChannelPlay(state_.StreamHandle, false);
    host_.StartAnalyser();
    setPlayCaption(PauseCaption);
    tmrPlugins.start();
    c_.filled.show();
    SetConfig(ConfigStreamVolume, DWORD(state_.VolumeLevel));
    ChannelSetAttribute(state_.StreamHandle, AttribPan, float(10 - state_.BalanceStep) / 10.0f);
    // A press while the list has no rows (before the start's first tab switch has filled it, say
    // from a media key) leaves the first row start to a press that has a row to start.
    if (state_.PlaybackStarted || c_.list.Count() == 0)
        return;
    state_.PlaybackStarted = true;
    // The first press with nothing started opens the current row (row 0 when the current row was
    // removed from the top of the list); the row start puts the equalizer on its new channel, so
    // the first channel gets one set of bands like every other.
    if (!rowStartPending_)
        ucHyperListNG1_eHItemDblClick(std::max(state_.CurrentIndex, 0));
}

void PlaybackController::CmdTopBootList_Click(int index) {
    const int32_t current = state_.CurrentIndex;
    if (index == Next && current + 1 < c_.list.Count())
        ucHyperListNG1_eHItemDblClick(current + 1);
    else if (index == Previous && current > 0)
        ucHyperListNG1_eHItemDblClick(current - 1);
    c_.wheel.Ficus();
}

void PlaybackController::tmrPlugins_Timer() {
    if (state_.CurrentTrackPath.isEmpty() && state_.StreamHandle == 0) {
        setPlayCaption(PlayCaption);
        c_.filled.resize(0, c_.filled.height());
        c_.filled.hide();
        c_.positionBox.hide();
    } else {
        RunGuarded([&] { showProgress(); });
        RunGuarded([&] { AdvanceIfTrackEnded(); });
    }
    if (!tmrPlugins.isActive())  // the list proved unplayable: the analyser stays off with playback
        return;
    if (c_.window.isVisible() && !c_.window.isMinimized())
        host_.StartAnalyser();
    else
        host_.StopAnalyser();
}

void PlaybackController::showProgress() {
    c_.filled.show();
    c_.positionBox.show();
    state_.TrackSeconds = wholeSeconds(state_.StreamHandle, ChannelGetLength(state_.StreamHandle, PosByte));
    state_.PositionSeconds = wholeSeconds(state_.StreamHandle, ChannelGetPosition(state_.StreamHandle, PosByte));
    if (state_.TrackSeconds <= 0)  // no channel or no length: the bar keeps its last state
        return;
    QWidget& bar = c_.track;
    const int played = int(int64_t(bar.width()) * state_.PositionSeconds / state_.TrackSeconds);
    c_.filled.resize(played, c_.filled.height());
    if (MouseOverAnyOf({&bar, &c_.filled}))
        return;  // the seek bar's hover preview owns the box and the label
    c_.positionBox.move(bar.x() + played, c_.positionBox.y());
    c_.timeLabel.setText(TimeLabelText(state_.PositionSeconds));
}

void PlaybackController::AdvanceIfTrackEnded() {
    if (state_.TrackSeconds != state_.PositionSeconds && state_.TrackSeconds != state_.PositionSeconds + 1)
        return;
    const int32_t count = c_.list.Count();
    if (failedStartsInARow_ >= count) {
        stopAfterUnplayableList();
        return;
    }
    if (state_.PlayingTabTag != host_.ActiveTabTag()) {
        ucHyperListNG1_eHItemDblClick(state_.CurrentIndex);
        return;
    }
    ucHyperListNG1_eHItemDblClick(state_.CurrentIndex + 1 < count ? state_.CurrentIndex + 1 : 0);
}

// Every row of the list has been tried without a channel opening: stop, and let the play button
// try the list again.
void PlaybackController::stopAfterUnplayableList() {
    tmrPlugins.stop();
    host_.StopAnalyser();
    setPlayCaption(PlayCaption);
    failedStartsInARow_ = 0;
}

int PlaybackController::ChannelState() const {
    switch (ChannelIsActive(state_.StreamHandle)) {
    case ActivePlaying: return Playing;
    case ActivePaused: return Paused;
    case ActiveStopped: return Stopped;
    default: return Stalled;
    }
}

void PlaybackController::RestartPlaybackFromShownList() {
    releaseChannel();
    setPlayCaption(PlayCaption);
    if (c_.list.Count() > 0)
        ucHyperListNG1_eHItemDblClick(state_.CurrentIndex);
}

void PlaybackController::StopPlayback() {
    releaseChannel();
    tmrPlugins.stop();
    emit StateChanged();
}

void PlaybackController::StopAtStart() {
    if (state_.StreamHandle == 0)
        return;
    ChannelStop(state_.StreamHandle);
    ChannelSetPosition(state_.StreamHandle, 0, PosByte);
    tmrPlugins.stop();
    host_.StopAnalyser();
    RunGuarded([&] { showProgress(); });
    setPlayCaption(PlayCaption);
}

double PlaybackController::PositionExact() const {
    const DWORD handle = state_.StreamHandle;
    return handle == 0 ? 0.0 : std::max(0.0, ChannelBytes2Seconds(handle, ChannelGetPosition(handle, PosByte)));
}

double PlaybackController::LengthExact() const {
    const DWORD handle = state_.StreamHandle;
    return handle == 0 ? 0.0 : std::max(0.0, ChannelBytes2Seconds(handle, ChannelGetLength(handle, PosByte)));
}

bool PlaybackController::SeekExact(double seconds) {
    const DWORD handle = state_.StreamHandle;
    return handle != 0 && seconds >= 0 && ChannelSetPosition(handle, ChannelSeconds2Bytes(handle, seconds), PosByte);
}

// Nothing loaded afterwards: StreamHandle is 0 until the next row start.
void PlaybackController::releaseChannel() { TrackStream::Release(state_.StreamHandle); }

// Every change of playing, paused and stopped shows on the play button, so it is told from here.
void PlaybackController::setPlayCaption(const QString& caption) {
    c_.playButton.SetCaption(caption);
    emit StateChanged();
}
