#include "ProcessMemory.h"

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

// A field of /proc/self/status in kB, in megabytes.
double StatusMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

} // namespace

double ResidentMB()
{
    return StatusMB("VmRSS");
}

double PeakResidentMB()
{
    return StatusMB("VmHWM");
}

void ResetPeakResident()
{
    // 5 resets the peak resident size to the present one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

long ThreadPageFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}
