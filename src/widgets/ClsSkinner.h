#pragma once
// Dresses a top-level window in a skin: the window loses the window manager's frame and gets one
// painted from the skin picture around its client area (its contents rectangle), the caption with
// the small icon, the title and four caption buttons, the side and bottom borders, and the menu
// bar when the window has a menu bar with items. The magenta pixels of the frame pieces are cut
// out of the window (its mask), the pointer over the frame moves and sizes the window through the
// window system (startSystemMove, startSystemResize) and works the buttons, and the icon opens the
// window's context menu, which for a main window is its system menu.
//
// The window's events reach the skinner through its own GXMSubclass. Window thread only.

#include "GXISubclass.h"
#include "GXMSubclass.h"
#include "SkinFile.h"
#include "SkinFrameLayout.h"
#include "SkinPicture.h"

#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QWidget;
class SkinMenuBar;

class ClsSkinner : public GXISubclass {
public:
    // The message shown for a file that is not a whole skin.
    static const QString InvalidFileMessage;

    ClsSkinner();
    // Unhooks the window still wearing the skin.
    ~ClsSkinner() override;
    ClsSkinner(const ClsSkinner&) = delete;
    ClsSkinner& operator=(const ClsSkinner&) = delete;

    // Loads the skin file at `path`: false, quietly, when there is no such file; false after the
    // invalid-file message when it is not a whole skin (the skin loaded before stays). A hooked
    // window wears the new skin at once.
    bool LoadSkinFromFile(const QString& path);
    // The same for the skin built into the program as resource `name` of type `type`.
    bool LoadSkinFromResource(const QString& name, const QString& type);
    // Dresses `window` (a top-level widget) in the loaded skin; false without a skin or when its
    // events cannot be intercepted. A window already hooked is unhooked first.
    bool HookForm(QWidget* window);
    // Gives `window` its own frame, margins, minimum size and menu bar back.
    void UnHookForm(QWidget* window);
    // Whether the client area of a window holding a QMdiArea is painted from the skin.
    bool PaintClientArea() const { return paintClientArea_; }
    void SetPaintClientArea(bool paint);

    QWidget* HookedWindow() const { return window_; }
    const SkinFile::Skin* LoadedSkin() const { return skin_ ? &*skin_ : nullptr; }
    SkinFile::ButtonState StateOf(SkinFile::Button button) const { return states_[button]; }
    const SkinMenuBar* MenuBar() const { return menuBar_.get(); }
    // Where the caption text goes on the hooked window (empty when none is hooked).
    QRect CaptionTextBox() const;

private:
    enum class Hit { None, Client, Caption, Icon, Button, Sizing };

    void WndProc(bool bBefore, bool& bHandled, QWidget* lHwnd, QEvent* uMsg, qintptr& lParamUser) override;
    bool loadBytes(const QByteArray& bytes);
    void applySkin();
    void releaseSkinParts();
    void interceptEvents();
    void restoreWindow();

    bool mouseMove(const QPoint& point, Qt::MouseButtons buttons);
    bool mousePress(const QPoint& point, Qt::MouseButton button);
    bool mouseRelease(const QPoint& point, Qt::MouseButton button);
    bool mouseDoubleClick(const QPoint& point);
    void leave();
    void setActive(bool active);
    void windowResized();
    void takeLateMenuBar(QObject* child);
    void keepArrowCursor(QObject* child);
    void fitMargins();

    struct HitResult {
        Hit hit = Hit::None;
        int button = -1;                                  // with Hit::Button
        SkinFrameLayout::Zone zone = SkinFrameLayout::Zone::None;  // with Hit::Sizing
    };
    // What the point is on; over a caption button, that button becomes hot (pressed while the
    // left button is down) and the others go back to their resting state.
    HitResult hitTest(const QPoint& point, Qt::MouseButtons buttons);
    bool hasBox(Qt::WindowType hint) const;
    int buttonAt(const QPoint& point) const;
    bool buttonShown(int button) const;
    void setStates(const std::array<SkinFile::ButtonState, SkinFile::ButtonCount>& states);
    void resetStates();
    void pressButton(int button);
    void updateFrame();

    void paintFrame(const QRegion& dirty);
    void paintCaption(QPainter& painter);
    void paintClientArea();

    std::optional<SkinFile::Skin> skin_;
    SkinPicture picture_;
    GXMSubclass subclass_;
    QPointer<QWidget> window_;
    std::unique_ptr<SkinMenuBar> menuBar_;

    // Made from the skin for the hooked window.
    std::array<QRegion, SkinFile::PieceCount> pieceOutlines_;
    std::array<QRegion, SkinFile::ButtonCount> buttonOutlines_;
    QFont captionFont_;
    QPixmap icon_;

    // What the window had before it was hooked.
    Qt::WindowFlags savedFlags_;
    QMargins savedMargins_;
    QSize savedMinimum_;
    QSize savedMaximum_;
    bool savedTracking_ = false;
    // Direct children given the arrow cursor, so they do not show the frame's sizing cursors.
    std::vector<QPointer<QWidget>> arrowChildren_;

    std::array<SkinFile::ButtonState, SkinFile::ButtonCount> states_{};
    int pressedButton_ = -1;
    bool active_ = false;
    bool paintClientArea_ = false;
};
