// Fuzz target of the project file reader: any bytes are refused cleanly or read into a
// project that saves and reads back the same.
#include "FuzzHost.h"
#include "data/ProjectFile.h"
#include "framework/Archive.h"
#include "framework/Exceptions.h"

#include <algorithm>
#include <cstring>

#include <cstdint>
#include <cstdlib>

namespace {
// Reads the bytes as OnOpenDocument does; false when they are refused.
bool Load(CRovanDoc& project, const std::string& bytes) {
    try {
        // Read through a source that hands out a few bytes at a time, as from a file.
        size_t position = 0;
        CArchive archive(
            "fuzz.rovan",
            [&](char* data, size_t size) {
                const size_t count = std::min({size, size_t{7}, bytes.size() - position});
                std::memcpy(data, bytes.data() + position, count);
                position += count;
                return count;
            },
            bytes.size());
        SerializeProject(project, archive);
        project.InitializeParameters(false);
        if (project.HasTour()) {
            project.UpdateTourLength();
            project.CheckTour();
        }
        return true;
    } catch (const CArchiveException&) {
    } catch (const CUserException&) {
    }
    project.EmptyAfterFailedLoad();
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    CRovanDoc& project = fuzz.project;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (Load(project, bytes)) {
        const std::string saved = SaveProjectToBytes(project, "fuzz.rovan");
        project.EmptyAfterFailedLoad();
        if (!Load(project, saved) || SaveProjectToBytes(project, "fuzz.rovan") != saved)
            std::abort(); // a project we read must save and read back unchanged
    }
    project.EmptyAfterFailedLoad();
    return 0;
}
