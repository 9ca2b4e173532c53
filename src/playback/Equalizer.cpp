/*
 * Turns mouse input on strips and knobs into effect gains and keeps the knob positions in the
 * settings file. Events enter through eventFilter, the handlers move a knob with placeKnob or
 * placeClamped, and ApplyBand sends the gain of the band's step to its effect. knobTop_ is the
 * lasting state: ApplyEqualizer derives BandSteps from it again before setting the gains. Code
 * that moves a knob without updating BandSteps relies on that.
 */
#include "Equalizer.h"

#include "ClickableImage.h"
#include "INI.h"
#include "Mscloll.h"
#include "ProgramArt.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"
#include "Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

using namespace EqualizerSteps;

namespace {
const QString Section = QStringLiteral("fx");
const QString OnKey = QStringLiteral("xx");
const QString SwitchTooltip = QStringLiteral("Эквалайзер (вкл./выкл.)");
const QString ResetTooltip = QStringLiteral("Эквалайзер сброс настроек");

// Where the switch images sit, pixels: on/off on top of each other, the reset below them.
constexpr QRect SwitchPlace(10, 98, 16, 16);
constexpr QRect ResetPlace(10, 124, 16, 16);
// The reset presses every strip this far below its top: the knob lands at 1810, 0 dB.
constexpr int ResetOffset = 460;

// The position is floored to a whole pixel before conversion, so 4.7 pixels count as 4, or 60
// twips. It turns negative when a drag goes above the widget.
int pointerOffsetTwips(const QMouseEvent* event) { return PixelsToTwips(qFloor(event->position().y())); }

// Compares by identity; the index found is the band number, and -1 means the object is not in the
// array.
template <typename Widgets>
int indexOf(const Widgets& widgets, const QObject* widget) {
    for (int i = 0; i < int(widgets.size()); ++i)
        if (widgets[i] == widget)
            return i;
    return -1;
}
}  // namespace

Equalizer::Equalizer(QWidget& host, Mscloll& wheel) : wheel_(wheel) {
    // The arrays start out zeroed, and step 0 would mean +10 dB, so the neutral step has to be
    // filled in.
    BandSteps.fill(NeutralStep);
    knobTop_.fill(KnobDesignTop);
    createControls(host);
}

// The host is the parent of all these widgets and deletes them with itself. Each knob is created
// after its strip and raised by placeKnob, so it lies on top and gets the mouse first.
void Equalizer::createControls(QWidget& host) {
    const QPixmap strip = ProgramArtPixmap(QStringLiteral(":/art/eq_strip.png"));
    const QPixmap knob = ProgramArtPixmap(QStringLiteral(":/art/eq_knob.png"));
    for (int band = 0; band < BandCount; ++band) {
        EPolz[band] = new QLabel(&host);
        EPolz[band]->setPixmap(strip);
        EPolz[band]->setGeometry(TwipsToPixels(StripLeft(band)), TwipsToPixels(StripTop), TwipsToPixels(StripWidth),
                                 TwipsToPixels(StripHeight));
        EPolz[band]->installEventFilter(this);
        EkfScrol[band] = new QLabel(&host);
        EkfScrol[band]->setPixmap(knob);
        EkfScrol[band]->resize(TwipsToPixels(KnobWidth), TwipsToPixels(KnobHeight));
        EkfScrol[band]->installEventFilter(this);
        placeKnob(band, KnobDesignTop);
    }
    const QString pictures[] = {QStringLiteral(":/art/eq_on.png"), QStringLiteral(":/art/eq_off.png"),
                                QStringLiteral(":/art/eq_reset.png")};
    for (int index = 0; index < 3; ++index) {
        ImFxOn[index] = new ClickableImage(&host);
        ImFxOn[index]->setPixmap(ProgramArtPixmap(pictures[index]));
        ImFxOn[index]->setGeometry(index == 2 ? ResetPlace : SwitchPlace);
        ImFxOn[index]->setToolTip(index == 2 ? ResetTooltip : SwitchTooltip);
        ImFxOn[index]->setCursor(Qt::PointingHandCursor);
        connect(ImFxOn[index], &ClickableImage::Click, this, [this, index] { ImFxOn_Click(index); });
    }
    // Both switch images share one place and the upper one takes the click. The bands start
    // enabled, so the on image goes on top until LoadSettings decides.
    ImFxOn[0]->raise();
}

