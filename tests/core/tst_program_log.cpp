/*
 * Checks that a step that throws inside RunGuarded is logged as one line without stopping the next
 * step, and that debug, info and foreign messages stay out of the log. A message goes from Qt's
 * logging macros to the handler set by ProgramLog, and from there to CapturingHandler. The log
 * file and passedOn are shared by the tests, so init() resets both before each test and each data
 * row.
 */
#include "GuardedStep.h"
#include "ProgramFolder.h"
#include "ProgramLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

#include <stdexcept>

namespace {

QString LogPath() { return ProgramFolder::DataFolder() + QStringLiteral("/Zarno.log"); }

// A log that does not exist reads as no lines, which is the normal state after init() has removed
// it.
QStringList LogLines() {
    QFile log(LogPath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whatever the handler installed before the log's own still gets every message.
QStringList passedOn;
void CapturingHandler(QtMsgType, const QMessageLogContext&, const QString& message) { passedOn << message; }

Q_LOGGING_CATEGORY(otherCategory, "elsewhere.steps")

}  // namespace

class TestProgramLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void failedStepsWriteOneLineAndTheSequenceGoesOn_data();
    void failedStepsWriteOneLineAndTheSequenceGoesOn();
    void onlyTheProgramsWarningsReachTheLog();
};

void TestProgramLog::initTestCase() {
    // Must come before Install(), which can pass messages on only to a handler already in place.
    qInstallMessageHandler(CapturingHandler);
    ProgramLog::Install();
}

void TestProgramLog::init() {
    QFile::remove(LogPath());
    passedOn.clear();
}

void TestProgramLog::failedStepsWriteOneLineAndTheSequenceGoesOn_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("standard exception") << true << "Warning zarno.steps: step skipped: disk gone";
    QTest::newRow("anything else") << false
                                   << "Warning zarno.steps: step skipped: a failure that is not a standard exception";
}

void TestProgramLog::failedStepsWriteOneLineAndTheSequenceGoesOn() {
    QFETCH(bool, standard);
    QFETCH(QString, expected);
    bool nextStepRan = false;
    RunGuarded([&] {
        if (standard)
            throw std::runtime_error("disk gone");
        // An int does not derive from std::exception, so a handler for that type alone would let
        // it through.
        throw 7;
    });
    RunGuarded([&] { nextStepRan = true; });
    QVERIFY(nextStepRan);
    const QStringList lines = LogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].endsWith(expected), qPrintable(lines[0]));
    // The text before the first space must be an ISO timestamp.
    QVERIFY(QDateTime::fromString(lines[0].section(QLatin1Char(' '), 0, 0), Qt::ISODate).isValid());
    QCOMPARE(passedOn.size(), 1);
}

void TestProgramLog::onlyTheProgramsWarningsReachTheLog() {
    RunGuarded([] {});  // a step that succeeds says nothing
    qCWarning(otherCategory, "not ours");
    qCDebug(guardedSteps, "debug detail");
    qCInfo(guardedSteps, "info detail");
    QVERIFY(LogLines().isEmpty());
    // Looks for the message instead of counting, as the debug and info lines may be passed on too.
    QVERIFY(passedOn.contains(QStringLiteral("not ours")));
    qCCritical(guardedSteps, "critical");
    QCOMPARE(LogLines().size(), 1);
    QVERIFY(LogLines()[0].endsWith(QStringLiteral("Critical zarno.steps: critical")));
}

QTEST_GUILESS_MAIN(TestProgramLog)
#include "tst_program_log.moc"
