// Temporary folders and files for the tests of the project file and the text data sets.
#pragma once

#include "model/RovanDoc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

// A fresh folder, removed with everything in it at the end of the test.
class CTempFolder {
public:
    CTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rovan-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path = mkdtemp(name.data());
    }
    ~CTempFolder() {
        std::error_code code;
        std::filesystem::remove_all(path, code);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    // Writes text (binary, as given) and returns the file's path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path path;
};

// Lowers this process's file-size limit for the object's lifetime; a write past it fails
// with EFBIG ("File too large") as SIGXFSZ is ignored meanwhile.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    struct rlimit previous {};
    void (*previousHandler)(int) = nullptr;
};

inline std::string ReadFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a saved or exported facility must bring back: label, coordinates, symbol and mark,
// and its entry in the label map of the project that read it.
inline void ExpectSameFacility(const CNode& saved, const CNode& read, const CRovanDoc& reader) {
    EXPECT_EQ(saved.label, read.label);
    EXPECT_EQ(saved.location, read.location);
    EXPECT_EQ(saved.viewPoint, read.viewPoint);
    EXPECT_EQ(saved.symbolSize, read.symbolSize);
    EXPECT_EQ(saved.shape, read.shape);
    EXPECT_EQ(saved.color, read.color);
    EXPECT_EQ(saved.symbolRect, read.symbolRect);
    EXPECT_EQ(saved.tourVisits, read.tourVisits);
    // The label map holds the very objects of the facility array.
    EXPECT_EQ(reader.labelMap.at(read.label), &read);
}

// LF line ends turned into CR LF.
inline std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// What a refused file leaves: no facilities, tours, labels, distances, statistics, title
// or path, and nothing to save.
inline void ExpectEmptyProject(const CRovanDoc& project) {
    EXPECT_EQ(project.GetFacilityCount(), 0);
    EXPECT_TRUE(project.tours.empty());
    EXPECT_FALSE(project.HasTour());
    EXPECT_TRUE(project.labelMap.empty());
    EXPECT_EQ(project.distances.GetRows(), 0);
    EXPECT_TRUE(project.algoStats.empty());
    EXPECT_EQ(project.GetTitle(), "");
    EXPECT_EQ(project.GetPathName(), "");
    EXPECT_FALSE(project.IsModified());
}
