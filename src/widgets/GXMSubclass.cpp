/*
 * Intercepts widget events by hanging a QObject event filter on the widget and keeping a registry
 * that pairs widgets with their hooks. The per-widget methods find the hook through MapHandle,
 * which reports a failed lookup, and then change its tables, user value or lifetime. An event
 * enters through eventFilter; Dispatch asks the tables which stages apply and runs the widget's
 * handling itself when an after stage is wanted. A call count and a stop flag decide when the hook
 * may go, because an owner can end the interception from inside its own callback.
 */
#include "GXMSubclass.h"

#include "GXISubclass.h"
#include "MessageTable.h"
#include "WidgetErrorReport.h"

#include <QEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

constexpr auto TypeName = "GXMSubclass";

void Report(const QString& routine, const QString& message) {
    WidgetErrorReport::Raise(TypeName, routine, message);
}

}  // namespace

// The hook on one widget: its two tables, its owner and user value. It is a child of the widget,
// so it goes away with it.
class MessageBlock : public QObject {
public:
    MessageBlock(QWidget* window, GXISubclass* owner, qintptr paramUser)
        : QObject(window), paramUser(paramUser), window_(window), owner_(owner) {
        window->installEventFilter(this);
    }

    // Empties the tables and leaves the widget as soon as no call into the hook is running.
    void RequestStop() {
        stopRequested_ = true;
        before.Clear();
        after.Clear();
        ReleaseIfIdle();
    }

    // Runs the widget's own handling of `event`, counted as a call in progress.
    bool CallOld(QEvent* event) {
        ++activeCalls_;
        // QWidget::event is protected, but the same virtual is public in QObject. The cast makes
        // the call legal and it still reaches the widget's own override, without passing the event
        // filters.
        const bool result = static_cast<QObject*>(window_)->event(event);
        --activeCalls_;
        return result;
    }

    MessageTable before;
    MessageTable after;
    qintptr paramUser;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (stopRequested_)
            return false;
        ++activeCalls_;
        const bool consumed = Dispatch(event);
        --activeCalls_;
        ReleaseIfIdle();
        return consumed;
    }

private:
    // True when the widget's handling already ran or is suppressed, so Qt must not deliver again.
    bool Dispatch(QEvent* event) {
        const int type = event->type();
        bool handled = false;
        if (before.Matches(type))
            owner_->WndProc(true, handled, window_, event, paramUser);
        // A handled event goes no further: returning true makes Qt drop it, and the after stage is
        // skipped too.
        if (handled)
            return true;
        if (!after.Matches(type))
            return false;  // Qt delivers it to the widget as usual
        CallOld(event);
        // The after table matched before the widget ran, but the widget's handling may have ended
        // the interception meanwhile, so the flag is checked again before the owner is called.
        if (!stopRequested_)
            owner_->WndProc(false, handled, window_, event, paramUser);
        return true;
    }

    // Nested events raise activeCalls_ above 1, so only the outermost eventFilter brings it back
    // to 0 and lets the hook go.
    void ReleaseIfIdle() {
        if (!stopRequested_ || activeCalls_ > 0)
            return;
        window_->removeEventFilter(this);
        // Deletion is deferred because eventFilter, a member of this object, may still be on the
        // stack.
        deleteLater();
    }

    QWidget* window_;
    GXISubclass* owner_;
    int activeCalls_ = 0;
    bool stopRequested_ = false;
};

GXMSubclass::~GXMSubclass() {
    Terminate();
}

// Purging before the search also matters for correctness: a new widget can get the address of a
// destroyed one and would otherwise match its stale entry. The purge may move entries, so
// iterators obtained earlier are invalid after this call.
std::vector<GXMSubclass::Entry>::iterator GXMSubclass::Find(QWidget* lHwnd) {
    // A widget destroyed while intercepted leaves an entry without a block: drop those first.
    std::erase_if(registry_, [](const Entry& entry) { return entry.block.isNull(); });
    return std::find_if(registry_.begin(), registry_.end(),
                        [lHwnd](const Entry& entry) { return entry.window == lHwnd; });
}

