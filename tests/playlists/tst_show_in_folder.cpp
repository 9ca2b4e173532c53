// "Открыть папку с этим файлом" on a private session bus (a real dbus-daemon started here): the
// file manager's ShowItems gets the file's URI, names a shell would act on included; with no file
// manager on the bus the folder goes to the desktop's default handler.

#include "CmdBtn.h"
#include "ListAppearance.h"
#include "ListContextMenu.h"
#include "MainWindowState.h"
#include "SessionBus.h"
#include "ucHyperListNG.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The file manager's side of org.freedesktop.FileManager1, recording what it was asked to show.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& /*startupId*/) { shown << uris; }
};

// Records the URLs the desktop's default handler is given.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestShowInFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileManagerShowsTheFile();
    void withoutAFileManagerTheFolderOpens();

private:
    void showRow(const QString& path);

    SessionBus bus_;
    QTemporaryDir media_;
};

void TestShowInFolder::initTestCase() {
    if (bus_.Address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8());  // before the program's first use of the bus
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestShowInFolder::showRow(const QString& path) {
    QWidget window;
    ucHyperListNG list(&window);
    for (int column = 0; column < 4; ++column)
        list.ColumnAdd(column, QStringLiteral("."), 100, 0);
    list.ItemAdd(0, QStringLiteral("0"), QStringLiteral("title"), 0, 0);
    list.SubItemsAdd(0, 3, path);
    CmdBtn play(&window);
    MainWindowState state;
    ListAppearance look(window, list, state);
    ListContextMenu menu({window, list, play}, state, look, {[](int32_t) {}, [] { return QString(); }});
    menu.PopupRow = 0;
    menu.MenuItem_Click(ListContextMenu::ShowInFolder);
    QTest::qWait(300);  // the answer of the bus arrives in the event loop
}

void TestShowInFolder::fileManagerShowsTheFile() {
    QDBusConnection service = QDBusConnection::connectToBus(bus_.Address(), QStringLiteral("file-manager"));
    FileManagerStandIn manager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    UrlRecorder handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");

    const QString path = media_.filePath(QStringLiteral("a \"b\" $(rm -rf x); `c` & d\n.mp3"));
    showRow(path);
    QTRY_COMPARE(manager.shown, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    QVERIFY(handler.opened.isEmpty());

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

void TestShowInFolder::withoutAFileManagerTheFolderOpens() {
    UrlRecorder handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    const QString path = media_.filePath(QStringLiteral("song;one.mp3"));
    showRow(path);
    QTRY_COMPARE(handler.opened, QList<QUrl>{QUrl::fromLocalFile(media_.path() + QLatin1Char('/'))});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QTEST_MAIN(TestShowInFolder)
#include "tst_show_in_folder.moc"
