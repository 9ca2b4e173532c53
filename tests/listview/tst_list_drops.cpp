// Moving rows by dropping them, with real drag events and real MIME data on the list's view: the
// stored order, eHItemDragDrop, the modified flag, drops below the rows, and drops that are not
// the list's own rows.

#include "ListFixture.h"

#include <QMimeData>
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

QTEST_MAIN(TestListDrops)
#include "tst_list_drops.moc"
