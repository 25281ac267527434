// COrvWinApp: the one seam between the model and the front end that hosts it.
//
// The model never shows anything itself; it asks the application for messages,
// questions, the wait cursor, progress reports, event processing while an algorithm
// runs and the pause of the debug report level. The desktop program, the batch front end
// and the scripted test host each implement the pure operations. The output log name,
// the importing flag and the current document are kept here for every host.
#pragma once

#include <string>

class COrvDocument;
class CFileException;
class CLongParameter;
class CDoubleParameter;
class CSeed;
class CReportLevel;
class IRoutePlanner;

// The progress report kinds the algorithms open.
enum EProgressReport {
    kReportTourBuild = 0,
    kReportAddNode = 1,
    kReportInsertNode = 2,
    kReportRemoveNode = 3,
    kReportTwoExchange = 4,
    kReportThreeExchange = 5,
    kReportOneTreeBound = 6,
    kReportExactSearch = 7,
    kProgressReportCount = 8
};

class COrvWinApp {
public:
    COrvWinApp() = default;
    virtual ~COrvWinApp() = default;
    COrvWinApp(const COrvWinApp&) = delete;
    COrvWinApp& operator=(const COrvWinApp&) = delete;

    // --- messages and questions
    virtual void DisplayErrorMessage(const std::string& text) = 0;
    virtual void DisplayInformationMessage(const std::string& text) = 0;
    // A Yes/No question with the exclamation icon; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The same question with No as the default answer, for what outside input asks of
    // the user's files; hosts with a default button override it.
    virtual bool AskYesNoDefaultNo(const std::string& text) { return AskYesNo(text); }
    // The status-bar text while a command runs ("Executing ... algorithm\n").
    virtual void WriteExecutionMessage(const std::string& text) = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // --- algorithm runs
    // Lets the front end handle pending input (Abort, repaints) during a run.
    virtual void ProcessPendingEvents() {}
    // The debug report level's pause after a shown step; returns when the user goes on
    // (an abort is seen by the caller through the document's running flag).
    virtual void PauseAlgorithm() {}
    // True when the front end wants the running algorithm to stop.
    virtual bool IsAlgorithmAborting() const { return false; }
    virtual void ShowProgressReport(EProgressReport /*kind*/) {}
    virtual void RefreshProgressReport(EProgressReport /*kind*/) {}
    virtual void CloseProgressReport(EProgressReport /*kind*/) {}
    void CloseAllProgressReports();
    // The progress window of a distance computation over the road network: a title, the
    // number of routes, the routes done; an Abort button the model polls.
    virtual void ShowRouteProgress(const std::string& /*title*/, long /*routes*/) {}
    virtual void SetRouteProgress(long /*done*/) {}
    virtual void CloseRouteProgress() {}
    virtual bool IsRouteProgressAborted() const { return false; }

    // --- parameter editors of the base library; true on OK
    virtual bool EditLongParameter(CLongParameter& parameter);
    virtual bool EditDoubleParameter(CDoubleParameter& parameter);
    virtual bool EditSeed(CSeed& seed);
    virtual bool EditReportLevel(CReportLevel& level);

    // --- documents
    COrvDocument* GetDocument() const { return currentDocument; }
    virtual void SetDocument(COrvDocument* document) { currentDocument = document; }
    // Closes the current document (asking to save it where the host can); false when
    // the user kept it open.
    virtual bool CloseCurrentDocument();

    // --- the output log: "Output Log..." creates the file, "Close Log" forgets it
    bool HasOutputLogFile() const { return !outputLogFileName.empty(); }
    const std::string& GetOutputLogFileName() const { return outputLogFileName; }
    // Creates (or empties) the log file and writes its heading line; a file that cannot
    // be created, or is no regular file, raises CFileException and leaves the previous
    // log in place.
    void OpenOutputLog(const std::string& fileName);
    void CloseOutputLog() { outputLogFileName.clear(); }
    // Uses an existing file as the log without emptying it (a data set's log file).
    void AttachOutputLog(const std::string& fileName) { outputLogFileName = fileName; }
    // Appends text to the log when one is open: opens, writes, closes. Raises
    // CFileException when the log cannot take the text or is no regular file.
    void AppendToOutputLog(const std::string& text) const;

    // The base library's file error text for a failed file operation.
    static std::string ConstructFileErrorMessage(const CFileException& error);

    bool IsImporting() const { return importing; }
    virtual void SetImporting(bool flag) { importing = flag; }

    // --- the route-planning service
    bool IsMapPointAvailable() const { return mapPointAvailable; }
    void SetMapPointAvailable(bool flag) { mapPointAvailable = flag; }
    // The service installed for the network norm, the service tour and geocoding, or null
    // when nothing is configured (CRovanDoc::GetRoutePlanner then gives the planner that
    // refuses every request). Not owned.
    IRoutePlanner* GetRoutePlanner() const { return routePlanner; }
    void SetRoutePlanner(IRoutePlanner* planner) { routePlanner = planner; }

private:
    COrvDocument* currentDocument = nullptr;
    std::string outputLogFileName;
    bool importing = false;
    bool mapPointAvailable = false;
    IRoutePlanner* routePlanner = nullptr;
};

// The first line of every output log this program creates. A log named by a data set is
// used only when it starts with this line, so that a data set cannot make the program
// append to any other file.
inline constexpr char kOutputLogHeading[] = "Rovan Output Log\n";
// True when the file at path is a regular file that starts with kOutputLogHeading.
// Pipes, devices and folders are never opened in a way that could wait.
bool IsOutputLogFile(const std::string& path);
// Appends text to a file, creating it when it is missing; CFileException when it cannot be
// written, is a folder or a pipe without a reader (never waits for one).
void AppendTextToFile(const std::string& path, const std::string& text);

// The host of a document that has none: shows nothing, answers every question No, never
// asks a run to stop, and keeps no current document and no importing flag.
COrvWinApp& SilentHost();

// Shows the host's wait cursor for the lifetime of the object, however the scope is left.
class CWaitCursor {
public:
    explicit CWaitCursor(COrvWinApp& host) : app(host) { app.BeginWaitCursor(); }
    ~CWaitCursor() { app.EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    COrvWinApp& app;
};
