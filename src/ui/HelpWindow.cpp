#include "ui/HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Rovan Help Topics"));
    browser = new QTextBrowser(this);
    browser->setOpenLinks(true);
    browser->setSource(QUrl(QStringLiteral("qrc:/help/userguide.html")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(640, 720);
}
