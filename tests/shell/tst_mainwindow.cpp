// The main window in a temporary program folder, on the offscreen platform: creation, settings
// read and written at start and close, the layout, the information panel, the hook and the
// system menu, the help window.

#include "AboutForm.h"
#include "ClickableImage.h"
#include "EntryRoutine.h"
#include "INI.h"
#include "LayoutController.h"
#include "MainWindowLifecycle.h"
#include "ModalAnswer.h"
#include "PictureBox.h"
#include "ShellTexts.h"
#include "SystemCommand.h"
#include "SpectrumDisplay.h"
#include "SystemMenu.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "StartedWindow.h"
#include "frmMainCentr.h"
#include "ImmutableFolders.h"
#include "ucHyperListNG.h"

#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
// One section holds two kinds of values. Keys 4 to 8 are the window's state, left, top, width and
// height; keys 1, 2, 3 and 04 are the list's column widths.
const QString Geometry = QStringLiteral("ColumnWidth");

// The default is a text no test stores, so a missing key cannot be confused with an empty or zero
// value.
QString setting(const QString& section, const QString& key) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), section, key, QStringLiteral("<absent>"));
}

// The widgets that got paint events.
struct PaintedWidgets : QObject {
    // Collects across all widgets once the object is installed on the application. A test clears
    // the set before each step it wants to judge by itself.
    QSet<QObject*> widgets;
    // Returning false lets each event go on to its widget, so watching does not change what is
    // painted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            widgets.insert(watched);
        return false;
    }
};

// The layout follows the client area, inside the skin's frame.
void resizeClient(QWidget& window, QSize client) {
    // The contents margins are the width of the skin's frame. With 5 left, right and below and 31
    // above, a client of 1000 x 700 needs a window of 1010 x 736.
    const QMargins frame = window.contentsMargins();
    window.resize(client.grownBy(frame));
}

}  // namespace

// Each test begins with a TempProgramFolder of its own, and stored settings are written into it
// before the window is created, since they are read at start. The tests then compare controls
// while the window is open, or read the settings back after the close has written them.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesFoldersAndWritesSettingsAtClose();
    void badSettingsStartWithDefaults_data();
    void badSettingsStartWithDefaults();
    void geometryIsKeptOnlyInTheNormalState_data();
    void geometryIsKeptOnlyInTheNormalState();
    void windowCannotBeMadeSmallerThanTheMinimum();
    void storedGeometryIsHeldToTheScreen_data();
    void storedGeometryIsHeldToTheScreen();
    void bandsFollowTheWindowWidth();
    void analyserBackgroundCoversAWiderBoard();
    void analyserFramesLeaveTheDecorationAlone();
    void infoPanelTogglePushesTheListDown();
    void systemMenuHasTheProgramCommandsAfterTheSystemOnes();
    void aboutCommandGoesThroughTheHookUntilClose();
    void errorMessageCarriesTheAudioErrorCode();
    void closeRunsOnce();
    void listColumnWidthsComeFromTheSettingsAndGoBackAtClose_data();
    void listColumnWidthsComeFromTheSettingsAndGoBackAtClose();
    void helpWindowShowsTheReadme();
    void failedSaveIsToldOnceAndRowsStay();
    void startRemovesLeftoversOfInterruptedSaves();
};

