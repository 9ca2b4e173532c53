#pragma once
// The volume and balance knobs of the main window. Both are kept as knob positions in pixels
// (stored in the settings file at close) and turned into library values:
//
//  - volume: level = trunc(left x 10000 / divisor), 0 to 10000. Dragging the knob or clicking the
//    scale uses the free travel 127 - 19 = 108 as divisor; every value that passes the wheel
//    receiver (wheel, Up/Down keys, the knob's release, the commands "W" and "S") uses 106, the
//    receiver's range. Releasing a dragged knob therefore raises the level slightly.
//  - balance: step = trunc(left x 20 / 81), 0 to 20, pan = (10 - step) / 10, so the left end
//    gives +1 (right channel only) and the right end -1.

#include <QObject>

#include <cstdint>

class Mscloll;
class QLabel;
class QWidget;
struct MainWindowState;

class VolumeBalance : public QObject {
    Q_OBJECT
public:
    // Free travel of the volume knob, the divisor of the drag and the scale click.
    static constexpr int VolumeDragDivisor = 108;
    // The wheel receiver's range for the volume knob, the divisor of its steps.
    static constexpr int VolumeStepDivisor = 106;
    // Free travel of the balance knob.
    static constexpr int BalanceTravel = 81;
    // Knob positions when the settings file has none.
    static constexpr int DefaultVolumeKnob = 21, DefaultBalanceKnob = 39;

    // Builds the two tracks with their knobs and scales on `window` and takes the steps of the
    // wheel receiver `wheel`; keeps the level and the balance step in `state`.
    VolumeBalance(QWidget& window, Mscloll& wheel, MainWindowState& state);

    QWidget* PicScrol;        // volume track
    QWidget* PicRuh;          // volume knob
    QLabel* LabScrolInd;      // volume scale; its clicks place the knob
    QWidget* PicBalans;       // balance track
    QWidget* PicScrBalans;    // balance knob
    QLabel* LabScrolBalans;   // balance scale

    // The knob dragged to `x` pixels from its own left edge: moves it and sets the volume.
    void DragVolumeKnob(int x);
    // A press on the volume scale at `xTwips` from its left edge: the knob jumps there.
    void ClickVolumeScale(int xTwips);
    // The knob let go: its position goes through the wheel receiver.
    void ReleaseVolumeKnob();
    // Commands "W" (+2) and "S" (-2): the knob moves through the receiver, never past its ends.
    void StepVolumeKnob(int pixels);
    // The knob put at `knobLeft` through the wheel receiver, as "W" and "S" move it; a place off
    // the receiver's range is refused.
    void SetVolumeKnob(int knobLeft);
    // The balance knob dragged to `x` pixels from its own left edge.
    void DragBalanceKnob(int x);
    // A press on the balance scale at `xTwips` from its left edge.
    void ClickBalanceScale(int xTwips);

    // Knob positions from "fv"/"v" and "fv"/"b"; a value that is not a number throws
    // SettingsConversionError, one out of the track is held at its end.
    void LoadVolumeSettings();
    void LoadBalanceSettings();  // See LoadVolumeSettings.
    // Writes "fv"/"b" and then "fv"/"v".
    void SaveKnobPositions();

signals:
    // The volume level in the state changed (0 to 10000).
    void VolumeChanged(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setVolumeFromDrag(int knobLeft, bool pauseAtEnds);
    void takeReceiverStep(int knobLeft);
    void setBalanceKnob(int knobLeft, bool panAtEnds);

    Mscloll& wheel_;
    MainWindowState& state_;
};
