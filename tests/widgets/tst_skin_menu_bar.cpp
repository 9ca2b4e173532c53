// The skin's menu bar over a real window: its layout, painting, pointer and keys, and the real
// QMenu popups it opens, each in its own loop.

#include "SkinFont.h"
#include "SkinMenuBar.h"
#include "SkinPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <numeric>

namespace {

// The rows and columns the tests expect follow from these sizes: the bar covers y 24 to 43 and x 0
// to 399, so y 44 is the first row below it.
constexpr int BarHeight = 20;
constexpr int Caption = 24;  // the caption's height: the bar's top
constexpr int WindowWidth = 400;

// Menu pieces A to I, each filled with a colour of its own.
const std::array<QColor, SkinFile::MenuPieceCount> PieceColours = {
    QColor(40, 40, 40), QColor(60, 60, 60), QColor(80, 80, 80),
    QColor(0, 120, 0), QColor(0, 150, 0), QColor(0, 180, 0),
    QColor(0, 0, 120), QColor(0, 0, 150), QColor(0, 0, 180)};
// Menu text: normal, hot, pressed, disabled.
const std::array<QColor, SkinFile::MenuTextColourCount> TextColours = {
    QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 128, 0), QColor(0, 255, 255)};

// Packs red into the low byte, green into the next and blue into the third, so QColor(255, 128, 0)
// becomes 0x0080FF. The shifts bind tighter than the ors, which is why no brackets are needed.
uint32_t Stored(const QColor& colour) { return colour.red() | colour.green() << 8 | colour.blue() << 16; }

// A skin whose menu pieces lie side by side in one strip of its picture.
struct MenuSkin {
    // The two parameters are the widths of pieces D and F, the ends of the hot highlight. The
    // other widths are fixed, and the 7 of piece A is where the first item is expected to start.
    MenuSkin(int hotLeftWidth, int hotRightWidth) {
        const std::array<int, SkinFile::MenuPieceCount> widths = {7, 5, 6, hotLeftWidth, 4, hotRightWidth, 2, 4, 3};
        QImage strip(std::accumulate(widths.begin(), widths.end(), 0), BarHeight, QImage::Format_RGB32);
        QPainter painter(&strip);
        // The increment adds the width of the piece just drawn and only then moves to the next.
        // With both hot ends 3 wide the pieces start at 0, 7, 12, 18, 21, 25, 28, 30 and 34, in a
        // strip 37 wide.
        for (int piece = 0, x = 0; piece < SkinFile::MenuPieceCount; x += widths[piece++]) {
            record.menu[piece] = QRect(x, 0, widths[piece], BarHeight);
            painter.fillRect(record.menu[piece], PieceColours[piece]);
        }
        // Painting ends before the strip is handed on, so the picture is made from finished pixels
        // with no painter active on the image.
        painter.end();
        picture = SkinPicture(strip);
        for (int which = 0; which < SkinFile::MenuTextColourCount; ++which)
            record.menuText[which] = Stored(TextColours[which]);
        // The tests measure captions with this same font through SkinFont::ToQFont, so expected
        // widths follow whichever font the machine really supplies.
        record.menuFont.height = -14;
        record.menuFont.weight = 700;
        record.menuFont.faceName = "DejaVu Sans";
    }
    SkinFile::Record record;
    SkinPicture picture;
};

// A shown window whose menu bar (File, Edit, the plain item "Tips && &Now", view) the skin's has
// taken over.
struct SkinnedWindow {
    // The menus are filled and the window shown before Take and Layout, so a test starts with a
    // bar already laid out. Item indices follow the order of adding: File 0, Edit 1, the plain
    // item 2, view 3.
    explicit SkinnedWindow(int hotLeftWidth = 3, int hotRightWidth = 3)
        : skin(hotLeftWidth, hotRightWidth), menus(new QMenuBar(&window)), bar(window, skin.record, skin.picture) {
        file = menus->addMenu("&File");
        file->addAction("Open");
        edit = menus->addMenu("&Edit");
        edit->addAction("Copy");
        now = menus->addAction("Tips && &Now");
        view = menus->addMenu("&view");
        view->addAction("Zoom");
        window.setGeometry(40, 40, WindowWidth, 300);
        window.show();
        bar.Take(menus);
        bar.Layout(Caption, WindowWidth);
    }
    QPoint Global(QPoint point) const { return window.mapToGlobal(point); }