void TestMainWindow::firstStartCreatesFoldersAndWritesSettingsAtClose() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Zarno"));
    QVERIFY(QDir(ProgramFolder::PlayListFolder()).exists());
    QVERIFY2(!QFile::exists(ProgramFolder::SettingsPath()), "nothing is written before the close");
    // Without settings the panel is closed, and the list therefore begins directly below the bands
    // at 219.
    QCOMPARE(window->PicBootBar->height(), 0);
    QCOMPARE(window->ucHyperListNG1->y(), 219);
    QCOMPARE(window->windowState(), Qt::WindowNoState);
    // The stored default of 9950 x 8200 twips is below the minimum size, which is the client
    // area's: the skin's frame goes around it.
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(33, 33));
    // 9950 x 8200 twips would be about 663 x 546 pixels, so the client is held to 680 x 600. The
    // frame adds 5 + 5 across and 31 + 5 down, which gives 690 x 636.
    QCOMPARE(window->Client()->geometry(), QRect(5, 31, 680, 600));
    QCOMPARE(window->size(), QSize(690, 636));

    window->close();
    QCOMPARE(setting(Geometry, "4"), QStringLiteral("0"));
    // Positions are stored in twips, 15 to the pixel: 33 * 15 = 495.
    QCOMPARE(setting(Geometry, "5"), QStringLiteral("495"));
    // The stored size is that of the whole window with its frame, here 690 * 15 = 10350 by 636 *
    // 15 = 9540.
    QCOMPARE(setting(Geometry, "7"), QString::number(window->frameGeometry().width() * 15));
    QCOMPARE(setting(Geometry, "8"), QString::number(window->frameGeometry().height() * 15));
    QCOMPARE(setting("x_list", "PanelInfo"), QStringLiteral("0"));
    // The fourth column is kept under "04" because "4" already holds the window state.
    QCOMPARE(setting(Geometry, "04"), QStringLiteral("220"));
}

// A value that should be a number and is not ends the settings-load step: the panel keeps its
// design state (open, 216 high). Unreadable files behave like absent ones.
void TestMainWindow::badSettingsStartWithDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("panelHeight");
    // The first row stands for a file with nothing in it, where the panel is closed at height 0.
    QTest::newRow("empty file") << QByteArray() << 0;
    // Even a valid stored 219 gives a height of 216 at start. The 219 appears when the panel is
    // opened by its toggle.
    QTest::newRow("stored open") << QByteArray("[x_list]\r\nPanelInfo=219\r\n") << 216;
    QTest::newRow("not a number") << QByteArray("[x_list]\r\nPanelInfo=abc\r\n") << 216;
    QTest::newRow("empty value") << QByteArray("[x_list]\r\nPanelInfo=\r\n") << 216;
    // A key outside its section is not found, so the panel is closed as with no file.
    QTest::newRow("no sections") << QByteArray("PanelInfo=219\r\n") << 0;
    // The length is given because the data contains zero bytes, and without it the array would end
    // before the first of them.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01]=\x80\n\x00", 10) << 0;
    QTest::newRow("overlong line before the key")
        << QByteArray(200000, 'x') + "\n[x_list]\nPanelInfo=219\n" << 216;
    // Bad numbers in the geometry leave the panel closed and the window at its default position;
    // they do not end the step as a bad PanelInfo does.
    QTest::newRow("garbage geometry")
        << QByteArray("[ColumnWidth]\n4=max\n5=left\n7=wide\n8=\xff\xfe\n") << 0;
}

void TestMainWindow::badSettingsStartWithDefaults() {
    QFETCH(QByteArray, content);
    QFETCH(int, panelHeight);
    TempProgramFolder folder;
    // The file has to be there before the window is created, because the start is what reads it.
    QVERIFY(TempProgramFolder::WriteSettings(content));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    QCOMPARE(window->PicBootBar->height(), panelHeight);
    // The open panel pushes the list down by its own height, so 216 puts the list at 435.
    QCOMPARE(window->ucHyperListNG1->y(), 219 + panelHeight);
    QCOMPARE(window->windowState(), Qt::WindowNoState);
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(33, 33));
}

void TestMainWindow::geometryIsKeptOnlyInTheNormalState_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<QString>("storedState");
    // Tells whether the close stores the current position. For a minimised or maximised window the
    // earlier values must stay.
    QTest::addColumn<bool>("rectangleRewritten");
    QTest::newRow("normal") << Qt::WindowNoState << "0" << true;
    QTest::newRow("minimised") << Qt::WindowMinimized << "1" << false;
    QTest::newRow("maximised") << Qt::WindowMaximized << "2" << false;
}

