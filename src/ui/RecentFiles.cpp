/*
 * Stores the list of paths in QSettings and keeps no copy in memory: a change reads the stored
 * list, edits it, writes it back and refreshes the menu entries from it. The entries are a fixed
 * pool of actions made once, so a menu filled earlier follows later changes through their text,
 * data and visibility.
 */
#include "ui/RecentFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {
constexpr const char* kRecentFilesKey = "RecentFiles";
constexpr const char* kOpenPrompt = "Open this document";
} // namespace

CRecentFileList::CRecentFileList(QObject* parent) : QObject(parent) {
    for (int i = 0; i < kCount; ++i) {
        auto* action = new QAction(this);
        action->setStatusTip(QString::fromLatin1(kOpenPrompt));
        // The path is read from the action when it triggers, because UpdateActions gives the same
        // action another path as the list shifts.
        connect(action, &QAction::triggered, this,
                [this, action] { emit OpenRequested(action->data().toString()); });
        fileActions.push_back(action);
    }
    emptyListAction = new QAction(QStringLiteral("Recent File"), this);
    emptyListAction->setStatusTip(QString::fromLatin1(kOpenPrompt));
    emptyListAction->setEnabled(false);
    UpdateActions();
}

QStringList CRecentFileList::GetFiles() const {
    return QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
}

void CRecentFileList::Add(const QString& path) {
    QStringList files = GetFiles();
    // Removing before prepending keeps a path from appearing twice: adding B to A, B, C gives B,
    // A, C. The match is by exact string.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kCount)
        files.removeLast();
    Store(files);
}

void CRecentFileList::Remove(const QString& path) {
    QStringList files = GetFiles();
    files.removeAll(path);
    Store(files);
}

void CRecentFileList::Store(const QStringList& files) {
    QSettings().setValue(QLatin1String(kRecentFilesKey), files);
    UpdateActions();
}

void CRecentFileList::AddToMenu(QMenu& menu) {
    menu.addAction(emptyListAction);
    for (QAction* action : fileActions)
        menu.addAction(action);
}

void CRecentFileList::SetEnabled(bool enabled) {
    for (QAction* action : fileActions)
        action->setEnabled(enabled);
}

void CRecentFileList::UpdateActions() {
    const QStringList files = GetFiles();
    for (int i = 0; i < kCount; ++i) {
        QAction* action = fileActions[static_cast<size_t>(i)];
        if (i < files.size()) {
            // For i = 0 and a file a.txt the text is "&1 a.txt", the digit being the menu
            // shortcut.
            action->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            action->setData(files[i]);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    emptyListAction->setVisible(files.isEmpty());
}