    // Declaration order matters: bar is constructed from skin and window, so it must come after
    // both. It is also destroyed before them, while the window and its child menu bar still exist.
    MenuSkin skin;
    QWidget window;
    QMenuBar* menus;
    SkinMenuBar bar;
    QMenu* file;
    QMenu* edit;
    QAction* now;
    QMenu* view;
};

// The image has the window's size, so bar coordinates can be used on it directly. The black
// background is neither a piece colour nor a text colour, so a black pixel is one the bar left
// alone.
QImage Painted(const SkinnedWindow& skinned, bool windowActive) {
    QImage image(skinned.window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    skinned.bar.Paint(painter, windowActive);
    return image;
}

// Collects the distinct colours in the rectangle. QRect's bottom and right are its last row and
// column, hence the inclusive loops. Smoothed glyph edges add blended colours, so tests ask
// whether a colour is contained and do not compare whole sets.
QSet<QRgb> ColoursIn(const QImage& image, const QRect& rect) {
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Delivers the event straight to the menu, even when the point lies outside it over the bar, much
// as an open popup receives the pointer's events. A move carries no button, so it counts as
// hovering and not as dragging.
void SendMouse(QMenu& menu, QEvent::Type type, QPoint global) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, menu.mapFromGlobal(QPointF(global)), QPointF(global), button, button, Qt::NoModifier);
    QApplication::sendEvent(&menu, &event);
}

// The event carries no text, so the bar can only go by the key code and the modifier.
QKeyEvent AltKey(int key) { return QKeyEvent(QEvent::KeyPress, key, Qt::AltModifier); }

// Acts from inside the menus' loops: each step runs once the menu of its item shows. A menu
// still open 5 seconds on, stuck on a step or opened after the last, is closed, so a fault fails
// the test instead of hanging it.
class MenuScript {
public:
    // The index is the bar's item whose menu must be open, and act receives that menu. Steps run
    // strictly in order, so the same item may appear more than once.
    struct Step {
        int item;
        std::function<void(QMenu&)> act;
    };

    // Must be constructed before the press or key that opens a menu, because that call returns
    // only when the menus are closed. The timer keeps firing inside their loops. The 5 seconds
    // count from here for the whole script, not for each step.
    MenuScript(const SkinMenuBar& bar, std::vector<Step> steps) : bar_(bar), steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(10);
        started_.start();
    }
    // Every step ran, and no menu had to be closed for the test to go on.
    bool Completed() const { return finished() && !rescued_; }

private:
    bool finished() const { return next_ == steps_.size(); }

    void Poll() {
        // Between two menus there may be none, or one not yet visible. The step then simply waits
        // for a later tick, as it does while another item's menu is open.
        QMenu* menu = bar_.OpenMenu();
        if (!finished() && menu && menu->isVisible() && bar_.OpenItem() == steps_[next_].item) {
            // The index advances before act runs, so if act handles events and the timer fires
            // again inside it, the same step cannot run twice.
            steps_[next_++].act(*menu);
        } else if (started_.hasExpired(5000)) {
            // Only the topmost popup is closed on a tick. If a submenu is open over its menu,
            // later ticks close the rest.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                rescued_ = true;
                popup->close();
            }
        }
    }

    const SkinMenuBar& bar_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool rescued_ = false;
    QTimer poll_;
    QElapsedTimer started_;
};

}  // namespace