void TestMainWindow::geometryIsKeptOnlyInTheNormalState() {
    QFETCH(Qt::WindowState, state);
    QFETCH(QString, storedState);
    QFETCH(bool, rectangleRewritten);
    TempProgramFolder folder;
    QVERIFY(TempProgramFolder::WriteSettings("[ColumnWidth]\r\n5=1500\r\n6=1200\r\n7=12000\r\n8=9750\r\n"));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // Stored twips divided by 15 give the rectangle: 1500 is 100, 1200 is 80, 12000 is 800 and
    // 9750 is 650.
    QCOMPARE(window->frameGeometry(), QRect(100, 80, 800, 650));
    // The move comes before the change of state and makes the position differ from the stored one.
    // A rewritten rectangle then shows as 200 * 15 = 3000 and 150 * 15 = 2250.
    window->move(200, 150);
    window->setWindowState(state);
    window->close();
    QCOMPARE(setting(Geometry, "4"), storedState);
    QCOMPARE(setting(Geometry, "5"), rectangleRewritten ? QStringLiteral("3000") : QStringLiteral("1500"));
    QCOMPARE(setting(Geometry, "6"), rectangleRewritten ? QStringLiteral("2250") : QStringLiteral("1200"));
    // Width and height are the same in all rows because the window is moved and not resized, so it
    // is keys 5 and 6 that tell a rewrite.
    QCOMPARE(setting(Geometry, "7"), QStringLiteral("12000"));
    QCOMPARE(setting(Geometry, "8"), QStringLiteral("9750"));
}

void TestMainWindow::windowCannotBeMadeSmallerThanTheMinimum() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // The size asked for includes the frame, while the limit is checked on the client: 680 x 600
    // must remain inside it.
    window->resize(300, 200);
    QCOMPARE(window->Client()->size(), QSize(680, 600));
}

// Positions and sizes from a hand-edited or foreign settings file give a window that fits the
// screen's available area, no smaller than its minimum, with its title bar within reach.
void TestMainWindow::storedGeometryIsHeldToTheScreen_data() {
    QTest::addColumn<QByteArray>("geometry");
    QTest::newRow("width at the 32-bit limit") << QByteArray("7=2147483647\r\n");
    // In pixels this is 40000 x 20000, far more than a screen offers.
    QTest::newRow("huge width and height") << QByteArray("7=600000\r\n8=300000\r\n");
    QTest::newRow("far off to the left and down") << QByteArray("5=-2147483648\r\n6=99999999\r\n");
    // 300000 twips are 20000 pixels to the right, and the top is as far above the screen, so both
    // directions have to be corrected.
    QTest::newRow("beyond the right edge") << QByteArray("5=300000\r\n6=-300000\r\n");
    QTest::newRow("negative size") << QByteArray("7=-9000\r\n8=-1\r\n");
}

void TestMainWindow::storedGeometryIsHeldToTheScreen() {
    QFETCH(QByteArray, geometry);
    TempProgramFolder folder;
    // The rows supply just the keys; the section name they belong to is put in front here.
    QVERIFY(TempProgramFolder::WriteSettings("[ColumnWidth]\r\n" + geometry));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    // The limits come from the screen the window is on, so no screen size is fixed here. That
    // screen must have room for the minimum window, or this check and the next could not both
    // hold.
    QVERIFY2(outer.width() <= area.width() && outer.height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height())));
    QVERIFY(window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight());
    // A strip of 100 x 20 at the window's top left corner stands for the title bar. Some part of
    // it must lie in the available area so that the window can still be dragged.
    QVERIFY2(area.intersects(QRect(outer.topLeft(), QSize(100, 20))),
             qPrintable(QStringLiteral("title bar at %1, %2").arg(outer.x()).arg(outer.y())));
}

