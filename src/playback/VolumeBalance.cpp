#include "VolumeBalance.h"

#include "INI.h"
#include "MainWindowState.h"
#include "Mscloll.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"
#include "TextColour.h"
#include "Twips.h"
#include "modBass.h"

#include <QLabel>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace {

// The tracks' design geometry on the main window, and their knobs.
constexpr int VolumeTrackLeft = 387, BalanceTrackLeft = 531, KnobTrackTop = 135;
constexpr int VolumeTrackWidth = 127, BalanceTrackWidth = 100;
constexpr int KnobWidth = 19, KnobHeight = 13;
// The scales lie under their tracks, reaching 4 pixels past both ends, so that a press puts the
// knob's middle under the pointer: knob left = (x in twips - 200) div 15.
constexpr int ScaleOverhang = 4, ScaleHeight = 9, ScaleOffsetTwips = 200, ScaleFontPixels = 6;
constexpr int VolumeEndPauseMs = 30, BalanceEndPauseMs = 10;
constexpr int MaxLevel = 10000, MaxBalanceStep = 20, StepDivisor = 80;
const QString VolumeTag = QStringLiteral("zvuk");
const QString Section = QStringLiteral("fv");

QWidget* makeTrack(QWidget* parent, const char* name, int left, int width, QColor color) {
    auto* track = new QWidget(parent);
    track->setObjectName(QLatin1String(name));
    track->setAutoFillBackground(true);
    track->setPalette(QPalette(color));
    track->setGeometry(left, KnobTrackTop, width, KnobHeight);
    return track;
}

QLabel* makeScale(QWidget* parent, const char* name, const QWidget& track) {
    auto* scale = new QLabel(QStringLiteral("| | | | | | | | | | | | | | | | | | | |"), parent);
    scale->setObjectName(QLatin1String(name));
    SetTextColour(*scale, QColor(0x83, 0x83, 0x83));
    QFont font = scale->font();
    font.setPixelSize(ScaleFontPixels);
    scale->setFont(font);
    scale->setGeometry(track.x() - ScaleOverhang, track.y() + track.height(), track.width() + 2 * ScaleOverhang,
                       ScaleHeight);
    return scale;
}

// The knob's left edge from a press on its scale (twips rounded, then whole pixels towards 0).
int knobLeftFromScale(int xTwips) { return (xTwips - ScaleOffsetTwips) / TwipsPerPixel; }

int volumeLevel(int knobLeft, int divisor) { return int(double(knobLeft) * MaxLevel / divisor); }

int balanceStep(int knobLeft) { return int(double(knobLeft) * MaxBalanceStep / VolumeBalance::BalanceTravel); }

void setStreamVolume(int level) { modBass::SetConfig(modBass::ConfigStreamVolume, modBass::DWORD(level)); }

int storedKnob(const QString& key, int fallback, int travel) {
    const long left = SettingsConversion::WholeNumber(
        INI::ReadSetting(ProgramFolder::SettingsPath(), Section, key, QString::number(fallback)));
    return int(std::clamp<long>(left, 0, travel));
}

}  // namespace

VolumeBalance::VolumeBalance(QWidget& window, Mscloll& wheel, MainWindowState& state)
    : PicScrol(makeTrack(&window, "PicScrol", VolumeTrackLeft, VolumeTrackWidth, QColor(0x3A, 0x3D, 0x39))),
      PicRuh(makeTrack(PicScrol, "PicRuh", 0, KnobWidth, QColor(0xA8, 0xB0, 0xA2))),
      LabScrolInd(makeScale(&window, "LabScrolInd", *PicScrol)),
      PicBalans(makeTrack(&window, "PicBalans", BalanceTrackLeft, BalanceTrackWidth, QColor(0x3A, 0x3D, 0x39))),
      PicScrBalans(makeTrack(PicBalans, "PicScrBalans", 0, KnobWidth, QColor(0xA8, 0xB0, 0xA2))),
      LabScrolBalans(makeScale(&window, "LabScrolBalans", *PicBalans)),
      wheel_(wheel),
      state_(state) {
    PicRuh->move(0, 0);
    PicScrBalans->move(0, 0);
    for (QWidget* control : {PicRuh, static_cast<QWidget*>(LabScrolInd), PicScrBalans,
                             static_cast<QWidget*>(LabScrolBalans)})
        control->installEventFilter(this);
    connect(&wheel_, &Mscloll::VolumeKnobStep, this, &VolumeBalance::takeReceiverStep);
}

