// The GUI tests' fixture: a main window with a scripted host (messages recorded, questions
// answered from a list) and projects of random facilities made without the wizard.
#pragma once

#include "runs/CommandTable.h"
#include "model/RovanDoc.h"
#include "ui/ChildFrame.h"
#include "ui/CommandRouter.h"
#include "ui/MainFrame.h"
#include "ui/RecentFiles.h"
#include "ui/ReportWindows.h"
#include "ui/RovanApp.h"
#include "ui/ViewPrinter.h"

#include <QAction>
#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <memory>

struct SUiFixture {
    SUiFixture() {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setOrganizationName(QStringLiteral("RovanTests"));
        QApplication::setApplicationName(QStringLiteral("RovanTests"));
        std::setlocale(LC_NUMERIC, "C");
        host.SetScript(&script);
        frame = std::make_unique<CMainFrame>(host);
        frame->resize(1000, 700);
        frame->show();
    }
    ~SUiFixture() {
        if (CRovanDoc* project = frame->GetProject())
            project->SetModifiedFlag(false);
        frame.reset();
    }

    // A planar project over 0..1000 with count random facilities and their distances.
    CRovanDoc* MakeProject(int count, const std::string& title = "Test Project") {
        auto project = std::make_unique<CRovanDoc>(host);
        host.SetDocument(project.get());
        project->SetTitle(title);
        project->SetWorld(0, CLonLatRect(0, 0, 1000, 1000));
        project->InitializeParameters(true);
        project->AddRandomFacilities(count, 7);
        project->SetReportLevel(CReportLevel::kSummary);
        return frame->AdoptProject(std::move(project));
    }

    QAction* Action(int id) const { return frame->GetCommands().GetAction(id); }

    CChildFrame* Child(EViewKind kind) const {
        for (CChildFrame* child : frame->GetChildren())
            if (child->GetKind() == kind)
                return child;
        return nullptr;
    }

    CRovanApp::SScript script;
    CRovanApp host;
    std::unique_ptr<CMainFrame> frame;
};
