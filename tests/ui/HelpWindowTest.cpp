// The help window opens the guide at the section of what the user asks help for: the
// active view's kind from the Help Topics command, the dialog or selection page showing on
// F1 in a dialog; and every section the program can open is one the guide has.
#include "ui/HelpWindow.h"
#include "UiFixture.h"
#include "ui/DistanceDialogs.h"
#include "ui/SelectAlgorithmSheet.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using namespace CommandId;

namespace {
// The text of the line at the top of the help window's page.
QString TopLine(CHelpWindow& help) {
    // Before exposure the page may not be laid out yet, and the lookup below could land on the
    // wrong block. The text in brackets matches no heading, so the caller's comparison fails and
    // shows the reason.
    if (!QTest::qWaitForWindowExposed(&help))
        return QStringLiteral("(the help window was not shown)");
    QTextBrowser* browser = help.GetBrowser();
    // The point counts from the corner of the visible part, so the result follows the scroll
    // position: it is the section scrolled to, not the start of the guide.
    return browser->cursorForPosition(QPoint(8, 8)).block().text();
}

// Call this before exec(), which blocks: the timer then fires inside the dialog's own event loop,
// every 5 ms, until a modal QDialog is active.
void OnNextDialog(std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // The timer stops before act runs, because act may spin the event loop itself (TopLine
        // waits for a window) and a further tick would run act a second time. deleteLater is
        // needed as this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(5);
}
} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everySectionTheProgramOpensIsInTheGuide();
    void helpTopicsOpensTheSectionOfTheActiveView_data();
    void helpTopicsOpensTheSectionOfTheActiveView();
    void f1InTheSheetOpensThePageShowing();
    void f1InADialogOpensItsSection();
    void ctrlFFindsTextAndWrapsRound();
};

// Searches the raw HTML for the attribute, so an id has to be written in double quotes and match
// in case. A failure names the section.
void HelpWindowTest::everySectionTheProgramOpensIsInTheGuide() {
    QFile file(QStringLiteral(":/help/userguide.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(file.readAll());
    for (const QString& section : GetHelpSections())
        QVERIFY2(guide.contains(QStringLiteral("id=\"%1\"").arg(section)),
                 qPrintable("the guide has no section " + section));
}

// The view kind travels as an int and is cast back in the test, so the enum needs no metatype of
// its own.
void HelpWindowTest::helpTopicsOpensTheSectionOfTheActiveView_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("heading");
    QTest::newRow("tour") << int(EViewKind::kGraph) << QStringLiteral("The tour window");
    QTest::newRow("statistics") << int(EViewKind::kStatistics)
                                << QStringLiteral(
                                       "Reference: the statistics table, field by field");
    QTest::newRow("notes") << int(EViewKind::kNotes)
                           << QStringLiteral("Reference: the notes window");
}

void HelpWindowTest::helpTopicsOpensTheSectionOfTheActiveView() {
    QFETCH(int, kind);
    QFETCH(QString, heading);
    SUiFixture f;
    f.MakeProject(6);
    CChildFrame* child = f.Child(static_cast<EViewKind>(kind));
    QVERIFY(child != nullptr);
    // The window has to be active before the command is triggered, since the command picks the
    // section from the active view.
    f.frame->GetMdiArea()->setActiveSubWindow(child);
    f.Action(kHelpTopics)->trigger();
    CHelpWindow* help = f.frame->findChild<CHelpWindow*>();
    QVERIFY(help != nullptr);
    QCOMPARE(TopLine(*help), heading);
}

void HelpWindowTest::f1InTheSheetOpensThePageShowing() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    CSelectAlgorithm sheet(*project, f.frame.get());
    // The page is picked by its tab text, so the test doesn't depend on the order of the pages.
    for (int k = 0; k < sheet.Tabs()->count(); ++k)
        if (sheet.Tabs()->tabText(k) == QStringLiteral("Sweep"))
            sheet.Tabs()->setCurrentIndex(k);
    QString top;
    // The handler is set up before exec() and ends it with reject(); without that the test would
    // hang. If F1 opens no help window under the dialog, top stays empty and the comparison fails.
    OnNextDialog([&top](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        if (auto* help = dialog->findChild<CHelpWindow*>())
            top = TopLine(*help);
        dialog->reject();
    });
    sheet.exec();
    QCOMPARE(top, QStringLiteral("Sweep"));
}

// Takes the same route as the sheet test, but for a dialog without pages, where the dialog itself
// decides the section.
void HelpWindowTest::f1InADialogOpensItsSection() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    CEditDistanceNorm dialog(*project, f.frame.get());
    QString top;
    OnNextDialog([&top](QDialog* shown) {
        QTest::keyClick(shown, Qt::Key_F1);
        if (auto* help = shown->findChild<CHelpWindow*>())
            top = TopLine(*help);
        shown->reject();
    });
    dialog.exec();
    QCOMPARE(top, QStringLiteral("Distance Norm"));
}

void HelpWindowTest::ctrlFFindsTextAndWrapsRound() {
    CHelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QLineEdit* field = help.GetFindField();
    // isVisible() is also false for a child of a hidden window, so only after the wait above does
    // this tell that the field itself is hidden.
    QVERIFY(!field->isVisible());
    QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus());

    // Typing finds as it goes; Enter goes on to the next match, and round past the end.
    QTest::keyClicks(field, QStringLiteral("Chebyshev"));
    QTextBrowser* browser = help.GetBrowser();
    QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Chebyshev"));
    const int first = browser->textCursor().selectionStart();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Chebyshev"));
    QVERIFY(browser->textCursor().selectionStart() > first);
    // With matches at a, b and c, Enter has moved from a to b, and two calls of FindNext give c
    // and then a again. The guard ends the loop after 100 calls if the search never comes back,
    // and the comparison below then fails.
    int guard = 0;
    while (browser->textCursor().selectionStart() != first && guard++ < 100)
        QVERIFY(help.FindNext());
    QCOMPARE(browser->textCursor().selectionStart(), first);

    // A text without a match must make FindNext return false even though the search wraps round.
    field->setText(QStringLiteral("no such words in the guide"));
    QVERIFY(!help.FindNext());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
}

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
