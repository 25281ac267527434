// The statistics and notes views: rows and clipboard texts after runs, the update rules,
// and the printed one-page listings read back from PDF files.
#include "UiFixture.h"
#include "framework/Format.h"
#include "model/NotesText.h"
#include "model/StatisticsListing.h"
#include "model/StatisticsText.h"
#include "ui/NotesView.h"
#include "ui/StatsView.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace CommandId;

namespace {
// Checks the statistics, notes and graph windows by what they show, copy and print. Tests run
// commands or append records by hand, tell the views through UpdateAllViews, and compare cells,
// clipboard and PDF text with fixed values or with the model's own text functions. Copying and
// printing act on the active window, so those tests activate the wanted one first. Printed text is
// read back by an external tool, and the checks that need it are skipped when it gives no text.
QStringList RowTexts(const CRovanStatsView& view, int row) {
    QStringList texts;
    for (int c = 0; c < CRovanStatsView::kColumnCount; ++c)
        texts << view.topLevelItem(row)->text(c);
    return texts;
}

// The page text as pdftotext lays it out, or a null string when the tool is missing.
QString PdfText(const QString& pdf) {
    const QString tool = QString::fromUtf8(ROVAN_PDFTOTEXT);
    if (tool.isEmpty())
        return {};
    QProcess process;
    // The layout option keeps the columns of a line side by side, and the final dash sends the
    // text to standard output instead of a file.
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the tool cannot be started, so that case and a run of over 30 seconds both
    // end in the null string that makes the tests skip.
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The size in points of the PDF's first page, as pdftotext's bounding-box output gives it.
QSizeF PdfPageSize(const QString& pdf) {
    // Does not check for a missing tool: call it only after PdfText has returned text.
    QProcess process;
    process.start(QString::fromUtf8(ROVAN_PDFTOTEXT),
                  {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // A single match stops at the first page element, so later pages do not count.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""))
            .match(html);
    // The default QSizeF is -1 x -1, so a failed reading cannot pass for a page wider than high.
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// Trims the ends and turns each inner run of white space into one space, so "1   Sweep  " becomes
// "1 Sweep" and the padding between columns does not matter in comparisons.
QString Simplified(const QString& line) {
    return line.simplified();
}

// Blank lines are dropped, so an index into the result counts lines that carry text, whatever the
// spacing on the page.
QStringList NonBlankLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// Records of the given names and distances, appended as runs append them.
void AddRecords(CRovanDoc& project, const std::vector<std::pair<std::string, double>>& runs) {
    for (const auto& [name, distance] : runs) {
        auto record = std::make_unique<CAlgoStat>();
        // Taken before the record is appended, so numbers start at 1 in an empty table and follow
        // the run order.
        record->number = static_cast<int32_t>(project.algoStats.size() + 1);
        record->name = name;
        record->distance = distance;
        project.algoStats.push_back(std::move(record));
        // Sent once for each record, as separate runs would do; the test of several records in one
        // update appends its records itself for that reason.
        project.UpdateAllViews(nullptr, EViewHint::kEverything);
    }
}

// Reads the rows in the order shown, so the result follows the view's sort and not the order of
// the project's records.
QStringList ColumnTexts(const CRovanStatsView& view, int column) {
    QStringList texts;
    for (int row = 0; row < view.topLevelItemCount(); ++row)
        texts << view.topLevelItem(row)->text(column);
    return texts;
}

void ClickHeader(CRovanStatsView& view, int column) {
    QHeaderView* header = view.header();
    // The viewport position takes horizontal scrolling into account, and the middle of the section
    // keeps clear of its edges, where a press would start resizing the column.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    // A header view receives its mouse events through its viewport, so the click goes there.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// Nearest Neighbor runs first because Evaluate needs a tour to check; the records are therefore
// number 1 for Nearest Neighbor and number 2 for Evaluate.
void RunEvaluateAndNearestNeighbor(SUiFixture& f) {
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    f.frame->GetCommands().ExecuteCommand(kEvaluate);
}
} // namespace

// Qt Test calls a slot ending in _data before the test of the same name and then runs that test
// once for each row it added.
class ViewsTest : public QObject {
    Q_OBJECT
private slots:
    void statisticsViewStartsWithHeadersAndNoRows();
    void openedProjectShowsItsLastRecordRow();
    void eachRunAppendsOneRowToEveryStatisticsView();
    void otherHintsAddNoRow();
    void statisticsColumnsFitTheirTextsInAWindowShowingTheMainColumns_data();
    void statisticsColumnsFitTheirTextsInAWindowShowingTheMainColumns();
    void clickingAHeaderSortsTheViewByValueButNotTheRecords();
    void oneUpdateShowsEveryNewRecordAndARebuildKeepsTheSort();
    void copiedStatisticsAreTheTableText();
    void copiedNotesAreTheNotesText();
    void statisticsListingPrintsEveryColumn_data();
    void statisticsListingPrintsEveryColumn();
    void notesPagePrintsToPdfWithHeadings();
    void graphViewPrintsAPage();
    void popUpMenusOfferPrintCopyRedraw_data();
    void popUpMenusOfferPrintCopyRedraw();
};

void ViewsTest::statisticsViewStartsWithHeadersAndNoRows() {
    SUiFixture f;
    f.MakeProject(5);
    CRovanStatsView* view = f.Child(EViewKind::kStatistics)->GetStatsView();
    QCOMPARE(view->columnCount(), 15);
    QCOMPARE(view->topLevelItemCount(), 0);
    QStringList headers;
    for (int c = 0; c < 15; ++c)
        headers << view->headerItem()->text(c);
    // Fixes the order as well as the titles; other tests here address columns by number, such as 1
    // for the algorithm and 2 for the distance.
    QCOMPARE(headers, QStringList({"No.", "Algorithm", "Distance", "Best Distance", "Penalty",
                                   "# On Tour", "Lower Bound", "Best Bound", "Gap", "Run Time",
                                   "Iterations", "Count", "Delta Objective", "Parameter", "Seed"}));
    QVERIFY(view->header()->isVisible());
}

// Builds its project by hand because the records must be there before the window adopts it, which
// the fixture's MakeProject does not allow.
void ViewsTest::openedProjectShowsItsLastRecordRow() {
    SUiFixture f;
    auto project = std::make_unique<CRovanDoc>(f.host);
    f.host.SetDocument(project.get());
    project->SetWorld(0, CLonLatRect(0, 0, 1000, 1000));
    project->InitializeParameters(true);
    constexpr int kRecords = 80; // more rows than the arranged window shows
    for (int i = 1; i <= kRecords; ++i) {
        auto record = std::make_unique<CAlgoStat>();
        record->number = i;
        record->name = "Random";
        project->algoStats.push_back(std::move(record));
    }
    f.frame->AdoptProject(std::move(project));
    // Lets the pending layout and scrolling take place before positions are measured.
    QCoreApplication::processEvents();
    CRovanStatsView* view = f.Child(EViewKind::kStatistics)->GetStatsView();
    QCOMPARE(view->topLevelItemCount(), kRecords);
    // Makes sure the rows do not all fit; otherwise the last one would be in view without any
    // scrolling and the next check would show nothing.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    const QRect last = view->visualItemRect(view->topLevelItem(kRecords - 1));
    // The item's rectangle is in viewport coordinates, so both edges within 0 and the height mean
    // that the whole row is visible.
    QVERIFY2(last.top() >= 0 && last.bottom() < view->viewport()->height(),
             qPrintable(QStringLiteral("last row at %1, view %2 high")
                            .arg(last.top())
                            .arg(view->viewport()->height())));
    // The column header stays above the scrolled rows.
    QVERIFY(view->header()->isVisible());
    // Header and viewport are both children of the view, so their geometries share one coordinate
    // system and can be compared directly.
    QVERIFY(view->header()->geometry().bottom() < view->viewport()->geometry().top());
}

void ViewsTest::eachRunAppendsOneRowToEveryStatisticsView() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(12);
    // Opens a second statistics window before the runs, so both must follow the same updates.
    f.frame->GetCommands().ExecuteCommand(kNewStatisticsWindow);
    RunEvaluateAndNearestNeighbor(f);
    QCOMPARE(project->algoStats.size(), size_t(2));
    int views = 0;
    for (CChildFrame* child : f.frame->GetChildren()) {
        CRovanStatsView* view = child->GetStatsView();
        // Windows of the other kinds have no statistics view and are passed over.
        if (view == nullptr)
            continue;
        ++views;
        QCOMPARE(view->topLevelItemCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(RowTexts(*view, row), CRovanStatsView::FormatRow(*project->algoStats[row]));
        QCOMPARE(view->topLevelItem(0)->text(1), QStringLiteral("Nearest Neighbor"));
        QCOMPARE(view->topLevelItem(1)->text(1), QStringLiteral("Evaluate"));
        QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(view->topLevelItem(0)->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    // The project's own statistics window and the one opened above; without this count the loop
    // would pass even if it had found none.
    QCOMPARE(views, 2);
    // Evaluate reports the tour it checked.
    QVERIFY(!f.script.informations.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the text.
    QVERIFY(f.script.informations.back().rfind("Tour Length = ", 0) == 0);
}

void ViewsTest::otherHintsAddNoRow() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(6);
    CRovanStatsView* view = f.Child(EViewKind::kStatistics)->GetStatsView();
    // The record is in the table from here on, so a row that fails to appear below is due to the
    // hint and not to missing data.
    project->algoStats.push_back(std::make_unique<CAlgoStat>());
    project->UpdateAllViews(nullptr, EViewHint::kNotes);
    project->UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    // The same hint without an object does refresh the list further down; with a facility passed
    // along it must not.
    project->UpdateAllViews(nullptr, EViewHint::kEverything, project->facilities.front());
    QCOMPARE(view->topLevelItemCount(), 0);
    // The first update meant for the list picks up the record appended earlier.
    project->UpdateAllViews(nullptr, EViewHint::kStatisticsRow);
    QCOMPARE(view->topLevelItemCount(), 1);
    // Records emptied while the view is open: the list shows what is left.
    project->algoStats.clear();
    project->UpdateAllViews(nullptr, EViewHint::kEverything);
    QCOMPARE(view->topLevelItemCount(), 0);
}

void ViewsTest::statisticsColumnsFitTheirTextsInAWindowShowingTheMainColumns_data() {
    QTest::addColumn<bool>("newWindow");
    QTest::newRow("window of the opened project") << false;
    QTest::newRow("New Statistics Window") << true;
}

void ViewsTest::statisticsColumnsFitTheirTextsInAWindowShowingTheMainColumns() {
    QFETCH(bool, newWindow);
    SUiFixture f;
    f.frame->resize(1280, 800);
    CRovanDoc* project = f.MakeProject(12);
    if (newWindow)
        f.frame->GetCommands().ExecuteCommand(kNewStatisticsWindow);
    // Null for an active window of another kind, which is why the first case looks its view up by
    // kind; a new statistics window is expected to be the active one.
    CRovanStatsView* view = f.frame->GetActiveChild()->GetStatsView();
    if (!newWindow)
        view = f.Child(EViewKind::kStatistics)->GetStatsView();
    QVERIFY(view != nullptr);
    RunEvaluateAndNearestNeighbor(f);
    // Arrives after the first two rows and brings a long name and the 12 characters of
    // 123456789.25, so columns sized for the earlier texts would be too narrow.
    AddRecords(*project, {{"Minimum Ratio Insertion", 123456789.25}});
    QCoreApplication::processEvents();
    const QFontMetrics metrics(view->font());
    for (int c = 0; c < CRovanStatsView::kColumnCount; ++c) {
        const QString title = view->headerItem()->text(c);
        // The header's size hint covers the title together with its margins, so a title must fit
        // as well as the cells.
        QVERIFY2(view->header()->sectionSizeHint(c) <= view->columnWidth(c), qPrintable(title));
        for (const QString& text : ColumnTexts(*view, c))
            QVERIFY2(metrics.horizontalAdvance(text) < view->columnWidth(c),
                     qPrintable(title + QStringLiteral(": ") + text));
    }
    // Names read from the left, numbers line up on the right, in the cells and the header.
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(view->topLevelItem(0)->textAlignment(1), left);
    QCOMPARE(view->headerItem()->textAlignment(1), left);
    for (int c : {0, 2, 6, 14}) {
        QCOMPARE(view->topLevelItem(0)->textAlignment(c), right);
        QCOMPARE(view->headerItem()->textAlignment(c), right);
    }
    // The distance is shown with two decimals, without thousands separators.
    QCOMPARE(view->topLevelItem(0)->text(2),
             QString::fromStdString(Format("%.2lf", project->algoStats[0]->distance)));
    // The columns from "No." to "Penalty" are in view without scrolling.
    const int lastMain = CRovanStatsView::kMainColumnCount - 1;
    // Ties the constant to the title: Penalty is column 4, so the main columns are the first five.
    QCOMPARE(view->headerItem()->text(lastMain), QStringLiteral("Penalty"));
    // Position plus width is the column's right edge within the viewport, which must not lie
    // beyond the visible width.
    QVERIFY2(view->header()->sectionViewportPosition(lastMain) + view->columnWidth(lastMain) <=
                 view->viewport()->width(),
             qPrintable(QStringLiteral("main columns end at %1, view %2 wide")
                            .arg(view->header()->sectionViewportPosition(lastMain) +
                                 view->columnWidth(lastMain))
                            .arg(view->viewport()->width())));
}

void ViewsTest::clickingAHeaderSortsTheViewByValueButNotTheRecords() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CRovanStatsView* view = f.Child(EViewKind::kStatistics)->GetStatsView();
    // Chosen so that sorting as text would show: by characters 100000.00 comes before 1234.50 and
    // 99.00, and the small b of "band" would come after the capitals.
    AddRecords(*project, {{"Sweep", 1234.5}, {"band", 99}, {"Random", 100000}});
    QCOMPARE(ColumnTexts(*view, 0), QStringList({"1", "2", "3"}));
    ClickHeader(*view, 2);
    QCOMPARE(ColumnTexts(*view, 2), QStringList({"99.00", "1234.50", "100000.00"}));
    // A second click on the same header turns the order round, from ascending to descending.
    ClickHeader(*view, 2);
    QCOMPARE(ColumnTexts(*view, 2), QStringList({"100000.00", "1234.50", "99.00"}));
    // A run recorded now takes its place in the sorted list and is scrolled into view.
    AddRecords(*project, {{"Quad", 5000}});
    // The distances now run 100000, 5000, 1234.50, 99, so record 4 belongs in the second row, not
    // at the end.
    QCOMPARE(ColumnTexts(*view, 0), QStringList({"3", "4", "1", "2"}));
    // The view may leave no row current, but if one is, it must be the new record's.
    QCOMPARE(view->currentItem() == nullptr || view->currentItem()->text(0) == "4", true);
    ClickHeader(*view, 1);
    // Names are sorted without regard to case, so "band" comes first.
    QCOMPARE(ColumnTexts(*view, 1), QStringList({"band", "Quad", "Random", "Sweep"}));
    ClickHeader(*view, 0);
    QCOMPARE(ColumnTexts(*view, 0), QStringList({"1", "2", "3", "4"}));
    // The project's table keeps the run order; so do its copied text and listing.
    ClickHeader(*view, 2);
    for (size_t i = 0; i < project->algoStats.size(); ++i)
        QCOMPARE(project->algoStats[i]->number, static_cast<int32_t>(i + 1));
    QCOMPARE(project->algoStats[0]->name, std::string("Sweep"));
    // Formatted while the view is sorted by distance: there "band" with 99 and "Sweep" with
    // 1234.50 stand in another order than in the run order checked here.
    const std::string text = FormatStatisticsText(*project, std::time(nullptr));
    QVERIFY(text.find("Sweep") < text.find("band"));
    QVERIFY(text.find("band") < text.find("Random"));
}

// Records can arrive faster than updates (a batch of runs, an undone clear), and the rows
// are all rebuilt when records go: neither may lose a row or the user's sort.
void ViewsTest::oneUpdateShowsEveryNewRecordAndARebuildKeepsTheSort() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CRovanStatsView* view = f.Child(EViewKind::kStatistics)->GetStatsView();
    AddRecords(*project, {{"Sweep", 1234.5}, {"band", 99}});
    ClickHeader(*view, 2);
    QCOMPARE(ColumnTexts(*view, 2), QStringList({"99.00", "1234.50"}));
    // Appended without telling the views, so two records are waiting when the single update comes.
    for (const auto& [name, distance] : {std::pair{"Quad", 5000.0}, std::pair{"Random", 7.0}}) {
        auto record = std::make_unique<CAlgoStat>();
        record->number = static_cast<int32_t>(project->algoStats.size() + 1);
        record->name = name;
        record->distance = distance;
        project->algoStats.push_back(std::move(record));
    }
    project->UpdateAllViews(nullptr, EViewHint::kStatisticsRow);
    // Both waiting records appear and are sorted in: 7 goes to the top and 5000 to the bottom.
    QCOMPARE(ColumnTexts(*view, 2), QStringList({"7.00", "99.00", "1234.50", "5000.00"}));
    // Removes "Sweep" with 1234.50, the first record but the third row shown, so dropping a row by
    // its record index would take the wrong one.
    project->algoStats.erase(project->algoStats.begin());
    project->UpdateAllViews(nullptr, EViewHint::kEverything);
    QCOMPARE(ColumnTexts(*view, 2), QStringList({"7.00", "99.00", "5000.00"}));
    // The sort mark stays on the distance column after the rebuild, so the header still agrees
    // with the order of the rows.
    QCOMPARE(view->header()->sortIndicatorSection(), 2);
}

void ViewsTest::copiedStatisticsAreTheTableText() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(10);
    RunEvaluateAndNearestNeighbor(f);
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kStatistics));
    f.frame->GetCommands().ExecuteCommand(kCopy);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromStdString(FormatStatisticsText(*project, std::time(nullptr))));
    // Two headings, the header, the underline and two rows, each ended once.
    QCOMPARE(copied.count(QStringLiteral("\r\n")), 6);
    // The same count as for the carriage return and line feed pairs, so no line feed stands alone.
    QCOMPARE(copied.count(QLatin1Char('\n')), 6);
}

void ViewsTest::copiedNotesAreTheNotesText() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(7);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kNotes));
    f.frame->GetCommands().ExecuteCommand(kCopy);
    const QString copied = QApplication::clipboard()->text();
    // The clipboard must hold exactly the model's text, so the view adds and drops nothing; the
    // two lines checked next show that the text reflects the run.
    QCOMPARE(copied, QString::fromStdString(FormatNotesText(*project, std::time(nullptr))));
    QVERIFY(copied.contains(QStringLiteral("Algorithm = Nearest Neighbor\r\n")));
    // All 7 facilities of the project are on the tour.
    QVERIFY(copied.contains(QStringLiteral("Number of Nodes on Tour = 7\r\n")));
}

