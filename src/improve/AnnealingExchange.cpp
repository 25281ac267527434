// Annealing Exchange: announced in the menu, not implemented; it changes nothing and
// records no run.
#include "model/RovanDoc.h"

void CRovanDoc::OnAnnealingExchange() {
    COrvWinApp* app = AfxGetOrvApp();
    SetIsAlgorithmRunning(true);
    EnableAbortAlgorithm();
    if (app)
        app->BeginWaitCursor();
    if (app)
        app->DisplayErrorMessage("This function has not yet been implemented\n");
    if (app)
        app->EndWaitCursor();
    DisableAbortAlgorithm();
    SetIsAlgorithmRunning(false);
}
