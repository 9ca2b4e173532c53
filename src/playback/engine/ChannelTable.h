#pragma once
// Handles of open channels and of their effects. A handle carries its slot and a serial number, so
// a handle whose channel was freed, or one that never existed, finds nothing; each channel also
// remembers whether it is a stream or a module, so the freeing call of the other kind finds nothing.
// Used on the user-interface thread only.

#include "Channel.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

enum class ChannelKind { Stream, Music };

class ChannelTable {
public:
    static constexpr int Slots = 256;

    // Stores `channel`; its handle, or 0 when every slot is taken.
    std::uint32_t Add(std::unique_ptr<Channel> channel, ChannelKind kind);
    // The channel of `handle` of either kind, or null.
    Channel* Find(std::uint32_t handle) const;
    // Removes the channel of `handle` when it is of `kind`, and the handles of its effects.
    std::unique_ptr<Channel> Take(std::uint32_t handle, ChannelKind kind);
    // Removes every channel.
    std::vector<std::unique_ptr<Channel>> TakeAll();

    // A new handle for effect `index` of the channel of `handle`.
    std::uint32_t AddEffect(std::uint32_t handle, int index);
    // The channel and effect index of an effect handle; null channel when it is gone.
    std::pair<Channel*, int> FindEffect(std::uint32_t effect) const;

private:
    struct Entry {
        std::unique_ptr<Channel> channel;
        std::uint32_t serial = 0;
        ChannelKind kind = ChannelKind::Stream;
    };
    const Entry* entryOf(std::uint32_t handle) const;

    std::array<Entry, Slots> entries_{};
    std::uint32_t nextSerial_ = 1;
    std::map<std::uint32_t, std::pair<std::uint32_t, int>> effects_;  // effect -> (channel handle, index)
    std::uint32_t nextEffect_ = 1;
};
