/*
 * Turns selection changes of an embedded drop-down list into steps of a bounded value, and times
 * the fade of an overlay text. A change of selection, sValue and PValue all end in step, which
 * moves the value, puts the selection back to "Idle" and announces the result if range and tag
 * allow. The overlay is not drawn here: text and colour leave as signals, driven by one timer that
 * a new posting or an announced value restarts.
 */
#include "Mscloll.h"

#include "WheelSelector.h"

#include <QSignalBlocker>
#include <QTimer>

#include <limits>

namespace {

const QString Up = QStringLiteral("Up");
const QString Idle = QStringLiteral("Idle");
const QString Down = QStringLiteral("Down");
constexpr int IdleIndex = 1;
const QString VolumeTag = QStringLiteral("zvuk");

constexpr int FadeIntervalMs = 80;
constexpr int FadeEndTick = 11;
constexpr QRgb FullBrightness = 0x838383;

// The overlay colour from a fade tick on; 0 where the tick keeps the colour it has.
QRgb fadeColor(int tick) {
    // At 80 ms a tick, the first darkening comes after 560 ms and the text is cleared at tick 11,
    // after 880 ms.
    switch (tick) {
    case 7: return 0x797979;
    case 8: return 0x767676;
    case 9: return 0x5F5F5F;
    case 10: return 0x5A5A5A;
    default: return 0;
    }
}

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

Mscloll::Mscloll(QWidget* parent)
    : QWidget(parent), cmbMouseWheel(new WheelSelector(this)), IformTine(new QTimer(this)) {
    cmbMouseWheel->setObjectName(QStringLiteral("cmbMouseWheel"));
    cmbMouseWheel->addItems({Up, Idle, Down});
    // Set before the signal is connected, so that filling the list and choosing "Idle" do not
    // count as steps.
    cmbMouseWheel->setCurrentIndex(IdleIndex);
    connect(cmbMouseWheel, &QComboBox::currentIndexChanged, this, &Mscloll::step);

    IformTine->setObjectName(QStringLiteral("IformTine"));
    IformTine->setTimerType(Qt::PreciseTimer);
    IformTine->setInterval(FadeIntervalMs);
    connect(IformTine, &QTimer::timeout, this, &Mscloll::fadeTick);
    setFocusProxy(cmbMouseWheel);
}

void Mscloll::Ficus() { cmbMouseWheel->setFocus(Qt::OtherFocusReason); }

int32_t Mscloll::sValue(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem) {
    Ficus();
    // This tests the stored state, not the arguments. The initial state is 0 in the range 0 to 0,
    // so a first call is accepted.
    if (mValue < mMin || mValue > mMax)
        return 0;
    store(tValue, sMin, sMax, tag, sDelem);
    step();
    return mValue;
}

int32_t Mscloll::PValue(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem) {
    store(tValue, sMin, sMax, tag, sDelem);
    step();
    return mValue;
}

void Mscloll::Iforms(const QString& boar) {
    emit OverlayTextChanged(boar);
    restartFade();
}

void Mscloll::store(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem) {
    mMax = sMax;
    mMin = sMin;
    mDelem = sDelem;
    mTag = tag;
    mValue = tValue;
}

void Mscloll::step() {
    moveValue(cmbMouseWheel->currentText());
    {
        // Without the blocker, the index change would call step again from within itself.
        const QSignalBlocker quiet(cmbMouseWheel);  // going back to "Idle" is not a step of its own
        cmbMouseWheel->setCurrentIndex(IdleIndex);
    }
    // A value outside the range stays stored and is merely not announced; a later sValue is then
    // refused until PValue stores a new state.
    if (mValue < mMin || mValue > mMax || mTag != VolumeTag)
        return;
    emit VolumeKnobStep(mValue);
    restartFade();
}

void Mscloll::moveValue(const QString& direction) {
    // A zero divisor has no step; a division or sum out of 32-bit range leaves the value as it is.
    if (mDelem == 0 || (mDelem == -1 && mMax == std::numeric_limits<int32_t>::min()))
        return;
    // With a maximum of 100 and a divisor of 20 a step is 5. Down from 7 gives 2, which is below
    // one step and becomes 0; Up from 92 gives 97, which is above 95 and becomes 100.
    const int64_t stepSize = mMax / mDelem;
    if (direction == Down) {
        const int64_t next = int64_t{mValue} - stepSize;
        if (fitsInt32(next))
            mValue = next < stepSize ? 0 : static_cast<int32_t>(next);
    } else if (direction == Up) {
        const int64_t next = int64_t{mValue} + stepSize;
        if (fitsInt32(next))
            mValue = next > int64_t{mMax} - stepSize ? mMax : static_cast<int32_t>(next);
    }
}

void Mscloll::restartFade() {
    // Calling start on a running timer begins its interval anew, so the first tick comes a full 80
    // ms after the latest posting.
    IformTine->start();
    mFadeTick = 0;
    emit OverlayColorChanged(QColor(FullBrightness));
}

void Mscloll::fadeTick() {
    ++mFadeTick;
    if (const QRgb color = fadeColor(mFadeTick))
        emit OverlayColorChanged(QColor(color));
    if (mFadeTick < FadeEndTick)
        return;
    IformTine->stop();
    mFadeTick = 0;
    emit OverlayTextChanged(QString());
}

void Mscloll::resizeEvent(QResizeEvent* event) {
    // The selector covers the whole receiver, so wheel events anywhere over it reach the selector.
    cmbMouseWheel->setGeometry(rect());
    QWidget::resizeEvent(event);
}
