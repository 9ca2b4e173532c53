#pragma once
// The mini-player's face, 111 x 26: previous, play/pause and next buttons and a wheel area on a
// liquid-crystal background, the seek track under them, and a wheel receiver out of sight below.
// The face decides nothing itself: every command goes to the main window through Host, and the
// refresh timer keeps the play/pause picture and the seek track in step with the loaded channel.
//
// The pictures (background, tint, buttons, highlights) let the pointer through to the face, which
// finds the button under it: so the face is "the widget under the pointer" wherever no seek
// track is, and a button's press and release reach the face whatever its picture.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class WheelSelector;
struct MainWindowState;

class TreeControl : public QWidget {
    Q_OBJECT
public:
    // What the main window does for the mini-player.
    struct Host {
        std::function<void(const QString&)> KeyClick;  // "A" previous, "D" next, "W" louder, "S" softer
        std::function<void()> PlayPause;               // the main window's play button
        std::function<int()> ChannelState;             // 1 playing, 2 paused, 3 stopped, 0 other
        std::function<void(QPoint)> ShowMenu;          // the main window's menu at a global point
        // The main window shown or hidden, then the mini-player closed. Runs from the event loop
        // after the click, so it may delete the mini-player.
        std::function<void()> MiddleButton;
    };
    // The indexes of Image1.
    enum Button { Previous = 0, Pause = 1, Play = 2, Next = 3, WheelArea = 4 };
    static constexpr int FaceWidth = 111;
    static constexpr int FaceHeight = 26;

    // Builds the face at its design geometry, untinted, the refresh timer stopped. Reads the
    // channel and the track's length from `state` and writes the position there.
    TreeControl(Host host, MainWindowState& state, QWidget* parent = nullptr);

    // Tints the face: 0 white (no change), 1 yellow (no blue), 2 green (green only); any other
    // index leaves the face as it is.
    void FonState(int index);
    // Runs the refresh timer every `interval` milliseconds.
    void TimerState(int interval);
    // One refresh: highlights off once the pointer has left the face, the play/pause picture and
    // the seek track by the channel's state, the position in whole seconds, the filled width.
    void Timer1_Timer();
    // The second the last seek went to.
    int32_t SeekSeconds() const { return seekSeconds_; }

    // Controls, under their design names.
    QLabel* ImageDefalFon = nullptr;   // background picture over the whole face
    QWidget* Shape2 = nullptr;         // tint, ANDed with the background beneath it
    std::array<QLabel*, 5> Image1{};   // the buttons, by Button
    QLabel* Image22 = nullptr;         // highlight of the button under the pointer
    QLabel* Image4 = nullptr;          // highlight of the pressed button
    QWidget* PicProcrutka = nullptr;   // seek track
    QLabel* PicScrolProk = nullptr;    // the seek track's filled part
    WheelSelector* cmbMouseWheel = nullptr;  // wheel receiver: "Up", "Idle", "Down"
    QTimer Timer1;                     // refresh timer
    // The backgrounds FonState shows; the one there is the liquid-crystal face.
    std::array<QPixmap, 1> ImageFonSkin;
    // The wheel receiver was given the focus by pointing at the wheel area since the pointer
    // last left the face.
    bool WheelClickDone = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createPictures();
    void createSeekTrack();
    void createWheelReceiver();
    int buttonAt(QPoint pos) const;
    void hideHighlights();
    void showPlayPicture(bool play);
    void releaseButton(int button, Qt::MouseButton mouseButton, QPoint globalPos);
    void readPosition();
    void fillToPosition();
    void seekTo(int x);
    bool trackMouse(QMouseEvent* event);
    void focusWheel();
    void middleButton();
    void cmbMouseWheel_Click();

    Host host_;
    MainWindowState& state_;
    int pressed_ = -1;  // the button the last press went to, -1 the background
    int32_t seekSeconds_ = 0;
};
