#include "DesktopControls.h"

#include "FileHandOver.h"
#include "ListFileDrops.h"
#include "MprisService.h"
#include "Mscloll.h"
#include "PlaybackController.h"
#include "TagText.h"
#include "TrayAndMiniPlayer.h"
#include "VolumeBalance.h"
#include "frmMainCentr.h"
#include "modAlbumArt.h"
#include "ucHyperListNG.h"

#include <QMimeData>
#include <QTimer>

#include <cmath>

namespace {
// The first picture of the file's tag; null when it has none.
QImage firstPicture(const QString& path) {
    QImage picture;
    int type = 0;
    modAlbumArt::ReadPicture(path, 1, picture, type);
    return picture;
}

}  // namespace

DesktopControls::DesktopControls(frmMainCentr& window) : window_(window) {}

DesktopControls::~DesktopControls() = default;

void DesktopControls::Connect(const QString& instanceFolder) {
    frmMainCentr& w = window_;
    PlaybackController& playback = w.Playback();
    MprisService::Host host{
        [&w](const QString& command) { w.KeyClick(command); },
        [&playback] { return playback.ChannelState(); },
        [&playback] { playback.StopAtStart(); },
        [&playback] { return playback.PositionExact(); },
        [&playback](double seconds) { return playback.SeekExact(seconds); },
        [&w] { return w.state.VolumeLevel; },
        [&w](double volume) {
            w.Volume().SetVolumeKnob(int(std::lround(volume * VolumeBalance::VolumeStepDivisor)));
        },
        [&w] { return w.state.CurrentIndex > 0; },
        [&w] { return w.state.CurrentIndex + 1 < w.ucHyperListNG1->Count(); },
        [&w, &playback] {
            TrackFacts track;
            if (w.state.StreamHandle == 0)
                return track;
            track.path = w.state.CurrentTrackPath;
            // The channel's own tags: a tracker module's title and artist come from its decoder.
            track.title = ReadTag(w.state.StreamHandle, TitleField);
            track.artist = ReadTag(w.state.StreamHandle, ArtistField);
            track.album = ReadTag(w.state.StreamHandle, "%ALBM");
            track.lengthSeconds = playback.LengthExact();
            track.picture = firstPicture(track.path);
            return track;
        },
        [this] { raiseWindow(); },
        // After the call is answered: the close ends the event loop.
        [&w] { QTimer::singleShot(0, &w, [&w] { w.HideAway().CloseAllWindows(); }); },
        [this](const QStringList& paths) { return AddAndPlay(paths); }};
    mpris_ = std::make_unique<MprisService>(std::move(host));
    if (!mpris_->Register()) {
        mpris_.reset();
    } else {
        QObject::connect(&playback, &PlaybackController::RowStarted, mpris_.get(), &MprisService::TrackChanged);
        // A released channel leaves no track to describe.
        QObject::connect(&playback, &PlaybackController::StateChanged, mpris_.get(), [this, &w] {
            w.state.StreamHandle == 0 ? mpris_->TrackChanged() : mpris_->StateChanged();
        });
        // Rows added or removed change whether there is a next or a previous row.
        QObject::connect(w.ucHyperListNG1, &ucHyperListNG::DataFilesDragDrop, mpris_.get(), &MprisService::StateChanged);
        QObject::connect(&w.Volume(), &VolumeBalance::VolumeChanged, mpris_.get(), &MprisService::StateChanged);
    }
    handOver_ = std::make_unique<FileHandOver>(instanceFolder, [this](const QStringList& paths) { AddAndPlay(paths); });
    if (!handOver_->Register())
        handOver_.reset();
}

void DesktopControls::Disconnect() {
    handOver_.reset();
    mpris_.reset();
}

int DesktopControls::AddAndPlay(const QStringList& paths) {
    frmMainCentr& w = window_;
    const int skipped = w.FileDrops().FilesGiven(paths, [&w](int32_t row) { w.ucHyperListNG1_eHItemDblClick(row); });
    if (skipped > 0)
        w.Mscloll1->Iforms(QStringLiteral("Пропущено: %1").arg(skipped));
    return skipped;
}

// Back from the tray or the panel, out of the minimised state, in front and active.
void DesktopControls::raiseWindow() {
    frmMainCentr& w = window_;
    w.HideAway().VisableCenterForm_Click();
    w.RemoveTrayIcon();
    if (w.isMinimized())
        w.showNormal();
    w.raise();
    w.activateWindow();
}
