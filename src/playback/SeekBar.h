#pragma once
// The seek bar's mouse: a button pressed on the track or its filled part jumps to the second under
// the pointer; the pointer moving over either previews that second in the time label, whose box
// follows the pointer (the progress step leaves both alone meanwhile).

#include <QObject>

#include <cstdint>

class Mscloll;
class QLabel;
class QWidget;
struct MainWindowState;

class SeekBar : public QObject {
    Q_OBJECT
public:
    // The controls the seek bar drives, under the main window's names for them.
    struct Controls {
        QWidget& track;        // PicProcrutka
        QWidget& filled;       // PicScrolProk, the track's filled part
        QWidget& positionBox;  // PicStatPoz, rides above the track
        QLabel& timeLabel;     // Label5, inside the position box
        Mscloll& wheel;        // Mscloll1, gets the keyboard back after a press
    };

    // Watches the track and its filled part; reads the track's length and channel from `state`.
    SeekBar(const Controls& controls, const MainWindowState& state);

    // Fills the bar up to `x` (pixels from the track's left edge), seeks the channel to the
    // second there and hands the keyboard back to the wheel receiver. Nothing without a length.
    void Press(int x);
    // Shows the second at `x` in the time label above the pointer; nothing without a length or
    // outside the track.
    void Hover(int x);
    // The target second of the last press.
    int32_t SeekSeconds() const { return seekSeconds_; }

    // A click `x` pixels into a seek track `trackWidth` wide fills the track to this width: less
    // the click's share of the last pixel, so the rightmost pixel still lands before the end.
    static int FilledWidth(int trackWidth, int x);
    // The whole second a fill of `filled` pixels stands for on a track of `trackSeconds`.
    static int32_t TargetSecond(int filled, int trackWidth, int64_t trackSeconds);
    // Sets the channel `handle` to `second`.
    static void SeekChannel(uint32_t handle, int32_t second);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Controls c_;
    const MainWindowState& state_;
    int32_t seekSeconds_ = 0;
};
