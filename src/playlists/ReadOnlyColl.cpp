/*
 * Keeps tabs in order, each owned by its entry and stored with a text key. Callers count positions
 * from 1 while entries_ counts from 0, hence the "- 1" throughout; 0 means not found.
 */
#include "ReadOnlyColl.h"

#include "TabItem.h"

ReadOnlyColl::ReadOnlyColl() = default;
// Defined here because destroying the entries needs the complete TabItem type.
ReadOnlyColl::~ReadOnlyColl() = default;

TabItem* ReadOnlyColl::item(int position) const {
    if (position < 1 || position > Count())
        return nullptr;
    return entries_[position - 1].item.get();
}

TabItem* ReadOnlyColl::item(const QString& key) const {
    return item(PositionOf(key));
}

QList<TabItem*> ReadOnlyColl::NewEnum() const {
    QList<TabItem*> items;
    for (const Entry& entry : entries_)
        items << entry.item.get();
    return items;
}

void ReadOnlyColl::Add(std::unique_ptr<TabItem> item, const QString& key, int position) {
    const bool inside = position >= 1 && position <= Count();
    // With three entries, position 2 puts the new tab second, while 0 or 4 appends it.
    const auto where = inside ? entries_.begin() + (position - 1) : entries_.end();
    entries_.insert(where, Entry{key, std::move(item)});
}

std::unique_ptr<TabItem> ReadOnlyColl::Remove(const QString& key) {
    const int position = PositionOf(key);
    if (position < 1)
        return nullptr;
    // Ownership moves to the caller before the entry is erased, so the tab outlives its entry.
    std::unique_ptr<TabItem> item = std::move(entries_[position - 1].item);
    entries_.erase(entries_.begin() + (position - 1));
    return item;
}

void ReadOnlyColl::Swap(int first, int second) {
    // Only the tabs trade places; the keys stay at their positions. Neither position is checked,
    // so both must be from 1 to Count().
    std::swap(entries_[first - 1].item, entries_[second - 1].item);
}

void ReadOnlyColl::Rekey(int position, const QString& key) {
    entries_[position - 1].key = key;
}

void ReadOnlyColl::Clear() {
    entries_.clear();
}

int ReadOnlyColl::PositionOf(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].key == key)
            return i + 1;
    return 0;
}
