// A test program for tst_end_to_end to run with a thread held at its end. QtTest starts and stops
// its watchdog thread around the test function, and the function has a file system model read a
// folder on the folder reader's thread, as the file dialogs do; the program's exit must wait for
// both threads' ends.
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

class QtTestExitProbe : public QObject {
    Q_OBJECT

private slots:
    void readsAFolder() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile(folder.filePath(QStringLiteral("track.mp3"))).open(QIODevice::WriteOnly));
        QFileSystemModel model;
        QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
        const QModelIndex root = model.setRootPath(folder.path());
        QVERIFY(loaded.wait(5000));
        QTRY_COMPARE(model.rowCount(root), 1);
    }
};

QTEST_MAIN(QtTestExitProbe)
#include "QtTestExitProbe.moc"
