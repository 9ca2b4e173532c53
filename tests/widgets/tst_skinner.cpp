// The skinner on real windows (offscreen): the built-in skin's frame, outline, caption buttons,
// sizing zones and menu bar, a file refused, and the window given back.
#include "ClsSkinner.h"
#include "ModalAnswer.h"
#include "SkinFile.h"
#include "SkinMenuBar.h"
#include "SkinPixels.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SkinFile;

namespace {

// Dresses a plain window with the built-in skin and checks geometry, painting, mouse handling and
// release against numbers worked out for a 400 x 300 window. Before each test init() makes a fresh
// window and a skinner with the skin loaded; the test then calls dress() to hook and show the
// window, and cleanup() drops both. Painting is checked by grabbing the window and comparing
// single pixels with the skin's own picture, so no reference images are needed. A test that wants
// a special window (fixed size, a minimum, a menu bar) prepares it before dress().
const QSize DesignWindow(400, 300);
const QColor IconColour(0xC0, 0x20, 0x30);

// A window whose caption carries a plain icon, so the icon's place can be seen in the frame.
class PlainWindow : public QWidget {
public:
    PlainWindow() {
        QPixmap icon(16, 16);
        icon.fill(IconColour);
        setWindowIcon(QIcon(icon));
        setWindowTitle(QStringLiteral("Skinned"));
    }
    // Close events received. The base handler still accepts them, so a counted close also hides
    // the window.
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

}  // namespace

class TestSkinner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInSkinDressesWindow_atDesignGeometry();
    void outlineCutsCornersAndFollowsSize();
    void captionButtons_hoverPressReleaseAndDeactivation();
    void sizingZonesFollowFrame_data();
    void sizingZonesFollowFrame();
    void fixedSizeWindowHasNoSizingZones();
    void refusedFileLeavesWindowAsItWas();
    void menuBarWithItemsTakesHeight_emptyOneDoesNot();
    void unhookGivesWindowBack();

private:
    // Hooks `window_` so that it is 400 x 300 with the frame, shown.
    void dress();
    QImage shot() { return window_->grab().toImage(); }
    // Refers to the skinner's current skin, not a copy: a test that compares across another load
    // has to copy the record first.
    const Skin& skin() const { return *skinner_->LoadedSkin(); }
    QColor pictureAt(QPoint point) const { return skin().picture.pixelColor(point); }
    // Where a piece pixel lands when the piece is drawn at `at` on the window.
    QColor drawnAt(const QImage& image, const QRect& piece, QPoint at) const {
        // The pixel's offset inside the piece is added to `at`: pixel (52, 13) of a piece that
        // starts at (50, 10) is looked up at `at` + (2, 3).
        const QPoint pixel = FirstOpaque(skin().picture, piece);
        return image.pixelColor(at + pixel - piece.topLeft());
    }

    // Declared before the skinner, so that by default too the skinner is destroyed first, while
    // its window still exists.
    std::unique_ptr<PlainWindow> window_;
    std::unique_ptr<ClsSkinner> skinner_;
};

void TestSkinner::init() {
    window_ = std::make_unique<PlainWindow>();
    skinner_ = std::make_unique<ClsSkinner>();
    // A failed check here makes Qt Test pass over the test function, so the tests may use skin()
    // without a null check.
    QVERIFY(skinner_->LoadSkinFromResource(QStringLiteral("DEFAULT"), QStringLiteral("SKIN")));
}

void TestSkinner::cleanup() {
    skinner_.reset();
    window_.reset();
}

