#include "media/flash_control_site.h"

#include "media/flash_player.h"

void CFlashControlSite::InvalidateRect(const gfx::Rect* rect)
{
    m_pPlayer->Invalidate(rect);
}

std::int32_t CFlashControlSite::Invoke(int dispid, const std::vector<plat::FlashEventArg>& args)
{
    return m_pPlayer->m_pSink ? m_pPlayer->m_pSink->Invoke(dispid, args) : CFlashSink::kMemberNotFound;
}
