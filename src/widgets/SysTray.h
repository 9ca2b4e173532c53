#pragma once
// One icon in the desktop's system tray (QSystemTrayIcon: StatusNotifierItem over D-Bus where the
// desktop offers it, the XEmbed tray elsewhere). It adds, changes and removes the icon, shows a
// balloon on it, turns the tray's reports on the icon into three events with a button code
// (1 left, 2 right, 4 middle), and draws a window's outline flying into or out of the tray when
// a window is hidden into it or brought back.
//
// The tray reports activations, not presses and releases. An X11 tray reports at the press: a
// left or right activation raises MouseDown at once and MouseUp once the button is up again (so
// a menu opened on MouseUp is not hit by the release), a middle one MouseUp only, once the button
// is up; a double click raises DblClick with button 1. A tray that reports after the click (over
// D-Bus) finds the button up already, and MouseUp follows at once.

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

class QSystemTrayIcon;
class QWidget;

class SysTray : public QObject {
    Q_OBJECT
public:
    // The button codes the events carry.
    enum Button { Left = 1, Right = 2, Middle = 4 };
    // Longest tooltip, balloon text and balloon title the icon keeps; longer ones are cut.
    static constexpr int TipLength = 127, BalloonLength = 255, TitleLength = 63;
    // How long the outline flies, in milliseconds.
    static constexpr int AnimationMs = 240;
    // How long a held button's release is waited for before MouseUp is raised anyway.
    static constexpr int ReleaseWaitMs = 5000;

    explicit SysTray(QObject* parent = nullptr);
    // Removes the icon.
    ~SysTray() override;

    // Adds the icon with `tooltip` (the executable's name when empty).
    void AgregarIcono(const QIcon& icon, const QString& tooltip);
    // Shows a balloon on the icon; `style` 1 information, 2 warning, 3 error, else none; an empty
    // title gives the executable's name.
    void MostrarGlobo(const QString& text, int style, const QString& title);
    // Replaces the icon; no earlier balloon shows again.
    void CambiarIcono(const QIcon& icon);
    // Removes the icon; nothing happens when there is none.
    void QuitarIcono();
    // Hides `form`, its outline flying to the tray.
    void AnimateWindow(QWidget& form);
    // Brings the top-level window titled `caption` back in its normal state, its outline flying
    // from the tray, and gives it the keyboard; false when there is no such window.
    bool ActivateWindows(const QString& caption);

    bool IconShown() const;
    QString Tooltip() const;
    // The screen rectangle the outlines fly to: the icon's when it is in a tray, else the empty
    // rectangle at the screen's bottom-right corner.
    QRect GetTrayRect() const;

signals:
    void DblClick(int button);
    void MouseUp(int button);
    void MouseDown(int button);

private:
    void activated(int reason);
    // Raises MouseUp(`button`) once `mouseButton` is no longer held.
    void mouseUpOnRelease(int button, Qt::MouseButton mouseButton);

    QSystemTrayIcon* icon_;
};
