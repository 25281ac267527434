// Fuzz target of the text data import. The input holds the parameter file, the facility
// file and the distance file separated by form feeds; they are written as case.dat,
// case.pts and case.dist into a private folder and imported.
#include "FuzzHost.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t end = k < 2 ? input.find('\f', start) : std::string::npos;
        parts[k] = input.substr(std::min(start, input.size()),
                                end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() : end + 1;
    }
    const std::string& folder = FuzzFolder();
    WriteFuzzFile(folder + "/case.pts", parts[1]);
    WriteFuzzFile(folder + "/case.dist", parts[2]);
    WriteFuzzFile(folder + "/case.dat", parts[0]);
    fuzz.host.CloseOutputLog();
    fuzz.project.OnOpenDocument(folder + "/case.dat");
    fuzz.host.CloseOutputLog();
    fuzz.project.EmptyAfterFailedLoad();
    return 0;
}
