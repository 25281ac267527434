// The batch front end's host: messages go to the terminal, questions are answered from
// the command line, progress reports and pauses are skipped.
#pragma once

#include "model/baselib/OrvWinApp.h"

#include <string>

class CCliHost : public COrvWinApp {
public:
    void DisplayErrorMessage(const std::string& text) override;
    void DisplayInformationMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void WriteExecutionMessage(const std::string&) override {}

    bool answerYes = false;
    // What the host has been through, so that the caller can tell how a command ended.
    struct STally {
        long errorsShown = 0;
        long questionsDeclined = 0;
    };
    STally tally;
};

// Terminal text of a message: CR LF becomes LF and trailing line ends go.
std::string ToTerminalText(const std::string& text);
