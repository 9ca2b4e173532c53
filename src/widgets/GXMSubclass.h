#pragma once
// Event interception for any widget of the program: the owner (GXISubclass) is called before
// and/or after the widget's own handling for the event types it names, per widget, in two tables
// keyed by QEvent::Type (see MessageTable). Failures are reported through WidgetErrorReport and
// stop the operation.
//
// An event with an after stage is delivered to the widget's event() by the hook itself, so that
// the owner runs once the widget is done; filters installed on the widget before the hook do not
// see such an event. Everything runs on the widget's thread; an owner may send events to the same
// widget from its callback, and a widget released while such nested calls run is let go only when
// the outermost one returns. An owner must outlive its interceptions or end them (UnSubclass,
// or destroying the GXMSubclass) before it goes away.

#include <QPointer>
#include <QtGlobal>

#include <vector>

class GXISubclass;
class MessageBlock;
class QEvent;
class QWidget;

class GXMSubclass {
public:
    // Which table(s) AddMessage and DeleteMessage work on.
    enum When { Before = 1, After = 2, BeforeAndAfter = 3 };
    // The event type standing for every event.
    static constexpr int AllMessages = -1;

    GXMSubclass() = default;
    GXMSubclass(const GXMSubclass&) = delete;
    GXMSubclass& operator=(const GXMSubclass&) = delete;
    // Releases every widget still intercepted (Terminate).
    ~GXMSubclass();

    // Starts intercepting `lHwnd` for `owner` with empty tables; false after an error report
    // (no widget, a widget of another thread, one already intercepted).
    bool Subclass(QWidget* lHwnd, GXISubclass* owner, qintptr lParamUser = 0);
    // Adds event type `uMsg` (or AllMessages) to the tables `eWhen` names.
    void AddMessage(QWidget* lHwnd, int uMsg, When eWhen);
    // Removes `uMsg` from the tables `eWhen` names; AllMessages empties them.
    void DeleteMessage(QWidget* lHwnd, int uMsg, When eWhen);
    // Delivers `event` to the widget's own handling, past the hook; its result, false when not intercepted.
    bool CallOldWndProc(QWidget* lHwnd, QEvent* event);
    // The user value handed to every callback for `lHwnd` (0 when not intercepted).
    qintptr p_ParamUser(QWidget* lHwnd);
    void SetParamUser(QWidget* lHwnd, qintptr value);
    // Stops intercepting `lHwnd`: its tables are emptied at once, the hook leaves the widget as
    // soon as no call into it is running.
    void UnSubclass(QWidget* lHwnd);
    // UnSubclass every widget, the last intercepted first, and forget them.
    void Terminate();

private:
    struct Entry {
        QWidget* window;
        QPointer<MessageBlock> block;  // null once the widget is gone
    };

    MessageBlock* MapHandle(QWidget* lHwnd);
    std::vector<Entry>::iterator Find(QWidget* lHwnd);

    std::vector<Entry> registry_;
    bool started_ = false;
};
