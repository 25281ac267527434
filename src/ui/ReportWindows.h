// CReportWindows: the seven progress report windows of the main window and the pause of the
// debug level. A report is a window only while shown; it opens on the open project, away
// from the tour and statistics windows, the bars and the other reports. The pause shows a
// small Continue / Abort window and waits in a nested event loop until the user goes on or
// the Abort command has run.
#pragma once

#include "model/baselib/OrvWinApp.h"

#include <QPoint>
#include <QSize>

#include <array>

class CCommandRouter;
class CProgressReportWindow;
class IProjectWindows;
class QMainWindow;

class CReportWindows {
public:
    CReportWindows(QMainWindow& window, const IProjectWindows& windows, COrvWinApp& host,
                   CCommandRouter& commands);
    ~CReportWindows();
    CReportWindows(const CReportWindows&) = delete;
    CReportWindows& operator=(const CReportWindows&) = delete;

    // Opens the report anew; without a project window it shows the command-failure message.
    void Show(EProgressReport kind);
    void Refresh(EProgressReport kind);
    void Close(EProgressReport kind);
    // The shown report of the kind, or null.
    CProgressReportWindow* GetReport(EProgressReport kind) const;

    // Returns when the user chose Continue or closed the pause, or once Abort has run.
    void Pause();

private:
    // Where a report window of the given size goes on the screen.
    QPoint FindReportPlace(const QSize& size) const;

    QMainWindow& window;
    const IProjectWindows& windows;
    COrvWinApp& host;
    CCommandRouter& commands;
    std::array<CProgressReportWindow*, kProgressReportCount> reports{};
};
