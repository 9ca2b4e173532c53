// A test program for tst_end_to_end to run with a thread held at its end: its one test function
// has QtTest start and stop its watchdog thread, whose end the program's exit must wait for.
#include <QtTest>

class QtTestExitProbe : public QObject {
    Q_OBJECT

private slots:
    void runsOnTheMainThread() { QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread()); }
};

QTEST_GUILESS_MAIN(QtTestExitProbe)
#include "QtTestExitProbe.moc"
