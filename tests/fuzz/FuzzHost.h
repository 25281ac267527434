// A silent host for the fuzz targets: messages are dropped, questions answered Yes.
#pragma once

#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class CFuzzHost : public COrvWinApp {
public:
    void DisplayErrorMessage(const std::string&) override {}
    void DisplayInformationMessage(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void WriteExecutionMessage(const std::string&) override {}
};

// The host and its one project, made once per process.
struct SFuzzProject {
    SFuzzProject() {
        project.SetHost(host);
        host.SetDocument(&project);
    }
    CFuzzHost host;
    CRovanDoc project;
};

// A private folder for the files a target writes, made once per process and removed when
// the process ends normally (libFuzzer's -fork starts many).
inline const std::string& FuzzFolder() {
    struct SFolder {
        SFolder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "rovan-fuzz-XXXXXX").string();
            std::vector<char> name(pattern.begin(), pattern.end());
            name.push_back('\0');
            if (mkdtemp(name.data()) == nullptr)
                std::abort();
            path = name.data();
        }
        ~SFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const SFolder folder;
    return folder.path;
}

inline void WriteFuzzFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