void TestMainWindow::bandsFollowTheWindowWidth() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // The distances are those of the layout arithmetic: 1000 - 258 = 742, 1000 - 42 = 958 and 1000
    // - 30 = 970, with 700 - 219 = 481 left for the list.
    resizeClient(*window, {1000, 700});
    QCOMPARE(window->PicProcrutka->width(), 742);
    QCOMPARE(window->Board->width(), 958);
    QCOMPARE(window->PictureRith->x(), 970);
    // The help button is placed by the outer width, frame included, and in twips: (1010 * 15 -
    // 420) / 15 = 982.
    QCOMPARE(window->ImgTolBat[6]->x(), (window->frameGeometry().width() * 15 - 420) / 15);
    QCOMPARE(window->ucHyperListNG1->geometry(), QRect(1, 219, 999, 481));
    // Going back to a smaller size shows that the bands shrink again and that the list's height
    // does not keep a trace of the larger window.
    resizeClient(*window, {700, 600});
    QCOMPARE(window->PicProcrutka->width(), 442);
    QCOMPARE(window->Board->width(), 658);
    QCOMPARE(window->ucHyperListNG1->geometry(), QRect(1, 219, 699, 381));
    // The bands are wider than any window on this screen, so growing never uncovers them.
    QVERIFY(window->PicTabList->width() > window->screen()->geometry().width());
}

// On a wider window the analyser's background picture is stretched over the whole board, in the
// analyser's frames as on the idle board: no plain strip at its right end.
void TestMainWindow::analyserBackgroundCoversAWiderBoard() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // This is the outer width. The client has 1090 of it and the board 1090 - 42 = 1048, which
    // meets the check for more than 1000.
    window->resize(1100, window->height());
    const int boardWidth = window->Board->width();
    QVERIFY(boardWidth > 1000);
    // Looks at the last 100 columns of the board and reports a plain strip if each pixel has the
    // background colour. One other pixel is enough to say no. The mask drops the alpha part, as
    // the constant is a bare colour.
    const auto plainRightEnd = [&] {
        const QImage& canvas = window->Board->Canvas();
        for (int x = boardWidth - 100; x < boardWidth; ++x)
            for (int y = 0; y < canvas.height(); ++y)
                if ((canvas.pixel(x, y) & 0xFFFFFF) != SpectrumDisplay::BoardBackground)
                    return false;
        return true;
    };
    // The idle board has to be looked at before the first DrawFrame(), which draws the analyser's
    // picture on the same canvas.
    QVERIFY2(!plainRightEnd(), "the idle board ends in a plain strip");
    const std::vector<float> silence(2048, 0.0f);
    window->Analyser().DrawFrame(silence.data());
    QVERIFY2(!plainRightEnd(), "the analyser's frames end in a plain strip");
}

// The decoration at the right end of the top band lies over the board's last pixels and is
// opaque: the analyser's frames, which change the board under it, do not repaint it.
void TestMainWindow::analyserFramesLeaveTheDecorationAlone() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // The window's first painting must be over before the filter is installed, or it would count
    // the decoration as repainted.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Without this overlap the decoration would be left alone for a trivial reason and the test
    // would show nothing.
    QVERIFY(window->PictureRith->geometry().intersects(window->Board->geometry()));
    // The conversion gives each pixel an alpha value that can be read. A single value below 255
    // would let the board show through and oblige Qt to repaint the decoration with it.
    const QImage decoration = window->PictureRith->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoration.size(), window->PictureRith->size());
    for (int y = 0; y < decoration.height(); ++y)
        for (int x = 0; x < decoration.width(); ++x)
            QCOMPARE(qAlpha(decoration.pixel(x, y)), 255);
    PaintedWidgets painted;
    // Installed on the application, the filter sees the events of all widgets. It is taken off
    // when the object is destroyed at the end of the test.
    qApp->installEventFilter(&painted);
    const std::vector<float> loud(2048, 0.25f), silence(2048, 0.0f);
    // Loud and silent frames alternate, so each picture differs from the one before and the board
    // has a reason to repaint.
    for (const auto* frame : {&loud, &silence, &loud}) {
        painted.widgets.clear();
        window->Analyser().DrawFrame(frame->data());
        // Painting follows later from the event loop, so the board's paint event is awaited first.
        // Only then does the decoration's absence from the set mean anything.
        QTRY_VERIFY(painted.widgets.contains(window->Board));
        QVERIFY(!painted.widgets.contains(window->PictureRith));
    }
}

