// The help window: the user guide shipped inside the program, opened at the section of
// the window or dialog the user asks help for.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the guide at the section (an anchor of the guide), or at its top when empty.
    explicit CHelpWindow(QWidget* parent = nullptr, const QString& section = QString());
    QTextBrowser* GetBrowser() const { return browser; }
    // Shows the section's heading at the top of the window.
    void ShowSection(const QString& section);
    // The find bar that Ctrl+F opens: Enter finds the next match, Shift+Enter the one
    // before, from the top again past the end; Esc closes it.
    QLineEdit* GetFindField() const { return findField; }
    // Selects the next (or previous) match of the find field's text; false when none.
    bool FindNext(bool backward = false);

private:
    void OpenFind();

    QTextBrowser* browser;
    QWidget* findBar;
    QLineEdit* findField;
    QLabel* findStatus;
};

// The guide's section about the widget: that of the innermost window, view, dialog or
// selection page it lies in that the guide has a section for; empty when there is none.
QString HelpSectionFor(const QWidget* widget);

// Every section HelpSectionFor can give, for the check that the guide has each.
QStringList GetHelpSections();

// A help window of its own beside a dialog (usable while the dialog is modal), closed
// with it, at the dialog's section.
void ShowDialogHelp(QWidget* dialog);

// F1 in a dialog or a progress report opens the guide at its section; in the main window
// F1 is the Help Topics command's own key. Installed once on the application.
class CHelpKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
