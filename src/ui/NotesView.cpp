/*
 * Shows the project's notes as lines of text in a scrolling viewport, prints them and copies them
 * to the clipboard. The constructor measures the widget's font once; the line height and area size
 * it derives set both the scroll-bar ranges and the painted positions. A matching project
 * notification only schedules a paint, and the paint itself builds the lines, so no text is kept
 * between paints.
 */
#include "ui/NotesView.h"

#include "model/Headings.h"
#include "model/NotesText.h"
#include "model/RovanDoc.h"
#include "ui/PrintFonts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <ctime>

namespace {
// The scrollable area: 255 average characters wide, 35 lines high.
constexpr int kAreaCharacters = 255;
constexpr int kAreaLines = 35;
} // namespace

CRovanNotesView::CRovanNotesView(CRovanDoc* project, QWidget* parent)
    : QAbstractScrollArea(parent), project(project) {
    const QFontMetrics metrics(font());
    lineHeight = metrics.lineSpacing();
    scrollArea = QSize(metrics.averageCharWidth() * kAreaCharacters, lineHeight * kAreaLines);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
}

void CRovanNotesView::OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) {
    // A notification that names an object is ignored, whatever its hint. As update() only queues
    // the paint, several notifications in a row can end in one.
    if (object == nullptr && (hint == EViewHint::kEverything || hint == EViewHint::kNotes))
        viewport()->update();
}

void CRovanNotesView::CopyToClipboard() const {
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(QString::fromStdString(FormatNotesText(*project, std::time(nullptr))));
}

void CRovanNotesView::Redraw() {
    // Unlike update(), repaint() paints before it returns.
    viewport()->repaint();
}

void CRovanNotesView::PrintPage(QPainter& painter, QPrinter& printer) const {
    const QFont printFont = MakePrintFont("Arial", QFont::SansSerif, &printer);
    painter.setFont(printFont);
    // Measured for the printer, because screen metrics would give a line step in the wrong units.
    const QFontMetrics metrics(printFont, &printer);
    const int h = metrics.lineSpacing();
    std::vector<std::string> lines = {FormatApplicationHeading(),
                                      FormatProjectHeading(project->GetTitle(), std::time(nullptr)),
                                      ""};
    for (std::string& line : BuildNotesLines(*project, ENotesTarget::kDisplay))
        lines.push_back(std::move(line));
    // drawText takes the baseline, hence the ascent: with h 40 and ascent 32 the baselines are 32,
    // 72, 112.
    for (size_t slot = 0; slot < lines.size(); ++slot)
        painter.drawText(QPoint(0, static_cast<int>(slot) * h + metrics.ascent()),
                         QString::fromStdString(lines[slot]));
}

void CRovanNotesView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int x = -horizontalScrollBar()->value();
    // Scrolling down moves the text up: with the bar at 32 and a line height of 16, slot 2 starts
    // at the top edge.
    const int top = -verticalScrollBar()->value();
    const auto lines = BuildNotesLines(*project, ENotesTarget::kDisplay);
    for (size_t slot = 0; slot < lines.size(); ++slot)
        painter.drawText(QPoint(x, top + static_cast<int>(slot) * lineHeight + metrics.ascent()),
                         QString::fromStdString(lines[slot]));
}

void CRovanNotesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CRovanNotesView::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
}

void CRovanNotesView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    // An area 560 high in a viewport 400 high scrolls from 0 to 160; a viewport larger than the
    // area gives 0 instead of a negative limit.
    horizontalScrollBar()->setRange(0, std::max(0, scrollArea.width() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, scrollArea.height() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(lineHeight);
}
