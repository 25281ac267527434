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
        CRovanDoc& p = project();
        const int norm = p.GetDistanceNorm();
        const double factor = p.GetDistanceFactor();
        const bool modified = p.IsModified();
        CEditDistanceParameters dialog(p, &parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Asks before it computes. Declined, the norm and factor go back to those the
        // distances were computed with, so that the project never names a norm its
        // matrix does not follow.
        if (!p.OnComputeDistances()) {
            p.SetDistanceNorm(norm);
            p.SetDistanceFactor(factor);
            p.SetModifiedFlag(modified);
        }
        // The notes show the norm and the factor.
        p.UpdateAllViews(nullptr, EViewHint::kNotes);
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
