#include "platform/system_facts.h"

#include "platform/numconv.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace plat
{
namespace
{

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

void ParseCpuInfo(std::string_view text, SystemFacts& facts)
{
    bool vendor = false, name = false, mhz = false;
    while (!text.empty())
    {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (Trim(line).empty() && (vendor || name || mhz))
            break; // the end of the first processor's block
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view key = Trim(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        if (key == "vendor_id" && !vendor)
        {
            facts.cpuVendor = std::string(value);
            vendor = true;
        }
        else if (key == "model name" && !name)
        {
            facts.cpuName = std::string(value);
            name = true;
        }
        else if (key == "cpu MHz" && !mhz)
        {
            facts.cpuMHz = static_cast<int>(ParseDouble(value));
            mhz = true;
        }
    }
}

void ParseKernelRelease(std::string_view release, SystemFacts& facts)
{
    int* parts[3] = {&facts.osMajor, &facts.osMinor, &facts.osPatch};
    for (int i = 0; i < 3 && !release.empty(); ++i)
    {
        if (release.front() < '0' || release.front() > '9')
            break;
        *parts[i] = ParseInt(release);
        std::size_t k = 0;
        while (k < release.size() && release[k] >= '0' && release[k] <= '9')
            ++k;
        release.remove_prefix(k);
        if (release.empty() || release.front() != '.')
            break;
        release.remove_prefix(1);
    }
}

SystemFacts QuerySystemFacts()
{
    SystemFacts facts;
    utsname name{};
    if (uname(&name) == 0)
    {
        facts.osName = name.sysname;
        ParseKernelRelease(name.release, facts);
    }

    std::ifstream cpu("/proc/cpuinfo");
    if (cpu)
    {
        std::ostringstream text;
        text << cpu.rdbuf();
        ParseCpuInfo(text.str(), facts);
    }

    struct sysinfo info
    {
    };
    if (sysinfo(&info) == 0)
    {
        std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        facts.physicalTotal = info.totalram * unit;
        // Free memory as the system would hand it out: free pages and reclaimable buffers.
        facts.physicalFree = (info.freeram + info.bufferram) * unit;
        facts.swapTotal = info.totalswap * unit;
        facts.swapFree = info.freeswap * unit;
        facts.virtualTotal = facts.physicalTotal + facts.swapTotal;
        facts.virtualFree = facts.physicalFree + facts.swapFree;
        if (facts.physicalTotal)
            facts.memoryLoad =
                static_cast<int>((facts.physicalTotal - facts.physicalFree) * 100 / facts.physicalTotal);
    }
    return facts;
}

} // namespace plat
