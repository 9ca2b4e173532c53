#pragma once
// The analyser's arithmetic, apart from any drawing: how wide the spectrum is, how high each bar
// stands for its FFT magnitude, and where each bar's falling peak marker is.
//
// Bar i shows FFT bin i + 1 (bin 0 is never shown) at height round(126 x sqrt(m)), halves to even.
// Every frame each marker moves by its fall, and the fall grows by one pixel downwards; a bar
// taller than 35 pixels puts its marker back 3 pixels over its top with a fall of one. A marker
// that has fallen below -16000 starts again at 0 with no fall.

#include <array>
#include <cstdint>

class SpectrumBars {
public:
    // Entries of the marker arrays, so the most bars a frame draws (a board of 4100 pixels); a
    // wider board draws this many bars.
    static constexpr int MaxBars = 1025;
    // Magnitudes a frame takes: bins 0 to 2047 of a 4096-sample FFT.
    static constexpr int Bins = 2048;
    // A bar taller than this keeps its marker PeakGap pixels over its top.
    static constexpr int LoudBar = 35;
    static constexpr int PeakGap = 3;
    // A marker below this starts again at 0.
    static constexpr int PeakFloor = -16000;

    // Height in pixels of a bar of FFT magnitude `magnitude`; 0 for silence or a value that is not
    // a number, at most 16000.
    static int BarHeight(float magnitude);

    // The board width last set by the layout, and that width rounded down to a multiple of 15.
    int SpectrumWidthRaw() const { return spectrumWidthRaw_; }
    int SpectrumWidth() const { return spectrumWidth_; }
    // Takes the board's width: SpectrumWidth becomes (width div 15) x 15.
    void SetSpectrumWidth(int width);
    // The widths before the first layout pass: 200 and 887.
    void ResetWidths();
    // Bars a frame draws: SpectrumWidth div 4, within 0 and MaxBars.
    int BarCount() const;

    // One frame: bar heights from `magnitudes` (Bins values) and the markers moved.
    void Advance(const float* magnitudes);

    // Height of bar `bar` in the last frame.
    int Height(int bar) const { return height_[bar]; }
    // Height of bar `bar`'s marker above the board's bottom (negative below it).
    int16_t PeakHeight(int bar) const { return peakHeight_[bar]; }
    // What bar `bar`'s marker moves by at the next frame.
    int16_t PeakFall(int bar) const { return peakFall_[bar]; }

private:
    int spectrumWidth_ = 200;
    int spectrumWidthRaw_ = 887;
    std::array<int, MaxBars> height_{};
    std::array<int16_t, MaxBars> peakHeight_{};
    std::array<int16_t, MaxBars> peakFall_{};
};