void Equalizer::ApplyEqualizer(modBass::DWORD channel) {
    using namespace modBass;
    // The very first channel can be handed over twice (the play step and the row start); it keeps
    // one set of bands, so every band is applied once.
    if (channel != equalizedChannel_ || !channel) {
        for (HFX& effect : BandEffects)
            effect = ChannelSetFX(channel, FxParamEq, 0);
        // Centre and bandwidth must be set here, since setEffectGain later changes nothing but the
        // gain.
        for (int band = 0; band < BandCount; ++band) {
            const ParamEq parameters{Centres[band], BandwidthSemitones, 0};
            FXSetParameters(BandEffects[band], &parameters);
        }
        equalizedChannel_ = channel;
    }
    for (int band = 0; band < BandCount; ++band) {
        // Recomputes the step from the knob's top, which also covers knobs placed by LoadSettings
        // or parked by the switch, where BandSteps was left alone.
        placeClamped(band, knobTop_[band]);
        ApplyBand(band, 0);
    }
    // Started after the gains are set; false lets the channel go on from its position instead of
    // from the beginning.
    ChannelPlay(channel, false);
}

void Equalizer::ApplyBand(int band, int show) {
    const int gain = GainOfStep(BandSteps[band]);
    setEffectGain(band, float(gain));
    if (show != 0)
        wheel_.Iforms(QString::number(gain));
}

void Equalizer::EkfScrol_MouseMove(int band, int button, int offsetY) {
    if (button == 0)
        return;
    // The offset counts from the knob's current top, and the knob moves along with the pointer. A
    // knob at 1810 with the pointer 150 twips down goes to 1870, step 11, which is -1 dB.
    const int top = CentredOn(knobTop_[band], offsetY);
    if (top > KnobMinTop && top < KnobMaxTop) {
        placeKnob(band, top);
        BandSteps[band] = StepFromTop(top);
        ApplyBand(band, button);
    } else {
        placeClamped(band, top);  // the gain follows at the band's next application
    }
}

// A press 300 twips down the strip puts the knob at 1440 + 300 - 90 = 1650, step 5, which is +5
// dB. Presses up to 100 twips down clamp to step 0.
void Equalizer::EPolz_MouseDown(int band, int button, int offsetY) {
    placeClamped(band, CentredOn(StripTop, offsetY));
    ApplyBand(band, button);
}

void Equalizer::EkfScrol_DblClick(int band) {
    placeKnob(band, KnobDesignTop);
    // Matches what StepFromTop gives for 1820: 370 / 36 truncates to 10.
    BandSteps[band] = NeutralStep;
    ApplyBand(band, 0);
    wheel_.Ficus();
}

void Equalizer::ImFxOn_Click(int index) {
    const QString file = ProgramFolder::SettingsPath();
    // One read and one replace of the file for all bands and the switch: fast, and a crash keeps
    // the knobs and the switch together.
    INI::Group settings(file);
    switch (index) {
    case 0:
        for (int band = 0; band < BandCount; ++band) {
            // The top must be written before placeKnob parks the knob, because that overwrites
            // knobTop_ with 1820.
            INI::WriteSetting(file, Section, BandKey(band), QString::number(knobTop_[band]));
            placeKnob(band, KnobDesignTop);
            enableBand(band, false);
            setEffectGain(band, 0);
        }
        storeState(false);
        break;
    case 1:
        for (int band = 0; band < BandCount; ++band) {
            enableBand(band, true);
            placeClamped(band, storedTop(band));
            ApplyBand(band, 0);
        }
        storeState(true);
        break;
    // Goes through the strip handler, so each knob lands at 1440 + 460 - 90 = 1810, step 10. The
    // button passed is non-zero, so the gain is also posted as overlay text.
    case 2:
        for (int band = 0; band < BandCount; ++band)
            EPolz_MouseDown(band, Qt::LeftButton, ResetOffset);
        break;
    default: break;
    }
}

