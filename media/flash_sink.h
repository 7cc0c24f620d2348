// The receiver of the movie control's events: commands the movie sends go on to the player's
// listener; ready-state changes are acknowledged; anything else is not known here.
#pragma once

#include "platform/flash_control.h"

#include <cstdint>
#include <string>
#include <vector>

class enFlashPlayer;

class CFlashSink
{
  public:
    static constexpr int kDispidFSCommand = 150;
    static constexpr int kDispidReadyStateChange = 1958;
    static constexpr int kDispidReadyStateChangeStock = -609;
    static constexpr std::int32_t kMemberNotFound = static_cast<std::int32_t>(0x80020003);

    explicit CFlashSink(enFlashPlayer* player) : m_pPlayer(player) {}

    // Ok for a command with exactly two texts and for ready-state changes; kMemberNotFound for
    // any other event.
    std::int32_t Invoke(int dispid, const std::vector<plat::FlashEventArg>& args);
    void ForwardFSCommand(const std::string& command, const std::string& arguments);

  private:
    enFlashPlayer* m_pPlayer;
};
