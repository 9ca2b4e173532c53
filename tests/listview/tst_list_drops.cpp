// Moving rows by dropping them, with real drag events and real MIME data on the list's view: the
// stored order, eHItemDragDrop, the modified flag, drops below the rows, and drops that are not
// the list's own rows.

#include "HyperListView.h"
#include "ListFixture.h"

#include <QMimeData>
#include <QTimer>
#include <QtTest>

namespace {

// The drag text of a list row: it holds a line break.
const QString RowText = QStringLiteral("0\r\nTrack\r\nArtist\r\n3:07\r\n/music/x.mp3\r");

void Drop(QWidget* viewport, const QPoint& at, const QString& text, Qt::DropActions actions) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

}  // namespace

class TestListDrops : public QObject {
    Q_OBJECT
private slots:
    void droppedRowMovesToTheTarget_data();
    void droppedRowMovesToTheTarget();
    void dragTextAndTheDropTargetMark();
    void onlyTheLeftButtonDragsRows();
};

void TestListDrops::droppedRowMovesToTheTarget_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");      // -1: empty space below the rows
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("actions");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("event");  // eHItemDragDrop's arguments; empty for none
    const int move = int(Qt::MoveAction | Qt::CopyAction);
    QTest::newRow("1 onto 3") << 1 << 3 << RowText << move << QStringList{"0", "2", "3", "1", "4"} << QList<int>{1, 3};
    QTest::newRow("3 onto 1") << 3 << 1 << RowText << move << QStringList{"0", "3", "1", "2", "4"} << QList<int>{3, 1};
    QTest::newRow("onto itself") << 2 << 2 << RowText << move << QStringList{"0", "1", "2", "3", "4"} << QList<int>{2, 2};
    QTest::newRow("below the rows: to the end") << 1 << -1 << RowText << move << QStringList{"0", "2", "3", "4", "1"}
                                               << QList<int>{1, 4};
    QTest::newRow("text from elsewhere") << 1 << 3 << "plain words" << move << QStringList{"0", "1", "2", "3", "4"}
                                        << QList<int>{};
    QTest::newRow("a copy") << 1 << 3 << RowText << int(Qt::CopyAction) << QStringList{"0", "1", "2", "3", "4"}
                           << QList<int>{};
}

void TestListDrops::droppedRowMovesToTheTarget() {
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, text);
    QFETCH(int, actions);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, event);
    ListFixture f;
    for (int row = 0; row < 5; ++row)
        f.add(QString::number(row));
    f.fitRows(8);
    QWidget* viewport = f.view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(source));  // the row last pressed
    f.list.Izmenenie = false;
    QSignalSpy moved(&f.list, &ucHyperListNG::eHItemDragDrop);
    const QPoint at = target >= 0 ? f.rowCentre(target) : QPoint(20, viewport->height() - 4);
    Drop(viewport, at, text, Qt::DropActions(actions));
    QCOMPARE(f.titles(), order);
    if (event.isEmpty()) {
        QCOMPARE(moved.count(), 0);
        return;
    }
    QCOMPARE(moved.count(), 1);
    QCOMPARE((QList<int>{moved[0][0].toInt(), moved[0][1].toInt()}), event);
    QVERIFY(f.list.Izmenenie);
}

void TestListDrops::dragTextAndTheDropTargetMark() {
    ListFixture f;
    f.add(QStringLiteral("Track"), QStringLiteral("Artist"), QStringLiteral("3:07"), QStringLiteral("/music/x.mp3"));
    f.add(QStringLiteral("Other"));
    f.list.SetItemIcon(0, 1);
    const QString text = f.list.DragText(0);
    QCOMPARE(text, QStringLiteral("1\r\nTrack\r\nArtist\r\n3:07\r\n/music/x.mp3\r"));
    QCOMPARE(f.list.DragText(5), QString());
    auto* view = static_cast<HyperListView*>(f.view());
    QMimeData data;
    data.setText(text);
    QVERIFY(HyperListView::IsRowDrag(&data));
    QDragEnterEvent enter(f.rowCentre(0), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent over(f.rowCentre(1), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &over);
    QCOMPARE(view->DropTargetRow(), 1);
    QMimeData words;
    words.setText(QStringLiteral("plain words"));
    QVERIFY(!HyperListView::IsRowDrag(&words));
}

// A press and a move past the drag distance start a drag of the row with the left button only;
// the platform's drag loop ends with the release sent after it.
void TestListDrops::onlyTheLeftButtonDragsRows() {
    ListFixture f;
    for (int row = 0; row < 3; ++row)
        f.add(QString::number(row));
    auto* view = static_cast<HyperListView*>(f.view());
    QSignalSpy started(view, &HyperListView::RowDragStarted);
    QWidget* viewport = view->viewport();
    const QPoint from = f.rowCentre(1), to = from + QPoint(0, 3 * QApplication::startDragDistance());
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        QTest::mousePress(viewport, button, {}, from);
        QTimer::singleShot(200, viewport, [=] { QTest::mouseRelease(viewport, button, {}, to); });
        // The first move makes it a drag, the next one starts it.
        for (const QPoint& at : {from + QPoint(0, 1), to}) {
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
        QTest::qWait(300);
        QTest::mouseRelease(viewport, button, {}, to);
    }
    QCOMPARE(started.count(), 1);
    QCOMPARE(started[0][0].toInt(), 1);
}

QTEST_MAIN(TestListDrops)
#include "tst_list_drops.moc"
