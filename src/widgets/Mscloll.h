#pragma once
// The wheel receiver: it holds the keyboard focus through a small closed drop-down list so that
// each wheel notch or Up/Down arrow key becomes one step of a bounded integer value. With the tag
// "zvuk" the value is the left edge of the volume knob: every accepted value is handed to the host
// through VolumeKnobStep. The receiver also owns the fade of the analyser's overlay text.
//
// A step (a selection change, or the end of sValue/PValue) reads the selection: "Down" subtracts
// max div divisor and snaps to 0 below one step, "Up" adds it and snaps to max above max - step,
// "Idle" keeps the value. The selection returns to "Idle" at once. When the value then lies in
// [min, max] and the tag is "zvuk", VolumeKnobStep is raised and the overlay fade restarts.

#include <QColor>
#include <QWidget>
#include <cstdint>

class QTimer;
class WheelSelector;

class Mscloll : public QWidget {
    Q_OBJECT
public:
    explicit Mscloll(QWidget* parent = nullptr);

    // Gives the keyboard focus to the selector, so the wheel and arrow keys step the value.
    void Ficus();
    // Takes the new state only if the stored value lies within the stored range, then steps;
    // returns the value after the step, or 0 (nothing changed) when refused.
    int32_t sValue(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem);
    // Always takes the new state, then steps; returns the value after the step.
    int32_t PValue(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem);
    // Posts `boar` as the overlay text and restarts its fade from full brightness.
    void Iforms(const QString& boar);

signals:
    // An accepted "zvuk" value: the host puts the volume knob's left edge at `knobLeft`, sets the
    // volume from it and posts the level as overlay text; the receiver restarts the fade after.
    void VolumeKnobStep(int knobLeft);
    // The overlay text to show over the analyser; empty when the fade has ended.
    void OverlayTextChanged(const QString& text);
    // The colour of the overlay text, full brightness at a posting, darker as the fade runs.
    void OverlayColorChanged(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void store(int32_t tValue, int32_t sMin, int32_t sMax, const QString& tag, int32_t sDelem);
    void step();
    void moveValue(const QString& direction);
    void restartFade();
    void fadeTick();

    int32_t mMax = 0;
    int32_t mMin = 0;
    int32_t mDelem = 0;
    int32_t mValue = 0;
    QString mTag;
    uint8_t mFadeTick = 0;

    WheelSelector* cmbMouseWheel;
    QTimer* IformTine;
};
