// Runs rovan-cli as a user would and collects its exit status and its output.
#pragma once

#include "TestHost.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct SCliResult {
    int status = -1;
    std::string out, err;
};

inline void AppendWholeStream(std::FILE* file, std::string& text) {
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
}

// Runs the program with the arguments and the given redirection of its error stream.
inline SCliResult RunCliRedirected(const std::string& arguments,
                                   const std::string& errRedirection) {
    SCliResult result;
    std::FILE* pipe =
        popen((std::string(ROVAN_CLI_PATH) + " " + arguments + " " + errRedirection).c_str(), "r");
    if (pipe == nullptr)
        return result;
    AppendWholeStream(pipe, result.out);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The standard output in out, the error stream in err.
inline SCliResult RunCli(const std::string& arguments) {
    const std::string errFile = UniqueTempPath("cli-stderr.txt");
    SCliResult result = RunCliRedirected(arguments, "2>" + errFile);
    if (std::FILE* err = std::fopen(errFile.c_str(), "r")) {
        AppendWholeStream(err, result.err);
        std::fclose(err);
    }
    std::remove(errFile.c_str());
    return result;
}

// Both streams together in out, in the order the program wrote them; err stays empty.
inline SCliResult RunCliMerged(const std::string& arguments) {
    return RunCliRedirected(arguments, "2>&1");
}
