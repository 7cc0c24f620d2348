#include "platform/gfx/kept_pictures.h"

#include <algorithm>
#include <utility>

namespace gfx
{

bool KeptPictures::SameUnder(std::span<const std::unique_ptr<FrameCommand>> commands, std::size_t under,
                             const std::vector<std::uint32_t>& then) const
{
    return then.size() == under &&
           std::equal(
               m_Reaching.begin(), m_Reaching.begin() + static_cast<std::ptrdiff_t>(under), then.begin(),
               [&](std::uint32_t now, std::uint32_t before) { return commands[now]->partner == before; });
}

int KeptPictures::FreePlace(const PixelRect& rect)
{
    int place = -1;
    for (std::size_t k = 0; k < m_Places.size(); ++k)
        if (m_Places[k].frame != m_Frame && (place < 0 || m_Places[k].rect == rect))
            place = static_cast<int>(k);
    if (place < 0 && m_Places.size() < kMaxPictures)
    {
        m_Places.emplace_back();
        place = static_cast<int>(m_Places.size() - 1);
    }
    return place;
}

KeptPictures::Plan KeptPictures::PlanRect(const PixelRect& rect,
                                          std::span<const std::unique_ptr<FrameCommand>> commands)
{
    Plan plan;
    m_Reaching.clear();
    for (std::uint32_t i = 0; i < commands.size(); ++i)
        if (commands[i]->extent.bounds.Intersects(rect))
        {
            if (plan.under == m_Reaching.size() && commands[i]->repeated)
                ++plan.under;
            m_Reaching.push_back(i);
        }
    plan.reaching = m_Reaching;
    const auto under = m_Reaching.begin() + static_cast<std::ptrdiff_t>(plan.under);

    // The picture the last frame kept or put back of this rectangle, if the commands under it are
    // the same.
    if (m_Enabled)
        for (std::size_t k = 0; k < m_Places.size(); ++k)
            if (m_Places[k].frame + 1 == m_Frame && m_Places[k].rect == rect &&
                SameUnder(commands, plan.under, m_Places[k].commands))
                plan.putBack = static_cast<int>(k);
    // Otherwise one is kept when the last frame damaged this rectangle over the same commands.
    bool steady = false;
    for (std::size_t k = 0; k < m_DamagedLastCount && !steady; ++k)
        steady = m_DamagedLast[k].rect == rect && SameUnder(commands, plan.under, m_DamagedLast[k].commands);
    if (m_Enabled && plan.putBack < 0 && steady && plan.under >= 2 && rect.Area() <= kMaxArea)
        plan.keep = FreePlace(rect);

    if (m_DamagedNowCount == m_DamagedNow.size())
        m_DamagedNow.emplace_back();
    Damaged& now = m_DamagedNow[m_DamagedNowCount++];
    now.rect = rect;
    now.commands.assign(m_Reaching.begin(), under);
    if (const int place = plan.putBack >= 0 ? plan.putBack : plan.keep; place >= 0)
    {
        Place& p = m_Places[static_cast<std::size_t>(place)];
        p.rect = rect;
        p.commands.assign(m_Reaching.begin(), under);
        p.frame = m_Frame;
    }
    return plan;
}

void KeptPictures::EndFrame()
{
    ++m_Frame;
    std::swap(m_DamagedLast, m_DamagedNow);
    m_DamagedLastCount = m_DamagedNowCount;
    m_DamagedNowCount = 0;
}

} // namespace gfx
