// A silent host for the fuzz targets: messages are dropped, questions answered Yes.
#pragma once

#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"

class CFuzzHost : public COrvWinApp {
public:
    void DisplayErrorMessage(const std::string&) override {}
    void DisplayInformationMessage(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void WriteExecutionMessage(const std::string&) override {}
};

// The host and its one project, made once per process.
struct SFuzzProject {
    SFuzzProject() { host.SetDocument(&project); }
    CFuzzHost host;
    CRovanDoc project;
};
