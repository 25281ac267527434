/*
 * Prints the active project window's view on one page, on paper, in the preview or as PDF. These
 * ways all end in PrintActiveView, which lets the view set up the page before painting begins;
 * they differ in the printer they hand over. The dialogs work on the shared member printer, so
 * choices made in one are the starting point of the next.
 */
#include "ui/ViewPrinter.h"

#include "model/baselib/OrvWinApp.h"
#include "ui/ChildFrame.h"
#include "ui/ProjectView.h"
#include "ui/ProjectWindows.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

CViewPrinter::CViewPrinter(QWidget& parent, const IProjectWindows& windows, COrvWinApp& host)
    : parent(parent), windows(windows), host(host), printer(QPrinter::HighResolution) {}

bool CViewPrinter::PrintActiveView(QPrinter& target) {
    CChildFrame* child = windows.GetActiveChild();
    if (child == nullptr)
        return false;
    const IProjectView& view = *child->GetView();
    // Every view prints exactly one page. A view may turn the page for itself; the
    // orientation the user chose is given back afterwards.
    target.setFromTo(1, 1);
    const QPageLayout::Orientation chosen = target.pageLayout().orientation();
    view.PreparePrinter(target);
    QPainter painter;
    bool printed = painter.begin(&target);
    if (printed) {
        view.PrintPage(painter, target);
        printed = painter.end();
    } else {
        host.DisplayErrorMessage("The printer could not be started.");
    }
    // Reached after a failed start as well, so a page turned by the view does not stay turned for
    // the next job.
    target.setPageOrientation(chosen);
    return printed;
}

bool CViewPrinter::PrintActiveViewToPdf(const QString& fileName) {
    // A printer of its own keeps the PDF format and file name off the session's printer; only the
    // page layout is copied.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setPageLayout(printer.pageLayout());
    return PrintActiveView(pdf);
}

void CViewPrinter::Print() {
    QPrintDialog dialog(&printer, &parent);
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted)
        PrintActiveView(printer);
}

void CViewPrinter::PrintPreview() {
    QPrintPreviewDialog preview(&printer, &parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target) { PrintActiveView(*target); });
    preview.resize(900, 700);
    preview.exec();
}

void CViewPrinter::PrintSetup() {
    QPageSetupDialog dialog(&printer, &parent);
    dialog.exec();
}
