/*
 * Maps widgets to sections of the user guide and shows the guide there, with a find bar. A fixed
 * table pairs class and object names with anchors; HelpSectionFor climbs from a widget through its
 * parents until one matches. The F1 filter and ShowDialogHelp pass the anchor found to a new
 * window, which loads the guide first and then scrolls to it. An empty anchor stands for no match
 * throughout and ends at the guide's top. The browser's text cursor is the only record of where a
 * search stands.
 */
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kGuide = QStringLiteral("qrc:/help/userguide.html");

// Names are matched as exact text, so the compiler does not notice when a class or object is
// renamed: its row must follow, or the lookup passes on to the parent widget.
struct SHelpSection {
    const char* name; // a class name or an object name
    const char* section;
};

// Innermost first: a selection page names its algorithm before its sheet names itself.
// The guide's test keeps the anchors (cmd-..., ref-..., win-...) in step with the guide.
constexpr SHelpSection kSections[] = {
    {"CNearestNeighbor", "cmd-nearest-neighbor"},
    {"CBand", "cmd-band"},
    {"CSweep", "cmd-sweep"},
    {"CSavings", "cmd-savings-serial"},
    {"CSelectAlgorithmOrExchange", "cmd-chain-opt-exchange"},
    {"CSelectAlgorithmAnnealExchange", "cmd-annealing-exchange"},
    {"CSelectAlgorithmOneTree", "cmd-1-tree"},
    {"CSelectAlgorithm", "cmd-select"},
    {"AddRandomNodes", "cmd-add-random-facilities"},
    {"SelectNodeByLabel", "cmd-edit-facility-by-label"},
    {"CEditNode", "editing"},
    {"CEditDistanceParameters", "cmd-compute-distances"},
    {"CEditDistanceNorm", "cmd-distance-norm"},
    {"CEditDistance", "cmd-distance"},
    {"CDistanceGrid", "cmd-all-distances"},
    {"CDisplaySavings", "cmd-display-savings"},
    {"CDisplayInsertionPenalties", "cmd-display-insertion-penalties"},
    {"CNewProjectWizard", "cmd-new"},
    {"CProgressReportWindow", "levels"},
    {"CGraphView", "win-tour"},
    {"CRovanStatsView", "ref-statistics"},
    {"CRovanNotesView", "ref-notes"},
};

QString SectionOfName(const QString& name) {
    for (const SHelpSection& s : kSections)
        if (name == QLatin1String(s.name))
            return QString::fromLatin1(s.section);
    return {};
}

// The object name goes first, so that a plain widget can stand for a page. The class name comes
// from the meta-object, so a class without Q_OBJECT reports its base class here.
QString SectionOfWidget(const QWidget* w) {
    QString section = SectionOfName(w->objectName());
    if (section.isEmpty())
        section = SectionOfName(QString::fromLatin1(w->metaObject()->className()));
    return section;
}

} // namespace

