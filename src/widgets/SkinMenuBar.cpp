#include "SkinMenuBar.h"

#include "SkinFont.h"
#include "SkinPicture.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The room an item gets beside its caption when the highlight's two ends are narrower.
constexpr int MinimumItemPadding = 10;

// `text` as shown: each "&" marker dropped, "&&" shown as one "&".
QString WithoutMarkers(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The letter `text` marks with "&", or a null QChar when it marks none.
QChar MarkedLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1];
        ++i;  // "&&" is a plain "&"
    }
    return {};
}

// Three pieces of the bar, starting at `first` (left end, middle, right end), over `where`:
// the ends drawn once, the middle repeated between them.
void DrawThreePieces(QPainter& painter, const SkinPicture& picture, const std::array<QRect, SkinFile::MenuPieceCount>& pieces,
                     int first, const QRect& where) {
    const QRect& left = pieces[first];
    const QRect& right = pieces[first + 2];
    const int rightX = where.x() + where.width() - right.width();
    picture.Draw(painter, left, where.topLeft());
    picture.TileAcross(painter, pieces[first + 1], QPoint(where.x() + left.width(), where.y()), rightX);
    picture.Draw(painter, right, QPoint(rightX, where.y()));
}

}  // namespace

SkinMenuBar::SkinMenuBar(QWidget& window, const SkinFile::Record& record, const SkinPicture& picture)
    : window_(window), record_(record), picture_(picture), font_(SkinFont::ToQFont(record.menuFont)) {}

SkinMenuBar::~SkinMenuBar() = default;

void SkinMenuBar::Take(QMenuBar* bar) {
    Release();
    bar_ = bar;
    if (bar_) {
        bar_->hide();
        bar_->installEventFilter(this);
    }
    readItems();
}

void SkinMenuBar::Release() {
    if (bar_) {
        bar_->removeEventFilter(this);
        bar_->show();
    }
    bar_ = nullptr;
    readItems();
}

bool SkinMenuBar::HasItems() const { return !items_.empty(); }

int SkinMenuBar::Height() const { return HasItems() ? record_.menu[SkinFile::BarLeft].height() : 0; }

void SkinMenuBar::Layout(int top, int windowWidth) {
    top_ = top;
    windowWidth_ = windowWidth;
    const auto& pieces = record_.menu;
    const int padding = std::max(pieces[SkinFile::HotLeft].width() + pieces[SkinFile::HotRight].width(), MinimumItemPadding);
    const QFontMetrics metrics(font_);
    int x = pieces[SkinFile::BarLeft].width();
    for (Item& item : items_) {
        item.rect = QRect(x, top, metrics.horizontalAdvance(WithoutMarkers(item.action->text())) + padding, Height());
        x += item.rect.width();
    }
    area_ = HasItems() ? QRect(0, top, windowWidth, Height()) : QRect();
}

QRect SkinMenuBar::ItemRect(int item) const { return item >= 0 && item < ItemCount() ? items_[item].rect : QRect(); }

void SkinMenuBar::readItems() {
    items_.clear();
    hot_ = -1;
    if (bar_)
        for (QAction* action : bar_->actions())
            if (action->isVisible() && !action->isSeparator())
                items_.push_back({action, {}});
    Layout(top_, windowWidth_);
}

void SkinMenuBar::itemsChanged() {
    const QRect before = area_;
    readItems();
    emit RepaintNeeded(before | area_);
}

int SkinMenuBar::itemAt(QPoint point) const {
    const auto hit = std::find_if(items_.begin(), items_.end(), [point](const Item& item) { return item.rect.contains(point); });
    return hit == items_.end() ? -1 : int(hit - items_.begin());
}

// `key` is a Qt key code, which for a letter is its capital.
int SkinMenuBar::itemMarked(int key) const {
    const auto marked = std::find_if(items_.begin(), items_.end(), [key](const Item& item) {
        const QChar letter = MarkedLetter(item.action->text());
        return !letter.isNull() && letter.toUpper().unicode() == key;
    });
    return marked == items_.end() ? -1 : int(marked - items_.begin());
}

bool SkinMenuBar::canOpen(int item) const {
    return item >= 0 && item < ItemCount() && items_[item].action->menu() && items_[item].action->isEnabled();
}

// The next item `step` away (1 or -1) that has a menu to open, going round the ends; `item`
// itself when no other has one.
int SkinMenuBar::neighbour(int item, int step) const {
    const int count = ItemCount();
    for (int next = (item + step + count) % count; next != item; next = (next + step + count) % count)
        if (canOpen(next))
            return next;
    return item;
}

void SkinMenuBar::setHot(int item) {
    if (item == hot_)
        return;
    const QRect changed = ItemRect(hot_) | ItemRect(item);
    hot_ = item;
    emit RepaintNeeded(changed);
}

void SkinMenuBar::Paint(QPainter& painter, bool windowActive) const {
    if (!HasItems())
        return;
    DrawThreePieces(painter, picture_, record_.menu, SkinFile::BarLeft, area_);
    painter.save();
    painter.setFont(font_);
    for (int item = 0; item < ItemCount(); ++item)
        paintItem(painter, item, windowActive);
    painter.restore();
}

