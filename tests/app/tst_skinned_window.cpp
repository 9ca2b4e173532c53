// The player's main window in its built-in skin on a real X server with a window manager: the
// outline the server holds, the painted frame, the caption buttons under real pointer events,
// and the window moved and sized by dragging its caption and corner.
#include "DesktopSession.h"
#include "PlayerCopy.h"
#include "SkinFile.h"
#include "SkinPixels.h"
#include "XWindowContents.h"

#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>

using namespace SkinFile;

namespace {

// A fixed pause for moments with no visible change to poll for: between a press and the first drag
// step, and after a release that must do nothing.
constexpr int SettleMs = 150;

}  // namespace

// One program and one window serve all the tests, so each starts from what the one before left
// behind. Qt Test runs the slots in their declared order.
class TestSkinnedWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void outlineAndFrameComeFromSkin();
    void closeButton_hoverPressAndMovingOff();
    void captionDragMoves_cornerDragSizes();
    // Stays last: it ends the process that the other tests share.
    void closeButtonClickEndsProgram();

private:
    // Whether the close button shows the picture of `state` on the server.
    bool closeShows(ButtonState state) const;
    // A point in window coordinates, worked out from the window's current width, so it must be
    // asked for again after a resize.
    QPoint closePoint() const;

    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    std::unique_ptr<XWindowContents> server_;
    std::optional<Skin> skin_;
    // Borrowed from player_, which hands it out by reference in Start(); not to be used once
    // player_ is reset.
    QProcess* program_ = nullptr;
    QString window_;
};

void TestSkinnedWindow::initTestCase() {
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QFile builtIn(QStringLiteral(":/SKIN/DEFAULT"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    skin_ = SkinFile::Read(builtIn.readAll());
    QVERIFY(skin_);
    server_ = std::make_unique<XWindowContents>(desktop_->Display());
    QVERIFY(server_->IsOpen());
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
    program_ = &player_->Start();
    const QStringList windows = player_->AwaitWindows(*program_);
    QCOMPARE(windows.size(), 1);
    window_ = windows.first();
    QVERIFY(desktop_->Activate(window_));
}

// Runs after a skipped or failed start too, when some pointers are still null. The desktop goes
// last, since the player and the server connection were both made from it.
void TestSkinnedWindow::cleanupTestCase() {
    player_.reset();
    server_.reset();
    desktop_.reset();
}

QPoint TestSkinnedWindow::closePoint() const {
    // `right` is the distance from the window's right edge to the button's left side. With a width
    // of 400, right 30, top 5, a picture at (100, 50) and its first opaque pixel at (103, 51), the
    // point is (370, 5) + (3, 1) = (373, 6).
    const CaptionButton& close = skin_->record.buttons[Close];
    return QPoint(desktop_->WindowSize(window_).width() - close.right, close.top) +
           FirstOpaque(skin_->picture, close.states[Normal]) - close.states[Normal].topLeft();
}

bool TestSkinnedWindow::closeShows(ButtonState state) const {
    const CaptionButton& close = skin_->record.buttons[Close];
    const QRect piece = close.states[state];
    const QImage shown = server_->Pixels(window_);
    // A failed grab counts as "not shown", so a QTRY_VERIFY around this call simply polls again.
    if (shown.isNull())
        return false;
    // Every opaque pixel of the state's picture must be on the screen, not just one.
    const QPoint origin(shown.width() - close.right, close.top);
    int compared = 0;
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x) {
            // Alpha is forced to full before both comparisons, so only the colour decides. Pixels
            // of the key colour are not part of the button and are skipped.
            const QRgb wanted = skin_->picture.pixel(piece.topLeft() + QPoint(x, y)) | 0xFF000000;
            if (wanted == KeyColour)
                continue;
            if (shown.pixel(origin + QPoint(x, y)) != wanted)
                return false;
            ++compared;
        }
    // An empty or wholly key-coloured piece would otherwise match anything.
    return compared > 0;
}

void TestSkinnedWindow::outlineAndFrameComeFromSkin() {
    const QSize size = desktop_->WindowSize(window_);
    QVERIFY(size.isValid());
    QCOMPARE(desktop_->FrameExtents(window_), QSize(0, 0));  // no frame of the window manager's
    // The shape's bounds fill the window, yet both top corner pixels are cut out of it.
    const QRegion shape = server_->Shape(window_);
    QCOMPARE(shape.boundingRect(), QRect(QPoint(0, 0), size));
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(size.width() - 1, 0)));
    for (QPoint inside : {QPoint(size.width() / 2, 10), QPoint(size.width() / 2, size.height() / 2), QPoint(2, size.height() / 2)})
        QVERIFY(shape.contains(inside));

    // Waits for the first painting, so the single grab below is not taken too early.
    QTRY_VERIFY(closeShows(Normal));
    // The caption middle repeats across the top; its pixel at the window's middle column.
    const QImage shown = server_->Pixels(window_);
    const QRect middle = skin_->record.active[CaptionMiddle];
    const int x = size.width() / 2 + 3;
    // The middle piece starts after the corner and the left caption piece. At width 400, x is 203;
    // with pieces 10 and 50 wide and a middle 20 wide, the column is (203 - 60) % 20 = 3.
    const int column = (x - skin_->record.active[TopLeft].width() - skin_->record.active[CaptionLeft].width()) % middle.width();
    QCOMPARE(shown.pixel(x, 28), skin_->picture.pixel(middle.x() + column, 28) | 0xFF000000);
}

