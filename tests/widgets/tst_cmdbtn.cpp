// The command button on a real window: its faces, the sinking caption, Click on release (also
// after the pointer left the button), the enabled colours and the caption size rule.

#include "ButtonFaces.h"
#include "CmdBtn.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// qGray weights the channels as (11r + 16g + 5b) / 32, so for a pure grey pixel the result is the
// channel value itself and can be compared with the shades directly.
int greyAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// The box of pixels brighter than any face pixel: the caption's glyphs.
QRect captionGlyphs(const QImage& picture) {
    // The box starts as a null rectangle, which |= replaces with the first bright pixel; a picture
    // with none gives back a null rectangle. The lightest face shade is about 150 with 6 of
    // tolerance, so the limit of 170 keeps face pixels out.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) > 170)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts exact matches only, so blended glyph edges do not count. The mask drops the alpha byte
// that pixel() sets to 0xFF on opaque pictures; `colour` must therefore come without alpha, as in
// 0xC0C0C0.
int countColour(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) == colour;
    return count;
}

}  // namespace

class TestCmdBtn : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no test sees a button that
    // another has pressed, resized or disabled.
    void init() {
        host_ = std::make_unique<QWidget>();
        host_->resize(300, 120);
        // The host owns the button as its child. The raw pointer is valid only until cleanup()
        // destroys the host.
        button_ = new CmdBtn(host_.get());
        button_->setGeometry(10, 10, 80, 24);
        button_->SetCaption(QStringLiteral("Play"));
        host_->show();
        // The tests that send events through windowHandle() need the native window, which exists
        // only once the host has been shown.
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    }
    void cleanup() { host_.reset(); }

    void facesAreShadedOppositeWays() {
        const QImage normal = NormalButtonFace();
        const QImage pressed = PressedButtonFace();
        QCOMPARE(normal.size(), QSize(80, 24));
        QCOMPARE(pressed.size(), QSize(80, 22));
        QCOMPARE(normal.depth(), 24);
        QCOMPARE(pressed.depth(), 24);
        // Normal: about 150 near the top, about 80 from the middle down.
        QVERIFY(qAbs(greyAt(normal, 40, 2) - 150) <= 6);
        QVERIFY(qAbs(greyAt(normal, 40, 18) - 80) <= 6);
        // Pressed: the reverse.
        QVERIFY(qAbs(greyAt(pressed, 40, 2) - 80) <= 6);
        QVERIFY(qAbs(greyAt(pressed, 40, 19) - 150) <= 6);
        // The rim is darker than either shade, and rounded: the very corner is rim.
        for (const QImage& face : {normal, pressed}) {
            // Samples the left edge, the top edge and the corner. The limit of 60 lies below the
            // darker face shade, about 80, so a face drawn to its very edge without a rim fails.
            QVERIFY(greyAt(face, 0, face.height() / 2) < 60);
            QVERIFY(greyAt(face, 40, 0) < 60);
            QVERIFY(greyAt(face, 0, 0) < 60);
        }
    }

    void pressSinksCaptionAndReleaseClicks() {
        QSignalSpy clicks(button_, &CmdBtn::Click);
        const QImage atRest = button_->grab().toImage();
        const QPoint centre = button_->rect().center();
        auto* caption = button_->findChild<QLabel*>(QStringLiteral("BTNCaption"));

        // The event goes to the label, while the centre is in the button's coordinates. Both agree
        // because the label covers the whole button from (0, 0), which captionSizeFollowsHeight
        // checks.
        QTest::mousePress(caption, Qt::LeftButton, {}, centre);
        const QImage pressed = button_->grab().toImage();
        QCOMPARE(clicks.count(), 0);
        // The glyph box must move by exactly one pixel right and down and keep its size, so a
        // clipped or resized caption fails too.
        QCOMPARE(captionGlyphs(pressed), captionGlyphs(atRest).translated(1, 1));
        // The face shown is the pressed one: dark at the top, light at the bottom.
        QVERIFY(greyAt(pressed, 40, 2) < greyAt(pressed, 40, 20));

        QTest::mouseRelease(caption, Qt::LeftButton, {}, centre);
        QCOMPARE(clicks.count(), 1);
        // Comparing the whole picture shows that the release restores both the face and the
        // caption position.
        QCOMPARE(button_->grab().toImage(), atRest);
    }

    void releaseAwayFromButtonStillClicks() {
        // Through the window, so the toolkit's own pointer grab routes the release.
        QSignalSpy clicks(button_, &CmdBtn::Click);
        QWindow* window = host_->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, button_->geometry().center());
        // The button covers x 10 to 89 and y 10 to 33, so (250, 100) is outside it but still
        // inside the 300 by 120 host.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(250, 100));
        QCOMPARE(clicks.count(), 1);
        // Top lighter than bottom is the normal face, so the button must not stay pressed after a
        // release elsewhere.
        QVERIFY(greyAt(button_->grab().toImage(), 40, 2) > greyAt(button_->grab().toImage(), 40, 20));
    }

    void otherButtonsDoNothing() {
        QSignalSpy clicks(button_, &CmdBtn::Click);
        const QImage atRest = button_->grab().toImage();
        auto* caption = button_->findChild<QLabel*>(QStringLiteral("BTNCaption"));
        QTest::mousePress(caption, Qt::RightButton, {}, QPoint(40, 12));
        // Compared while the right button is still held: the press itself must change nothing, not
        // only the release.
        QCOMPARE(button_->grab().toImage(), atRest);
        QTest::mouseRelease(caption, Qt::RightButton, {}, QPoint(40, 12));
        QTest::mouseClick(caption, Qt::MiddleButton, {}, QPoint(40, 12));
        QCOMPARE(clicks.count(), 0);
    }

    void disabledButtonIsGreyAndSilent() {
        QSignalSpy clicks(button_, &CmdBtn::Click);
        button_->SetCaption(QStringLiteral("WWWW"));
        QVERIFY(countColour(button_->grab().toImage(), 0xC0C0C0) > 0);

        button_->SetEnabled(false);
        QVERIFY(!button_->Enabled());
        const QImage disabled = button_->grab().toImage();
        // No pixel of the enabled colour may remain, so the grey caption replaces the light one
        // instead of being drawn over it.
        QCOMPARE(countColour(disabled, 0xC0C0C0), 0);
        QVERIFY(countColour(disabled, 0x808080) > 0);
        // Sent to the window rather than to the label, so the toolkit dispatches the click as it
        // would for a user. The host is the top-level widget, so the button's geometry is already
        // in window coordinates.
        QTest::mouseClick(host_->windowHandle(), Qt::LeftButton, {}, button_->geometry().center());
        QCOMPARE(clicks.count(), 0);

        button_->SetEnabled(true);
        QTest::mouseClick(host_->windowHandle(), Qt::LeftButton, {}, button_->geometry().center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button_->Caption(), QStringLiteral("WWWW"));
    }

    // At 15 twips to the pixel, 20 pixels are 300 twips and 21 are 315. These two rows pin the
    // step from 9 to 11 points; the other two show that the size does not scale further in either
    // direction.
    void captionSizeFollowsHeight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("points");
        QTest::newRow("300 twips") << 20 << 9;
        QTest::newRow("315 twips") << 21 << 11;
        QTest::newRow("small") << 12 << 9;
        QTest::newRow("tall") << 40 << 11;
    }
    void captionSizeFollowsHeight() {
        QFETCH(int, height);
        QFETCH(int, points);
        // Only the button is resized; the font and both labels have to follow from that alone.
        button_->resize(120, height);
        auto* caption = button_->findChild<QLabel*>(QStringLiteral("BTNCaption"));
        QCOMPARE(caption->font().pointSize(), points);
        QCOMPARE(caption->geometry(), QRect(0, 0, 120, height));
        QCOMPARE(button_->findChild<QLabel*>(QStringLiteral("BTNCurrent"))->size(), QSize(120, height));
    }

private:
    std::unique_ptr<QWidget> host_;
    CmdBtn* button_ = nullptr;
};

QTEST_MAIN(TestCmdBtn)
#include "tst_cmdbtn.moc"