void SkinMenuBar::paintItem(QPainter& painter, int item, bool windowActive) const {
    const Item& shown = items_[item];
    SkinFile::MenuTextColour colour = SkinFile::MenuNormal;
    if (item == open_) {
        DrawThreePieces(painter, picture_, record_.menu, SkinFile::PressedLeft, shown.rect);
        colour = SkinFile::MenuPressed;
    } else if (item == hot_) {
        DrawThreePieces(painter, picture_, record_.menu, SkinFile::HotLeft, shown.rect);
        colour = SkinFile::MenuHot;
    }
    if (!windowActive || !shown.action->isEnabled())
        colour = SkinFile::MenuDisabled;
    painter.setPen(SkinFile::Colour(record_.menuText[colour]));
    painter.drawText(shown.rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shown.action->text());
}

bool SkinMenuBar::MouseMove(QPoint point) {
    setHot(itemAt(point));
    return area_.contains(point);
}

bool SkinMenuBar::MousePress(QPoint point) {
    if (!area_.contains(point))
        return false;
    const int item = itemAt(point);
    if (item >= 0)
        activate(item);
    return true;
}

void SkinMenuBar::Leave() { setHot(-1); }

bool SkinMenuBar::KeyPress(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    if (event.key() == Qt::Key_F4) {
        window_.close();
        return true;
    }
    const int item = itemMarked(event.key());
    if (item < 0)
        return false;
    activate(item);
    return true;
}

QMenu* SkinMenuBar::OpenMenu() const { return openMenu_; }

void SkinMenuBar::activate(int item) {
    QAction* action = items_[item].action;
    if (action->menu())
        open(item);
    else
        action->trigger();
}

// Each menu runs its own loop. Moving to another item closes the open menu and names the next
// one; that one is started here, once the first loop has returned, so going along the bar never
// nests loops.
void SkinMenuBar::open(int item) {
    while (item >= 0)
        item = runMenu(item);
}

// Shows `item`'s menu below the item until it closes; returns the item to open next, or -1.
int SkinMenuBar::runMenu(int item) {
    if (!canOpen(item))
        return -1;
    QMenu* menu = items_[item].action->menu();
    const QRect rect = items_[item].rect;
    open_ = item;
    openMenu_ = menu;
    wanted_ = -1;
    menu->installEventFilter(this);
    emit RepaintNeeded(rect);

    const QPointer<SkinMenuBar> alive(this);
    menu->exec(window_.mapToGlobal(QPoint(rect.left(), rect.bottom() + 1)));
    if (!alive)  // the window went away while its menu was open
        return -1;

    if (openMenu_)
        openMenu_->removeEventFilter(this);
    openMenu_ = nullptr;
    open_ = -1;
    emit RepaintNeeded(rect);
    return wanted_ < ItemCount() ? wanted_ : -1;
}

bool SkinMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved || type == QEvent::ActionChanged)
            itemsChanged();
    } else if (watched == openMenu_) {
        return openMenuEvent(*openMenu_, *event);
    }
    return false;
}

// Keys reach only the innermost open menu, so the open item's own menu sees Left and Right only
// while none of its submenus is open; going back from a submenu stays Qt's.
bool SkinMenuBar::openMenuEvent(QMenu& menu, QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
        return arrowKey(static_cast<QKeyEvent&>(event));
    case QEvent::MouseMove:
        // The popup has the pointer grabbed, so moves over the bar arrive here.
        return pointerMoved(static_cast<QMouseEvent&>(event).globalPosition().toPoint());
    case QEvent::MouseButtonPress:
        return pointerPressed(menu, static_cast<QMouseEvent&>(event).globalPosition().toPoint());
    default:
        return false;
    }
}

bool SkinMenuBar::arrowKey(const QKeyEvent& event) {
    const QAction* active = openMenu_->activeAction();
    if (event.key() == Qt::Key_Right && !(active && active->menu()))
        return switchTo(neighbour(open_, 1));
    if (event.key() == Qt::Key_Left)
        return switchTo(neighbour(open_, -1));
    return false;
}

bool SkinMenuBar::pointerMoved(QPoint global) {
    const int item = itemAt(window_.mapFromGlobal(global));
    return item != open_ && canOpen(item) && switchTo(item);
}

// A press on the open item closes its menu, one on another item with a menu opens that one;
// presses elsewhere close the menu as for any popup.
bool SkinMenuBar::pointerPressed(QMenu& menu, QPoint global) {
    const int item = itemAt(window_.mapFromGlobal(global));
    if (item != open_ && !canOpen(item))
        return false;
    // Handled here: the press must not be passed on to the frame once the popup has closed, where
    // it would open a menu from inside this one's loop.
    menu.setAttribute(Qt::WA_NoMouseReplay);
    if (item == open_)
        menu.close();
    else
        switchTo(item);
    return true;
}

bool SkinMenuBar::switchTo(int item) {
    if (item != open_) {
        wanted_ = item;
        openMenu_->close();
    }
    return true;
}