bool VolumeBalance::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = int(mouse->position().x());
    const bool buttonHeld = mouse->buttons() != Qt::NoButton;
    if (watched == PicRuh && type == QEvent::MouseMove && buttonHeld)
        DragVolumeKnob(x);
    else if (watched == LabScrolInd && type == QEvent::MouseButtonPress)
        ClickVolumeScale(qRound(mouse->position().x() * TwipsPerPixel));
    else if ((watched == PicRuh || watched == LabScrolInd) && type == QEvent::MouseButtonRelease)
        ReleaseVolumeKnob();
    else if (watched == PicScrBalans && type == QEvent::MouseMove && buttonHeld)
        DragBalanceKnob(x);
    else if (watched == LabScrolBalans && type == QEvent::MouseButtonPress)
        ClickBalanceScale(qRound(mouse->position().x() * TwipsPerPixel));
    return true;
}

void VolumeBalance::DragVolumeKnob(int x) { setVolumeFromDrag(PicRuh->x() + x - KnobWidth / 2, true); }

void VolumeBalance::ClickVolumeScale(int xTwips) { setVolumeFromDrag(knobLeftFromScale(xTwips), false); }

// The knob at `knobLeft`, held at the ends (level 0 at the left; level 10000 with the knob at
// the receiver's end, 106, at the right).
void VolumeBalance::setVolumeFromDrag(int knobLeft, bool pauseAtEnds) {
    int level = volumeLevel(knobLeft, VolumeDragDivisor);
    if (level < 0 || level > MaxLevel) {
        knobLeft = level < 0 ? 0 : VolumeStepDivisor;
        level = level < 0 ? 0 : MaxLevel;
        if (pauseAtEnds)
            QThread::msleep(VolumeEndPauseMs);
    }
    PicRuh->move(knobLeft, PicRuh->y());
    state_.VolumeLevel = level;
    setStreamVolume(level);
    emit VolumeChanged(level);
}

void VolumeBalance::ReleaseVolumeKnob() {
    wheel_.sValue(PicRuh->x(), 0, VolumeStepDivisor, VolumeTag, StepDivisor);
}

void VolumeBalance::StepVolumeKnob(int pixels) { SetVolumeKnob(PicRuh->x() + pixels); }

void VolumeBalance::SetVolumeKnob(int knobLeft) {
    wheel_.PValue(knobLeft, 0, VolumeStepDivisor, VolumeTag, StepDivisor);
}

// An accepted value of the wheel receiver: knob, level with the receiver's divisor, volume and
// the level in percent over the analyser (the receiver restarts the overlay's fade).
void VolumeBalance::takeReceiverStep(int knobLeft) {
    PicRuh->move(knobLeft, PicRuh->y());
    state_.VolumeLevel = volumeLevel(knobLeft, VolumeStepDivisor);
    setStreamVolume(state_.VolumeLevel);
    state_.OverlayText = QString::number(state_.VolumeLevel / 100);
    emit VolumeChanged(state_.VolumeLevel);
}

void VolumeBalance::DragBalanceKnob(int x) { setBalanceKnob(PicScrBalans->x() + x - KnobWidth / 2, false); }

void VolumeBalance::ClickBalanceScale(int xTwips) { setBalanceKnob(knobLeftFromScale(xTwips), true); }

// The balance knob at `knobLeft`. A drag that reaches an end stops there without touching the
// pan (the pan changes at the next scale click or play step); a scale click always sets it.
void VolumeBalance::setBalanceKnob(int knobLeft, bool panAtEnds) {
    int step = balanceStep(knobLeft);
    const bool atEnd = knobLeft < 0 || knobLeft > BalanceTravel;
    if (atEnd) {
        step = knobLeft < 0 ? 0 : MaxBalanceStep;
        knobLeft = knobLeft < 0 ? 0 : BalanceTravel;
        QThread::msleep(BalanceEndPauseMs);
    }
    PicScrBalans->move(knobLeft, PicScrBalans->y());
    state_.BalanceStep = step;
    if (atEnd && !panAtEnds)
        return;
    // The distance from the centre step, in steps; both ends show 0 as well.
    wheel_.Iforms(QString::number(std::abs((10 - step) % 10)));
    modBass::ChannelSetAttribute(state_.StreamHandle, modBass::AttribPan, float(10 - step) / 10.0f);
}

void VolumeBalance::LoadBalanceSettings() {
    const int left = storedKnob(QStringLiteral("b"), DefaultBalanceKnob, BalanceTravel);
    PicScrBalans->move(left, PicScrBalans->y());
    state_.BalanceStep = balanceStep(left);
}

void VolumeBalance::LoadVolumeSettings() {
    const int left = storedKnob(QStringLiteral("v"), DefaultVolumeKnob, VolumeDragDivisor);
    PicRuh->move(left, PicRuh->y());
    state_.VolumeLevel = volumeLevel(left, VolumeDragDivisor);
}

void VolumeBalance::SaveKnobPositions() {
    const QString file = ProgramFolder::SettingsPath();
    INI::WriteSetting(file, Section, QStringLiteral("b"), QString::number(PicScrBalans->x()));
    INI::WriteSetting(file, Section, QStringLiteral("v"), QString::number(PicRuh->x()));
}
