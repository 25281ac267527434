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

// The seven progress report kinds the algorithms open.
enum EProgressReport {
    kReportTourBuild = 0,
    kReportAddNode = 1,
    kReportInsertNode = 2,
    kReportRemoveNode = 3,
    kReportTwoExchange = 4,
    kReportThreeExchange = 5,
    kReportOneTreeBound = 6,
    kProgressReportCount = 7
};

class COrvWinApp {
public:
    COrvWinApp();
    virtual ~COrvWinApp();
    COrvWinApp(const COrvWinApp&) = delete;
    COrvWinApp& operator=(const COrvWinApp&) = delete;

    // --- messages and questions
    virtual void DisplayErrorMessage(const std::string& text) = 0;
    virtual void DisplayInformationMessage(const std::string& text) = 0;
    // A Yes/No question with the exclamation icon; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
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

    // --- parameter editors of the base library; true on OK
    virtual bool EditLongParameter(CLongParameter& parameter);
    virtual bool EditDoubleParameter(CDoubleParameter& parameter);
    virtual bool EditSeed(CSeed& seed);
    virtual bool EditReportLevel(CReportLevel& level);

    // --- documents
    COrvDocument* GetDocument() const { return currentDocument; }
    void SetDocument(COrvDocument* document) { currentDocument = document; }
    // Closes the current document (asking to save it where the host can); false when
    // the user kept it open.
    virtual bool CloseCurrentDocument();

    // --- the output log: "Output Log..." creates the file, "Close Log" forgets it
    bool HasOutputLogFile() const { return !outputLogFileName.empty(); }
    const std::string& GetOutputLogFileName() const { return outputLogFileName; }
    // Creates (or empties) the log file; a file that cannot be created raises
    // CFileException and leaves the previous log in place.
    void OpenOutputLog(const std::string& fileName);
    void CloseOutputLog() { outputLogFileName.clear(); }
    // Uses an existing file as the log without emptying it (a data set's log file).
    void AttachOutputLog(const std::string& fileName) { outputLogFileName = fileName; }
    // Appends text to the log when one is open: opens, writes, closes. Raises
    // CFileException when the log cannot take the text.
    void AppendToOutputLog(const std::string& text) const;

    // The base library's file error text for a failed file operation.
    static std::string ConstructFileErrorMessage(const CFileException& error);

    bool IsImporting() const { return importing; }
    void SetImporting(bool flag) { importing = flag; }

    // --- the route-planning service
    bool IsMapPointAvailable() const { return mapPointAvailable; }
    void SetMapPointAvailable(bool flag) { mapPointAvailable = flag; }
    // The service used by the network norm and the service tour; never null.
    IRoutePlanner& GetRoutePlanner();
    void SetRoutePlanner(IRoutePlanner* planner) { routePlanner = planner; }

private:
    COrvDocument* currentDocument = nullptr;
    std::string outputLogFileName;
    bool importing = false;
    bool mapPointAvailable = false;
    IRoutePlanner* routePlanner = nullptr;
};

// The application object of this process (the latest host constructed), or null.
COrvWinApp* AfxGetOrvApp();

// Shows the application's wait cursor for the lifetime of the object, however the scope
// is left.
class CWaitCursor {
public:
    CWaitCursor() : app(AfxGetOrvApp()) {
        if (app != nullptr)
            app->BeginWaitCursor();
    }
    ~CWaitCursor() {
        if (app != nullptr)
            app->EndWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    COrvWinApp* app;
};
