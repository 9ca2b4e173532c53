// The drag image following the pointer inside a real parent widget.

#include "clsImageDrag.h"

#include <QLabel>
#include <QtTest>

namespace {

QPixmap Square(QColor color) {
    // A new QPixmap holds undefined pixels until it is filled, and the colour is what later tells
    // the two images apart.
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

}  // namespace

class TestImageDrag : public QObject {
    Q_OBJECT
private slots:
    void imageFollowsPointerWithItsHotSpot();
    void startDragNeedsAnExistingImage();
};

void TestImageDrag::imageFollowsPointerWithItsHotSpot() {
    QWidget parent;
    parent.resize(200, 200);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCursor::setPos(parent.mapToGlobal(QPoint(50, 60)));
    // DragDrop takes no position, so the expected places below hold only if the pointer really
    // moved.
    if (QCursor::pos() != parent.mapToGlobal(QPoint(50, 60)))
        QSKIP("this platform cannot place the pointer");

    clsImageDrag drag;
    drag.SetImagelist({Square(Qt::red), Square(Qt::blue)});
    drag.SetParent(&parent);
    QVERIFY(drag.StartDrag(1, 4, 5));
    QVERIFY2(!drag.ImageWindow(), "the image waits for the first DragDrop");

    drag.DragDrop();
    QWidget* image = drag.ImageWindow();
    QVERIFY(image);
    QCOMPARE(image->parentWidget(), &parent);
    // The hot spot (4, 5) stays under the pointer: 50 - 4 = 46 and 60 - 5 = 55, in the parent's
    // coordinates.
    QCOMPARE(image->pos(), QPoint(46, 55));
    QCOMPARE(image->grab().toImage().pixelColor(8, 8), QColor(Qt::blue));

    drag.HideDragImage(true);
    QVERIFY(!drag.ImageWindow());
    QCursor::setPos(parent.mapToGlobal(QPoint(80, 90)));
    drag.DragDrop();
    // Hiding did not end the drag: the next DragDrop shows the image again, at 80 - 4 = 76 and 90
    // - 5 = 85.
    QVERIFY(drag.ImageWindow());
    QCOMPARE(drag.ImageWindow()->pos(), QPoint(76, 85));

    drag.CompleteDrag();
    QVERIFY(!drag.IsDragging());
    QVERIFY(!drag.ImageWindow());
    // No event loop runs after CompleteDrag, so a label merely queued with deleteLater would still
    // be found here.
    QVERIFY(parent.findChildren<QLabel*>().isEmpty());
}

void TestImageDrag::startDragNeedsAnExistingImage() {
    clsImageDrag drag;
    drag.SetImagelist({Square(Qt::red)});
    QVERIFY(drag.StartDrag(0, 0, 0));
    // Indexes count from 0, so 1 is just past the single image.
    QVERIFY(!drag.StartDrag(1, 0, 0));
    QVERIFY2(!drag.IsDragging(), "a failed start still ends the drag before it");
    drag.DragDrop();
    QVERIFY(!drag.ImageWindow());
}

QTEST_MAIN(TestImageDrag)
#include "tst_imagedrag.moc"