// Each test builds its own window and bar, so no hot item, open menu or repaint count carries over
// from one to the next.
class TestSkinMenuBar : public QObject {
    Q_OBJECT

private slots:
    // An item is as wide as its caption plus the two highlight ends, but the ends count as at
    // least 10 pixels: 6 + 7 gives 13, while 3 + 4 gives 7 and is raised to 10.
    void laysItemsOutInOneRowAfterTheBarsLeftEnd_data() {
        QTest::addColumn<int>("hotLeft");
        QTest::addColumn<int>("hotRight");
        QTest::addColumn<int>("padding");
        QTest::newRow("highlight ends wider than 10 pixels") << 6 << 7 << 13;
        QTest::newRow("highlight ends narrower than 10 pixels") << 3 << 4 << 10;
    }
    void laysItemsOutInOneRowAfterTheBarsLeftEnd() {
        QFETCH(int, hotLeft);
        QFETCH(int, hotRight);
        QFETCH(int, padding);
        SkinnedWindow skinned(hotLeft, hotRight);
        const SkinMenuBar& bar = skinned.bar;
        const QFontMetrics metrics(SkinFont::ToQFont(skinned.skin.record.menuFont));

        QVERIFY(skinned.menus->isHidden());
        QCOMPARE(bar.ItemCount(), 4);
        QCOMPARE(bar.Height(), BarHeight);
        QCOMPARE(bar.Area(), QRect(0, Caption, WindowWidth, BarHeight));
        QCOMPARE(bar.ItemRect(0), QRect(7, Caption, metrics.horizontalAdvance("File") + padding, BarHeight));
        // The caption is measured as drawn: "&&" counts as one ampersand and the mark before the N
        // takes no width. QRect::right() is the item's last column, so the next item starts one
        // further on.
        QCOMPARE(bar.ItemRect(2), QRect(bar.ItemRect(1).right() + 1, Caption, metrics.horizontalAdvance("Tips & Now") + padding, BarHeight));
    }

    void barWithoutVisibleItemsTakesNoRoom() {
        QWidget window;
        auto* menus = new QMenuBar(&window);
        const MenuSkin skin(3, 3);
        SkinMenuBar bar(window, skin.record, skin.picture);
        // A failed QVERIFY2 returns from this lambda only, so the test goes on to the following
        // states, and the message tells which one failed.
        const auto expectNoBar = [&](const char* state) {
            bar.Layout(Caption, WindowWidth);
            QVERIFY2(!bar.HasItems(), state);
            QVERIFY2(bar.Height() == 0, state);
            QVERIFY2(bar.Area().isEmpty(), state);
        };
        bar.Take(nullptr);
        expectNoBar("no bar taken");
        bar.Take(menus);
        expectNoBar("an empty bar");
        menus->addSeparator();
        menus->addMenu("&Hidden")->menuAction()->setVisible(false);
        expectNoBar("only a separator and a hidden menu");
    }

    void skipsHiddenItemsAndSeparatorsUntilShown() {
        SkinnedWindow skinned;
        const QFontMetrics metrics(SkinFont::ToQFont(skinned.skin.record.menuFont));
        // Declared after the window, so it is destroyed first and its action leaves a menu bar
        // that still exists.
        QMenu hidden("&Hidden");
        hidden.menuAction()->setVisible(false);
        // The actions are now File, separator, Hidden, Edit, the plain item, view. Four of them
        // count as items, so index 1 is Edit, directly after File. Once Hidden is shown it takes
        // index 1 and the count becomes 5, with no call to Layout.
        skinned.menus->insertSeparator(skinned.edit->menuAction());
        skinned.menus->insertMenu(skinned.edit->menuAction(), &hidden);

        QCOMPARE(skinned.bar.ItemCount(), 4);
        QCOMPARE(skinned.bar.ItemRect(1).left(), skinned.bar.ItemRect(0).right() + 1);
        QCOMPARE(skinned.bar.ItemRect(1).width(), metrics.horizontalAdvance("Edit") + 10);

        hidden.menuAction()->setVisible(true);
        QCOMPARE(skinned.bar.ItemCount(), 5);
        QCOMPARE(skinned.bar.ItemRect(1).width(), metrics.horizontalAdvance("Hidden") + 10);
    }

    void actionsChangedLaterLayTheBarOutAgain() {
        SkinnedWindow skinned;
        SkinMenuBar& bar = skinned.bar;
        // The spy starts after the first layout, so it counts only the changes below: one repaint
        // each for adding, renaming and removing, 3 in all.
        QSignalSpy repaints(&bar, &SkinMenuBar::RepaintNeeded);

        skinned.menus->addMenu("&Late");
        QCOMPARE(bar.ItemCount(), 5);
        QCOMPARE(bar.ItemRect(4).left(), bar.ItemRect(3).right() + 1);
        QCOMPARE(repaints.count(), 1);

        const int fileWidth = bar.ItemRect(0).width();
        skinned.file->setTitle("&File and more");
        QVERIFY(bar.ItemRect(0).width() > fileWidth);
        QCOMPARE(bar.ItemRect(1).left(), bar.ItemRect(0).right() + 1);

        skinned.menus->removeAction(skinned.now);
        QCOMPARE(bar.ItemCount(), 4);
        QCOMPARE(repaints.count(), 3);
        QVERIFY(repaints.last().at(0).toRect().contains(bar.Area()));
    }