void TestMainWindow::infoPanelTogglePushesTheListDown() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    // The minimum size still applies, so the height becomes 636 and not 600. The rectangles below
    // are therefore compared with each other and not with fixed numbers.
    window->resize(700, 600);
    const QRect closed = window->ucHyperListNG1->geometry();
    // The button's signal is emitted directly, which tests its connection to the toggle. Later
    // toggles call the layout controller without the button.
    emit window->ImgTolBat[0]->Click();
    QCOMPARE(window->PicBootBar->height(), 219);
    const QRect opened = window->ucHyperListNG1->geometry();
    // The list loses at its top exactly what the panel gains, 219, so its lower edge stays where
    // it was.
    QCOMPARE(opened.top() - closed.top(), 219);
    QCOMPARE(closed.height() - opened.height(), 219);
    // A widget reports the focus only while its window is active, so an inactive window is
    // accepted here.
    QVERIFY(window->ucHyperListNG1->hasFocus() || !window->isActiveWindow());
    window->Layout().ToggleInfoPanel();
    QCOMPARE(window->PicBootBar->height(), 0);
    // Closing the panel must restore the whole rectangle; a height still measured from the lower
    // position would show here.
    QCOMPARE(window->ucHyperListNG1->geometry(), closed);

    // The panel is opened once more so that the close has 219 to store and not the 0 that a closed
    // panel gives.
    window->Layout().ToggleInfoPanel();
    window->close();
    QCOMPARE(setting("x_list", "PanelInfo"), QStringLiteral("219"));
}

void TestMainWindow::systemMenuHasTheProgramCommandsAfterTheSystemOnes() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    const QList<QAction*> actions = window->systemMenu->actions();
    // The program adds five entries at the end, separators included. More than five in all means
    // that system commands come before them.
    QVERIFY(actions.size() > 5);
    const QList<QAction*> added = actions.mid(actions.size() - 5);
    QVERIFY(added[0]->isSeparator());
    QCOMPARE(added[1]->text(), QStringLiteral("Свернуть на панель задач:Taskbar"));
    QCOMPARE(added[2]->text(), QStringLiteral("Свернуть в треей"));
    QVERIFY(added[3]->isSeparator());
    QCOMPARE(added[4]->text(), QStringLiteral("О программе ..."));
    QCOMPARE(actions.first()->text(), QStringLiteral("Восстановить"));
}

void TestMainWindow::aboutCommandGoesThroughTheHookUntilClose() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    QString shown;
    {
        // The inner block ends this handler's life before the second one is set up, so the two do
        // not compete for a message box.
        ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
            shown = box->text();
            QCOMPARE(box->icon(), QMessageBox::Information);
            box->accept();
        });
        // About is the last entry, as the menu test checks. Its handler must be waiting already,
        // since the command opens a modal box.
        window->systemMenu->actions().last()->trigger();
        QVERIFY(answer.seen());
    }
    QCOMPARE(shown, QStringLiteral("Аудио проигрыватель KEV_ZARNO-v0.5.3 _beta\nПоддержка форматов\n"
                                   "flac,mo3,xm,mod,s3m,it,mtm,umx,mp3,mp2,mp1,ogg,wav,aif,ape,wma  "));

    // Just the first part of the close is run, so the window still exists and can receive the
    // event below.
    window->Lifecycle().Form_QueryUnload();
    // Nothing should be seen here. Should a box appear after all, it is closed and the test fails
    // without hanging.
    ModalAnswer<QMessageBox> late([](QMessageBox* box) { box->accept(); });
    SystemCommandEvent about(SystemCommand::About);
    // The event is sent straight to the window, so a menu that no longer reacts cannot be the
    // cause of the silence.
    QCoreApplication::sendEvent(window.get(), &about);
    // The event loop has to run for a while, or the handler would have no chance to notice a box.
    QTest::qWait(50);
    QVERIFY2(!late.seen(), "the hook is gone after the first part of the close");
}

