#include "ui/ProgressReportWindow.h"

#include "model/ProgressReportText.h"
#include "model/RovanDoc.h"

#include <QLabel>

#include <algorithm>

namespace {
// Dialog units of the window's font: a quarter of the average character width
// horizontally, an eighth of the character height vertically.
struct SDialogUnits {
    explicit SDialogUnits(const QFontMetrics& metrics)
        : x(metrics.averageCharWidth() / 4.0), y(metrics.height() / 8.0) {}
    int X(int units) const { return static_cast<int>(units * x + 0.5); }
    int Y(int units) const { return static_cast<int>(units * y + 0.5); }
    double x, y;
};

constexpr int kWidthUnits = 100;
constexpr int kLineWidthUnits = 96;
constexpr int kLineHeightUnits = 8;
constexpr int kLinePitchUnits = 10;
constexpr int kFirstLineUnits = 2;
constexpr int kRaiseIntervalMilliseconds = 250;
} // namespace

CProgressReportWindow::CProgressReportWindow(EProgressReport kind, CRovanDoc* source,
                                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind(kind),
      source(source) {
    const SProgressReportText text = GetProgressReportText(kind, *source);
    setWindowTitle(QString::fromStdString(text.caption));
    setAttribute(Qt::WA_ShowWithoutActivating);
    const SDialogUnits units(fontMetrics());
    setFixedSize(units.X(kWidthUnits), units.Y(text.height));
    for (size_t row = 0; row < text.lines.size(); ++row) {
        auto* label = new QLabel(this);
        label->setGeometry(units.X((kWidthUnits - kLineWidthUnits) / 2),
                           units.Y(kFirstLineUnits + kLinePitchUnits * static_cast<int>(row)),
                           units.X(kLineWidthUnits), units.Y(kLineHeightUnits) + 2);
        lines.push_back(label);
    }
    FillLines();
}

void CProgressReportWindow::FillLines() {
    const SProgressReportText text = GetProgressReportText(kind, *source);
    int widest = 0;
    for (size_t row = 0; row < lines.size() && row < text.lines.size(); ++row) {
        const QString line = QString::fromStdString(text.lines[row]);
        lines[row]->setText(line);
        widest = std::max(widest, lines[row]->fontMetrics().horizontalAdvance(line));
    }
    // The window is 100 dialog units wide unless a line needs more: it then grows, so
    // that no value is cut off in fonts wider than the units assume.
    if (!lines.empty() && widest > lines.front()->width()) {
        const int margin = lines.front()->x();
        for (QLabel* label : lines)
            label->resize(widest + margin, label->height());
        setFixedWidth(widest + 3 * margin);
    }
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