// When off, the knobs stay at the design top from construction and the stored positions remain in
// the file for the next switch-on. No gain is sent here; that happens in ApplyEqualizer.
void Equalizer::LoadSettings() {
    const bool on = SettingsConversion::IsOne(INI::ReadSetting(ProgramFolder::SettingsPath(), Section, OnKey, "1"));
    for (int band = 0; band < BandCount; ++band) {
        if (on)
            placeKnob(band, Clamped(storedTop(band)).top);
        enableBand(band, on);
    }
    ImFxOn[on ? 0 : 1]->raise();
}

void Equalizer::SaveSettings() {
    // While off, knobTop_ holds the parked 1820, and writing it would destroy the positions saved
    // at switch-off. The on/off state needs no saving here, as storeState writes it at the click.
    if (!IsOn())
        return;
    const QString file = ProgramFolder::SettingsPath();
    INI::Group settings(file);
    for (int band = 0; band < BandCount; ++band)
        INI::WriteSetting(file, Section, BandKey(band), QString::number(knobTop_[band]));
}

bool Equalizer::IsOn() const { return EkfScrol[0]->isEnabled(); }

bool Equalizer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    if (!static_cast<QWidget*>(watched)->isEnabled())  // a switched-off band takes no mouse
        return false;
    // The cast holds because the type check above lets just mouse events through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A move reports no single button in Qt, so the held buttons are passed for it, while a press
    // passes the button that caused it.
    if (const int knob = indexOf(EkfScrol, watched); knob >= 0) {
        if (type == QEvent::MouseMove)
            EkfScrol_MouseMove(knob, int(mouse->buttons()), pointerOffsetTwips(mouse));
        else if (type == QEvent::MouseButtonDblClick)
            EkfScrol_DblClick(knob);
        return true;  // a press on a knob starts its drag and goes no further
    }
    // The second press of a quick pair arrives as a double click, which a strip leaves unhandled.
    if (const int strip = indexOf(EPolz, watched); strip >= 0 && type == QEvent::MouseButtonPress) {
        EPolz_MouseDown(strip, int(mouse->button()), pointerOffsetTwips(mouse));
        return true;
    }
    return false;
}

// Keeps knobTop_ and the widget's position together, but leaves BandSteps to the caller. The exact
// twips are stored because a top such as 1820 falls between two pixels and could not be read back
// from the widget.
void Equalizer::placeKnob(int band, int top) {
    knobTop_[band] = top;
    EkfScrol[band]->move(TwipsToPixels(StripLeft(band)), TwipsToPixels(top));
    EkfScrol[band]->raise();
}

// Sets top and step as a pair: 1900 gives step 12, and 2300 is held at 2200 with step 20. The
// effect is untouched until ApplyBand runs.
void Equalizer::placeClamped(int band, int top) {
    const KnobPlace place = Clamped(top);
    placeKnob(band, place.top);
    BandSteps[band] = place.step;
}

void Equalizer::setEffectGain(int band, float gain) {
    // A band without an effect (no channel yet) or a refused call changes nothing.
    modBass::ParamEq parameters;
    if (!modBass::FXGetParameters(BandEffects[band], &parameters))
        return;
    // The parameters are read first and written back whole, so the band keeps its centre and
    // bandwidth.
    parameters.fGain = gain;
    modBass::FXSetParameters(BandEffects[band], &parameters);
}

// These flags are the on/off state itself: IsOn reads band 0's knob and eventFilter ignores
// disabled widgets, so all bands have to be switched together.
void Equalizer::enableBand(int band, bool enabled) {
    EkfScrol[band]->setEnabled(enabled);
    EPolz[band]->setEnabled(enabled);
}

// 1820 is the fallback for both the read and the number conversion. The result is not
// range-checked here; both callers clamp it.
int Equalizer::storedTop(int band) const {
    const QString text = INI::ReadSetting(ProgramFolder::SettingsPath(), Section, BandKey(band), "1820");
    return int(SettingsConversion::WholeNumberOr(text, KnobDesignTop));
}

void Equalizer::storeState(bool on) {
    INI::WriteSetting(ProgramFolder::SettingsPath(), Section, OnKey, on ? "1" : "0");
    ImFxOn[on ? 0 : 1]->raise();
}