void TestMainWindow::errorMessageCarriesTheAudioErrorCode() {
    TempProgramFolder folder;
    // The window is constructed but not started, which is enough for the message. Its text is the
    // caller's, an empty line and the code.
    frmMainCentr window;
    ModalAnswer<QMessageBox> answer([](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->text(), QStringLiteral("Инициализация не прошла 44100\n\nerror code: 0"));
        box->accept();
    });
    window.Error_(QStringLiteral("Инициализация не прошла 44100"));
    QVERIFY(answer.seen());
}

void TestMainWindow::listColumnWidthsComeFromTheSettingsAndGoBackAtClose_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("foreColor");
    QTest::addColumn<int>("backColor");
    QTest::newRow("no settings") << QByteArray() << QList<int>{190, 170, 70, 220} << 12632256 << 4607311;
    // LISTCOLT is the text colour and LISTCOLF the background. The 0 under key 4 must not become
    // the width of the fourth column, which comes from 04.
    QTest::newRow("stored widths and colours; 4 is the window state")
        << QByteArray("[ColumnWidth]\r\n1=210\r\n2=150\r\n3=55\r\n4=0\r\n04=300\r\n"
                      "[x_list]\r\nLISTCOLT=255\r\nLISTCOLF=65280\r\n")
        << QList<int>{210, 150, 55, 300} << 255 << 65280;
    // Each value falls back by itself: the first column takes its default of 190 while the stored
    // 150 of the second is kept. This differs from PanelInfo, where a bad number ends the whole
    // step.
    QTest::newRow("not a number takes the default")
        << QByteArray("[ColumnWidth]\r\n1=wide\r\n2=150\r\n[x_list]\r\nLISTCOLT=red\r\n")
        << QList<int>{190, 150, 70, 220} << 12632256 << 4607311;
}

void TestMainWindow::listColumnWidthsComeFromTheSettingsAndGoBackAtClose() {
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, widths);
    QFETCH(int, foreColor);
    QFETCH(int, backColor);
    TempProgramFolder folder;
    QVERIFY(TempProgramFolder::WriteSettings(content));
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    ucHyperListNG* list = window->ucHyperListNG1;
    QCOMPARE(list->ColumnCount(), 4);
    for (int column = 0; column < 4; ++column)
        QCOMPARE(list->ColumnWidth(column), widths[column]);
    QCOMPARE(list->ForeColor(), foreColor);
    QCOMPARE(list->BackColor(), backColor);
    // Columns count from 0 and their keys from 1, so this width is stored under "2". The others
    // must go back as they were read.
    list->SetColumnWidth(1, 175);
    window->close();
    QCOMPARE(setting(Geometry, "1"), QString::number(widths[0]));
    QCOMPARE(setting(Geometry, "2"), QStringLiteral("175"));
    QCOMPARE(setting(Geometry, "3"), QString::number(widths[2]));
    QCOMPARE(setting(Geometry, "04"), QString::number(widths[3]));
    // The window state is still 0 after the widths are written, so the fourth column did not take
    // its key.
    QCOMPARE(setting(Geometry, "4"), QStringLiteral("0"));
}

void TestMainWindow::closeRunsOnce() {
    TempProgramFolder folder;
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    window->close();
    // With the file removed, a second save would show itself by creating it again.
    QVERIFY(QFile::remove(ProgramFolder::SettingsPath()));
    // The window is shown again so that the next close is a real one and not a call on a window
    // already closed.
    window->show();
    window->close();
    QVERIFY2(!QFile::exists(ProgramFolder::SettingsPath()), "a second close saved again");
}

