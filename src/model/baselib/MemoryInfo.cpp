/*
 * Scans /proc/meminfo for its MemAvailable line and turns kilobytes into bytes; without that file
 * or line the result is empty, not zero.
 */
#include "model/baselib/MemoryInfo.h"

#include <fstream>
#include <sstream>
#include <string>

std::optional<double> AvailableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        double kilobytes = 0;
        if (fields >> key >> kilobytes && key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return std::nullopt;
}
