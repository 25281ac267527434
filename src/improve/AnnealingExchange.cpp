// Annealing Exchange: announced in the menu, not implemented; it changes nothing and
// records no run.
#include "model/RovanDoc.h"

void CRovanDoc::OnAnnealingExchange() {
    SetIsAlgorithmRunning(true);
    EnableAbortAlgorithm();
    if (COrvWinApp* app = AfxGetOrvApp()) {
        app->BeginWaitCursor();
        app->DisplayErrorMessage("This function has not yet been implemented\n");
        app->EndWaitCursor();
    }
    DisableAbortAlgorithm();
    SetIsAlgorithmRunning(false);
}
