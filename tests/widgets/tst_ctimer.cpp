// The interval timer with a real event loop: ticks, elapsed time from the start, refusal while
// running, and stopping.

#include "ITimer.h"
#include "cTimer.h"

#include <QtTest>

namespace {

class TickLog : public ITimer {
public:
    QList<long long> elapsed;
    QList<int> ids;
    std::function<void()> onTick;

    void Proc(long long lElapsedMS, int lTimerID) override {
        elapsed << lElapsedMS;
        ids << lTimerID;
        if (onTick)
            onTick();
    }
};

}  // namespace

class TestCTimer : public QObject {
    Q_OBJECT
private slots:
    void elapsedCountsFromStart();
    void startWhileRunningIsRefused();
    void stopEndsTicksAndIsAlwaysTrue();
    void ownerMayStopFromItsTick();
};

void TestCTimer::elapsedCountsFromStart() {
    TickLog owner;
    cTimer timer;
    QVERIFY(timer.TmrStart(&owner, 20, 42));
    QTRY_VERIFY(owner.elapsed.size() >= 4);
    timer.TmrStop();
    for (int i = 1; i < owner.elapsed.size(); ++i)
        QVERIFY(owner.elapsed[i] > owner.elapsed[i - 1]);
    // Counted from the start, the fourth tick is at least three periods in; counted from the
    // previous tick it would be about one.
    QVERIFY2(owner.elapsed[3] >= 60, qPrintable(QString::number(owner.elapsed[3])));
    QCOMPARE(owner.ids.count(42), owner.ids.size());
}

void TestCTimer::startWhileRunningIsRefused() {
    TickLog first, second;
    cTimer timer;
    QVERIFY(timer.TmrStart(&first, 20, 1));
    QVERIFY(!timer.TmrStart(&second, 5000, 2));
    QTRY_VERIFY(first.elapsed.size() >= 2);
    timer.TmrStop();
    QVERIFY(second.elapsed.isEmpty());
    QCOMPARE(first.ids.count(1), first.ids.size());
    // The first interval stayed: with 5000 ms the second tick would be 10 s in.
    QVERIFY2(first.elapsed[1] < 5000, qPrintable(QString::number(first.elapsed[1])));
}

void TestCTimer::stopEndsTicksAndIsAlwaysTrue() {
    TickLog owner;
    cTimer timer;
    QVERIFY(timer.TmrStop());
    QVERIFY(timer.TmrStart(&owner, 10, 3));
    QTRY_VERIFY(!owner.elapsed.isEmpty());
    QVERIFY(timer.TmrStop());
    QVERIFY(!timer.IsRunning());
    const auto ticks = owner.elapsed.size();
    QTest::qWait(100);
    QCOMPARE(owner.elapsed.size(), ticks);
    QVERIFY(timer.TmrStop());

    TickLog next;
    QVERIFY(timer.TmrStart(&next, 10, 4));
    QTRY_VERIFY(!next.elapsed.isEmpty());
    QCOMPARE(next.ids.first(), 4);
}

void TestCTimer::ownerMayStopFromItsTick() {
    TickLog owner;
    cTimer timer;
    owner.onTick = [&] { QVERIFY(timer.TmrStop()); };
    QVERIFY(timer.TmrStart(&owner, 10, 5));
    QTRY_VERIFY(!owner.elapsed.isEmpty());
    QTest::qWait(60);
    QCOMPARE(owner.elapsed.size(), 1);
}

QTEST_MAIN(TestCTimer)
#include "tst_ctimer.moc"
