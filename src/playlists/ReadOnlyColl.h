#pragma once
// The strip's tabs in position order, each under a key; it owns them. Hosts read it; only the
// strip changes it.

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TabItem;

class ReadOnlyColl {
public:
    ReadOnlyColl();
    ~ReadOnlyColl();
    ReadOnlyColl(const ReadOnlyColl&) = delete;
    ReadOnlyColl& operator=(const ReadOnlyColl&) = delete;

    // The tab at a 1-based position; nullptr when there is none.
    TabItem* item(int position) const;
    // The tab under `key`; nullptr when there is none.
    TabItem* item(const QString& key) const;
    // Number of tabs.
    int Count() const { return int(entries_.size()); }
    // Whether a tab is stored under `key`.
    bool Exists(const QString& key) const { return PositionOf(key) > 0; }
    // The tabs in position order, for range-for.
    QList<TabItem*> NewEnum() const;

private:
    friend class TabManager;
    struct Entry {
        QString key;
        std::unique_ptr<TabItem> item;
    };

    // Inserts at a 1-based position; appends when the position is outside 1 ... Count.
    void Add(std::unique_ptr<TabItem> item, const QString& key, int position = -1);
    // Takes out the tab under `key`; nullptr when the key is absent.
    std::unique_ptr<TabItem> Remove(const QString& key);
    // Exchanges the tabs at two positions; the keys stay with the positions.
    void Swap(int first, int second);
    // Gives the tab at `position` a new key.
    void Rekey(int position, const QString& key);
    // Removes every tab.
    void Clear();
    int PositionOf(const QString& key) const;

    std::vector<Entry> entries_;
};
