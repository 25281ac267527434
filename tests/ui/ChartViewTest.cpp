// The chart view: opened from the Window menu, it follows the records (the statistics hint),
// draws rows that arrive together once, tells a run's gap under the pointer, and copies
// and prints like the other views; its picture is checked against a reference.
#include "UiFixture.h"
#include "ui/ChartView.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QToolTip>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Appends a record the way the run bracket does, and tells the views with the hint.
void AddRow(CRovanDoc& project, const char* name, double distance, double best, double bound,
            EViewHint hint = EViewHint::kStatisticsRow) {
    auto row = std::make_unique<CAlgoStat>();
    // Numbers start at 1, so the row at index 999 gets number 1000, the prefix its description
    // must show.
    row->number = static_cast<int32_t>(project.algoStats.size() + 1);
    row->name = name;
    row->distance = distance;
    // A best of zero or less means the row has none: the flag stays false and the penalty is 0,
    // which also avoids a division by zero.
    row->hasBestDistance = best > 0;
    row->bestDistance = best > 0 ? best : 9999999999.99;
    row->penalty = best > 0 ? (distance - best) * 100 / best : 0;
    row->bestBound = bound;
    // The gap is relative to the distance, not the bound: 1000 with bound 875 gives 12.5, and 400
    // with bound 500 gives -25. A distance of 0 gives 0 instead of a division by zero.
    row->gap = distance > 0 ? 100 * (distance - bound) / distance : 0;
    project.algoStats.push_back(std::move(row));
    // The row has to be in the project before the hint goes out, since the views take the records
    // from there.
    project.UpdateAllViews(nullptr, hint);
}

CRovanChartView* OpenChart(SUiFixture& f) {
    f.Action(CommandId::kNewChartWindow)->trigger();
    CChildFrame* child = f.Child(EViewKind::kChart);
    return child != nullptr ? child->GetChartView() : nullptr;
}
} // namespace

// Qt Test runs the private slots one after another as separate tests. They build their own
// fixture, so none relies on what another left behind.
class ChartViewTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowMenuOpensAChartOfTheRuns();
    void followsTheRecordsAsTheyArrive();
    void rowsThatArriveTogetherAreDrawnOnce();
    void tellsTheGapOfTheRunUnderThePointer();
    void matchesReferencePicture();
    void copiesThePictureAndTheTable();
    void printsOneLandscapePage();
};

void ChartViewTest::theWindowMenuOpensAChartOfTheRuns() {
    SUiFixture f;
    f.MakeProject(5);
    QVERIFY(f.Action(CommandId::kNewChartWindow)->isEnabled());
    QCOMPARE(f.Action(CommandId::kNewChartWindow)->text(), QStringLiteral("Ne&w Chart Window"));
    CRovanChartView* chart = OpenChart(f);
    QVERIFY(chart != nullptr);
    QCOMPARE(f.Child(EViewKind::kChart)->windowTitle(), QStringLiteral("Algorithm Chart"));
    QCOMPARE(chart->GetRunCount(), 0);
}

void ChartViewTest::followsTheRecordsAsTheyArrive() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    // This row exists before the chart opens, so the first count comes from reading the records
    // and not from a hint.
    AddRow(*project, "Nearest Neighbor", 1200, 1200, 0);
    CRovanChartView* chart = OpenChart(f);
    QCOMPARE(chart->GetRunCount(), 1);
    AddRow(*project, "Two Exchange", 1100, 1100, 0);
    QCOMPARE(chart->GetRunCount(), 2);
    // The notes' hint and a hint about one object are not about the records.
    AddRow(*project, "One Tree Lower Bound", 0, 1100, 900, EViewHint::kNotes);
    // Nothing here runs the event loop, so reading the count above must already have settled the
    // second row's rebuild. A rebuild pending now would come from the notes hint.
    QVERIFY(!chart->IsRebuildPending());
    AddRow(*project, "Evaluate", 1100, 1100, 900, EViewHint::kEverything);
    // The row sent with the notes hint was stored all the same, so the full update brings the
    // count from 2 to 4.
    QCOMPARE(chart->GetRunCount(), 4);
    // Emptied records (a reopened project) empty the chart.
    project->algoStats.clear();
    // Clearing the list tells no view by itself; the hint has to follow.
    project->UpdateAllViews(nullptr, EViewHint::kEverything);
    QCOMPARE(chart->GetRunCount(), 0);
}

