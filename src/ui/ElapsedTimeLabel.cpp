#include "ui/ElapsedTimeLabel.h"

#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <QTimer>

namespace {
// A running algorithm lets the program handle its events every few hundredths of a second,
// so the clock ticks while the run goes on.
constexpr int kTickMilliseconds = 200;
} // namespace

CElapsedTimeLabel::CElapsedTimeLabel(QWidget* parent, const COrvWinApp& host)
    : QLabel(parent), host(host) {
    setObjectName(QStringLiteral("ElapsedTime"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // As wide as a long run's text, so that the status bar does not shift as it ticks.
    setMinimumWidth(fontMetrics().horizontalAdvance(FormatElapsed(10 * 3600)) + 8);
    setAlignment(Qt::AlignCenter);
    hide();
    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &CElapsedTimeLabel::Update);
    tick->start(kTickMilliseconds);
}

QString CElapsedTimeLabel::FormatElapsed(double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    const long hours = whole / 3600;
    const long minutes = whole / 60 % 60;
    const QString secondsText = QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("Elapsed %1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secondsText);
    return QStringLiteral("Elapsed %1:%2").arg(minutes).arg(secondsText);
}

void CElapsedTimeLabel::Update() {
    const auto* project = dynamic_cast<const CRovanDoc*>(host.GetDocument());
    if (project == nullptr || !project->IsAlgorithmRunning()) {
        runStart = -1;
        hide();
        return;
    }
    if (runStart < 0)
        runStart = project->GetRunStartSeconds();
    setText(FormatElapsed(GetClockSeconds() - runStart));
    show();
}
