// The tab set in the settings survives a kill at any moment of its writing: a process that writes
// two tab sets in turn is killed at random moments, and each time the settings file holds one
// whole set, never a section cut short or missing.

#include "INI.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int Kills = 40;
const QString Section = QStringLiteral("NameTabSection");
const QStringList Three{"Rock", "Jazz", "Folk"};
const QStringList Five{"A", "B", "C", "D", "E"};

// What is wrong with the tab set stored in `settings`; empty when it is one whole set.
QString tornTabSet(const QString& settings) {
    const auto key = [&](const QString& name) { return INI::ReadSetting(settings, Section, name, QStringLiteral("<absent>")); };
    const QString count = key(QStringLiteral("Count"));
    const QStringList& expected = count == QLatin1String("3") ? Three : Five;
    if (count != QLatin1String("3") && count != QLatin1String("5"))
        return QStringLiteral("Count is ") + count;
    if (key(QStringLiteral("SectTab")) != count)
        return QStringLiteral("SectTab is ") + key(QStringLiteral("SectTab"));
    for (int n = 1; n <= expected.size(); ++n)
        if (key(QStringLiteral("Name%1").arg(n)) != expected[n - 1])
            return QStringLiteral("Name%1 is %2").arg(n).arg(key(QStringLiteral("Name%1").arg(n)));
    return QString();
}
}  // namespace

class TestTabSetKill : public QObject {
    Q_OBJECT
private slots:
    void killWhileWritingLeavesWholeTabSet();
};

void TestTabSetKill::killWhileWritingLeavesWholeTabSet() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString settings = folder.filePath(QStringLiteral("Data/Zarno.dati"));
    QStringList torn;
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(TAB_SET_WRITER), {folder.path()});
        QVERIFY2(writer.waitForReadyRead(10000), "the writer did not start saving");
        QTest::qWait(int(QRandomGenerator::global()->bounded(1, 40)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        const QString fault = tornTabSet(settings);
        if (!fault.isEmpty())
            torn << fault;
    }
    QVERIFY2(torn.isEmpty(), qPrintable(QStringLiteral("%1 of %2 kills left a torn tab set: %3")
                                            .arg(torn.size()).arg(Kills).arg(torn.join(QStringLiteral("; ")))));
}

QTEST_GUILESS_MAIN(TestTabSetKill)
#include "tst_tab_set_kill.moc"
