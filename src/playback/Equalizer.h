#pragma once
// The sixteen-band graphic equalizer of the main window: one strip and one knob per band, the
// on/off switch and the reset, and one peaking-equalizer effect per band on the loaded channel.
//
// Knob tops are kept in twips (the strips and knobs sit at their twip geometry, 15 per pixel) and
// turn into gain steps as EqualizerSteps says. The equalizer is on while band 0's knob is
// enabled. Switched off, every knob is parked at 1820 and disabled and every effect set to 0 dB;
// the positions just before are kept in the settings file and come back when it is switched on.

#include "EqualizerSteps.h"
#include "modBass.h"

#include <QObject>

#include <array>
#include <cstdint>

class ClickableImage;
class Mscloll;
class QLabel;
class QWidget;

class Equalizer : public QObject {
    Q_OBJECT
public:
    static constexpr int BandCount = EqualizerSteps::BandCount;

    // Puts the strips, knobs and switch images on `host` at their design places; `wheel` shows the
    // gains as overlay text and takes the focus back after a double click.
    Equalizer(QWidget& host, Mscloll& wheel);

    std::array<QLabel*, BandCount> EPolz{};     // the strip of each band
    std::array<QLabel*, BandCount> EkfScrol{};  // the knob of each band
    std::array<ClickableImage*, 3> ImFxOn{};    // 0 shown while on, 1 shown while off, 2 reset

    // Gain step of each band, 0 (+10 dB) to 20 (-10 dB).
    std::array<int16_t, BandCount> BandSteps{};
    // The band effects of the channel last given to ApplyEqualizer.
    std::array<modBass::HFX, BandCount> BandEffects{};

    // Puts the band effects on `channel` (once per channel; a second call only sets the gains
    // again) at the knobs' gains, then starts the channel.
    void ApplyEqualizer(modBass::DWORD channel);
    // Sets band `band`'s effect to its step's gain; a non-zero `show` also posts the gain as
    // overlay text.
    void ApplyBand(int band, int show);

    // A move of knob `band` with `button` held, the pointer `offsetY` twips below the knob's top.
    void EkfScrol_MouseMove(int band, int button, int offsetY);
    // A press of `button` on strip `band`, `offsetY` twips below the strip's top.
    void EPolz_MouseDown(int band, int button, int offsetY);
    // A double click on knob `band`: back to 0 dB at the design top.
    void EkfScrol_DblClick(int band);
    // The switch images: 0 switches off, 1 switches on, 2 resets every band to 0 dB.
    void ImFxOn_Click(int index);

    // Start: the on/off state and, when on, the stored knob positions.
    void LoadSettings();
    // Close: the knob positions, only while the equalizer is on.
    void SaveSettings();

    // True while the equalizer is on (band 0's knob is enabled).
    bool IsOn() const;
    // Top of band `band`'s knob, twips.
    int KnobTop(int band) const { return knobTop_[band]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls(QWidget& host);
    void placeKnob(int band, int top);
    void placeClamped(int band, int top);
    void setEffectGain(int band, float gain);
    void enableBand(int band, bool enabled);
    int storedTop(int band) const;
    void storeState(bool on);

    Mscloll& wheel_;
    std::array<int, BandCount> knobTop_{};
    modBass::DWORD equalizedChannel_ = 0;  // the channel that carries BandEffects
};
