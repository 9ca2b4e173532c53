#pragma once
// The playback controller of the main window: it turns a row of the list shown into the one
// playing channel, toggles play and pause, steps to the previous or next row, shows the progress
// every 460 ms and starts the next row when a track ends (wrapping from the last row to row 0).
//
// A row whose file no opener accepts leaves no channel; the next progress step then counts the
// track as ended and starts the following row, so unplayable rows are skipped one per step. When
// every row of the list has failed in a row, playback stops instead of cycling through the list
// for ever; the play button tries the list once more.

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class CmdBtn;
class Mscloll;
class QLabel;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class PlaybackController : public QObject {
    Q_OBJECT
public:
    // Interval of the progress step.
    static constexpr int ProgressIntervalMs = 460;
    // Values of ChannelState.
    enum ChannelStateValue { Stalled = 0, Playing = 1, Paused = 2, Stopped = 3 };
    // The step buttons' indexes, as CmdTopBootList_Click takes them.
    enum StepButton { Previous = 0, Next = 1 };

    // The controls the controller drives, under the main window's names for them.
    struct Controls {
        QWidget& window;                     // its caption names the playing file
        CmdBtn& playButton;                  // BotPlayStop
        std::array<CmdBtn*, 2> stepButtons;  // CmdTopBootList, by StepButton
        ucHyperListNG& list;                 // ucHyperListNG1, the playlist shown
        QWidget& track;                      // PicProcrutka, the seek bar
        QWidget& filled;                     // PicScrolProk, the seek bar's filled part
        QWidget& positionBox;                // PicStatPoz, rides above the seek bar
        QLabel& timeLabel;                   // Label5, inside the position box
        Mscloll& wheel;                      // Mscloll1, gets the keyboard back after a step
    };
    // What a row start and the play step ask of the other concerns.
    struct Host {
        std::function<void()> ApplyEqualizer;       // the equalizer's bands on the new channel
        std::function<void(int32_t)> ShowTrackInfo;  // the information panel shows a row
        std::function<void()> StartAnalyser;
        std::function<void()> StopAnalyser;
        std::function<QString()> ActiveTabTag;       // the selected tab's tag; empty without a strip
    };

    // Takes over the play and step buttons and the list's double click.
    PlaybackController(const Controls& controls, MainWindowState& state, Host host);

    // Starts `row` of the list shown: a new channel, the caption "<path> - Zarno", the play step,
    // the equalizer, the information panel and the current-row image.
    void ucHyperListNG1_eHItemDblClick(int32_t row);
    // The play step: pauses a playing channel, otherwise plays it with the volume and the pan;
    // the very first use after launch with no row started starts row CurrentIndex.
    void BotPlayStop_Click();
    // 0 previous row (nothing at row 0), 1 next row (nothing at the last row).
    void CmdTopBootList_Click(int index);
    // The progress step: measures the channel, moves the bar and the time label, advances at the end.
    void tmrPlugins_Timer();
    // Starts the next row (or row 0 after the last, or the remembered row of a newly shown
    // playlist) once the rounded position has reached the rounded length or one second less.
    void AdvanceIfTrackEnded();
    // Playing, Paused, Stopped (also with no channel), or Stalled.
    int ChannelState() const;
    // The tab that supplied the playing track was closed: free its channel and play row
    // CurrentIndex of the list now shown.
    void RestartPlaybackFromShownList();
    // Stops and frees the loaded channel and stops the progress step (a folder scan refills the list).
    void StopPlayback();
    // Stops the loaded channel and rewinds it to its start, keeping it loaded: the play step
    // then plays it from the start. Nothing without a channel.
    void StopAtStart();
    // The position heard and the channel's length, in seconds to the sample; 0 without a channel.
    double PositionExact() const;
    double LengthExact() const;
    // Moves the loaded channel to `seconds`; false when there is no channel or the engine
    // refuses the position (before the start, past the end).
    bool SeekExact(double seconds);
    // Whether the progress step is running.
    bool ProgressRunning() const { return tmrPlugins.isActive(); }
    // Stops the progress step for good (the window has closed and the engine is gone).
    void EndProgress() { tmrPlugins.stop(); }

signals:
    // A row start has run: another track is loaded (or none could be opened).
    void RowStarted();
    // Playing, paused or stopped may have changed.
    void StateChanged();

private:
    void releaseChannel();
    void openCurrentTrack();
    void moveCurrentRowMark(int32_t row);
    void showProgress();
    void stopAfterUnplayableList();
    void setPlayCaption(const QString& caption);

    Controls c_;
    MainWindowState& state_;
    Host host_;
    QTimer tmrPlugins;
    bool rowStartPending_ = false;  // a row start is running the play step; never cleared again
    int failedStartsInARow_ = 0;    // row starts since the last that opened a channel
};