void ViewsTest::statisticsListingPrintsEveryColumn_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
    QTest::newRow("A5, too narrow even in landscape") << int(QPageSize::A5);
}

void ViewsTest::statisticsListingPrintsEveryColumn() {
    QFETCH(int, page);
    SUiFixture f;
    f.MakeProject(9);
    RunEvaluateAndNearestNeighbor(f);
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kStatistics));
    // A reference to the printer that the view printer uses, so the page set here is the one
    // printed on.
    QPrinter& printer = f.frame->GetViewPrinter().GetPrinter();
    printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(page)));
    // Starting from portrait, a page found wider than high must have been turned by the printing
    // itself.
    printer.setPageOrientation(QPageLayout::Portrait);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stats.pdf"));
    QVERIFY(f.frame->GetViewPrinter().PrintActiveViewToPdf(pdf));
    // The user's printer keeps the orientation chosen for it.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const QString text = PdfText(pdf);
    // Null means that the text could not be read; an empty page would give an empty string and
    // fail the comparison below instead.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    // Every printed line is the listing's line, whole: no column is cut off at the right.
    const QStringList printed = NonBlankLines(text);
    QStringList expected;
    for (const std::string& line :
         BuildStatisticsListing(*f.frame->GetProject(), std::time(nullptr)))
        if (!Simplified(QString::fromStdString(line)).isEmpty())
            expected << Simplified(QString::fromStdString(line));
    // Compares whole lists, so a missing, extra or cut line fails as well as a changed one.
    QCOMPARE(printed, expected);
    // The listing is split into two bands of columns. The first has its header at index 2, ending
    // with Lower Bound, and its two rows at 4 and 5; the second band starts at index 6 with Best
    // Bound.
    QVERIFY(printed[2].endsWith(QStringLiteral("Penalty Facils Lower Bound")));
    QVERIFY(printed[4].startsWith(QStringLiteral("1 Nearest Neighbor")));
    QVERIFY(printed[5].startsWith(QStringLiteral("2 Evaluate")));
    QVERIFY(printed[6].startsWith(QStringLiteral("Best Bound Gap Run Time")));
    // The page is turned: it is wider than high.
    const QSizeF size = PdfPageSize(pdf);
    QVERIFY2(size.width() > size.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void ViewsTest::notesPagePrintsToPdfWithHeadings() {
    SUiFixture f;
    f.MakeProject(4);
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kNotes));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    QVERIFY(f.frame->GetViewPrinter().PrintActiveViewToPdf(pdf));
    const QString text = PdfText(pdf);
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    // Guards the fixed indices below and shows the whole page text when there are too few lines.
    QVERIFY2(lines.size() >= 5, qPrintable(text));
    QVERIFY(lines[0].startsWith(QStringLiteral("Rovan Version")));
    QVERIFY(lines[1].startsWith(QStringLiteral("Project Test Project, ")));
    QCOMPARE(lines[2], QStringLiteral("Project Name = Test Project"));
    // Searched for anywhere on the page, so only the first three lines are tied to a position.
    QVERIFY(lines.contains(QStringLiteral("Number of facilities = 4")));
    QVERIFY(lines.contains(QStringLiteral("Map Projection = Planar")));
}

