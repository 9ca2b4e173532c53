#pragma once
// The seek bar's mouse: a button pressed on the track or its filled part jumps to the second under
// the pointer; the pointer moving over either previews that second in the time label, whose box
// follows the pointer (the progress step leaves both alone meanwhile).

#include <QObject>

#include <cstdint>

class frmMainCentr;

class SeekBar : public QObject {
    Q_OBJECT
public:
    // Watches the window's seek bar PicProcrutka and its filled part PicScrolProk.
    explicit SeekBar(frmMainCentr& window);

    // Fills the bar up to `x` (pixels from the track's left edge), seeks the channel to the
    // second there and hands the keyboard back to the wheel receiver. Nothing without a length.
    void Press(int x);
    // Shows the second at `x` in the time label above the pointer; nothing without a length or
    // outside the track.
    void Hover(int x);
    // The target second of the last press.
    int32_t SeekSeconds() const { return seekSeconds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMainCentr& w_;
    int32_t seekSeconds_ = 0;
};
