/*
 * Stores event types in a fixed array in which 0 marks a free slot, and uses count_ both as the
 * number of positions in use and, at -1, as the match-everything state. Code that turns count_
 * into an array bound must deal with -1 first.
 */
#include "MessageTable.h"

#include <algorithm>

bool MessageTable::Add(int type) {
    if (type == AllMessages) {
        count_ = AllMessages;
        return true;
    }
    if (count_ == AllMessages || type == FreeSlot)
        return true;  // already matched, or nothing to add
    if (count_ == Capacity)
        return false;
    for (int i = 0; i < count_; ++i) {
        if (entries_[i] == FreeSlot) {
            entries_[i] = type;
            return true;
        }
        if (entries_[i] == type)
            return true;
    }
    entries_[count_++] = type;
    return true;
}

bool MessageTable::Remove(int type) {
    if (type == AllMessages) {
        Clear();
        return true;
    }
    // In the match-everything state count_ is -1; max makes the range empty, so removing a single
    // type then fails.
    const auto used = entries_.begin() + std::max(count_, 0);
    const auto found = std::find(entries_.begin(), used, type);
    if (type == FreeSlot || found == used)
        return false;
    *found = FreeSlot;
    return true;
}

void MessageTable::Clear() {
    count_ = 0;
    entries_.fill(FreeSlot);
}

bool MessageTable::Matches(int type) const {
    if (count_ == AllMessages)
        return true;
    const auto used = entries_.begin() + count_;
    return type != FreeSlot && std::find(entries_.begin(), used, type) != used;
}
