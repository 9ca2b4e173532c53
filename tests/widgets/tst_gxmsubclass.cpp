// Event interception on real widgets with real events: the two stages and their order, the
// handled flag, the tables' limits and reuse, the error reports, and release while calls nest.

#include "GXISubclass.h"
#include "GXMSubclass.h"
#include "ModalAnswer.h"
#include "ProgramFolder.h"
#include "TempProgramFolder.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <functional>

namespace {

// Event types of our own, so nothing else in Qt sends them.
QEvent::Type Custom(int n) {
    // QEvent::User is 1000, so Custom(1) is 1001, the number that appears in the recorded calls.
    return static_cast<QEvent::Type>(QEvent::User + n);
}

// A widget that notes the events it handles itself and can run a step on one type.
class ProbeWidget : public QWidget {
public:
    QList<int> seen;
    QEvent::Type actionType = QEvent::None;
    std::function<void()> action;

protected:
    // The type is noted first and the step runs inside the widget's own handling, so events sent
    // from the step are nested in the current one. Built-in types are left out of `seen`, since Qt
    // sends those unasked.
    bool event(QEvent* e) override {
        if (e->type() >= QEvent::User)
            seen << e->type();
        if (e->type() == actionType && action)
            action();
        return QWidget::event(e);
    }
};

// An owner that notes each call as "+type" (before) or "-type" (after) and handles chosen types.
class RecordingOwner : public GXISubclass {
public:
    QStringList calls;
    QList<int> handleBefore;
    QList<qintptr> userValues;
    qintptr nextUserValue = 0;

    void WndProc(bool bBefore, bool& bHandled, QWidget*, QEvent* uMsg, qintptr& lParamUser) override {
        calls << QString(bBefore ? "+%1" : "-%1").arg(uMsg->type());
        // Noted before it is replaced below, so the list holds the value each call received. A
        // nextUserValue of 0 leaves the stored value alone.
        userValues << lParamUser;
        if (nextUserValue)
            lParamUser = nextUserValue;
        // The flag is raised only in the before stage, where it can still keep the event from the
        // widget.
        if (bBefore && handleBefore.contains(uMsg->type()))
            bHandled = true;
    }
};

// sendEvent delivers at once and returns when handling is over, so a test can check the results on
// the next line. The event may therefore live on the stack.
void Send(QWidget& widget, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
}

// Title and text of every warning box shown while `step` runs, each closed at once.
QStringList WarningsDuring(const std::function<void()>& step) {
    QStringList boxes;
    // The helper has to exist before the step runs, because a modal box would hold the step up
    // until it is answered. The texts are taken before the box is closed.
    ModalAnswer<QMessageBox> answer([&boxes](QMessageBox* box) {
        boxes << box->windowTitle() + " | " + box->text();
        box->accept();
    });
    step();
    return boxes;
}

// A log that cannot be opened reads as empty, so the tests that look for a text in it fail instead
// of passing unnoticed.
QByteArray LogContents() {
    QFile log(ProgramFolder::DataFolder() + "/Zarno.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

}  // namespace

class TestGXMSubclass : public QObject {
    Q_OBJECT
private slots:
    void stagesRunAroundTheWidgetsOwnHandling();
    void handledKeyNeverReachesLineEdit();
    void allMessagesAndEmptyingTables();
    void duplicateAddLeavesOneEntry();
    void freedSlotIsReusedButCountNeverShrinks();
    void errorReports_data();
    void errorReports();
    void userValueTravelsWithCallbacks();
    void callOldWndProcBypassesTheHook();
    void unsubclassWhileNestedReleasesAfterOutermostCall();
    void destroyedWidgetAndOwnerEndInterception();
};

void TestGXMSubclass::stagesRunAroundTheWidgetsOwnHandling() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner));
    hook.AddMessage(&widget, Custom(1), GXMSubclass::BeforeAndAfter);
    // Three cases in one run: Custom(1) is reported on both sides, Custom(2) only after the
    // widget, and Custom(3), which is in no table, reaches the widget without any call.
    hook.AddMessage(&widget, Custom(2), GXMSubclass::After);

    // The widget's own step tells where it ran between the owner's calls.
    widget.actionType = Custom(1);
    // Writing into the owner's list puts the widget's step in the same sequence as the callbacks,
    // so one comparison proves the order.
    widget.action = [&] { owner.calls << "widget"; };
    Send(widget, Custom(1));
    Send(widget, Custom(2));
    Send(widget, Custom(3));

    const QString one = QString::number(Custom(1)), two = QString::number(Custom(2));
    QCOMPARE(owner.calls, QStringList({"+" + one, "widget", "-" + one, "-" + two}));
    QCOMPARE(widget.seen, QList<int>({Custom(1), Custom(2), Custom(3)}));
}

