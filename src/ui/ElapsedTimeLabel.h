// CElapsedTimeLabel: the status bar's run clock. While an algorithm runs on the current
// project it shows the time since the run started ("Elapsed 1:05"); otherwise it is hidden.
#pragma once

#include <QLabel>

class COrvWinApp;

class CElapsedTimeLabel : public QLabel {
    Q_OBJECT
public:
    // Shows the runs of the host's current document.
    CElapsedTimeLabel(QWidget* parent, const COrvWinApp& host);

    // "Elapsed m:ss", or "Elapsed h:mm:ss" from an hour on.
    static QString FormatElapsed(double seconds);

private:
    void Update();

    const COrvWinApp& host;

    // The start of the run being shown, taken from the project when the run is first seen;
    // negative while no run goes on. The runs of an all-algorithms run count as one.
    double runStart = -1;
};
