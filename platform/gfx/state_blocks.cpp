#include "platform/gfx/state_blocks.h"

namespace gfx
{

static_assert(kRenderStateCount + kMaxTextureStages * kStageStateCount <= 0xFFFF,
              "a block's list and each slot in it fit 16 bits");

std::size_t StateBlocks::ListHash::operator()(const std::vector<StateBlockEntry>& list) const
{
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a over (slot, value) pairs
    for (const StateBlockEntry& e : list)
    {
        h = (h ^ e.slot) * 0x100000001b3ull;
        h = (h ^ e.value) * 0x100000001b3ull;
    }
    return static_cast<std::size_t>(h);
}

std::uint32_t StateBlocks::Add(std::unique_ptr<StateBlock> block, bool share)
{
    std::uint32_t index = 0;
    if (!m_Free.empty())
    {
        index = m_Free.back();
        m_Free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(m_Places.size());
        m_Places.emplace_back();
        m_Records.emplace_back();
    }
    Place& place = m_Places[index];
    PlaceRecord& record = m_Records[index];
    place.count = static_cast<std::uint16_t>(block->entries.size());
    place.dirty = block->dirty;
    place.hasRest = block->hasRest;
    if (share)
    {
        auto [shared, added] = m_Shared.try_emplace(std::move(block->entries), 0);
        ++shared->second;
        record.shared = &*shared;
        place.entries = shared->first.data();
        block->entries = {};
    }
    else
        place.entries = block->entries.data();
    place.block = std::move(block);
    // The use count in the high bits, wrapping; the low bits are never 0.
    place.token = (++record.uses << kIndexBits) | (index + 1);
    ++m_Count;
    return place.token;
}

void StateBlocks::Unshare(std::uint32_t index, bool keep)
{
    Place& place = m_Places[index];
    PlaceRecord& record = m_Records[index];
    if (!record.shared)
        return;
    if (--record.shared->second == 0)
    {
        // The block was its list's last user: the list leaves the shared ones.
        auto node = m_Shared.extract(record.shared->first);
        if (keep)
            place.block->entries = std::move(node.key());
    }
    else if (keep)
        place.block->entries = record.shared->first;
    place.entries = place.block->entries.data();
    record.shared = nullptr;
}

StateBlock* StateBlocks::Writable(std::uint32_t token)
{
    if (!Find(token))
        return nullptr;
    const std::uint32_t index = (token & kIndexMask) - 1;
    Unshare(index, true);
    return m_Places[index].block.get();
}

std::unique_ptr<StateBlock> StateBlocks::Remove(std::uint32_t token)
{
    if (!Find(token))
        return nullptr;
    const std::uint32_t index = (token & kIndexMask) - 1;
    Unshare(index, false);
    Place& place = m_Places[index];
    std::unique_ptr<StateBlock> block = std::move(place.block);
    place.entries = nullptr;
    place.count = 0;
    place.token = 0;
    m_Free.push_back(index);
    --m_Count;
    return block;
}

} // namespace gfx
