// Facts about the machine for the start-up system log: the operating system (uname), the
// processor (/proc/cpuinfo) and memory (sysinfo). Anything that cannot be read stays empty or 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat
{

struct SystemFacts
{
    std::string osName;                        // "Linux"
    int osMajor = 0, osMinor = 0, osPatch = 0; // from the kernel release "6.1.0-13-amd64"

    std::string cpuVendor; // "GenuineIntel"; empty when unknown
    std::string cpuName;   // "Intel(R) Core(TM) ..."
    int cpuMHz = 0;

    int memoryLoad = 0; // percent of physical memory in use
    std::uint64_t physicalFree = 0, physicalTotal = 0;
    std::uint64_t swapFree = 0, swapTotal = 0;
    std::uint64_t virtualFree = 0, virtualTotal = 0; // physical and swap together
};

SystemFacts QuerySystemFacts();

// Fills the processor fields from the text of /proc/cpuinfo (its first processor).
void ParseCpuInfo(std::string_view text, SystemFacts& facts);
// Fills the version numbers from a kernel release text; missing parts stay 0.
void ParseKernelRelease(std::string_view release, SystemFacts& facts);

} // namespace plat
