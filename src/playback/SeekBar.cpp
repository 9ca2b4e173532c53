/*
 * Turns mouse presses and moves over the seek bar into seconds of the loaded track. The event
 * filter on both parts converts the pointer to track coordinates; a press then resizes the fill
 * and seeks, while a move changes only the preview. Both read the track length from the shared
 * state at each event.
 */
#include "SeekBar.h"

#include "MainWindowState.h"
#include "Mscloll.h"
#include "TimeLabel.h"
#include "modBass.h"

#include <QLabel>
#include <QMouseEvent>

SeekBar::SeekBar(const Controls& controls, const MainWindowState& state) : c_(controls), state_(state) {
    for (QWidget* part : {&c_.track, &c_.filled}) {
        part->setMouseTracking(true);  // hovering needs no button
        part->installEventFilter(this);
    }
}

bool SeekBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    // Both parts report the pointer relative to the track's left edge (the filled part starts there).
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = c_.track.mapFromGlobal(mouse->globalPosition()).toPoint().x();
    if (type == QEvent::MouseButtonPress)
        Press(x);
    else
        Hover(x);
    return true;  // taken here, so a press on the filled part does not reach the track as well
}

void SeekBar::Press(int x) {
    const int64_t trackSeconds = state_.TrackSeconds;
    if (trackSeconds <= 0)
        return;
    // The second is derived from the truncated fill, not from x, so the bar and the channel agree.
    const int filled = FilledWidth(c_.track.width(), x);
    c_.filled.resize(filled, c_.filled.height());
    seekSeconds_ = TargetSecond(filled, c_.track.width(), trackSeconds);
    SeekChannel(state_.StreamHandle, seekSeconds_);
    c_.wheel.Ficus();
}

// On a 400-pixel track x = 399 gives 398.0025, cut to 398; for 200 seconds TargetSecond then
// yields 398 / 2 = 199.
int SeekBar::FilledWidth(int trackWidth, int x) { return int((trackWidth - 1.0) / trackWidth * x); }

int32_t SeekBar::TargetSecond(int filled, int trackWidth, int64_t trackSeconds) {
    return int32_t(filled / (double(trackWidth) / double(trackSeconds)));
}

void SeekBar::SeekChannel(uint32_t handle, int32_t second) {
    modBass::ChannelSetPosition(handle, modBass::ChannelSeconds2Bytes(handle, second), modBass::PosByte);
}

void SeekBar::Hover(int x) {
    const int64_t trackSeconds = state_.TrackSeconds;
    const int width = c_.track.width();
    // Dragging with a button held can report x outside the track; x equal to the width passes and
    // previews the full length.
    if (trackSeconds <= 0 || x < 0 || x > width)
        return;
    c_.positionBox.move(c_.track.x() + x, c_.positionBox.y());
    c_.timeLabel.setText(TimeLabelText(int64_t(x / (double(width) / double(trackSeconds)))));
}
