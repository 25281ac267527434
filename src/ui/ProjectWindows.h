// IProjectWindows: the main window as the units around it read it — the open project, its
// project windows and the area that holds them. The main frame implements it; the command
// router, the report windows, the printing and the project commands hold it by this
// interface, so none of them depends on the main frame's unit.
#pragma once

#include <vector>

class CChildFrame;
class CRovanDoc;
class QMdiArea;

// The toolkit's standard message of a window command that finds no project window.
inline constexpr char kCommandFailedMessage[] = "Command failed.";

class IProjectWindows {
public:
    // The open project, or null.
    virtual CRovanDoc* GetProject() const = 0;
    // The project windows in the order they opened; empty while no project is open.
    virtual const std::vector<CChildFrame*>& GetChildren() const = 0;
    // The project window the commands act on, or null when there is none.
    virtual CChildFrame* GetActiveChild() const = 0;
    virtual QMdiArea* GetMdiArea() const = 0;

protected:
    ~IProjectWindows() = default;
};
