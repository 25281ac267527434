// CViewPrinter: printing the active project window's view. It keeps the printer with the
// user's choices of the session (Print Setup, the print dialog) and serves Print, Print
// Preview and Print Setup; every view prints one page through its IProjectView.
#pragma once

#include <QPrinter>

class COrvWinApp;
class IProjectWindows;
class QString;
class QWidget;

class CViewPrinter {
public:
    CViewPrinter(QWidget& parent, const IProjectWindows& windows, COrvWinApp& host);

    QPrinter& GetPrinter() { return printer; }
    // Prints the active view's page on the target; false without a project window or when
    // the printer could not be started (said in a message).
    bool PrintActiveView(QPrinter& target);
    // The same page as a PDF file, with the printer's page layout.
    bool PrintActiveViewToPdf(const QString& fileName);

    void Print();
    void PrintPreview();
    void PrintSetup();

private:
    QWidget& parent;
    const IProjectWindows& windows;
    COrvWinApp& host;
    QPrinter printer;
};