void TestSkinnedWindow::closeButton_hoverPressAndMovingOff() {
    const QPoint close = closePoint();
    QVERIFY(desktop_->MovePointer(window_, close.x(), close.y()));
    QTRY_VERIFY(closeShows(Hot));
    QVERIFY(desktop_->PressLeftButton());
    QTRY_VERIFY(closeShows(Pressed));
    // Pressed, then moved off and let go elsewhere: the window stays.
    QVERIFY(desktop_->MovePointer(window_, close.x() - 120, close.y()));
    // The release is sent only after the program has shown that it noticed the pointer leaving.
    QTRY_VERIFY(closeShows(Normal));
    QVERIFY(desktop_->ReleaseLeftButton());
    // Gives a mistaken close time to happen; checked at once, the process would still be running
    // either way.
    QTest::qWait(SettleMs);
    QCOMPARE(program_->state(), QProcess::Running);
}

void TestSkinnedWindow::captionDragMoves_cornerDragSizes() {
    const QPoint before = desktop_->WindowPosition(window_);
    const QSize size = desktop_->WindowSize(window_);
    QVERIFY(desktop_->MovePointer(window_, size.width() / 2, 15));
    QVERIFY(desktop_->PressLeftButton());
    QTest::qWait(SettleMs);
    for (int step = 0; step < 4; ++step) {
        // Steps are relative to the pointer because the window moves along with it. Four steps of
        // (15, 10) give the (60, 40) expected below.
        QVERIFY(desktop_->MovePointerBy(15, 10));
        QTest::qWait(30);
    }
    QVERIFY(desktop_->ReleaseLeftButton());
    QTRY_COMPARE(desktop_->WindowPosition(window_), before + QPoint(60, 40));
    QCOMPARE(desktop_->WindowSize(window_), size);

    // Two pixels inside the bottom right corner, to catch the sizing border; `size` still holds,
    // as the move left it unchanged. Four steps of (10, 8) add (40, 32).
    QVERIFY(desktop_->MovePointer(window_, size.width() - 2, size.height() - 2));
    QVERIFY(desktop_->PressLeftButton());
    QTest::qWait(SettleMs);
    for (int step = 0; step < 4; ++step) {
        QVERIFY(desktop_->MovePointerBy(10, 8));
        QTest::qWait(30);
    }
    QVERIFY(desktop_->ReleaseLeftButton());
    QTRY_COMPARE(desktop_->WindowSize(window_), size + QSize(40, 32));
    // The outline follows the new size.
    QTRY_COMPARE(server_->Shape(window_).boundingRect(), QRect(QPoint(0, 0), size + QSize(40, 32)));
}

void TestSkinnedWindow::closeButtonClickEndsProgram() {
    const QPoint close = closePoint();
    QVERIFY(desktop_->MovePointer(window_, close.x(), close.y()));
    // The button must have noticed the pointer before the press is sent.
    QTRY_VERIFY(closeShows(Hot));
    QVERIFY(desktop_->PressLeftButton());
    QVERIFY(desktop_->ReleaseLeftButton());
    QVERIFY2(program_->waitForFinished(PlayerCopy::ExitTimeoutMs), "the close button did not end the program");
    QCOMPARE(program_->exitCode(), 0);
    QVERIFY2(QFile::exists(player_->SettingsPath()), "the close by the skin's button saved no settings");
}

// The test needs no Qt GUI application of its own: it drives and reads the windows through the
// desktop and server helpers.
QTEST_GUILESS_MAIN(TestSkinnedWindow)
#include "tst_skinned_window.moc"
