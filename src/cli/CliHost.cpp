/*
 * Turns host calls into terminal lines and counts shown errors and declined questions in the
 * tally.
 */
#include "cli/CliHost.h"

#include <cstdio>

std::string ToTerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    // The callers' formats add one line end themselves; without this loop a message ending in LF
    // would be followed by a blank line.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

void CCliHost::DisplayErrorMessage(const std::string& text) {
    ++tally.errorsShown;
    std::fprintf(stderr, "rovan: %s\n", ToTerminalText(text).c_str());
}

void CCliHost::DisplayInformationMessage(const std::string& text) {
    std::printf("%s\n", ToTerminalText(text).c_str());
    std::fflush(stdout);
}

bool CCliHost::AskYesNo(const std::string& text) {
    std::fprintf(stderr, "rovan: %s %s\n", ToTerminalText(text).c_str(),
                 answerYes ? "Yes (--yes)" : "No (give --yes to answer Yes)");
    if (!answerYes)
        ++tally.questionsDeclined;
    return answerYes;
}
