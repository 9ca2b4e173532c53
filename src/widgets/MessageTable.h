#pragma once
// One of GXMSubclass's two event tables: up to 32 event types, or every event. Entries are
// never compacted: deleting one leaves a free slot that the next added type takes, and the
// count of used positions only grows until the table is emptied.

#include <array>

class MessageTable {
public:
    static constexpr int Capacity = 32;
    // The type that makes a table match every event.
    static constexpr int AllMessages = -1;

    // Adds `type` (AllMessages: match everything); false, with nothing changed, when all 32
    // positions have been used, free slots included.
    bool Add(int type);
    // Frees the slot of `type` (AllMessages: empties the table); false when it is not there.
    bool Remove(int type);
    // Empties the table.
    void Clear();
    // Whether an event of `type` takes this stage.
    bool Matches(int type) const;

private:
    static constexpr int FreeSlot = 0;

    int count_ = 0;  // positions used; AllMessages when the table matches everything
    std::array<int, Capacity> entries_{};
};
