/*
 * Connects menu command ids to dialogs and to calls into the project or the host. The
 * external-file commands share one table: a handler asks for a path with its row's dialog
 * settings, then calls the row's function with it. The parameter commands go through the project's
 * own parameter objects, and a reported change marks the project modified and refreshes the notes.
 * Handlers look the project up when they run, not when they are registered, so they act on the one
 * the windows report at that time.
 */
#include "ui/ProjectCommands.h"

#include "external/FormulationWriter.h"
#include "runs/ExchangeFormatRuns.h"
#include "runs/SolutionReaderRuns.h"
#include "runs/CommandTable.h"
#include "model/RovanDoc.h"
#include "ui/CommandRouter.h"
#include "ui/ParameterDialogs.h"
#include "ui/ProjectWindows.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace CommandId;

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// A file for an external program's formulation or solution, or for the export: the dialog
// starts in the project file's folder with its name, without the extension. Empty on Cancel.
QString AskExternalFile(QWidget& parent, const CRovanDoc& project, bool save, const char* title,
                        const char* filter, const char* extension) {
    const QFileInfo projectFile(Q(project.GetPathName()));
    // A project without a path gives an empty start, which leaves the folder to Qt. Otherwise only
    // the last extension is dropped: /data/city.v2.dat starts the dialog at /data/city.v2.
    const QString start =
        project.GetPathName().empty()
            ? QString()
            : projectFile.absolutePath() + QLatin1Char('/') + projectFile.completeBaseName();
    QFileDialog dialog(&parent, Q(title), start, Q(filter));
    // Added when the user types a name without an extension: with tsp, the name city becomes
    // city.tsp.
    dialog.setDefaultSuffix(Q(extension));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; reading accepts only one that does.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// The notes show the log file and the parameters: they follow every change of either.
void RefreshNotes(CRovanDoc* project) {
    // The log commands can run with no project open, so null is expected here and means there are
    // no notes to refresh.
    if (project != nullptr)
        project->UpdateAllViews(nullptr, EViewHint::kNotes);
}

void MarkParametersChanged(CRovanDoc& project) {
    project.SetModifiedFlag();
    RefreshNotes(&project);
}

void OpenOutputLogFromDialog(QWidget& parent, CRovanDoc* project, COrvWinApp& host) {
    const QString path = QFileDialog::getSaveFileName(
        &parent, QStringLiteral("Output Log"), QStringLiteral("rovan.log"),
        QStringLiteral("Log Files (*.log);;All Files (*)"));
    if (path.isEmpty())
        return;
    // The log is opened first, so that the refreshed notes are built from the new state.
    host.OpenOutputLog(path.toStdString());
    RefreshNotes(project);
}

void AddRandomFacilities(QWidget& parent, CRovanDoc& project) {
    long count = 0;
    long seed = 0;
    if (AskRandomFacilities(&parent, project, count, seed))
        project.AddRandomFacilities(count, seed);
}

void EditProjectParameter(CRovanDoc& project, int id) {
    bool changed = false;
    // Each Edit reports whether to go on to the shared tail below, which marks the project
    // modified. An id without a case leaves changed false and has no effect.
    switch (id) {
    case kReportLevel:
        changed = project.reportLevelParam.Edit(project.Host());
        break;
    case kMaxReplications:
        changed = project.maxIterationsParam.Edit(project.Host());
        break;
    case kTimeLimit:
        changed = project.timeLimitParam.Edit(project.Host());
        break;
    case kTolerance:
        changed = project.toleranceParam.Edit(project.Host());
        break;
    case kSeed:
        changed = project.seedParam.Edit(project.Host());
        if (changed)
            project.SetSeed(project.GetSeed()); // restarts the random numbers
        break;
    default:
        break;
    }
    if (changed)
        MarkParametersChanged(project);
}

void SetReportLevel(CRovanDoc& project, int level) {
    // Same tail as EditProjectParameter, but without a dialog: the level comes straight from the
    // command, and a false result leaves the modified flag alone.
    if (project.SetReportLevel(level))
        MarkParametersChanged(project);
}

// An external program's file: the dialog, then the command on the chosen path.
struct SExternalFileCommand {
    int id;
    // Chooses between a save dialog and an open dialog for the path.
    bool save;
    const char* title;
    const char* filter;
    const char* extension;
    // A plain function pointer, so a row can hold a free function or a lambda without captures, as
    // the kExport row does to reach a member function.
    void (*run)(CRovanDoc& project, const std::string& path);
};

// A new external-file command needs only a row here, since the registration loop walks the whole
// table. The table has static lifetime, which the handlers depend on because they keep references
// to its rows.
const SExternalFileCommand kExternalFileCommands[] = {
    {kWriteTsp, true, "TSP Formulation Data File", "TSP Formulation Files (*.tsp);;All Files (*.*)",
     "tsp", WriteTspFormulationCommand},
    {kWriteLp, true, "LP Formulation Data File", "LP Formulation Files (*.lp);;All Files (*.*)",
     "lp", WriteLpFormulationCommand},
    {kReadConcorde, false, "Concorde Solution File", "Concorde Solution (*.log);;All Files (*.*)",
     "log", ReadConcordeSolutionCommand},
    {kReadTspsol, false, "tspsol Solution File", "tspsol Solution (*.log);;All Files (*.*)", "log",
     ReadTspsolSolutionCommand},
    {kReadTsplibTour, false, "TSPLIB Tour File", "TSPLIB Tour Files (*.tour);;All Files (*.*)",
     "tour", ReadTsplibTourCommand},
    {kWriteTsplibTour, true, "TSPLIB Tour File", "TSPLIB Tour Files (*.tour);;All Files (*.*)",
     "tour", WriteTsplibTourCommand},
    {kImportCsv, false, "CSV Facilities", "CSV Files (*.csv *.tsv);;All Files (*.*)", "csv",
     ImportCsvFacilitiesCommand},
    {kExportCsv, true, "CSV Facilities", "CSV Files (*.csv);;All Files (*.*)", "csv",
     ExportCsvFacilitiesCommand},
    {kExportStatisticsCsv, true, "CSV Statistics", "CSV Files (*.csv);;All Files (*.*)", "csv",
     ExportStatisticsCsvCommand},
    {kImportGeoJson, false, "GeoJSON Facilities",
     "GeoJSON Files (*.geojson *.json);;All Files (*.*)", "geojson",
     ImportGeoJsonFacilitiesCommand},
    {kExportGeoJson, true, "GeoJSON", "GeoJSON Files (*.geojson);;All Files (*.*)", "geojson",
     ExportGeoJsonCommand},
    {kExport, true, "Export Data File", "Export Files (*.dat);;All Files (*.*)", "dat",
     [](CRovanDoc& project, const std::string& path) { project.ExportProject(path); }},
};
} // namespace

void AddProjectCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows,
                        COrvWinApp& host) {
    // The router offers these commands only while a project window is open, except Output
    // Log and Close Log, which need no project.
    const auto project = [&windows]() -> CRovanDoc& { return *windows.GetProject(); };
    for (const SExternalFileCommand& command : kExternalFileCommands) {
        // The project lookup is a local of this function and must be captured by value, as the
        // handler runs after the function has returned. The parent, windows and host are held by
        // reference and have to outlive the router's handlers.
        router.SetHandler(command.id, [&parent, project, &command] {
            const QString path = AskExternalFile(parent, project(), command.save, command.title,
                                                 command.filter, command.extension);
            // An empty path means the dialog was cancelled, and the command is then not run.
            if (!path.isEmpty())
                command.run(project(), path.toStdString());
        });
    }
    // Passes the pointer itself instead of using the project lookup, which would dereference null
    // when no project is open.
    router.SetHandler(kOutputLog, [&parent, &windows, &host] {
        OpenOutputLogFromDialog(parent, windows.GetProject(), host);
    });
    router.SetHandler(kCloseLog, [&windows, &host] {
        // Closing comes before the refresh, or the notes would be redrawn from the state with the
        // log still open.
        host.CloseOutputLog();
        RefreshNotes(windows.GetProject());
    });
    router.SetHandler(kProperties,
                      [&parent, project] { ShowPropertiesDialog(&parent, project()); });
    router.SetHandler(kAddRandomFacilities,
                      [&parent, project] { AddRandomFacilities(parent, project()); });
    // The id is captured by value, so each handler keeps its own and one function can serve all
    // five commands.
    for (int id : {kReportLevel, kMaxReplications, kSeed, kTimeLimit, kTolerance})
        router.SetHandler(id, [project, id] { EditProjectParameter(project(), id); });
    // Relies on the report-level ids being consecutive and in level order: kReportLevelDatabase
    // gives level 1, and the id two above it gives 3.
    for (int id = kReportLevelDatabase; id <= kReportLevelDebug; ++id)
        router.SetHandler(
            id, [project, id] { SetReportLevel(project(), id - kReportLevelDatabase + 1); });
}