    void paintsTheBarPiecesAndTheHotHighlight() {
        SkinnedWindow skinned;
        skinned.bar.MouseMove(skinned.bar.ItemRect(1).center());
        const QImage image = Painted(skinned, true);
        const QRect normal = skinned.bar.ItemRect(0);
        const QRect hot = skinned.bar.ItemRect(1);

        // The samples lie on the bar's top row, clear of the captions' glyphs. An item that is not
        // hot has no background of its own and shows the bar's middle piece.
        QCOMPARE(image.pixel(0, Caption), PieceColours[SkinFile::BarLeft].rgb());
        QCOMPARE(image.pixel(normal.left(), Caption), PieceColours[SkinFile::BarMiddle].rgb());
        QCOMPARE(image.pixel(WindowWidth - 1, Caption), PieceColours[SkinFile::BarRight].rgb());
        QCOMPARE(image.pixel(hot.left(), Caption), PieceColours[SkinFile::HotLeft].rgb());
        QCOMPARE(image.pixel(hot.center().x(), Caption), PieceColours[SkinFile::HotMiddle].rgb());
        QCOMPARE(image.pixel(hot.right(), Caption), PieceColours[SkinFile::HotRight].rgb());
        QCOMPARE(image.pixel(0, Caption - 1), qRgb(0, 0, 0));  // nothing above the bar
    }

    // The disabled colour wins over the hot one: an inactive window greys its captions even under
    // the pointer.
    void paintsCaptionsInTheColourOfTheirState_data() {
        QTest::addColumn<bool>("hot");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("itemEnabled");
        QTest::addColumn<int>("colour");
        QTest::newRow("normal") << false << true << true << int(SkinFile::MenuNormal);
        QTest::newRow("hot") << true << true << true << int(SkinFile::MenuHot);
        QTest::newRow("window inactive") << false << false << true << int(SkinFile::MenuDisabled);
        QTest::newRow("hot in an inactive window") << true << false << true << int(SkinFile::MenuDisabled);
        QTest::newRow("item disabled") << false << true << false << int(SkinFile::MenuDisabled);
    }
    void paintsCaptionsInTheColourOfTheirState() {
        QFETCH(bool, hot);
        QFETCH(bool, windowActive);
        QFETCH(bool, itemEnabled);
        QFETCH(int, colour);
        SkinnedWindow skinned;
        skinned.file->menuAction()->setEnabled(itemEnabled);
        const QRect item = skinned.bar.ItemRect(0);
        if (hot)
            skinned.bar.MouseMove(item.center());

        // All four text colours are checked, so the right one must be present and the other three
        // absent. Each has a component of 255, which no piece reaches, so a background cannot pass
        // for text.
        const QSet<QRgb> colours = ColoursIn(Painted(skinned, windowActive), item);
        for (int which = 0; which < SkinFile::MenuTextColourCount; ++which)
            QCOMPARE(colours.contains(TextColours[which].rgb()), which == colour);
    }

    void pointerMakesTheItemUnderItHot() {
        SkinnedWindow skinned;
        SkinMenuBar& bar = skinned.bar;
        QSignalSpy repaints(&bar, &SkinMenuBar::RepaintNeeded);

        // MouseMove tells whether the point lies on the bar, not whether an item is hot or has
        // changed. That is why the empty end below also gives true while the hot item becomes -1.
        QVERIFY(bar.MouseMove(bar.ItemRect(1).center()));
        QCOMPARE(bar.HotItem(), 1);
        QCOMPARE(repaints.count(), 1);
        QVERIFY(repaints.last().at(0).toRect().contains(bar.ItemRect(1)));

        QVERIFY(bar.MouseMove(bar.ItemRect(1).topLeft()));
        QCOMPARE(repaints.count(), 1);  // still the same item

        QVERIFY(bar.MouseMove(QPoint(WindowWidth - 10, Caption + 5)));  // the bar's empty end
        QCOMPARE(bar.HotItem(), -1);
        QCOMPARE(repaints.count(), 2);
        // The repaint must cover the item that lost its highlight, or the old highlight would stay
        // on screen.
        QVERIFY(repaints.last().at(0).toRect().contains(bar.ItemRect(1)));

        QVERIFY(!bar.MouseMove(QPoint(bar.ItemRect(0).center().x(), Caption + BarHeight)));  // just below
        // Makes an item hot again, since otherwise Leave would have nothing to clear.
        bar.MouseMove(bar.ItemRect(0).center());
        bar.Leave();
        QCOMPARE(bar.HotItem(), -1);
    }

