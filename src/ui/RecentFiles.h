// CRecentFileList: the recent-file list of the File menus, the one thing the program keeps
// in the user's settings. It holds the paths (newest first, at most kCount) under one
// settings key and the menu entries that show them; choosing an entry asks for the file to
// be opened, which its holder does.
#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

class QAction;
class QMenu;

class CRecentFileList : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 8;

    explicit CRecentFileList(QObject* parent = nullptr);

    QStringList GetFiles() const;
    // Puts the path first, once, and drops the oldest beyond kCount.
    void Add(const QString& path);
    void Remove(const QString& path);
    // Adds the entries to a menu: "Recent File" (greyed) while the list is empty, else one
    // entry per file. Every menu given shows the same entries.
    void AddToMenu(QMenu& menu);
    void SetEnabled(bool enabled);

signals:
    void OpenRequested(const QString& path);

private:
    void Store(const QStringList& files);
    void UpdateActions();

    std::vector<QAction*> fileActions;
    QAction* emptyListAction = nullptr;
};
