#pragma once
// The program state that lives as long as the main window. The main window owns one instance;
// every concern reads and writes the fields it is named for.

#include <QImage>
#include <QString>
#include <cstdint>

struct MainWindowState {
    // Playback: the loaded audio channel (0 = none) and the progress in whole seconds.
    uint32_t StreamHandle = 0;
    int64_t TrackSeconds = 0;
    int64_t PositionSeconds = 0;

    // Playlists: the row loaded (0-based), its file, the caption of the playlist shown and the
    // decimal tag of the tab that supplied the loaded track.
    int32_t CurrentIndex = 0;
    QString CurrentTrackPath;
    QString CurrentListName;
    QString PlayingTabTag;

    // Volume 0 to 10000 and balance step 0 to 20 (pan = (10 - step) / 10).
    int VolumeLevel = 0;
    int BalanceStep = 10;

    // Short text drawn over the analyser for a moment, and its colour (0xRRGGBB) as it fades.
    QString OverlayText;
    uint32_t OverlayColor = 0x838383;

    // The file and pictures shown in the information panel.
    QString InfoPath;
    int PictureIndex = 0;
    int PictureCount = 0;
    QImage CurrentPicture;

    // The list's look, for the list-look settings not built yet (nothing reads these but
    // BackgroundPath, which is also the last picture chosen in the album art panel); colours
    // are 0x00BBGGRR, -1 where not set.
    bool ZebraOn = true;
    long StripeColor1 = -1;
    long StripeColor2 = -1;
    long HighlightColor = -1;
    QString BackgroundPath;

    // Window life: cleared at creation, set the first time the play button starts playback.
    bool PlaybackStarted = false;
    // Event type of the "the tray restarted, add the icon again" notice; registered at start and
    // posted to the main window when a system tray starts.
    int TaskbarCreatedMessage = 0;
};