// Qt::Window keeps this a top-level window even with a parent, which then only owns it.
CHelpWindow::CHelpWindow(QWidget* parent, const QString& section) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Rovan Help Topics"));
    browser = new QTextBrowser(this);
    browser->setOpenLinks(true);
    browser->setSource(QUrl(kGuide));

    findBar = new QWidget(this);
    auto* findLayout = new QHBoxLayout(findBar);
    findLayout->setContentsMargins(6, 3, 6, 3);
    findField = new QLineEdit(findBar);
    findField->setObjectName(QStringLiteral("find"));
    findField->setPlaceholderText(QStringLiteral("Find in the guide"));
    findField->setClearButtonEnabled(true);
    findStatus = new QLabel(findBar);
    auto* next = new QPushButton(QStringLiteral("&Next"), findBar);
    auto* previous = new QPushButton(QStringLiteral("&Previous"), findBar);
    auto* close = new QPushButton(QStringLiteral("Close"), findBar);
    findLayout->addWidget(new QLabel(QStringLiteral("Find:"), findBar));
    findLayout->addWidget(findField, 1);
    findLayout->addWidget(next);
    findLayout->addWidget(previous);
    findLayout->addWidget(findStatus);
    findLayout->addWidget(close);
    // Hidden explicitly, or showing the window would show the bar along with its other children.
    findBar->hide();
    // returnPressed carries no modifiers, so Shift is read from the application.
    connect(findField, &QLineEdit::returnPressed, this,
            [this] { FindNext(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(findField, &QLineEdit::textEdited, this, [this] {
        // Typing searches from the start of the current selection, so the match grows.
        QTextCursor cursor = browser->textCursor();
        // With "ro" selected at 10 to 12, typing "v" searches for "rov" from 10, not from 12, and
        // so can match at the same place.
        cursor.setPosition(cursor.selectionStart());
        browser->setTextCursor(cursor);
        FindNext();
    });
    // The lambdas drop the checked flag of clicked, which would otherwise arrive as the backward
    // argument.
    connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(close, &QPushButton::clicked, findBar, &QWidget::hide);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &CHelpWindow::OpenFind);
    auto* again = new QShortcut(QKeySequence::FindNext, this);
    connect(again, &QShortcut::activated, this, [this] { FindNext(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), findField);
    // Esc acts only while the find field itself has the focus.
    escape->setContext(Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        findBar->hide();
        browser->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(browser);
    layout->addWidget(findBar);
    resize(720, 760);
    // Comes after setSource, since an anchor can be found only in a loaded guide.
    ShowSection(section);
}

void CHelpWindow::OpenFind() {
    findBar->show();
    findField->setFocus();
    findField->selectAll();
}

// Works with the bar hidden too, as the field keeps its text. A match becomes the browser's
// selection, and the next search goes on from there.
bool CHelpWindow::FindNext(bool backward) {
    const QString text = findField->text();
    findStatus->clear();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser->find(text, flags))
        return true;
    // Past the end (or the start): wrap round once.
    QTextCursor cursor = browser->textCursor();
    // The cursor stays at this end of the guide when the second search fails as well. A single
    // match that is already selected is found again by this way round.
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser->setTextCursor(cursor);
    if (browser->find(text, flags)) {
        findStatus->setText(backward ? QStringLiteral("from the end again")
                                     : QStringLiteral("from the top again"));
        return true;
    }
    findStatus->setText(QStringLiteral("not found"));
    return false;
}

// Scrolling to an empty anchor would do nothing, so a window used again needs "top" to leave its
// old section.
void CHelpWindow::ShowSection(const QString& section) {
    if (section.isEmpty())
        browser->scrollToAnchor(QStringLiteral("top"));
    else
        browser->scrollToAnchor(section);
}

QString HelpSectionFor(const QWidget* widget) {
    // The climb does not stop at a window's edge: a dialog without a section of its own can take
    // that of its parent window.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // A sheet's pages are its children: the page on show says more than the sheet.
        if (qobject_cast<const QDialog*>(w) != nullptr && w->objectName().isEmpty()) {
            // Reached when the focus is outside the page, say on a button of the sheet: a visible
            // descendant named "CBand" gives cmd-band before the sheet's own class is tried. Only
            // object names count here.
            for (const QWidget* child : w->findChildren<QWidget*>()) {
                const QString page = SectionOfName(child->objectName());
                // Pages that are not on show fail isVisible, and so does every page before the
                // dialog is shown.
                if (!page.isEmpty() && child->isVisible() && child != widget)
                    return page;
            }
        }
        const QString section = SectionOfWidget(w);
        if (!section.isEmpty())
            return section;
    }
    return {};
}

// In table order; the "top" used for an empty section is not among them.
QStringList GetHelpSections() {
    QStringList sections;
    for (const SHelpSection& s : kSections)
        sections << QString::fromLatin1(s.section);
    return sections;
}

void ShowDialogHelp(QWidget* dialog) {
    auto* help = new CHelpWindow(dialog, HelpSectionFor(dialog));
    // Every call makes a new window, so each must free itself on closing instead of staying with
    // the dialog until that goes.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
}

bool CHelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, the filter sees every event, so the type is tested before the
    // casts. F1 with a modifier passes through.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr)
        window = QApplication::activeWindow();
    // The main window's F1 is the Help Topics action; a help window needs no help.
    if (window == nullptr || qobject_cast<QMainWindow*>(window) != nullptr ||
        qobject_cast<CHelpWindow*>(window) != nullptr)
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for a focus widget in another window, and the active window is then
    // looked up itself.
    const QString section =
        HelpSectionFor(focus != nullptr && window->isAncestorOf(focus) ? focus : window);
    auto* help = new CHelpWindow(window, section);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
    // Ends the key press here; passed on to the parent widgets, it would come through this filter
    // again and open more windows.
    return true;
}