    void pressOnAnItemWithoutMenuTriggersIt() {
        SkinnedWindow skinned;
        QSignalSpy triggered(skinned.now, &QAction::triggered);

        // No script is needed here: an item without a menu triggers its action within the call and
        // opens no loop.
        QVERIFY(skinned.bar.MousePress(skinned.bar.ItemRect(2).center()));
        QCOMPARE(triggered.count(), 1);
        QVERIFY(skinned.bar.MousePress(QPoint(WindowWidth - 10, Caption + 5)));  // the bar, no item
        QVERIFY(!skinned.bar.MousePress(QPoint(10, Caption + BarHeight + 5)));
        QCOMPARE(triggered.count(), 1);
    }

    void pressOpensTheMenuBelowItsItemAndArrowsGoRound() {
        SkinnedWindow skinned;
        const SkinMenuBar& bar = skinned.bar;
        // Makes a step that only sends one key. The inner lambda copies the key, because the
        // parameter is gone by the time the step runs.
        const auto key = [](int key) { return [key](QMenu& menu) { QTest::keyClick(&menu, Qt::Key(key)); }; };
        MenuScript script(bar, {
            {0, [&](QMenu& menu) {
                 // A failed check leaves the step before its key is sent, so the menu stays open
                 // until the script closes it and Completed() turns false.
                 QCOMPARE(&menu, skinned.file);
                 // The bar's last row is 24 + 20 - 1 = 43, so the menu's top left corner belongs
                 // at y 44 in the window, at the item's left edge.
                 QCOMPARE(menu.pos(), skinned.Global(bar.ItemRect(0).bottomLeft() + QPoint(0, 1)));
                 const QImage image = Painted(skinned, true);
                 QCOMPARE(image.pixel(bar.ItemRect(0).topLeft()), PieceColours[SkinFile::PressedLeft].rgb());
                 QVERIFY(ColoursIn(image, bar.ItemRect(0)).contains(TextColours[SkinFile::MenuPressed].rgb()));
                 QTest::keyClick(&menu, Qt::Key_Right);
             }},
            {1, key(Qt::Key_Right)},  // passes the plain item, which has no menu
            {3, key(Qt::Key_Right)},  // round to the first
            {0, key(Qt::Key_Left)},   // back round to the last
            {3, key(Qt::Key_Escape)},
        });

        // Returns only after Escape in the last step has closed the menu, so the script's result
        // can be read on the next line.
        QVERIFY(skinned.bar.MousePress(bar.ItemRect(0).center()));
        QVERIFY(script.Completed());
        QCOMPARE(bar.OpenItem(), -1);
        QVERIFY(!bar.OpenMenu());
    }

    void arrowsInsideSubmenusStayTheMenus() {
        SkinnedWindow skinned;
        QMenu* recent = skinned.file->addMenu("Recent");
        recent->addAction("a.mp3");
        MenuScript script(skinned.bar, {{0, [&](QMenu& menu) {
            // With the submenu's entry active, Right must open the submenu and not move on to
            // Edit, and Left must close only the submenu. The bar's item therefore stays 0
            // throughout.
            menu.setActiveAction(recent->menuAction());
            QTest::keyClick(&menu, Qt::Key_Right);
            QVERIFY(recent->isVisible());
            QTest::keyClick(recent, Qt::Key_Left);
            QVERIFY(!recent->isVisible());
            QVERIFY(menu.isVisible());
            QCOMPARE(skinned.bar.OpenItem(), 0);
            QTest::keyClick(&menu, Qt::Key_Escape);
        }}});

        skinned.bar.MousePress(skinned.bar.ItemRect(0).center());
        QVERIFY(script.Completed());
    }