void TestGXMSubclass::handledKeyNeverReachesLineEdit() {
    QLineEdit edit;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&edit, &owner));
    hook.AddMessage(&edit, QEvent::KeyPress, GXMSubclass::BeforeAndAfter);

    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(edit.text(), QString("a"));
    // QEvent::KeyPress is 6. The click also sends a key release, which is not in the table and so
    // leaves no entry.
    QCOMPARE(owner.calls, QStringList({"+6", "-6"}));

    owner.calls.clear();
    owner.handleBefore << QEvent::KeyPress;
    QTest::keyClick(&edit, Qt::Key_B);
    QCOMPARE(edit.text(), QString("a"));
    // Handling the event before the widget also skips the after stage, although the message was
    // added for both.
    QCOMPARE(owner.calls, QStringList({"+6"}));
}

void TestGXMSubclass::allMessagesAndEmptyingTables() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner));
    hook.AddMessage(&widget, GXMSubclass::AllMessages, GXMSubclass::Before);
    Send(widget, Custom(5));
    Send(widget, Custom(9));
    // Looks for the entries instead of comparing the whole list, because with all messages
    // intercepted any other event Qt delivers is recorded as well.
    QVERIFY(owner.calls.contains(QString("+%1").arg(Custom(5))));
    QVERIFY(owner.calls.contains(QString("+%1").arg(Custom(9))));

    // Deleting all messages empties the before table in one call. The widget still receives the
    // event, hence its count of 2.
    hook.DeleteMessage(&widget, GXMSubclass::AllMessages, GXMSubclass::Before);
    owner.calls.clear();
    Send(widget, Custom(5));
    QCOMPARE(owner.calls, QStringList());
    QCOMPARE(widget.seen.count(Custom(5)), 2);
}

void TestGXMSubclass::duplicateAddLeavesOneEntry() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner));
    hook.AddMessage(&widget, Custom(1), GXMSubclass::Before);
    hook.AddMessage(&widget, Custom(1), GXMSubclass::Before);
    // One deletion is enough after two adds. A second entry would survive it and produce a call.
    hook.DeleteMessage(&widget, Custom(1), GXMSubclass::Before);
    Send(widget, Custom(1));
    QCOMPARE(owner.calls, QStringList());
}

void TestGXMSubclass::freedSlotIsReusedButCountNeverShrinks() {
    // The reports below write to the log; the folder object comes first so that it is in place for
    // all of them.
    TempProgramFolder folder;
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner));
    const QStringList filling = WarningsDuring([&] {
        // 31 adds use 31 positions. Deleting Custom(7) leaves a gap that Custom(100) fills, so the
        // count is still 31 and Custom(101) takes the last one without a warning.
        for (int n = 1; n <= 31; ++n)
            hook.AddMessage(&widget, Custom(n), GXMSubclass::Before);
        hook.DeleteMessage(&widget, Custom(7), GXMSubclass::Before);
        hook.AddMessage(&widget, Custom(100), GXMSubclass::Before);  // takes the free slot
        hook.AddMessage(&widget, Custom(101), GXMSubclass::Before);  // the 32nd position
    });
    QCOMPARE(filling, QStringList());

    // The box adds a full stop to a message that already ends in one, hence the two; the log line
    // has the message as it is.
    const QString overflow = "Error in GXMSubclass.AddMsg | Message table overflow. Max message entries exceeded..";
    QCOMPARE(WarningsDuring([&] { hook.AddMessage(&widget, Custom(102), GXMSubclass::Before); }),
             QStringList({overflow}));
    // Once full, even a type already in the table, or one after a deletion, is refused.
    hook.DeleteMessage(&widget, Custom(8), GXMSubclass::Before);
    QCOMPARE(WarningsDuring([&] { hook.AddMessage(&widget, Custom(8), GXMSubclass::Before); }),
             QStringList({overflow}));
    QVERIFY(LogContents().contains("GXMSubclass.AddMsg: Message table overflow. Max message entries exceeded."));

    // Custom(102) and Custom(8) were refused, and Custom(7) was deleted and its position taken, so
    // three of the six sends produce a call.
    for (int n : {100, 101, 102, 8, 7, 1})
        Send(widget, Custom(n));
    QCOMPARE(owner.calls, QStringList({QString("+%1").arg(Custom(100)), QString("+%1").arg(Custom(101)),
                                       QString("+%1").arg(Custom(1))}));
}

