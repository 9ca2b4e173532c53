// The album art panel on real MP3 files (ffmpeg audio behind tags built byte by byte): loading,
// browsing, adding through the real file dialog, deleting, a write that fails, files without a
// tag and hostile files. What the panel shows is read back from its picture box's pixels.
#include "AlbumArtPanel.h"
#include "CmdBtn.h"
#include "Fixtures.h"
#include "Id3Fixtures.h"
#include "MainWindowState.h"
#include "ModalAnswer.h"
#include "OpenFileDialog.h"
#include "PictureBox.h"
#include "PictureFit.h"
#include "modAlbumArt.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Id3Fixtures;
namespace art = modAlbumArt;

namespace {

// The three pictures of the test file: size, colour and picture type.
struct TestPicture {
    QSize size;
    QColor colour;
    int type;
};
const TestPicture Pictures[] = {
    {{400, 200}, Qt::red, 3},
    {{50, 100}, Qt::green, 4},
    {{120, 120}, Qt::blue, 8},
};

QImage Solid(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray PictureFrame(const TestPicture& picture) {
    return Frame(3, "APIC",
                 ApicBody("image/jpeg", picture.type, QByteArray(1, '\0'),
                          Encoded(Solid(picture.size, picture.colour), "jpeg")));
}

// JPEG moves colours a little; a pixel counts as the colour when every channel is near.
bool Near(QRgb pixel, const QColor& colour) {
    return qAbs(qRed(pixel) - colour.red()) < 24 && qAbs(qGreen(pixel) - colour.green()) < 24 &&
           qAbs(qBlue(pixel) - colour.blue()) < 24;
}

// The rectangle of the picture box's pixels that are not the box's background.
QRect DrawnArea(PictureBox& box) {
    const QImage& canvas = box.Canvas();
    const QRgb background = box.palette().window().color().rgb();
    QRect area;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (canvas.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
    return area;
}

// Lowers this process's file size limit for its lifetime, so that writes beyond `bytes` fail
// with EFBIG, as on a full disk; root is bound by it too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Accepts the next file dialog with `path` chosen; keeps what the dialog showed.
struct DialogChoice {
    explicit DialogChoice(const QString& path)
        : answer([this, path](QFileDialog* dialog) {
              title = dialog->windowTitle();
              folder = dialog->directory().absolutePath();
              if (path.isEmpty())
                  return dialog->reject();
              // Typed as a user would: selectFile() depends on the folder's asynchronous listing.
              dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
              static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides the slot
          }) {}
    QString title;
    QString folder;
    ModalAnswer<QFileDialog> answer;
};

// Closes the next message box; keeps its text.
struct MessageSeen {
    MessageSeen()
        : answer([this](QMessageBox* box) {
              text = box->text();
              box->accept();
          }) {}
    QString text;
    ModalAnswer<QMessageBox> answer;
};

}  // namespace

class TestAlbumArtPanel : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QByteArray audio_;
    QString path_;
    QString image_;  // a 30 x 60 purple BMP to add
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<MainWindowState> state_;
    std::unique_ptr<AlbumArtPanel> panel_;

    AlbumArtPanel& panel() { return *panel_; }
    QString caption() { return panel().lblIndex->text(); }

    // The test file with the first `pictures` of Pictures, loaded into the panel.
    void load(int pictures) {
        QList<QByteArray> frames;
        for (int i = 0; i < pictures; ++i)
            frames << PictureFrame(Pictures[i]);
        QVERIFY(WriteAll(path_, (pictures ? Tag(3, frames, 20) : QByteArray()) + audio_));
        state_->InfoPath = path_;
        panel().LoadAlbumArt();
    }
    void click(CmdBtn* button) { emit button->Click(); }
    void goTo(int index) {
        while (state_->PictureIndex < index)
            click(panel().cmdNext);
    }
    // The panel shows `picture` fitted and centred, with its type selected.
    void verifyShows(const TestPicture& picture) {
        const QRect expected = FittedPictureRect(picture.size, panel().picAlbumArt->size());
        QCOMPARE(DrawnArea(*panel().picAlbumArt), expected);
        QVERIFY(Near(panel().picAlbumArt->Canvas().pixel(expected.center()), picture.colour));
        QCOMPARE(panel().cmbPictureType->currentIndex(), picture.type);
        QVERIFY(panel().ImageAlbumArt->isHidden());
    }
    void verifyEmpty() {
        QCOMPARE(caption(), QStringLiteral("0 / 0"));
        QVERIFY(DrawnArea(*panel().picAlbumArt).isEmpty());
        QVERIFY(!panel().ImageAlbumArt->isHidden());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);  // the file dialog keeps its state in a settings file
        if (!Fixtures::HaveFfmpeg())
            QSKIP("ffmpeg is not installed");
        audio_ = Mp3Audio(dir_.path());
        QVERIFY(audio_.size() > 1000);
        path_ = dir_.filePath("track.mp3");
        image_ = dir_.filePath("cover.bmp");
        QVERIFY(Solid({30, 60}, QColor(0x80, 0x00, 0x80)).save(image_));
    }
    void init() {
        host_ = std::make_unique<QWidget>();
        host_->resize(700, 216);
        state_ = std::make_unique<MainWindowState>();
        panel_ = std::make_unique<AlbumArtPanel>(*state_, host_.get());
        host_->show();
    }
    void cleanup() {
        panel_.reset();
        host_.reset();
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path_);
    }

    // The largest proportional size in the box, centred; sizes and offsets in whole pixels.
    void fitArithmetic_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("wide") << QSize(400, 200) << QSize(100, 100) << QRect(0, 25, 100, 50);
        QTest::newRow("tall") << QSize(50, 100) << QSize(100, 100) << QRect(25, 0, 50, 100);
        QTest::newRow("small grows") << QSize(10, 10) << QSize(160, 120) << QRect(20, 0, 120, 120);
        QTest::newRow("same shape") << QSize(320, 240) << QSize(160, 120) << QRect(0, 0, 160, 120);
        QTest::newRow("rounded") << QSize(300, 100) << QSize(160, 160) << QRect(0, 54, 160, 53);
        QTest::newRow("no picture") << QSize(0, 0) << QSize(160, 160) << QRect();
    }
    void fitArithmetic() {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QRect, drawn);
        QCOMPARE(FittedPictureRect(picture, box), drawn);
    }

    void controlsStartEmpty() {
        QCOMPARE(caption(), QStringLiteral("0 / 0"));
        QCOMPARE(panel().cmbPictureType->count(), 21);
        QCOMPARE(panel().cmbPictureType->itemText(0), QStringLiteral("Other"));
        QCOMPARE(panel().cmbPictureType->itemText(3), QStringLiteral("Cover (front)"));
        QCOMPARE(panel().cmbPictureType->itemText(4), QStringLiteral("Cover (back)"));
        QCOMPARE(panel().cmbPictureType->itemText(20), QStringLiteral("Publisher/Studio logotype"));
        QVERIFY(!panel().cmdAddPicture->Enabled());
        QVERIFY(!panel().ImageAlbumArt->pixmap().isNull());
        panel().LoadAlbumArt();  // no file yet: nothing happens
        QVERIFY(!panel().cmdAddPicture->Enabled());
    }

    // Three pictures: 1 / 3 with the first fitted; "<" does nothing at the first, ">" moves to
    // the last and then does nothing; the captions follow.
    void browsingStopsAtBothEnds() {
        load(3);
        QCOMPARE(caption(), QStringLiteral("1 / 3"));
        QVERIFY(panel().cmdAddPicture->Enabled() && panel().cmdDeletePicture->Enabled());
        verifyShows(Pictures[0]);
        const struct {
            CmdBtn* AlbumArtPanel::*button;
            QString caption;
            int shown;  // index into Pictures
        } steps[] = {
            {&AlbumArtPanel::cmdBefore, "1 / 3", 0}, {&AlbumArtPanel::cmdNext, "2 / 3", 1},
            {&AlbumArtPanel::cmdNext, "3 / 3", 2},   {&AlbumArtPanel::cmdNext, "3 / 3", 2},
            {&AlbumArtPanel::cmdBefore, "2 / 3", 1},
        };
        for (const auto& step : steps) {
            click(panel().*step.button);
            QCOMPARE(caption(), step.caption);
            QCOMPARE(state_->PictureIndex, step.shown + 1);
            verifyShows(Pictures[step.shown]);
        }
    }

    // The chosen image goes in right after the picture shown, with the selected type, and
    // becomes the one shown; a read-only file is made writable for it.
    void addPicture_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("after");
        QTest::newRow("between 2 and 3") << 3 << 2 << 7 << false << QList<int>{3, 4, 7, 8} << "3 / 4";
        QTest::newRow("after the last") << 3 << 3 << 0 << false << QList<int>{3, 4, 8, 0} << "4 / 4";
        QTest::newRow("no tag") << 0 << 0 << 18 << false << QList<int>{18} << "1 / 1";
        QTest::newRow("no type chosen") << 0 << 0 << -1 << false << QList<int>{3} << "1 / 1";
        QTest::newRow("read-only file") << 1 << 1 << 5 << true << QList<int>{3, 5} << "2 / 2";
    }
    void addPicture() {
        QFETCH(int, pictures);
        QFETCH(int, shown);
        QFETCH(int, type);
        QFETCH(bool, readOnly);
        QFETCH(QList<int>, types);
        QFETCH(QString, after);
        load(pictures);
        goTo(shown);
        if (readOnly)
            QVERIFY(QFile::setPermissions(path_, QFile::ReadOwner));
        panel().cmbPictureType->setCurrentIndex(type);
        QVERIFY(QDir(dir_.path()).mkpath("backgrounds"));
        state_->BackgroundPath = dir_.filePath("backgrounds/list.jpg");

        DialogChoice choice(image_);
        click(panel().cmdAddPicture);
        QVERIFY(choice.answer.seen());
        QCOMPARE(choice.title, QStringLiteral("Выбрать файл"));
        QCOMPARE(choice.folder, dir_.filePath("backgrounds"));
        QCOMPARE(state_->BackgroundPath, image_);

        QCOMPARE(caption(), after);
        QCOMPARE(PictureTypes(path_), types);
        QCOMPARE(art::CountPictures(path_), state_->PictureCount);
        QImage added;
        int addedType = -1;
        QVERIFY(art::ReadPicture(path_, state_->PictureIndex, added, addedType));
        QCOMPARE(added.size(), QSize(30, 60));
        QVERIFY(Near(added.pixel(15, 30), QColor(0x80, 0x00, 0x80)));
        QCOMPARE(DrawnArea(*panel().picAlbumArt), FittedPictureRect({30, 60}, panel().picAlbumArt->size()));
        QVERIFY(panel().ImageAlbumArt->isHidden());
        QVERIFY(ReadAll(path_).endsWith(audio_));
    }

    void cancelledDialogChangesNothing() {
        load(1);
        const QByteArray before = ReadAll(path_);
        state_->BackgroundPath = dir_.filePath("list.jpg");
        DialogChoice choice{QString()};
        click(panel().cmdAddPicture);
        QVERIFY(choice.answer.seen());
        QCOMPARE(ReadAll(path_), before);
        QCOMPARE(caption(), QStringLiteral("1 / 1"));
        QCOMPARE(state_->BackgroundPath, dir_.filePath("list.jpg"));
        verifyShows(Pictures[0]);
    }

    // A chosen file that is no picture is reported and nothing is written.
    void chosenFileThatIsNoPicture() {
        load(1);
        const QByteArray before = ReadAll(path_);
        const QString notAPicture = dir_.filePath("notes.bmp");
        QVERIFY(WriteAll(notAPicture, "not a picture"));
        DialogChoice choice(notAPicture);
        MessageSeen message;
        click(panel().cmdAddPicture);
        QVERIFY(message.answer.seen());
        QVERIFY(message.text.contains(notAPicture));
        QCOMPARE(ReadAll(path_), before);
        QCOMPARE(caption(), QStringLiteral("1 / 1"));
    }

    // The shown picture goes; its predecessor is shown, or after the first the next one.
    void deletePicture_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("nowShown");  // index into Pictures, -1 for none
        QTest::newRow("only one") << 1 << 1 << QList<int>{} << "0 / 0" << -1;
        QTest::newRow("last of three") << 3 << 3 << QList<int>{3, 4} << "2 / 2" << 1;
        QTest::newRow("middle of three") << 3 << 2 << QList<int>{3, 8} << "1 / 2" << 0;
        QTest::newRow("first of three") << 3 << 1 << QList<int>{4, 8} << "1 / 2" << 1;
        QTest::newRow("none shown") << 0 << 0 << QList<int>{} << "0 / 0" << -1;
    }
    void deletePicture() {
        QFETCH(int, pictures);
        QFETCH(int, shown);
        QFETCH(QList<int>, types);
        QFETCH(QString, after);
        QFETCH(int, nowShown);
        load(pictures);
        goTo(shown);
        const QByteArray before = ReadAll(path_);
        click(panel().cmdDeletePicture);
        QCOMPARE(caption(), after);
        QCOMPARE(PictureTypes(path_), types);
        QVERIFY(ReadAll(path_).endsWith(audio_));
        if (pictures == 0)
            QCOMPARE(ReadAll(path_), before);
        if (nowShown >= 0)
            verifyShows(Pictures[nowShown]);
        else
            verifyEmpty();
    }

    // A write that fails (here the process may not write a file that large, as on a full disk)
    // reaches the user with the module's message; the read-only file keeps its bytes and its
    // permissions, and the panel stays as it was.
    void failedWriteIsReportedAndChangesNothing_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("add") << true;
        QTest::newRow("delete") << false;
    }
    void failedWriteIsReportedAndChangesNothing() {
        QFETCH(bool, add);
        load(2);
        QVERIFY(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = ReadAll(path_);
        const QFileDevice::Permissions permissions = QFile::permissions(path_);

        DialogChoice choice(image_);
        MessageSeen message;
        {
            const FileSizeLimit limit(1024);
            click(add ? panel().cmdAddPicture : panel().cmdDeletePicture);
        }
        QVERIFY(message.answer.seen());
        QVERIFY2(message.text.contains(path_) && message.text.contains("could not be written"),
                 qPrintable(message.text));
        QCOMPARE(ReadAll(path_), before);
        QCOMPARE(QFile::permissions(path_), permissions);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("track"),
                 QStringList{"track.mp3"});
        QCOMPARE(caption(), QStringLiteral("1 / 2"));
        QCOMPARE(state_->PictureCount, 2);
        verifyShows(Pictures[0]);
    }

    // Files without an ID3v2 tag show nothing but the placeholder.
    void otherFormatsShowThePlaceholder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("flac") << "tone.flac";
        QTest::newRow("ogg") << "tone.ogg";
        QTest::newRow("wav") << "tone.wav";
    }
    void otherFormatsShowThePlaceholder() {
        QFETCH(QString, name);
        load(1);  // a picture shown before
        const QString path = dir_.filePath(name);
        QVERIFY(Fixtures::EncodeTone(path, {}));
        state_->InfoPath = path;
        panel().LoadAlbumArt();
        verifyEmpty();
        click(panel().cmdDeletePicture);
        verifyEmpty();
    }

    // Real-world damaged files and a picture frame of undecodable data: every button is
    // pressed; nothing crashes, the caption stays consistent, and files without pictures are
    // not written.
    void hostileFilesAreSurvived() {
        const QDir bad(QStringLiteral(ZARNO_FIXTURES_DIR "/bad"));
        if (!bad.exists())
            QSKIP("the shared fixtures are not present");
        QStringList paths;
        for (const QString& name : bad.entryList(QDir::Files)) {
            const QString copy = dir_.filePath("hostile-" + name);
            QFile::remove(copy);
            QVERIFY(QFile::copy(bad.filePath(name), copy));
            QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
            paths << copy;
        }
        const QString undecodable = dir_.filePath("undecodable.mp3");
        const QByteArray undecodableBytes =
            Tag(3, {Frame(3, "APIC", ApicBody("image/jpeg", 3, QByteArray(1, '\0'), "garbage"))}) + audio_;
        QVERIFY(WriteAll(undecodable, undecodableBytes));
        paths << undecodable;

        const QRegularExpression captionForm(QStringLiteral("^(\\d+) / (\\d+)$"));
        for (const QString& path : paths) {
            state_->InfoPath = path;
            panel().LoadAlbumArt();
            const int count = state_->PictureCount;
            const QByteArray before = ReadAll(path);
            for (CmdBtn* button : {panel().cmdNext, panel().cmdBefore, panel().cmdDeletePicture}) {
                MessageSeen message;  // a damaged tag may be reported; the box must not stay open
                click(button);
                const auto match = captionForm.match(caption());
                QVERIFY2(match.hasMatch(), qPrintable(path));
                QVERIFY(match.captured(1).toInt() <= match.captured(2).toInt());
            }
            if (count == 0)
                QCOMPARE(ReadAll(path), before);
        }
        // The picture that cannot be decoded is counted, and the box stays blank.
        QVERIFY(WriteAll(undecodable, undecodableBytes));
        state_->InfoPath = undecodable;
        panel().LoadAlbumArt();
        QCOMPARE(caption(), QStringLiteral("1 / 1"));
        QVERIFY(DrawnArea(*panel().picAlbumArt).isEmpty());
    }

    // The filter conversion both open dialogs share: "|" and ":" separate descriptions from
    // patterns alike, and each pattern finds its files whatever the case of their extension.
    void dialogFilterConversion_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("picture dialog") << "Image (*.JPG,*.GIF,*.BMP)|*.JPG;*.GIF;*.BMP"
                                        << QStringList{"Image (*.JPG,*.GIF,*.BMP) (*.JPG *.jpg *.GIF *.gif *.BMP *.bmp)"};
        QTest::newRow("two entries") << "A|*.x|B|*.Ab;*.c"
                                     << QStringList{"A (*.x *.X)", "B (*.Ab *.ab *.AB *.c *.C)"};
        QTest::newRow("colon separates") << "Songs:*.mp3;*.ogg|Other|*.wav"
                                         << QStringList{"Songs (*.mp3 *.MP3 *.ogg *.OGG)", "Other (*.wav *.WAV)"};
        QTest::newRow("colon only") << "A:*.x:B:*.y" << QStringList{"A (*.x *.X)", "B (*.y *.Y)"};
        QTest::newRow("description without patterns") << "A|*.x|B" << QStringList{"A (*.x *.X)"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void dialogFilterConversion() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(OpenFileNameFilters(filter), expected);
    }
};

QTEST_MAIN(TestAlbumArtPanel)
#include "tst_albumartpanel.moc"