void ChartViewTest::rowsThatArriveTogetherAreDrawnOnce() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CRovanChartView* chart = OpenChart(f);
    // The chart alone: the statistics list spends time of its own on every row.
    f.Child(EViewKind::kStatistics)->close();
    f.Child(EViewKind::kNotes)->close();
    for (int k = 0; k < 1000; ++k)
        AddRow(*project, "Random", 1000 + k % 97, 1000, 800);
    // A thousand updates, nothing drawn yet: the chart waits for the event loop.
    QVERIFY(chart->IsRebuildPending());
    // Runs the event loop until the rebuild is done, or fails on a timeout. The count is read
    // afterwards, because reading it sooner could finish the rebuild by itself.
    QTRY_VERIFY(!chart->IsRebuildPending());

    QCOMPARE(chart->GetRunCount(), 1000);
    QVERIFY(chart->DescribeRun(999).startsWith(QStringLiteral("1000. Random\n")));
}

void ChartViewTest::tellsTheGapOfTheRunUnderThePointer() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    AddRow(*project, "Sweep", 1000, 1000, 875);
    AddRow(*project, "Quad", 400, 0, 500);
    CRovanChartView* chart = OpenChart(f);
    QCOMPARE(chart->DescribeRun(0), QStringLiteral("1. Sweep\nDistance: 1000.00\nBest distance: "
                                                   "1000.00 (penalty 0.00 %)\nBest bound: "
                                                   "875.00\nGap: 12.50 %"));
    QVERIFY(chart->DescribeRun(1).endsWith(QStringLiteral("Gap: -25.00 %")));
    QVERIFY(!chart->DescribeRun(1).contains(QStringLiteral("Best distance")));
    // An index one past the last run gives an empty text.
    QVERIFY(chart->DescribeRun(2).isEmpty());
    // Over the second column, the pointer's tool tip is the second run's.
    QCoreApplication::processEvents();
    // The column's place depends on the layout, so the test scans the middle row of pixels from
    // the left for the first that belongs to run 1. A negative x means not found yet.
    QPoint over(-1, -1);
    for (int x = 0; x < chart->viewport()->width() && over.x() < 0; ++x)
        if (chart->RunAt(QPoint(x, chart->viewport()->height() / 2)) == 1)
            over = QPoint(x, chart->viewport()->height() / 2);
    QVERIFY(over.x() >= 0);
    QCOMPARE(chart->RunAt(QPoint(1, 1)), -1);
    // The event is sent straight to the viewport, so the test needs neither a real pointer nor the
    // hover delay.
    QHelpEvent help(QEvent::ToolTip, over, chart->viewport()->mapToGlobal(over));
    QApplication::sendEvent(chart->viewport(), &help);
    QCOMPARE(QToolTip::text(), chart->DescribeRun(1));
}

void ChartViewTest::matchesReferencePicture() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    AddRow(*project, "Nearest Neighbor", 1260, 1260, 0);
    AddRow(*project, "Two Exchange", 1105, 1105, 0);
    AddRow(*project, "One Tree Lower Bound", 1105, 1105, 1010);
    AddRow(*project, "Three Exchange", 1080, 1080, 1010);
    CRovanChartView* chart = OpenChart(f);
    // The fixed size makes the picture independent of the window, and both images get the same
    // format because QImage counts images of different formats as unequal.
    const QImage image = chart->RenderImage(QSize(480, 320)).convertToFormat(QImage::Format_RGB32);
    const QString path = QStringLiteral(ROVAN_UI_TEST_DATA_DIR "/chart_reference.png");
    // With this variable set, the picture is written first and then compared with itself, so such
    // a run records a reference instead of checking one.
    if (qEnvironmentVariableIsSet("ROVAN_WRITE_REFERENCE_IMAGES"))
        QVERIFY(image.save(path));
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), qPrintable(path));
    // Saved before the comparison, since a failing QCOMPARE leaves the test at once.
    if (image != reference)
        image.save(QDir::temp().filePath(QStringLiteral("chart_reference_actual.png")));
    QCOMPARE(image, reference);
}

void ChartViewTest::copiesThePictureAndTheTable() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    AddRow(*project, "Band", 1500, 1500, 0);
    CRovanChartView* chart = OpenChart(f);
    chart->CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasImage());
    QVERIFY(!qvariant_cast<QImage>(data->imageData()).isNull());
    QVERIFY(data->text().startsWith(QStringLiteral("Rovan Version")));
    QVERIFY(data->text().contains(QStringLiteral("Band")));
}

void ChartViewTest::printsOneLandscapePage() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    AddRow(*project, "Band", 1500, 1500, 0);
    CRovanChartView* chart = OpenChart(f);
    QTemporaryDir folder;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("chart.pdf")));
    // This comes before the painter starts, because the first page takes the layout the printer
    // has at that moment.
    chart->PreparePrinter(printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    {
        // The block ends the painter, which finishes the PDF; its size can be read after that.
        QPainter painter(&printer);
        chart->PrintPage(painter, printer);
    }
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("chart.pdf"))).size() > 1000);
}

// Creates the application object and runs the slots. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