void TestSkinner::dress() {
    // The frame adds 5 + 5 to the width and 31 + 5 to the height, so a client area of 390 x 264
    // gives a window of 400 x 300 once hooked.
    window_->setGeometry(100, 100, DesignWindow.width() - 10, DesignWindow.height() - 36);
    QVERIFY(skinner_->HookForm(window_.get()));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestSkinner::builtInSkinDressesWindow_atDesignGeometry() {
    dress();
    QVERIFY(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The client area kept its size and place; the frame grew the window around it.
    QCOMPARE(window_->size(), DesignWindow);
    QCOMPARE(window_->pos(), QPoint(100, 100));
    QCOMPARE(window_->contentsMargins(), QMargins(5, 31, 5, 5));
    QCOMPARE(window_->minimumSize(), QSize(77, 225));
    // QRect takes its second corner as inclusive, hence the (1, 1) taken off: the box covers x 39
    // to 295 and y 1 to 24.
    QCOMPARE(skinner_->CaptionTextBox(), QRect(QPoint(39, 1), QPoint(296, 25) - QPoint(1, 1)));

    const QImage image = shot();
    const Record& record = skin().record;
    QCOMPARE(drawnAt(image, record.buttons[Close].states[Normal], {376, 9}),
             pictureAt(FirstOpaque(skin().picture, record.buttons[Close].states[Normal])));
    QCOMPARE(drawnAt(image, record.buttons[Minimize].states[Normal], {400 - 67, 9}),
             pictureAt(FirstOpaque(skin().picture, record.buttons[Minimize].states[Normal])));
    // The 16 x 16 icon starts at (13, 5), so its last pixel is (28, 20) and (12, 5) is just
    // outside it.
    QCOMPARE(image.pixelColor(13, 5), IconColour);
    QCOMPARE(image.pixelColor(28, 20), IconColour);
    QVERIFY(image.pixelColor(12, 5) != IconColour);
    // The bottom border is painted from its piece, repeated up to the corner.
    const QRect bottom = record.active[BottomMiddle];
    // The bottom border starts at y = 300 - 5 = 295, so y = 297 is row 2 of the piece. Its
    // repetition starts at x = 10, which is why 10 is taken off before the remainder.
    QCOMPARE(image.pixelColor(200, 297), pictureAt(bottom.topLeft() + QPoint((200 - 10) % bottom.width(), 2)));
}

void TestSkinner::outlineCutsCornersAndFollowsSize() {
    dress();
    const QImage& picture = skin().picture;
    const QRect corner = skin().record.active[TopLeft];
    // Alpha is forced to opaque so that only the colour counts. Without a key-coloured corner in
    // the picture the checks below would have nothing to cut.
    QCOMPARE(picture.pixel(corner.topLeft()) | 0xFF000000, KeyColour);  // the skin rounds its corners
    QRegion outline = window_->mask();
    QVERIFY(!outline.contains(QPoint(0, 0)));
    QVERIFY(!outline.contains(QPoint(399, 0)));
    for (QPoint inside : {QPoint(200, 10), QPoint(200, 150), QPoint(2, 150), QPoint(397, 150), QPoint(200, 298)})
        QVERIFY2(outline.contains(inside), qPrintable(QStringLiteral("(%1, %2)").arg(inside.x()).arg(inside.y())));
    // Cutting the corners must not shrink the outline: its bounds still reach all four sides.
    QCOMPARE(outline.boundingRect(), QRect(QPoint(0, 0), DesignWindow));

    // The mask has to be rebuilt for the new size: the cut corner moves to x = 679, and (677,
    // 590), far outside the old outline, must now belong to it.
    window_->resize(680, 600);
    outline = window_->mask();
    QCOMPARE(outline.boundingRect(), QRect(0, 0, 680, 600));
    QVERIFY(!outline.contains(QPoint(679, 0)));
    QVERIFY(outline.contains(QPoint(677, 590)));
}

void TestSkinner::captionButtons_hoverPressReleaseAndDeactivation() {
    dress();
    const Record& record = skin().record;
    // The mouse is aimed at the same opaque pixel that drawnAt() reads, converted from picture to
    // window coordinates.
    const QPoint close = QPoint(376, 9) + FirstOpaque(skin().picture, record.buttons[Close].states[Normal]) -
                         record.buttons[Close].states[Normal].topLeft();
    // Grabs the window anew at each call and compares one pixel of the close button with the piece
    // for `state`.
    const auto shows = [&](ButtonState state) {
        return drawnAt(shot(), record.buttons[Close].states[state], {376, 9}) ==
               pictureAt(FirstOpaque(skin().picture, record.buttons[Close].states[state]));
    };
    // An inactive window shows its buttons as Inactive, so Normal can be expected only once the
    // window is active.
    window_->activateWindow();
    QTRY_VERIFY(window_->isActiveWindow());
    QCOMPARE(skinner_->StateOf(Close), Normal);

    QTest::mouseMove(window_.get(), close);
    QTRY_COMPARE(skinner_->StateOf(Close), Hot);
    QVERIFY(shows(Hot));
    QCOMPARE(skinner_->StateOf(Minimize), Normal);

    QTest::mousePress(window_.get(), Qt::LeftButton, {}, close);
    QCOMPARE(skinner_->StateOf(Close), Pressed);
    QVERIFY(shows(Pressed));
    // The press alone must not close; the close comes with the release over the button.
    QCOMPARE(window_->closes, 0);
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, close);
    QCOMPARE(window_->closes, 1);

    // The accepted close has hidden the window, so it is shown again before the last part.
    window_->show();
    // Sent directly, so the handler has run when sendEvent() returns and no wait is needed.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(window_.get(), &deactivate);
    for (Button button : {Minimize, Maximize, Restore, Close})
        QCOMPARE(skinner_->StateOf(button), Inactive);
    QVERIFY(shows(Inactive));
}

void TestSkinner::sizingZonesFollowFrame_data() {
    // Points are in the 400 x 300 window, border included: x = 2 lies in the 5 wide left border, x
    // = 397 in the right one. The cursor shape travels as an int.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cursor");
    QTest::newRow("left edge") << QPoint(2, 150) << int(Qt::SizeHorCursor);
    QTest::newRow("right edge") << QPoint(397, 150) << int(Qt::SizeHorCursor);
    QTest::newRow("bottom edge") << QPoint(200, 298) << int(Qt::SizeVerCursor);
    QTest::newRow("top-left, caption high") << QPoint(2, 20) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(397, 3) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << QPoint(2, 298) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-right") << QPoint(398, 298) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top edge moves, not sizes") << QPoint(200, 1) << int(Qt::ArrowCursor);
    QTest::newRow("caption") << QPoint(200, 15) << int(Qt::ArrowCursor);
}

