#pragma once
// This process's memory as the kernel counts it.

namespace desktop {

struct ProcessMemory {
    long residentKb = 0;  // resident set now
    long peakKb = 0;      // highest resident set so far (VmHWM)
};

// Zeros where /proc cannot be read.
ProcessMemory readProcessMemory();

}  // namespace desktop
