/*
 * Reads the process's current and peak resident memory, in kilobytes, from two files under
 * /proc/self.
 */
#include "ProcessMemory.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace desktop {

ProcessMemory readProcessMemory() {
    ProcessMemory m;
    long sizePages = 0, residentPages = 0;
    if (std::ifstream statm("/proc/self/statm"); statm >> sizePages >> residentPages)
        m.residentKb = residentPages * (sysconf(_SC_PAGESIZE) / 1024);
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            status >> m.peakKb;
            break;
        }
        // Skips the rest of the line, so that the next word read is a key again.
        status.ignore(4096, '\n');
    }
    return m;
}

}  // namespace desktop
