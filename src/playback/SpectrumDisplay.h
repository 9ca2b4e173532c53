#pragma once
// The analyser board of the main window: every 52 ms a bar spectrum of the loaded channel with
// falling peak markers, painted by plain pixel copies from a small gradient picture, and over it
// the overlay text other concerns post through the wheel receiver. It also drives the level
// indicator Label9, and a click on the board applies the next of six gradient pictures.
//
// The analyser runs while playback wants it (StartAnalyser) and the window is shown and not
// minimised; hiding or minimising the window pauses it, showing it again resumes it. A frame
// lays anew and repaints only the part of the board where its bars and markers moved, and
// allocates only that part's region unless an overlay text is drawn.

#include "BoardChanges.h"
#include "SpectrumBars.h"
#include "modBass.h"

#include <QFont>
#include <QImage>
#include <QObject>

#include <array>
#include <cstdint>

class LevelIndicator;
class Mscloll;
class PictureBox;
class QTimer;
class QWidget;
struct MainWindowState;

class SpectrumDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameIntervalMs = 52;
    static constexpr QRgb BoardBackground = 0x171A1A;

    // Draws on `board`, puts Label9 on `host`, reads the channel, volume and overlay from
    // `state`, and gives the focus back to `wheel` after a board click.
    SpectrumDisplay(PictureBox& board, QWidget& host, const MainWindowState& state, Mscloll& wheel);

    QTimer* tmrSpectrum = nullptr;     // the analyser timer, 52 ms
    LevelIndicator* Label9 = nullptr;  // the level indicator under the volume track and its scale
    QImage grad;                       // the gradient the bars are copied from
    std::array<QImage, 6> ImageP;      // the six gradient pictures a board click cycles through
    int16_t GradientIndex = 0;         // the picture the next board click applies

    // The bar and marker arithmetic behind the board.
    const SpectrumBars& Bars() const { return bars_; }

    // Fetches the FFT of `channel` and draws one frame; a channel without data draws silence.
    void DrawSpectrum(modBass::DWORD channel);
    // Draws one frame from 2048 FFT magnitudes.
    void DrawFrame(const float* magnitudes);
    // Takes the board's width from the layout.
    void SetSpectrumWidth(int width);
    // The widths before the first layout pass.
    void ResetSpectrumWidths();
    // Applies gradient GradientIndex, stores its number and moves on to the next.
    void Board_Click();

    // Start: the board's present picture becomes the background every frame starts from, and the
    // stored gradient ("Board"/"Efect", default 5) goes into grad.
    void LoadSettings();
    // The board's present picture becomes the background every frame starts from.
    void KeepBoardPicture();
    // Width of that background; 0 before the first is kept.
    int KeptPictureWidth() const { return boardPicture_.width(); }

    // Playback wants the analyser: it runs whenever the window is shown and not minimised.
    void StartAnalyser();
    // Playback no longer wants the analyser (pause, close).
    void StopAnalyser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    void clearBoard(QImage& canvas, const QRegion& area);
    void drawBars(QImage& canvas, int width, int height);
    void drawOverlay(QImage& canvas, int boardWidth);

    PictureBox& board_;
    const MainWindowState& state_;
    Mscloll& wheel_;
    SpectrumBars bars_;
    BoardChanges changes_;
    std::array<float, SpectrumBars::Bins> magnitudes_{};
    QImage boardPicture_;  // the board's picture kept at start
    QImage background_;    // boardPicture_ on the background colour, at the canvas's size
    QFont font_;
    int fontAscent_ = 0;
    bool wanted_ = false;  // playback has started the analyser and not stopped it
    bool wholeBoard_ = true;  // the next frame shows the whole board: the last had text over it,
                              // the background or gradient changed or the board stood still
};
