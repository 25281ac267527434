#include "cli/CliInput.h"

#include "model/RovanDoc.h"

bool OpenInputFile(CRovanDoc& /*project*/, const std::string& path) {
    if (COrvWinApp* app = AfxGetOrvApp())
        app->DisplayErrorMessage("cannot open " + path + ": reading project and data files is not built yet");
    return false;
}
