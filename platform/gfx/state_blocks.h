// The device's state blocks, found by token.
//
// A token is its block's place in an array (the index + 1 in the low bits) with the number of
// blocks that place has had in the high bits: finding a block is an index and a comparison, and
// the token of a deleted block stays unknown when a new block takes its place. The place keeps
// what an apply reads (where the block's render and stage states are listed with their values,
// how many, the dirty bits), so that an apply reads the place and that list and nothing else.
//
// Blocks that list the same states with the same values share one list: a level's models apply
// a block each, a few hundred a frame, and most of them were recorded from the same handful of
// settings, so a frame's applies read a few short lists that stay in the cache. A block whose
// values are captured gets a list of its own first.
#pragma once

#include "platform/gfx/state_vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gfx
{

// A render or stage state a block holds, with its value. `slot` numbers the render states, then
// each stage's states, as one array (a state vector keeps them so, side by side).
struct StateBlockEntry
{
    std::uint16_t slot;
    std::uint32_t value;
    bool operator==(const StateBlockEntry&) const = default;
};

// What a block records. Once complete, its render and stage states are listed in `entries` with
// their values; the rest of what it holds is in `values`, named by `rest`.
struct StateBlock
{
    std::vector<StateBlockEntry> entries;
    std::uint32_t dirty = 0; // the state the device's draws must take up again after it
    bool hasRest = false;    // it holds more than render and stage states
    StateMask rest;          // what it holds apart from the listed states
    StateMask mask;
    StateVector values;
};

class StateBlocks
{
    struct ListHash
    {
        std::size_t operator()(const std::vector<StateBlockEntry>& list) const;
    };
    // Each shared list with the number of blocks that use it.
    using SharedLists = std::unordered_map<std::vector<StateBlockEntry>, std::uint32_t, ListHash>;

  public:
    // What an apply reads, 32 bytes a place.
    struct Place
    {
        const StateBlockEntry* entries = nullptr; // the shared list, or the block's own
        std::uint32_t token = 0;                  // 0 while free
        std::uint32_t dirty = 0;
        std::uint16_t count = 0;
        bool hasRest = false;
        std::unique_ptr<StateBlock> block;
    };

    StateBlocks() = default;
    StateBlocks(const StateBlocks&) = delete;
    StateBlocks& operator=(const StateBlocks&) = delete;

    // Whether every place is taken (about a million blocks).
    bool Full() const { return m_Free.empty() && m_Places.size() >= kIndexMask; }
    // Stores a complete block, in the most recently freed place, unless Full; with `share`, its
    // list is shared with the blocks that list the same. Its token, never 0.
    std::uint32_t Add(std::unique_ptr<StateBlock> block, bool share);
    // The place of a live block's token, or null.
    const Place* Find(std::uint32_t token) const
    {
        const std::uint32_t index = (token & kIndexMask) - 1; // 0 wraps around, past the end
        if (index >= m_Places.size() || m_Places[index].token != token)
            return nullptr;
        return &m_Places[index];
    }
    // The block of a live token with a list of its own (its `entries`, which the place lists),
    // to change its values in; null for an unknown token.
    StateBlock* Writable(std::uint32_t token);
    // Takes a block out; null for an unknown token.
    std::unique_ptr<StateBlock> Remove(std::uint32_t token);
    std::uint32_t Count() const { return m_Count; }
    // Lists that blocks share.
    std::size_t SharedListCount() const { return m_Shared.size(); }
    template <class F> void ForEach(F&& f)
    {
        for (Place& place : m_Places)
            if (place.block)
                f(*place.block);
    }

  private:
    static constexpr std::uint32_t kIndexBits = 20;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    // Stops the place's block from using a shared list; with `keep`, it gets a copy of its own.
    void Unshare(std::uint32_t index, bool keep);

    // What else each place keeps, beside m_Places.
    struct PlaceRecord
    {
        std::uint32_t uses = 0;                    // blocks the place has had
        SharedLists::value_type* shared = nullptr; // the shared list in use, if any
    };
    std::vector<Place> m_Places;
    std::vector<PlaceRecord> m_Records;
    std::vector<std::uint32_t> m_Free; // indices of free places
    SharedLists m_Shared;
    std::uint32_t m_Count = 0;
};

} // namespace gfx