// Each report names the routine that found the error, which is not always the one called:
// AddMessage on an unknown widget is reported by MapHandle. The absent message is shown in
// upper-case hex, so Custom(3), 1003, appears as &H3EB.
void TestGXMSubclass::errorReports_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no widget") << "subclass null" << "Error in GXMSubclass.GXMSubclass | Invalid window handle.";
    QTest::newRow("twice") << "subclass twice" << "Error in GXMSubclass.GXMSubclass | Window handle is already subclassed.";
    QTest::newRow("before any subclass") << "add first" << "Error in GXMSubclass.MapHandle | Subclassing hasn't been started.";
    QTest::newRow("other widget") << "add other" << "Error in GXMSubclass.MapHandle | Window handle isn't subclassed.";
    QTest::newRow("delete absent") << "delete absent"
                                   << QString("Error in GXMSubclass.DelMsg | Message &H%1 not found in table.")
                                          .arg(QString::number(Custom(3), 16).toUpper());
    QTest::newRow("unsubclass first") << "unsubclass first" << "Error in GXMSubclass.UnSubclass | Window handle isn't subclassed.";
}

void TestGXMSubclass::errorReports() {
    QFETCH(QString, step);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    ProbeWidget widget, other;
    RecordingOwner owner;
    GXMSubclass hook;
    // A QVERIFY that fails in here returns from the lambda only; the box comparison after it still
    // runs.
    const QStringList boxes = WarningsDuring([&] {
        if (step == "subclass null")
            QVERIFY(!hook.Subclass(nullptr, &owner));
        else if (step == "subclass twice")
            QVERIFY(hook.Subclass(&widget, &owner) && !hook.Subclass(&widget, &owner));
        else if (step == "add first")
            hook.AddMessage(&widget, Custom(1), GXMSubclass::Before);
        else if (step == "add other") {
            QVERIFY(hook.Subclass(&widget, &owner));
            hook.AddMessage(&other, Custom(1), GXMSubclass::Before);
        } else if (step == "delete absent") {
            QVERIFY(hook.Subclass(&widget, &owner));
            hook.DeleteMessage(&widget, Custom(3), GXMSubclass::After);
        }
        else if (step == "unsubclass first")
            hook.UnSubclass(&widget);
        else
            QFAIL("unknown step");
    });
    // Exactly one box: in the steps that first subclass the widget, that successful call must stay
    // silent.
    QCOMPARE(boxes, QStringList({expected}));
    // Cuts the routine's name out of the expected text: "Error in GXMSubclass.DelMsg | ..."
    // becomes "GXMSubclass.DelMsg", which the log writes with a colon after it.
    const QString where = expected.section(" | ", 0, 0).mid(QString("Error in ").size());
    QVERIFY(LogContents().contains((where + ": ").toUtf8()));
}

