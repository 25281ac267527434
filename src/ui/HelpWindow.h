// The help window: the short user guide shipped inside the program.
#pragma once

#include <QWidget>

class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    QTextBrowser* GetBrowser() const { return browser; }

private:
    QTextBrowser* browser;
};
