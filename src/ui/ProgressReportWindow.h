// One progress report window: a small captioned tool window without a close box that
// shows the lines of its report kind (GetProgressReportText) for the project it was
// opened on. It is as wide as its caption and its lines need, and grows when a value does.
#pragma once

#include "model/baselib/OrvWinApp.h"

#include <QElapsedTimer>
#include <QWidget>

#include <vector>

class CRovanDoc;
class QLabel;

class CProgressReportWindow : public QWidget {
    Q_OBJECT
public:
    CProgressReportWindow(EProgressReport kind, CRovanDoc* source, QWidget* parent);

    EProgressReport GetKind() const { return kind; }
    CRovanDoc* GetSource() const { return source; }
    // Refills every line, brings the window to the top and repaints it.
    void Refresh();
    QStringList GetLineTexts() const;

private:
    void FillLines();
    void FitToLines();
    int CaptionWidth() const;

    EProgressReport kind;
    CRovanDoc* source;
    std::vector<QLabel*> lines;
    int fittedWidth = 0;
    QElapsedTimer sinceRaised;
};