void TestGXMSubclass::userValueTravelsWithCallbacks() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner, 7));
    hook.AddMessage(&widget, Custom(1), GXMSubclass::BeforeAndAfter);
    owner.nextUserValue = 8;
    Send(widget, Custom(1));
    // The owner receives the value by reference. It gets 7 before, writes 8, and the after call of
    // the same event already sees 8, which p_ParamUser then returns as well.
    QCOMPARE(owner.userValues, QList<qintptr>({7, 8}));
    QCOMPARE(hook.p_ParamUser(&widget), qintptr(8));
    // With 0 the owner stops writing, so the 9 set from outside is what both calls of the next
    // event receive.
    owner.nextUserValue = 0;
    hook.SetParamUser(&widget, 9);
    Send(widget, Custom(1));
    QCOMPARE(owner.userValues.last(), qintptr(9));
}

void TestGXMSubclass::callOldWndProcBypassesTheHook() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    QVERIFY(hook.Subclass(&widget, &owner));
    hook.AddMessage(&widget, Custom(1), GXMSubclass::BeforeAndAfter);
    // The owner would swallow this event if asked, so the widget seeing it proves that the tables
    // were not consulted.
    owner.handleBefore << Custom(1);
    QEvent event(Custom(1));
    // The result is the widget's own: QObject::event answers true for types from QEvent::User up,
    // after passing them to customEvent.
    QVERIFY(hook.CallOldWndProc(&widget, &event));
    QCOMPARE(widget.seen, QList<int>({Custom(1)}));
    QCOMPARE(owner.calls, QStringList());
}

void TestGXMSubclass::unsubclassWhileNestedReleasesAfterOutermostCall() {
    ProbeWidget widget;
    RecordingOwner owner;
    GXMSubclass hook;
    // Counted before interception starts, to show later that it leaves no child object behind on
    // the widget.
    const auto childrenBefore = widget.children().size();
    QVERIFY(hook.Subclass(&widget, &owner));
    hook.AddMessage(&widget, Custom(1), GXMSubclass::BeforeAndAfter);
    hook.AddMessage(&widget, Custom(2), GXMSubclass::BeforeAndAfter);

    // While the widget handles Custom(1) on behalf of the hook, the interception is stopped
    // and another event comes in, nested.
    widget.actionType = Custom(1);
    // The step is bound to Custom(1), so the nested Custom(2) does not run it again.
    widget.action = [&] {
        hook.UnSubclass(&widget);
        Send(widget, Custom(2));
    };
    Send(widget, Custom(1));

    // Only the before call of Custom(1) remains. Stopping takes effect at once: the outer event
    // loses its after call and the nested one gets none, while the widget handles both normally.
    QCOMPARE(owner.calls, QStringList({QString("+%1").arg(Custom(1))}));
    QCOMPARE(widget.seen, QList<int>({Custom(1), Custom(2)}));

    // Objects released with deleteLater go only when this event is delivered, and no event loop
    // runs here, so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(widget.children().size(), childrenBefore);
    Send(widget, Custom(2));
    QCOMPARE(owner.calls.size(), 1);
    QCOMPARE(widget.seen.size(), 3);
    QVERIFY(hook.Subclass(&widget, &owner));  // free to intercept again
}

void TestGXMSubclass::destroyedWidgetAndOwnerEndInterception() {
    RecordingOwner owner;
    ProbeWidget survivor;
    {
        // The hook is declared after the owner and the surviving widget, so both still exist when
        // it is destroyed at the end of the block.
        GXMSubclass hook;
        auto* doomed = new ProbeWidget;
        QVERIFY(hook.Subclass(doomed, &owner));
        QVERIFY(hook.Subclass(&survivor, &owner));
        hook.AddMessage(&survivor, Custom(1), GXMSubclass::Before);
        // The widget goes away while still intercepted. The hook must drop it by itself and keep
        // serving the other widget.
        delete doomed;
        Send(survivor, Custom(1));
        QCOMPARE(owner.calls.size(), 1);
    }
    // The hook is gone: the widget handles this second event, and the owner's count stays at 1.
    Send(survivor, Custom(1));
    QCOMPARE(owner.calls.size(), 1);
    QCOMPARE(survivor.seen.size(), 2);
}

QTEST_MAIN(TestGXMSubclass)
#include "tst_gxmsubclass.moc"