void TestSkinner::sizingZonesFollowFrame() {
    QFETCH(QPoint, point);
    QFETCH(int, cursor);
    dress();
    QTest::mouseMove(window_.get(), point);
    QTRY_COMPARE(int(window_->cursor().shape()), cursor);
}

void TestSkinner::fixedSizeWindowHasNoSizingZones() {
    // This is the client size, set before hooking: with the frame the window is still 400 x 300.
    window_->setFixedSize(DesignWindow - QSize(10, 36));
    dress();
    // Both points lie in the left border, where a sizable window would show the horizontal sizing
    // cursor.
    QTest::mouseMove(window_.get(), QPoint(2, 150));
    QTest::mouseMove(window_.get(), QPoint(2, 151));
    QCOMPARE(window_->cursor().shape(), Qt::ArrowCursor);
}

void TestSkinner::refusedFileLeavesWindowAsItWas() {
    dress();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("other.skin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("SKIM#") + QByteArray(2000, '\0'));
    file.close();
    // A copy, since a reference would follow the very record it is meant to check.
    const Record before = skin().record;

    QString message;
    // Set up before the load: the message box is modal, so the load returns only after the box has
    // been answered.
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        message = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(!skinner_->LoadSkinFromFile(path));
    QVERIFY(answer.seen());
    QCOMPARE(message, QStringLiteral("Error: El arhivo no es válido o puede estar dañado"));
    QCOMPARE(skin().record.active, before.active);
    QCOMPARE(window_->contentsMargins(), QMargins(5, 31, 5, 5));
    QVERIFY(!window_->mask().isEmpty());

    // A missing file is no error worth a message.
    ModalAnswer<QMessageBox> none([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    QVERIFY(!skinner_->LoadSkinFromFile(folder.filePath(QStringLiteral("absent.skin"))));
    // Leaves time for a box to turn up before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!none.seen());
}

void TestSkinner::menuBarWithItemsTakesHeight_emptyOneDoesNot() {
    const int barHeight = skin().record.menu[BarLeft].height();
    // With a height of 0 the later comparison could not tell a laid-out bar from none.
    QVERIFY(barHeight > 0);
    // The window owns the bar as its child. It exists before hooking, so the skinner finds it
    // there without items.
    auto* empty = new QMenuBar(window_.get());
    dress();
    QCOMPARE(window_->contentsMargins().top(), 31);
    QVERIFY(skinner_->MenuBar() && !skinner_->MenuBar()->HasItems());

    // Items given later re-lay the frame.
    empty->addMenu(QStringLiteral("&Файл"))->addAction(QStringLiteral("Открыть"));
    QTRY_COMPARE(window_->contentsMargins().top(), 31 + barHeight);
    // The window's own bar stays hidden while the skin's bar stands in for it, and UnHookForm()
    // has to show it again.
    QVERIFY(empty->isHidden());
    skinner_->UnHookForm(window_.get());
    QVERIFY(!empty->isHidden());
}

void TestSkinner::unhookGivesWindowBack() {
    window_->setMinimumSize(120, 90);
    dress();
    // The frame is added to the window's own minimum: 120 + 10 = 130 wide. In height 90 + 36 = 126
    // is below the skin's 225, so 225 wins.
    QCOMPARE(window_->minimumSize(), QSize(130, 225));  // the skin asks for more height
    skinner_->UnHookForm(window_.get());
    QVERIFY(!window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window_->contentsMargins(), QMargins());
    QCOMPARE(window_->minimumSize(), QSize(120, 90));
    QVERIFY(window_->mask().isEmpty());
    QCOMPARE(skinner_->HookedWindow(), nullptr);
    // The window's events are its own again: the frame's old places do nothing.
    QTest::mouseMove(window_.get(), QPoint(376, 9));
    QCOMPARE(skinner_->StateOf(Close), Normal);
}

QTEST_MAIN(TestSkinner)
#include "tst_skinner.moc"
