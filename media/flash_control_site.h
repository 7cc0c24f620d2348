// The host side the movie control reports to: the changed areas of the movie, collected into the
// player's dirty rectangle.
#pragma once

#include "platform/flash_control.h"

class enFlashPlayer;

class CFlashControlSite : public plat::FlashControlHost
{
  public:
    explicit CFlashControlSite(enFlashPlayer* player) : m_pPlayer(player) {}

    // Null: the whole movie changed. Otherwise the rectangle becomes the dirty one, or is united
    // with it when the player is dirty already.
    void InvalidateRect(const gfx::Rect* rect) override;
    // A region reports its bounding box.
    void InvalidateRgn(const gfx::Rect* boundingBox) { InvalidateRect(boundingBox); }
    // Events go to the player's sink.
    std::int32_t Invoke(int dispid, const std::vector<plat::FlashEventArg>& args) override;

  private:
    enFlashPlayer* m_pPlayer;
};
