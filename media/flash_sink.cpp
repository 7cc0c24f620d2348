#include "media/flash_sink.h"

#include "media/flash_player.h"

std::int32_t CFlashSink::Invoke(int dispid, const std::vector<plat::FlashEventArg>& args)
{
    switch (dispid)
    {
    case kDispidFSCommand:
        if (args.size() == 2 && args[0].bText && args[1].bText)
            ForwardFSCommand(args[0].sText, args[1].sText);
        return 0;
    case kDispidReadyStateChange:
    case kDispidReadyStateChangeStock:
        return 0;
    default:
        return kMemberNotFound;
    }
}

void CFlashSink::ForwardFSCommand(const std::string& command, const std::string& arguments)
{
    m_pPlayer->ForwardFSCommand(command, arguments);
}
