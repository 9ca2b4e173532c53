// The album art panel inside the main window's information panel: ShowTrackInfo on a playlist
// row reloads it, its buttons work there, and a FLAC row hides the controls and shows the
// placeholder.

#include "AlbumArtPanel.h"
#include "CmdBtn.h"
#include "EntryRoutine.h"
#include "Fixtures.h"
#include "Id3Fixtures.h"
#include "MainWindowLifecycle.h"
#include "PictureBox.h"
#include "TempProgramFolder.h"
#include "TiledPicture.h"
#include "frmMainCentr.h"
#include "ucHyperListNG.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using namespace Id3Fixtures;

class TestAlbumArtWindow : public QObject {
    Q_OBJECT
private slots:
    void rowsOfAPlaylistShowTheirPictures();
};

// One window shows the MP3 row first and the FLAC row second, so the last checks also prove that
// nothing of the MP3's pictures remains on the panel.
void TestAlbumArtWindow::rowsOfAPlaylistShowTheirPictures() {
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to encode the audio fixtures");
    QTemporaryDir media;
    const QString mp3 = media.filePath("two pictures.mp3");
    const QString flac = media.filePath("tone.flac");
    // Only the width varies, so the size of the current picture tells which one is loaded: 200 x
    // 100 is the first, 100 x 100 the second. The single zero byte is an empty description's
    // terminator.
    const auto picture = [](int width, int type) {
        QImage image(width, 100, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        return Frame(3, "APIC", ApicBody("image/jpeg", type, QByteArray(1, '\0'), Encoded(image, "jpeg")));
    };
    QVERIFY(WriteAll(mp3, Tag(3, {picture(200, 3), picture(100, 4)}) + Mp3Audio(media.path())));
    QVERIFY(Fixtures::EncodeTone(flac, {}));

    // Declared before the window, so it is destroyed after it.
    TempProgramFolder program;
    frmMainCentr window;
    QVERIFY(window.Lifecycle().Form_Load());
    ShowMainWindow(window);
    window.SelActivTab();
    window.PicBootBar->resize(window.PicBootBar->width(), 219);
    // The row numbers given here are the ones ShowTrackInfo is called with below.
    window.AddTrackRow(0, mp3);
    window.AddTrackRow(1, flac);
    AlbumArtPanel& art = window.AlbumArt();
    QCOMPARE(art.picAlbumArt->parentWidget(), window.PicBootBar);

    window.ShowTrackInfo(0);
    QCOMPARE(window.state.InfoPath, mp3);
    QCOMPARE(art.lblIndex->text(), QStringLiteral("1 / 2"));
    // isVisibleTo ignores whether the window itself is on screen and tests only the hiding of the
    // control and its parents below the window.
    QVERIFY(art.PicMP3Cont->isVisibleTo(&window));
    QVERIFY(!art.ImageAlbumArt->isVisibleTo(&window));
    QCOMPARE(window.state.CurrentPicture.size(), QSize(200, 100));
    // Emitting the signal runs the connected handler without mouse events.
    emit art.cmdNext->Click();
    QCOMPARE(art.lblIndex->text(), QStringLiteral("2 / 2"));
    // The list is in type order, so index 4 is the type 4 given to the second picture.
    QCOMPARE(art.cmbPictureType->currentIndex(), 4);
    QCOMPARE(window.state.CurrentPicture.size(), QSize(100, 100));

    window.ShowTrackInfo(1);
    QCOMPARE(art.lblIndex->text(), QStringLiteral("0 / 0"));
    QVERIFY(!art.PicMP3Cont->isVisibleTo(&window));
    QVERIFY(art.ImageAlbumArt->isVisibleTo(&window));
}

QTEST_MAIN(TestAlbumArtWindow)
#include "tst_albumart_window.moc"