bool GXMSubclass::Subclass(QWidget* lHwnd, GXISubclass* owner, qintptr lParamUser) {
    if (!lHwnd || !owner) {
        Report("GXMSubclass", "Invalid window handle");
        return false;
    }
    if (lHwnd->thread() != QThread::currentThread()) {
        Report("GXMSubclass", "Window handle belongs to another process");
        return false;
    }
    started_ = true;
    if (Find(lHwnd) != registry_.end()) {
        Report("GXMSubclass", "Window handle is already subclassed");
        return false;
    }
    // The widget owns the block as its QObject parent; the registry only watches it through a
    // QPointer and must not delete it.
    registry_.push_back({lHwnd, new MessageBlock(lHwnd, owner, lParamUser)});
    return true;
}

MessageBlock* GXMSubclass::MapHandle(QWidget* lHwnd) {
    if (!started_) {
        Report("MapHandle", "Subclassing hasn't been started");
        return nullptr;
    }
    const auto entry = Find(lHwnd);
    if (entry == registry_.end()) {
        Report("MapHandle", "Window handle isn't subclassed");
        return nullptr;
    }
    return entry->block;
}

void GXMSubclass::AddMessage(QWidget* lHwnd, int uMsg, When eWhen) {
    MessageBlock* block = MapHandle(lHwnd);
    if (!block)
        return;
    // The before table is handled first and a failure ends the loop. With BeforeAndAfter (3), both
    // 3 & 1 and 3 & 2 are nonzero; if only the after table is full, the entry added to the before
    // table stays.
    for (auto [bit, table] : {std::pair{Before, &block->before}, std::pair{After, &block->after}}) {
        if ((eWhen & bit) && !table->Add(uMsg)) {
            Report("AddMsg", "Message table overflow. Max message entries exceeded.");
            return;
        }
    }
}

void GXMSubclass::DeleteMessage(QWidget* lHwnd, int uMsg, When eWhen) {
    MessageBlock* block = MapHandle(lHwnd);
    if (!block)
        return;
    for (auto [bit, table] : {std::pair{Before, &block->before}, std::pair{After, &block->after}}) {
        if ((eWhen & bit) && !table->Remove(uMsg)) {
            // The type is shown in upper-case hexadecimal, so a missing type 12 reads "Message &HC
            // not found in table".
            Report("DelMsg", "Message &H" + QString::number(uMsg, 16).toUpper() + " not found in table");
            return;
        }
    }
}

bool GXMSubclass::CallOldWndProc(QWidget* lHwnd, QEvent* event) {
    MessageBlock* block = MapHandle(lHwnd);
    return block && block->CallOld(event);
}

qintptr GXMSubclass::p_ParamUser(QWidget* lHwnd) {
    MessageBlock* block = MapHandle(lHwnd);
    return block ? block->paramUser : 0;
}

void GXMSubclass::SetParamUser(QWidget* lHwnd, qintptr value) {
    if (MessageBlock* block = MapHandle(lHwnd))
        block->paramUser = value;
}

void GXMSubclass::UnSubclass(QWidget* lHwnd) {
    if (!started_) {
        Report("UnSubclass", "Window handle isn't subclassed");
        return;
    }
    MessageBlock* block = MapHandle(lHwnd);
    if (!block)
        return;
    // The entry goes before the hook stops, so the widget can be intercepted again even while the
    // old hook waits for its running calls.
    registry_.erase(Find(lHwnd));
    block->RequestStop();
}

void GXMSubclass::Terminate() {
    while (!registry_.empty()) {
        Entry last = registry_.back();
        // The entry is copied and removed before its hook is stopped. The null check below is
        // needed because this loop bypasses Find and can meet entries of destroyed widgets.
        registry_.pop_back();
        if (last.block)
            last.block->RequestStop();
    }
    started_ = false;
}
