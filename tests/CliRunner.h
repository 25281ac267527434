// Runs rovan-cli as a user would and collects its exit status and both output streams.
#pragma once

#include "TestHost.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct SCliResult {
    int status = -1;
    std::string out, err;
};

inline SCliResult RunCli(const std::string& arguments) {
    const std::string errFile = UniqueTempPath("cli-stderr.txt");
    SCliResult result;
    std::FILE* pipe =
        popen((std::string(ROVAN_CLI_PATH) + " " + arguments + " 2>" + errFile).c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE* err = std::fopen(errFile.c_str(), "r")) {
        while ((read = std::fread(buffer, 1, sizeof buffer, err)) > 0)
            result.err.append(buffer, read);
        std::fclose(err);
    }
    std::remove(errFile.c_str());
    return result;
}
