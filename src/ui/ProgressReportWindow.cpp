#include "ui/ProgressReportWindow.h"

#include "model/ProgressReportText.h"
#include "model/RovanDoc.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kRaiseIntervalMilliseconds = 250;
// Room for this many more digits than the first values take, so that the window does not
// grow at every step of a run.
constexpr const char* kRoomToGrow = "000000";
// Room beside the caption, in title-bar heights: a title bar holds an icon and up to three
// buttons, each about as wide as the bar is high; the rest is for window managers whose
// caption font is wider than our bold one.
constexpr int kRoomBesideCaption = 6;
} // namespace

CProgressReportWindow::CProgressReportWindow(EProgressReport kind, CRovanDoc* source,
                                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind(kind),
      source(source) {
    const SProgressReportText text = GetProgressReportText(kind, *source);
    setWindowTitle(QString::fromStdString(text.caption));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(2);
    for (size_t row = 0; row < text.lines.size(); ++row) {
        auto* label = new QLabel(this);
        label->setMinimumHeight(label->fontMetrics().height()); // a blank line keeps its place
        layout->addWidget(label);
        lines.push_back(label);
    }
    FillLines();
}

int CProgressReportWindow::CaptionWidth() const {
    // Window managers write captions in a bold face; ours stands in for theirs.
    QFont bold = font();
    bold.setBold(true);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QFontMetrics(bold).horizontalAdvance(windowTitle()) + kRoomBesideCaption * titleBar;
}

void CProgressReportWindow::FitToLines() {
    int widest = 0;
    for (const QLabel* label : lines)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    const QMargins margins = layout()->contentsMargins();
    const int needed = widest + margins.left() + margins.right();
    // The window only grows, and then with room to spare: one that changes its width at
    // every step jumps about.
    if (needed <= fittedWidth)
        return;
    const int room = fontMetrics().horizontalAdvance(QString::fromLatin1(kRoomToGrow));
    fittedWidth = std::max(needed + room, CaptionWidth());
    setFixedSize(fittedWidth, layout()->sizeHint().height());
}

void CProgressReportWindow::FillLines() {
    const SProgressReportText text = GetProgressReportText(kind, *source);
    for (size_t row = 0; row < lines.size() && row < text.lines.size(); ++row)
        lines[row]->setText(QString::fromStdString(text.lines[row]));
    FitToLines();
}

void CProgressReportWindow::Refresh() {
    // A run refreshes after every step: raising the window and painting it there and
    // then each time took ten times as long as the run itself. The lines are always
    // refilled; the window comes to the top now and then and is painted when the run
    // next handles its events, at most a few hundredths of a second later.
    if (!sinceRaised.isValid() || sinceRaised.elapsed() >= kRaiseIntervalMilliseconds) {
        raise();
        sinceRaised.start();
    }
    FillLines();
    update();
}

QStringList CProgressReportWindow::GetLineTexts() const {
    QStringList texts;
    for (const QLabel* label : lines)
        texts << label->text();
    return texts;
}