    void pointerOverAnotherItemOpensItsMenu() {
        SkinnedWindow skinned;
        const SkinMenuBar& bar = skinned.bar;
        const auto centre = [&](int item) { return skinned.Global(bar.ItemRect(item).center()); };
        MenuScript script(bar, {
            {0, [&](QMenu& menu) { SendMouse(menu, QEvent::MouseMove, centre(1)); }},
            {1, [&](QMenu& menu) {
                 // Hovering over an item without a menu must leave Edit's menu open, so the same
                 // step can go on to press over item 3, which switches to its menu.
                 SendMouse(menu, QEvent::MouseMove, centre(2));  // the plain item opens nothing
                 QVERIFY(menu.isVisible());
                 SendMouse(menu, QEvent::MouseButtonPress, centre(3));
             }},
            {3, [&](QMenu& menu) { SendMouse(menu, QEvent::MouseButtonPress, centre(3)); }},  // its own item closes it
        });

        skinned.bar.MousePress(bar.ItemRect(0).center());
        QVERIFY(script.Completed());
        QCOMPARE(bar.OpenItem(), -1);
    }

    void altWithAMarkedLetterOpensItsItem() {
        SkinnedWindow skinned;
        QSignalSpy triggered(skinned.now, &QAction::triggered);
        // Only Alt+V opens a menu, so one step is enough. Alt+N triggers the plain item directly,
        // and the count of 1 also shows that Alt+V did not trigger it.
        MenuScript script(skinned.bar, {{3, [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }}});

        QVERIFY(skinned.bar.KeyPress(AltKey(Qt::Key_V)));  // "&view" marks a small v
        QVERIFY(script.Completed());
        QVERIFY(skinned.bar.KeyPress(AltKey(Qt::Key_N)));  // "Tips && &Now": the "&&" marks nothing
        QCOMPARE(triggered.count(), 1);
    }

    void otherKeysAreLeftToTheWindow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt with an unmarked letter") << int(Qt::Key_Q) << int(Qt::AltModifier);
        QTest::newRow("Alt with the ampersand") << int(Qt::Key_Ampersand) << int(Qt::AltModifier);
        QTest::newRow("a marked letter alone") << int(Qt::Key_F) << int(Qt::NoModifier);
        QTest::newRow("Ctrl with a marked letter") << int(Qt::Key_F) << int(Qt::ControlModifier);
        QTest::newRow("F4 alone") << int(Qt::Key_F4) << int(Qt::NoModifier);
    }
    void otherKeysAreLeftToTheWindow() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SkinnedWindow skinned;
        // With no steps the script counts as finished at once and serves only to close a menu
        // opened by mistake, so that KeyPress can return and the check can fail.
        const MenuScript watchdog(skinned.bar, {});

        QVERIFY(!skinned.bar.KeyPress(QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers))));
        QVERIFY(skinned.window.isVisible());
    }

    void altF4ClosesTheWindow() {
        SkinnedWindow skinned;
        // Closing a window hides it, and the object lives on as a member of SkinnedWindow, so its
        // visibility can still be asked.
        QVERIFY(skinned.bar.KeyPress(AltKey(Qt::Key_F4)));
        QVERIFY(!skinned.window.isVisible());
    }

    void releaseGivesTheWindowItsBarBack() {
        SkinnedWindow skinned;
        // The spy is in place before Release, so the count of 0 covers both the release itself and
        // the menu added afterwards, which the bar must no longer follow.
        QSignalSpy repaints(&skinned.bar, &SkinMenuBar::RepaintNeeded);
        skinned.bar.Release();

        QVERIFY(skinned.menus->isVisible());
        QCOMPARE(skinned.bar.ItemCount(), 0);
        QVERIFY(skinned.bar.Area().isEmpty());
        skinned.menus->addMenu("&Late");
        QCOMPARE(skinned.bar.ItemCount(), 0);
        QCOMPARE(repaints.count(), 0);
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its generated moc code
// has to be included here after it.
QTEST_MAIN(TestSkinMenuBar)
#include "tst_skin_menu_bar.moc"