void TestMainWindow::helpWindowShowsTheReadme() {
    TempProgramFolder folder;
    frmMainCentr window;
    {
        // No readme exists yet, and the window must open with an empty text instead of failing.
        AboutForm help(&window);
        QCOMPARE(help.windowTitle(), QStringLiteral("Справка"));
        QCOMPARE(help.Text1->toPlainText(), QString());
    }
    QFile readme(ProgramFolder::ReadmePath());
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.write("Справка по программе\nВторая строка\n");
    // The file is closed so that its contents are on disk before the second help window is created
    // and reads them.
    readme.close();
    AboutForm help(&window);
    QCOMPARE(help.Text1->toPlainText(), QStringLiteral("Справка по программе\nВторая строка\n"));
    help.resize(600, 500);
    help.show();
    const QSize outer = help.frameGeometry().size();
    // The text leaves margins of 140 and 470 twips in the outer size, and whole division drops the
    // rest. For an outer size of 600 x 500 this gives 590 x 468.
    QCOMPARE(help.Text1->geometry(), QRect(2, 2, (outer.width() * 15 - 140) / 15, (outer.height() * 15 - 470) / 15));
}

// With Data/ unwritable, every save of the close fails; the user is told once, in the program's
// language, which folder it is, and the rows stay in the list.
void TestMainWindow::failedSaveIsToldOnceAndRowsStay() {
    TempProgramFolder folder;
    auto window = StartMainWindow();
    QVERIFY(window);
    // The row and the change flag are set while the folders can still be written, since after the
    // lock no new file can be made in them.
    window->AddTrackRow(0, QStringLiteral("/music/a.mp3"));
    window->ucHyperListNG1->Izmenenie = true;
    // Declared after the program folder, so it is destroyed first and the folders can be changed
    // again when the temporary one is removed.
    const ImmutableFolders readOnly({ProgramFolder::DataFolder(), ProgramFolder::PlayListFolder()});
    if (!readOnly.Held())
        QSKIP("folders cannot be made immutable here (chattr needs root and ext4 or similar)");

    QStringList told;
    // A repeating timer answers any message box that comes up and notes its text. A second box
    // would thus be counted and closed, and would not block the close.
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->accept();
        }
    });
    // Started before the close, because close() does not return while a message box is open; the
    // box's own event loop keeps the timer running.
    answering.start(10);
    window->close();
    // Several saves fail in this close, yet the user sees a single box.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("Не удалось сохранить")), qPrintable(told.first()));
    QVERIFY2(told.first().contains(ProgramFolder::DataFolder()), qPrintable(told.first()));
    QCOMPARE(window->ucHyperListNG1->Count(), 1);
    // No settings file existed before, so a failed save must not leave one behind, not even an
    // empty one.
    QVERIFY(!QFile::exists(ProgramFolder::SettingsPath()));
}

void TestMainWindow::startRemovesLeftoversOfInterruptedSaves() {
    TempProgramFolder folder;
    // The test makes the folder itself, as no window has yet started here to create it.
    QVERIFY(QDir().mkpath(ProgramFolder::PlayListFolder()));
    // Two names are the full file name with six more characters after a dot, one beside the
    // settings and one beside a playlist. The third is a hidden file with the program's own mark
    // before the six characters.
    const QString leftovers[] = {ProgramFolder::SettingsPath() + ".NanUqA", ProgramFolder::PlayListFolder() + "/Alpha.datl.NzpAcC",
                                 ProgramFolder::PlayListFolder() + "/.Alpha.datl.zarno-q1W2e3"};
    for (const QString& path : leftovers) {
        QFile file(path);
        // Opening for writing is enough to create an empty file, and each is closed when its QFile
        // goes out of scope, before the start has to remove it.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto window = CreateShownMainWindow();
    QVERIFY(window);
    for (const QString& path : leftovers)
        QVERIFY2(!QFile::exists(path), qPrintable(path));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
