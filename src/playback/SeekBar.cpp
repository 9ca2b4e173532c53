#include "SeekBar.h"

#include "Mscloll.h"
#include "TimeLabel.h"
#include "frmMainCentr.h"
#include "modBass.h"

#include <QLabel>
#include <QMouseEvent>

SeekBar::SeekBar(frmMainCentr& window) : w_(window) {
    for (QWidget* part : {w_.PicProcrutka, w_.PicScrolProk}) {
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
    const int x = w_.PicProcrutka->mapFromGlobal(mouse->globalPosition()).toPoint().x();
    if (type == QEvent::MouseButtonPress)
        Press(x);
    else
        Hover(x);
    return true;  // taken here, so a press on the filled part does not reach the track as well
}

void SeekBar::Press(int x) {
    const int64_t trackSeconds = w_.state.TrackSeconds;
    if (trackSeconds <= 0)
        return;
    const double width = w_.PicProcrutka->width();
    const int filled = int((width - 1) / width * x);
    w_.PicScrolProk->resize(filled, w_.PicScrolProk->height());
    seekSeconds_ = int32_t(filled / (width / double(trackSeconds)));
    const modBass::DWORD handle = w_.state.StreamHandle;
    modBass::ChannelSetPosition(handle, modBass::ChannelSeconds2Bytes(handle, seekSeconds_), modBass::PosByte);
    w_.Mscloll1->Ficus();
}

void SeekBar::Hover(int x) {
    const int64_t trackSeconds = w_.state.TrackSeconds;
    const int width = w_.PicProcrutka->width();
    if (trackSeconds <= 0 || x < 0 || x > width)
        return;
    w_.PicStatPoz->move(w_.PicProcrutka->x() + x, w_.PicStatPoz->y());
    w_.Label5->setText(TimeLabelText(int64_t(x / (double(width) / double(trackSeconds)))));
}
