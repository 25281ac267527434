#include "ui/DistanceCommands.h"

#include "model/RovanDoc.h"
#include "runs/CommandTable.h"
#include "ui/AlgorithmGrids.h"
#include "ui/CommandRouter.h"
#include "ui/DistanceDialogs.h"
#include "ui/DistanceGrid.h"
#include "ui/ProjectWindows.h"
#include "ui/SelectAlgorithmSheet.h"

#include <QTimer>

using namespace CommandId;

void AddDistanceCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows) {
    // The router offers these commands only while a project window is open.
    const auto project = [&windows]() -> CRovanDoc& { return *windows.GetProject(); };
    router.SetHandler(kComputeDistances, [&parent, project] {
        CEditDistanceParameters dialog(project(), &parent);
        if (dialog.exec() == QDialog::Accepted)
            project().OnComputeDistances(); // asks before it computes
    });
    router.SetHandler(kDistanceNorm, [&parent, project] {
        CEditDistanceNorm dialog(project(), &parent);
        if (dialog.exec() == QDialog::Accepted)
            project().ChangeDistanceNorm(project().GetDistanceNorm(),
                                         project().GetDistanceFactor());
    });
    router.SetHandler(kAllDistances, [&parent, project] {
        CDistanceGrid dialog(project(), &parent);
        dialog.exec(); // Ok has stored the changed entries
    });
    router.SetHandler(kSelect, [&parent, &router, project] {
        CSelectAlgorithm sheet(project(), &parent);
        if (sheet.exec() != QDialog::Accepted || sheet.GetCommandId() < 0)
            return;
        // Started once the sheet has gone, as a menu command: its rule decides.
        const int id = sheet.GetCommandId();
        QTimer::singleShot(0, &router, [&router, id] { router.ExecuteCommand(id); });
    });
    router.SetHandler(kDisplaySavings, [&parent, project] {
        CDisplaySavings dialog(project(), &parent);
        dialog.exec();
    });
    router.SetHandler(kDisplayInsertionPenalties, [&parent, project] {
        CDisplayInsertionPenalties dialog(project(), &parent);
        dialog.exec();
    });
}
