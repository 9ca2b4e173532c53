/*
 * Hands out channel handles that pack a serial number above an 8-bit slot index, and resolves them
 * again through entryOf, which Find and Take share. An empty channel pointer marks a slot as free,
 * so moving a channel out is what retires its handle. Effect handles map to a channel handle and
 * index.
 */
#include "ChannelTable.h"

namespace {

constexpr std::uint32_t SlotBits = 8;
// The mask yields 0 to 255, exactly the table's slots, so indexing with any handle stays in
// bounds.
constexpr std::uint32_t SlotMask = (1u << SlotBits) - 1;
constexpr std::uint32_t SerialLimit = 1u << (32 - SlotBits);

}  // namespace

std::uint32_t ChannelTable::Add(std::unique_ptr<Channel> channel, ChannelKind kind) {
    for (std::uint32_t slot = 0; slot < Slots; ++slot) {
        Entry& entry = entries_[slot];
        if (entry.channel)
            continue;
        entry = Entry{std::move(channel), nextSerial_, kind};
        nextSerial_ = nextSerial_ + 1 == SerialLimit ? 1 : nextSerial_ + 1;  // serial 0 would allow handle 0
        // Serial 3 in slot 2 gives 3 * 256 + 2 = 770.
        return (entry.serial << SlotBits) | slot;
    }
    // With the table full, the channel passed in is destroyed on return.
    return 0;
}

const ChannelTable::Entry* ChannelTable::entryOf(std::uint32_t handle) const {
    const Entry& entry = entries_[handle & SlotMask];
    if (!entry.channel || entry.serial != handle >> SlotBits)
        return nullptr;
    return &entry;
}

Channel* ChannelTable::Find(std::uint32_t handle) const {
    const Entry* entry = entryOf(handle);
    return entry ? entry->channel.get() : nullptr;
}

std::unique_ptr<Channel> ChannelTable::Take(std::uint32_t handle, ChannelKind kind) {
    const Entry* entry = entryOf(handle);
    if (!entry || entry->kind != kind)
        return nullptr;
    std::erase_if(effects_, [handle](const auto& effect) { return effect.second.first == handle; });
    return std::move(entries_[handle & SlotMask].channel);
}

std::vector<std::unique_ptr<Channel>> ChannelTable::TakeAll() {
    std::vector<std::unique_ptr<Channel>> all;
    for (Entry& entry : entries_)
        if (entry.channel)
            all.push_back(std::move(entry.channel));
    // The serial counter is not reset, so old handles don't match channels added next.
    effects_.clear();
    return all;
}

std::uint32_t ChannelTable::AddEffect(std::uint32_t handle, int index) {
    const std::uint32_t effect = nextEffect_++;
    if (nextEffect_ == 0)
        nextEffect_ = 1;
    effects_[effect] = {handle, index};
    return effect;
}

std::pair<Channel*, int> ChannelTable::FindEffect(std::uint32_t effect) const {
    const auto found = effects_.find(effect);
    if (found == effects_.end())
        return {nullptr, 0};
    return {Find(found->second.first), found->second.second};
}
