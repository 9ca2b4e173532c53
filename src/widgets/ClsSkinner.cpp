/*
 * Keeps a hooked window's frame in the strip between its outer rectangle and its contents
 * rectangle, which fitMargins sets aside. Loading fills skin_ and picture_; HookForm, which needs
 * a loaded skin, saves the window's own settings, registers for its events and applies the skin.
 * From then on WndProc routes events to the pointer handlers, the layout or the painting. The
 * pointer handlers share hitTest, which also updates states_; a changed state only schedules a
 * repaint, and paintFrame draws it later. UnHookForm stops the events and then puts the saved
 * settings back.
 */
#include "ClsSkinner.h"

#include "SkinFont.h"
#include "SkinFrameLayout.h"
#include "SkinMenuBar.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

using namespace SkinFile;
namespace Frame = SkinFrameLayout;

// The accented letters are those the message always meant; they had been read in a code page
// they were not written in.
const QString ClsSkinner::InvalidFileMessage = QStringLiteral("Error: El arhivo no es válido o puede estar dañado");

namespace {

// Asked for ahead of the window's own handling, because the pointer and key cases of WndProc
// answer through bHandled whether the frame has claimed the event.
constexpr QEvent::Type BeforeEvents[] = {
    QEvent::MouseMove,      QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
    QEvent::Leave,          QEvent::KeyPress,         QEvent::WindowActivate,     QEvent::WindowDeactivate,
    QEvent::ChildPolished,
};
// Asked for once the window has dealt with them: the frame is painted over what the window drew,
// and title, state and size already have their new values when WndProc reads them.
constexpr QEvent::Type AfterEvents[] = {
    QEvent::Paint, QEvent::Resize, QEvent::WindowStateChange, QEvent::WindowTitleChange, QEvent::WindowIconChange,
    QEvent::Show,
};

// Zones without a sizing edge, such as Caption, give an empty set. mousePress uses the result only
// for Hit::Sizing.
Qt::Edges edgesOf(Frame::Zone zone) {
    switch (zone) {
    case Frame::Zone::Left: return Qt::LeftEdge;
    case Frame::Zone::Right: return Qt::RightEdge;
    case Frame::Zone::Bottom: return Qt::BottomEdge;
    case Frame::Zone::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case Frame::Zone::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case Frame::Zone::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case Frame::Zone::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

// Opposite corners share a diagonal, so top left and bottom right get the same cursor, and so do
// the other two.
Qt::CursorShape cursorOf(Frame::Zone zone) {
    switch (zone) {
    case Frame::Zone::Left:
    case Frame::Zone::Right: return Qt::SizeHorCursor;
    case Frame::Zone::Bottom: return Qt::SizeVerCursor;
    case Frame::Zone::TopLeft:
    case Frame::Zone::BottomRight: return Qt::SizeFDiagCursor;
    case Frame::Zone::TopRight:
    case Frame::Zone::BottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// Single line cut at a word's end with "..." when it is too wide (the whole text when it fits;
// cut inside the first word when even that is too wide).
QString elideAtWord(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString kept = text;
    // Each pass drops the last word: "one two three" is tried as "one two..." and then as
    // "one...". The loop ends when no space is left (-1) or the only one leads the text (0).
    // Trimming keeps a double space from leaving a gap before the dots.
    for (int end = kept.lastIndexOf(QLatin1Char(' ')); end > 0; end = kept.lastIndexOf(QLatin1Char(' '))) {
        kept.truncate(end);
        kept = kept.trimmed();
        if (metrics.horizontalAdvance(kept + dots) <= width)
            return kept + dots;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// The menus of a window's menu bar in the skin's menu colour, or back in their own (`colour` invalid).
void colourMenus(const QMenuBar* bar, const QColor& colour) {
    if (!bar)
        return;
    for (QAction* item : bar->actions()) {
        QMenu* menu = item->menu();
        if (!menu)
            continue;
        // Only the Window role is set, so the other roles are still inherited. A default QPalette
        // has no role set at all, and giving it to the menu makes it inherit everything again.
        QPalette palette;
        if (colour.isValid())
            palette.setColor(QPalette::Window, colour);
        menu->setPalette(colour.isValid() ? palette : QPalette());
    }
}

// Any stored value other than centre or right counts as left, so an unexpected number still gives
// a usable alignment.
Qt::Alignment alignmentOf(int32_t stored) {
    switch (stored) {
    case AlignCentre: return Qt::AlignHCenter;
    case AlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

ClsSkinner::ClsSkinner() = default;

ClsSkinner::~ClsSkinner() {
    // window_ is a QPointer: if the window was destroyed first it is null here, and there is
    // nothing left to restore.
    if (window_)
        UnHookForm(window_);
}

bool ClsSkinner::LoadSkinFromFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return loadBytes(file.readAll());
}

// The skin is read from the program's own resources: nothing is written to disk for it.
bool ClsSkinner::LoadSkinFromResource(const QString& name, const QString& type) {
    // The type is the folder and the name the file: type "SKIN" and name "Blue" open
    // ":/SKIN/Blue".
    QFile resource(QStringLiteral(":/%1/%2").arg(type, name));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    return loadBytes(resource.readAll());
}

bool ClsSkinner::loadBytes(const QByteArray& bytes) {
    // Read into a local first, so that a failure returns before skin_, picture_ or the hooked
    // window has been touched.
    std::optional<Skin> skin = SkinFile::Read(bytes);
    if (!skin) {
        QMessageBox::critical(window_, QString(), InvalidFileMessage);
        return false;
    }
    // The menu bar was built from the old record and picture_, so it goes before either of them is
    // replaced.
    if (window_)
        releaseSkinParts();
    skin_ = std::move(skin);
    picture_ = SkinPicture(skin_->picture);
    if (window_) {
        // A new skin may leave the window's size as it was, and then no Resize event follows. The
        // mask and the menu bar's layout are therefore renewed by a direct call.
        applySkin();
        windowResized();
    }
    return true;
}

bool ClsSkinner::HookForm(QWidget* window) {
    if (window_)
        UnHookForm(window_);
    if (!skin_ || !window)
        return false;
    window_ = window;
    // These must be read before anything below changes them, as restoreWindow hands them back
    // unaltered. fitMargins also works from the saved size limits.
    savedFlags_ = window->windowFlags();
    savedMargins_ = window->contentsMargins();
    savedMinimum_ = window->minimumSize();
    savedMaximum_ = window->maximumSize();
    savedTracking_ = window->hasMouseTracking();
    // Nothing on the window has changed yet, so clearing window_ is all it takes to back out.
    if (!subclass_.Subclass(window, this)) {
        window_ = nullptr;
        return false;
    }
    interceptEvents();
    // geometry() leaves out the window manager's frame, so this is the client area. Position and
    // visibility are both read before setWindowFlags, which hides the window.
    const QRect client = window->geometry();
    const bool visible = window->isVisible();
    window->setWindowFlags(savedFlags_ | Qt::FramelessWindowHint);
    // Without tracking, moves arrive only while a mouse button is down, and neither hot buttons
    // nor sizing cursors would work.
    window->setMouseTracking(true);
    for (QObject* child : window->children())
        keepArrowCursor(child);
    applySkin();
    const QMargins frame = window->contentsMargins();
    // The outer size grows so that the client area keeps its own: with margins of 4 left, 24 top,
    // 4 right and 4 bottom, a client of 400 by 300 gives a window of 408 by 328.
    window->setGeometry(QRect(client.topLeft(), client.size().grownBy(frame)));
    // The window is hidden at this point and its Resize event may wait until it is shown, so the
    // mask and layout are set now.
    windowResized();
    active_ = window->isActiveWindow();
    resetStates();
    if (visible)
        window->show();
    return true;
}

void ClsSkinner::interceptEvents() {
    for (QEvent::Type type : BeforeEvents)
        subclass_.AddMessage(window_, type, GXMSubclass::Before);
    for (QEvent::Type type : AfterEvents)
        subclass_.AddMessage(window_, type, GXMSubclass::After);
}

void ClsSkinner::UnHookForm(QWidget* window) {
    if (!window || window != window_)
        return;
    // Events stop first, so the changes made by restoreWindow do not come back through WndProc.
    // window_ is cleared last because both steps below still use it. skin_ stays loaded, ready for
    // another HookForm.
    subclass_.UnSubclass(window);
    releaseSkinParts();
    restoreWindow();
    window_ = nullptr;
}

// What the skin made for the window goes; the window keeps its skinned frame until a new skin
// is applied or it is unhooked.
void ClsSkinner::releaseSkinParts() {
    if (menuBar_) {
        // The colours are reset while menuBar_ still holds the bar, since Taken() is how the bar
        // is found.
        colourMenus(menuBar_->Taken(), QColor());
        menuBar_->Release();
    }
    menuBar_.reset();
    pieceOutlines_ = {};
    buttonOutlines_ = {};
    icon_ = QPixmap();
    // A press begun under the old skin is forgotten, so its release sets off no button.
    pressedButton_ = -1;
}

void ClsSkinner::restoreWindow() {
    QWidget* window = window_;
    window->setContentsMargins(savedMargins_);
    window->setMinimumSize(savedMinimum_);
    window->setMaximumSize(savedMaximum_);
    window->setMouseTracking(savedTracking_);
    window->unsetCursor();
    // The list holds guarded pointers because a child may have been deleted while the window wore
    // the skin.
    for (const QPointer<QWidget>& child : arrowChildren_)
        if (child)
            child->unsetCursor();
    arrowChildren_.clear();
    window->clearMask();
    // Read before the flags change, because setWindowFlags hides the window and it has to be shown
    // again afterwards.
    const bool visible = window->isVisible();
    window->setWindowFlags(savedFlags_);
    if (visible)
        window->show();
}

void ClsSkinner::applySkin() {
    const Record& record = skin_->record;
    // Outlines are taken from the active pieces and the normal button state alone, so the window's
    // shape and the buttons' hit areas stay the same when activation or button state changes.
    for (int piece = 0; piece < PieceCount; ++piece)
        pieceOutlines_[piece] = picture_.Outline(record.active[piece]);
    for (int button = 0; button < ButtonCount; ++button)
        buttonOutlines_[button] = picture_.Outline(record.buttons[button].states[Normal]);
    captionFont_ = SkinFont::ToQFont(record.captionFont);
    icon_ = window_->windowIcon().pixmap(record.icon.size());
    // With the system's menu colour the window keeps its own menu bar.
    if (record.menuBackground != NoColour) {
        menuBar_ = std::make_unique<SkinMenuBar>(*window_, record, picture_);
        menuBar_->Take(window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly));
        colourMenus(menuBar_->Taken(), SkinFile::Colour(uint32_t(record.menuBackground)));
        // With window_ as context the connection ends when either the menu bar or the window is
        // destroyed. The margins are fitted again before the repaint because the top margin
        // includes the menu bar's height.
        QObject::connect(menuBar_.get(), &SkinMenuBar::RepaintNeeded, window_, [this](QRect area) {
            if (!window_)
                return;
            fitMargins();
            window_->update(area);
        });
    }
    // Has to follow the menu bar's creation, whose height goes into the margins.
    fitMargins();
    paintClientArea();
    window_->update();
}

// Takes effect at once on a hooked window; otherwise applySkin reads the flag at the next hook.
void ClsSkinner::SetPaintClientArea(bool paint) {
    paintClientArea_ = paint;
    if (window_ && skin_)
        paintClientArea();
}

// A window holding a QMdiArea shows the skin's client picture or colour behind its documents.
void ClsSkinner::paintClientArea() {
    auto* area = window_->findChild<QMdiArea*>();
    if (!area || !paintClientArea_)
        return;
    const Record& record = skin_->record;
    // The picture wins over the colour, and with neither the area keeps the background it has.
    if (!record.clientPicture.isEmpty())
        area->setBackground(QBrush(QPixmap::fromImage(skin_->picture.copy(record.clientPicture))));
    else if (record.clientColour != NoColour)
        area->setBackground(SkinFile::Colour(uint32_t(record.clientColour)));
}

QRect ClsSkinner::CaptionTextBox() const {
    return window_ && skin_ ? Frame::CaptionTextBox(skin_->record, window_->width()) : QRect();
}

void ClsSkinner::WndProc(bool bBefore, bool& bHandled, QWidget* lHwnd, QEvent* event, qintptr&) {
    // Cases below that do not assign bHandled leave it as it came in.
    if (lHwnd != window_ || !skin_)
        return;
    // Read only in the mouse events' cases: the event is a QMouseEvent there alone.
    const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseMove: bHandled = mouseMove(mouse()->position().toPoint(), mouse()->buttons()); break;
    case QEvent::MouseButtonPress: bHandled = mousePress(mouse()->position().toPoint(), mouse()->button()); break;
    case QEvent::MouseButtonRelease:
        bHandled = mouseRelease(mouse()->position().toPoint(), mouse()->button());
        break;
    case QEvent::MouseButtonDblClick: bHandled = mouseDoubleClick(mouse()->position().toPoint()); break;
    case QEvent::Leave: leave(); break;
    case QEvent::KeyPress: bHandled = menuBar_ && menuBar_->KeyPress(*static_cast<QKeyEvent*>(event)); break;
    case QEvent::WindowActivate: setActive(true); break;
    case QEvent::WindowDeactivate: setActive(false); break;
    // ChildPolished is used because the child is fully constructed by then, so the casts to
    // QWidget and QMenuBar see its real type.
    case QEvent::ChildPolished:
        keepArrowCursor(static_cast<QChildEvent*>(event)->child());
        takeLateMenuBar(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::Paint: paintFrame(static_cast<const QPaintEvent*>(event)->region()); break;
    case QEvent::Resize: windowResized(); break;
    case QEvent::WindowIconChange:
        // The pixmap is cached at the size of the skin's icon box, so a new window icon has to be
        // rendered again.
        icon_ = window_->windowIcon().pixmap(skin_->record.icon.size());
        updateFrame();
        break;
    default:
        if (!bBefore)
            updateFrame();
        break;
    }
}

// A menu bar the application gives the window while it wears the skin is taken over as well.
void ClsSkinner::takeLateMenuBar(QObject* child) {
    auto* bar = qobject_cast<QMenuBar*>(child);
    // There is no menuBar_ when the skin keeps the system's menu colour, and then the window's bar
    // is left alone. A bar already taken is not taken twice.
    if (!bar || !menuBar_ || menuBar_->Taken() == bar)
        return;
    menuBar_->Take(bar);
    colourMenus(bar, SkinFile::Colour(uint32_t(skin_->record.menuBackground)));
    fitMargins();
    windowResized();
}

// The frame's margins, with the menu bar's height when it has items, and the size limits grown
// by them: the limits the window set are for its client area.
void ClsSkinner::fitMargins() {
    const Record& record = skin_->record;
    const QMargins frame = Frame::ClientMargins(record.active, menuBar_ ? menuBar_->Height() : 0);
    window_->setContentsMargins(frame);
    const QSize skinMinimum(record.minimumWidth, record.minimumHeight);
    // The larger value wins in each direction. With a saved minimum of 200 by 100, margins adding
    // 8 and 28, and a skin minimum of 250 by 60, the result is 250 by 128.
    window_->setMinimumSize(skinMinimum.expandedTo(savedMinimum_.grownBy(frame)));
    // An unlimited maximum is already QWIDGETSIZE_MAX, so growing it by the margins would pass the
    // largest size Qt accepts; it is cut back to that.
    const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->setMaximumSize(savedMaximum_.grownBy(frame).boundedTo(unlimited));
}

// Children show the cursor of their parent unless they set their own: with the sizing cursor on
// the window, the pointer crossing from the frame straight into a child would keep it there.
void ClsSkinner::keepArrowCursor(QObject* child) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Child windows and widgets with a cursor of their own are skipped. setCursor sets the tested
    // attribute, so a child seen again is not listed twice.
    if (!widget || widget->isWindow() || widget->testAttribute(Qt::WA_SetCursor))
        return;
    widget->setCursor(Qt::ArrowCursor);
    arrowChildren_.emplace_back(widget);
}

void ClsSkinner::windowResized() {
    const QSize size = window_->size();
    // The piece outlines come ready from applySkin; only their arrangement depends on the size, so
    // this has to run at every size change. The menu bar is laid out from the caption's height
    // across the full width.
    window_->setMask(Frame::Outline(skin_->record.active, pieceOutlines_, size));
    if (menuBar_)
        menuBar_->Layout(skin_->record.active[CaptionMiddle].height(), size.width());
}

void ClsSkinner::setActive(bool active) {
    active_ = active;
    resetStates();
    updateFrame();
}

// The frame's own area: everything outside the client rectangle.
void ClsSkinner::updateFrame() {
    if (window_)
        window_->update(QRegion(window_->rect()) - QRegion(window_->contentsRect()));
}

// ---- pointer ----

int ClsSkinner::buttonAt(const QPoint& point) const {
    const Record& record = skin_->record;
    // Each outline is relative to its own picture, so it is moved to the button's box before the
    // test; points on cut-out pixels miss. Hidden buttons are skipped, so of Maximize and Restore
    // just the one on show can be hit.
    for (int button = 0; button < ButtonCount; ++button) {
        if (!buttonShown(button))
            continue;
        const QRect box = Frame::ButtonBox(record, Button(button), window_->width());
        if (buttonOutlines_[button].translated(box.topLeft()).contains(point))
            return button;
    }
    return -1;
}

// A window that did not customise its title bar has every box Qt gives a window.
bool ClsSkinner::hasBox(Qt::WindowType hint) const {
    return !savedFlags_.testFlag(Qt::CustomizeWindowHint) || savedFlags_.testFlag(hint);
}

// Minimise and maximise (or restore) stand together; a window with neither has only close.
bool ClsSkinner::buttonShown(int button) const {
    // Either box brings up both buttons. A window with only the minimise box still shows Maximize,
    // and pressButton then ignores a click on it.
    const bool boxes = hasBox(Qt::WindowMinimizeButtonHint) || hasBox(Qt::WindowMaximizeButtonHint);
    const bool maximized = window_->isMaximized();
    switch (button) {
    case Minimize: return boxes;
    case Maximize: return boxes && !maximized;
    case Restore: return boxes && maximized;
    default: return true;
    }
}

// The order matters: buttons and icon lie on the caption, so they are tried before ZoneAt, which
// could only report the zone beneath them.
ClsSkinner::HitResult ClsSkinner::hitTest(const QPoint& point, Qt::MouseButtons buttons) {
    if (window_->contentsRect().contains(point))
        return {Hit::Client};
    // Without the system menu box no button reacts to the pointer, and the search goes on as if
    // none were there.
    const int button = hasBox(Qt::WindowSystemMenuHint) ? buttonAt(point) : -1;
    if (button >= 0) {
        std::array<ButtonState, ButtonCount> states{};
        states.fill(active_ ? Normal : Inactive);
        states[button] = buttons.testFlag(Qt::LeftButton) ? Pressed : Hot;
        // Maximize and Restore are kept in the same state. Over Restore its state is copied to
        // Maximize; over Maximize it goes the other way; over Minimize both receive Maximize's
        // resting state.
        states[Restore] = states[Maximize] = states[button == Restore ? Restore : Maximize];
        setStates(states);
        return {Hit::Button, button};
    }
    resetStates();
    if (Frame::IconBox(skin_->record).contains(point))
        return {Hit::Icon};
    // Equal minimum and maximum sizes mean a window of fixed size, which offers no sizing zones.
    const bool resizable = window_->minimumSize() != window_->maximumSize();
    const Frame::Zone zone = Frame::ZoneAt(skin_->record.active, window_->size(), point, resizable);
    if (zone == Frame::Zone::Caption)
        return {Hit::Caption};
    return {zone == Frame::Zone::None ? Hit::None : Hit::Sizing, -1, zone};
}

bool ClsSkinner::mouseMove(const QPoint& point, Qt::MouseButtons buttons) {
    // The menu bar's strip lies outside the contents rectangle, so it has to be asked before
    // hitTest takes the point for frame.
    if (menuBar_ && menuBar_->Area().contains(point))
        return menuBar_->MouseMove(point);
    // The held buttons count only after a press that began on a caption button. A drag begun
    // elsewhere makes the button under it hot, not pressed.
    const HitResult hit = hitTest(point, pressedButton_ >= 0 ? buttons : Qt::NoButton);
    if (hit.hit == Hit::Client)
        return false;
    window_->setCursor(hit.hit == Hit::Sizing ? cursorOf(hit.zone) : Qt::ArrowCursor);
    return true;
}

bool ClsSkinner::mousePress(const QPoint& point, Qt::MouseButton pressed) {
    if (menuBar_ && menuBar_->Area().contains(point))
        return menuBar_->MousePress(point);
    if (pressed != Qt::LeftButton)
        return false;
    const HitResult hit = hitTest(point, Qt::LeftButton);
    QWindow* native = window_->windowHandle();
    switch (hit.hit) {
    // Nothing is carried out yet; mouseRelease acts if the pointer is still on this button.
    case Hit::Button: pressedButton_ = hit.button; return true;
    case Hit::Icon: {
        const QRect icon = Frame::IconBox(skin_->record);
        // QRect::bottom() is the last row inside the box, so one more gives the row just beneath:
        // an icon 16 high at y 4 has bottom 19, and the menu opens at 20.
        const QPoint at(icon.left(), icon.bottom() + 1);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, window_->mapToGlobal(at));
        QCoreApplication::sendEvent(window_, &menu);
        return true;
    }
    case Hit::Caption:
        // The window system runs the move from here on. There may be no native window yet, and the
        // press is claimed all the same.
        if (native)
            native->startSystemMove();
        return true;
    case Hit::Sizing:
        if (native)
            native->startSystemResize(edgesOf(hit.zone));
        return true;
    case Hit::None: return true;
    case Hit::Client: return false;
    }
    return false;
}

bool ClsSkinner::mouseRelease(const QPoint& point, Qt::MouseButton released) {
    // Without a pending caption button, releases on the frame are claimed and those in the client
    // area are left to the window.
    if (released != Qt::LeftButton || pressedButton_ < 0)
        return !window_->contentsRect().contains(point);
    const int pressed = pressedButton_;
    pressedButton_ = -1;
    // Pressing Minimize, sliding to Close and letting go does nothing, because the release must be
    // on the button that took the press.
    const HitResult hit = hitTest(point, Qt::NoButton);
    if (hit.hit == Hit::Button && hit.button == pressed)
        pressButton(pressed);  // may close and so unhook the window: nothing may follow it
    return true;
}

bool ClsSkinner::mouseDoubleClick(const QPoint& point) {
    const HitResult hit = hitTest(point, Qt::LeftButton);
    if (hit.hit == Hit::Caption && hasBox(Qt::WindowMaximizeButtonHint))
        window_->isMaximized() ? window_->showNormal() : window_->showMaximized();
    // The second press of a quick pair arrives as a double click and not as a press. It is
    // recorded like one, so the release that follows works the button.
    if (hit.hit == Hit::Button)
        pressedButton_ = hit.button;
    return hit.hit != Hit::Client;
}

void ClsSkinner::pressButton(int button) {
    QWidget* window = window_;
    switch (button) {
    case Minimize:
        // The box is checked here because the button may be shown for the sake of the other one's
        // box.
        if (hasBox(Qt::WindowMinimizeButtonHint))
            window->isMinimized() ? window->showNormal() : window->showMinimized();
        break;
    case Maximize:
    case Restore:
        if (hasBox(Qt::WindowMaximizeButtonHint))
            window->isMaximized() ? window->showNormal() : window->showMaximized();
        break;
    default: window->close(); break;
    }
}

void ClsSkinner::leave() {
    resetStates();
    if (menuBar_)
        menuBar_->Leave();
    // Drops any sizing cursor that mouseMove left on the window.
    window_->unsetCursor();
}

void ClsSkinner::resetStates() {
    std::array<ButtonState, ButtonCount> states{};
    // The resting state depends on active_, which is why setActive changes that before calling
    // this.
    states.fill(active_ ? Normal : Inactive);
    setStates(states);
}

void ClsSkinner::setStates(const std::array<ButtonState, ButtonCount>& states) {
    // Pointer moves come here constantly; without this check each one would repaint the buttons.
    if (states == states_)
        return;
    states_ = states;
    const Record& record = skin_->record;
    QRegion buttons;
    for (int button = 0; button < ButtonCount; ++button)
        buttons += Frame::ButtonBox(record, Button(button), window_->width());
    window_->update(buttons);
}

// ---- painting ----

// A repaint inside the client area, such as the analyser's 19 a second, leaves the frame alone.
void ClsSkinner::paintFrame(const QRegion& dirty) {
    const QRegion frame = QRegion(window_->rect()) - QRegion(window_->contentsRect());
    // The menu bar's strip counts as frame, since its height is part of the margins.
    if (!dirty.intersects(frame))
        return;
    const Record& record = skin_->record;
    const auto& pieces = active_ ? record.active : record.inactive;
    QPainter painter(window_);
    // This runs after the window has painted itself, so the clip keeps the frame pieces from
    // covering the client area.
    painter.setClipRegion(frame);
    for (const Frame::Span& span : Frame::PaintSpans(pieces, window_->size())) {
        const QRect& piece = pieces[span.piece];
        switch (span.repeat) {
        case Frame::Span::Once: picture_.Draw(painter, piece, span.at); break;
        case Frame::Span::Across: picture_.TileAcross(painter, piece, span.at, span.end); break;
        case Frame::Span::Down: picture_.TileDown(painter, piece, span.at, span.end); break;
        }
    }
    // Caption and menu bar come after the spans because they are drawn on top of them.
    paintCaption(painter);
    if (menuBar_ && menuBar_->HasItems())
        menuBar_->Paint(painter, active_);
}

void ClsSkinner::paintCaption(QPainter& painter) {
    const Record& record = skin_->record;
    const QRect box = Frame::CaptionTextBox(record, window_->width());
    // The font is set first so that painter.fontMetrics() measures the title in the font it will
    // be drawn with.
    painter.setFont(captionFont_);
    painter.setPen(SkinFile::Colour(active_ ? record.textActive : record.textInactive));
    const QString title = elideAtWord(window_->windowTitle(), painter.fontMetrics(), box.width());
    painter.drawText(box, int(alignmentOf(record.alignment) | Qt::AlignVCenter | Qt::TextSingleLine), title);
    painter.drawPixmap(Frame::IconBox(record), icon_);
    for (int button = 0; button < ButtonCount; ++button)
        if (buttonShown(button))
            picture_.Draw(painter, record.buttons[button].states[states_[button]],
                          Frame::ButtonBox(record, Button(button), window_->width()).topLeft());
}