void ViewsTest::graphViewPrintsAPage() {
    SUiFixture f;
    f.MakeProject(20);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kGraph));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tour.pdf"));
    QVERIFY(f.frame->GetViewPrinter().PrintActiveViewToPdf(pdf));
    // A drawing has no text to compare, so only the file's size is checked: above 500 bytes
    // something was written. This also works without the text tool.
    QVERIFY(QFileInfo(pdf).size() > 500);
}

void ViewsTest::popUpMenusOfferPrintCopyRedraw_data() {
    // The kind is stored as an int, so its column needs no metatype declaration for the enum; the
    // test casts it back.
    QTest::addColumn<int>("kind");
    QTest::newRow("notes") << int(EViewKind::kNotes);
    QTest::newRow("statistics") << int(EViewKind::kStatistics);
}

void ViewsTest::popUpMenusOfferPrintCopyRedraw() {
    QFETCH(int, kind);
    SUiFixture f;
    f.MakeProject(4);
    CChildFrame* child = f.Child(static_cast<EViewKind>(kind));
    // Another window is made active first, so the last check can tell that the pop-up changed the
    // active window.
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kGraph));
    QStringList entries;
    // Set up before the event is sent, because an open menu holds up sendEvent until it is closed.
    // The timer fires in the menu's own event loop, notes the entries and closes it. If no menu is
    // open by then, the list stays empty and the comparison fails.
    QTimer::singleShot(100, this, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                entries << action->text() + QLatin1Char('\t') + action->shortcut().toString() +
                               (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
            // Lets the sendEvent call below return.
            menu->close();
        }
    });
    // Both views are scroll areas, whose mouse and context menu events arrive at the viewport.
    QWidget* target = kind == int(EViewKind::kNotes)
                          ? static_cast<QWidget*>(child->GetNotesView()->viewport())
                          : static_cast<QWidget*>(child->GetStatsView()->viewport());
    // The local and the global position name the same point, 10 pixels in from the viewport's
    // corner.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            target->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(target, &event);
    // An unavailable entry would carry the greyed suffix, so this also checks that all three are
    // enabled, in this order.
    QCOMPARE(entries, QStringList({"&Print...\tCtrl+P", "&Copy\tCtrl+C", "&Redraw\tCtrl+R"}));
    // The pop-up first makes its window the active one.
    QCOMPARE(f.frame->GetActiveChild(), child);
}

QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
