// The selection sheet "Select Algorithm, Set Parameters, and Execute" and the two display
// grids of the Algorithms menu: pages and labels, the checks that keep the sheet open with
// the focus on the field, Apply, Cancel, the command OK starts, and the savings and penalty
// values with their copy.
#include "ui/SelectAlgorithmSheet.h"
#include "UiFixture.h"
#include "ui/AlgorithmGrids.h"
#include "ui/GridTable.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace CommandId;
// The page fields' control ids (the time limit and seed ids apart from the commands').
constexpr int kTimeField = SelectionControl::kTimeLimit;
constexpr int kSeedField = SelectionControl::kSeed;
using SelectionControl::kAscentTrees, SelectionControl::kBaseFacility,
    SelectionControl::kChainLength, SelectionControl::kMaxIterations,
    SelectionControl::kMaxTestedExchanges, SelectionControl::kReductionFactor,
    SelectionControl::kStartingAngle, SelectionControl::kStartingFacility,
    SelectionControl::kTemperatureSteps;
constexpr int kToleranceField = SelectionControl::kTolerance;

namespace {
// Has to be called before the command that opens the dialog, because a modal dialog keeps the
// caller waiting. The timer looks for it every 5 ms from inside the dialog's own event loop and
// hands it to act once. It is up to act to close the dialog; otherwise the command does not
// return.
void OnNextDialog(std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // The timer is stopped before act runs, as act may handle events itself and a further tick
        // would call it a second time. It is released with deleteLater because it is still in the
        // middle of its own signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(5);
}

// A closed tour through the first count facilities.
void MakeTour(CRovanDoc& project, int count) {
    // The project takes over the tour. Closing joins the last facility to the first, so count
    // facilities give count links, the number on which the exchange pages depend. No algorithm has
    // run, so the facility count of the current run is filled in by hand. The project needs at
    // least count facilities.
    auto tour = std::make_unique<CTour>();
    for (int i = 0; i < count; ++i)
        tour->Append(project.facilities[static_cast<size_t>(i)], true);
    tour->Close();
    project.currentRun.tourFacilityCount = project.AddTour(std::move(tour))->facilityCount;
}

// The titles come in tab order, so comparing the list checks the order of the pages as well as
// their presence.
QStringList PageTitles(const CSelectAlgorithm& sheet) {
    QStringList titles;
    for (int k = 0; k < sheet.Tabs()->count(); ++k)
        titles << sheet.Tabs()->tabText(k);
    return titles;
}

// Collects the texts by kind of widget and not by their place on the page: plain labels first,
// then the titles of group boxes, then radio buttons. Expected lists have to follow that order.
QStringList Labels(QWidget* page) {
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    for (QGroupBox* group : page->findChildren<QGroupBox*>())
        texts << group->title();
    for (QRadioButton* radio : page->findChildren<QRadioButton*>())
        texts << radio->text();
    return texts;
}

// Searches just the page that is showing, since ids such as the time limit occur on several pages.
// The field has to be fetched again after a change of page, and the result is null if the control
// is not a line edit.
QLineEdit* Field(CSelectAlgorithm& sheet, int controlId) {
    return qobject_cast<QLineEdit*>(sheet.CurrentPage()->Field(controlId));
}

// Selecting the old text first makes the typing replace it. Real key events are sent because
// setText would not emit textEdited, the signal that tells a user's edit from one made by the
// program.
void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Changes the page as a click on its tab would, including the check of the page being left, so the
// sheet may stay where it was. An unknown title changes nothing. Tests for which the page matters
// compare the current tab afterwards.
void ShowPage(CSelectAlgorithm& sheet, const char* title) {
    for (int k = 0; k < sheet.Tabs()->count(); ++k)
        if (sheet.Tabs()->tabText(k) == QString::fromUtf8(title))
            sheet.Tabs()->setCurrentIndex(k);
}

QPushButton* OkButton(const CSelectAlgorithm& sheet) {
    return sheet.Buttons()->button(QDialogButtonBox::Ok);
}

// Tests name facilities by their index, while the fields take the label a user would type; this
// converts the one into the other.
QString Label(const CRovanDoc& project, int index) {
    return QString::fromStdString(project.facilities[static_cast<size_t>(index)]->label);
}
} // namespace

class SelectAlgorithmSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the decimal point, so that texts such as 12.5 and 0.9 are read and shown alike
    // whatever the regional settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void sheetHasFivePagesUntilTheTourHasFourLinks();
    void everyPageCarriesItsLabels();
    void failingCheckKeepsThePageWithTheFocusOnTheField_data();
    void failingCheckKeepsThePageWithTheFocusOnTheField();
    void leavingAPageChecksIt();
    void applyStoresTheShownPagesAndCancelNothing();
    void okStartsTheAlgorithmOfThePageShowing();
    void annealingPageStoresItsParametersOnly();
    void savingsGridKeepsEachOrderedPairInItsOwnCell();
    void savingsGridOfOneFacilityIsTheCornerAlone();
    void penaltiesGridShowsEveryFreeFacilityOnEveryLink();
    void displayCommandsOpenTheirGrids();
};

// Tests both sides of the limit: a tour of three links offers five pages, and one of four links
// adds the three exchange pages in front of One-Tree.
void SelectAlgorithmSheetTest::sheetHasFivePagesUntilTheTourHasFourLinks() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    MakeTour(*project, 3);
    {
        // This sheet lives in a block of its own, so it is gone before the tour it was built on is
        // deleted.
        CSelectAlgorithm sheet(*project);
        QCOMPARE(sheet.windowTitle(),
                 QStringLiteral("Select Algorithm, Set Parameters, and Execute"));
        QCOMPARE(PageTitles(sheet),
                 QStringList({"Nearest Neighbor", "Band", "Sweep", "Savings", "One-Tree"}));
    }
    project->DeleteAllTours();
    MakeTour(*project, 4);
    // A new sheet is built for the longer tour, since the tour in place at construction is what
    // the page list is checked against.
    CSelectAlgorithm sheet(*project);
    // The Lin-Kernighan page follows the annealing page, under the same condition.
    QCOMPARE(PageTitles(sheet),
             QStringList({"Nearest Neighbor", "Band", "Sweep", "Savings", "Chain Exchange",
                          "Annealing Exchange", "Lin-Kernighan", "One-Tree"}));
}

void SelectAlgorithmSheetTest::everyPageCarriesItsLabels() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    MakeTour(*project, 8);
    CSelectAlgorithm sheet(*project);
    // One list for each page, in tab order, with a tour long enough for all eight pages. Within a
    // list the order is that of Labels(), which is why "Time Limit:" comes before the group title
    // "Number of Bands:" on the Band page.
    const QList<QStringList> expected = {
        {"Starting Facility:", "Time Limit:"},
        {"Time Limit:", "Number of Bands:", "Two", "Four", "Six", "Eight", "Ten"},
        {"Starting Angle (0-359):", "Time Limit:"},
        {"Base Facility:", "Time Limit:"},
        {"Chain Length:", "Time Limit:"},
        {"Maximum Iterations:", "Max. Tested Exchanges/Temperature Step:",
         "Max. Executed Exchanges/Temperature Step:", "Maximum Temperature Steps:",
         "Temperature Reduction Factor:", "Seed:", "Time Limit:"},
        {"Maximum Kicks:", "Move Depth (1-5):", "Candidates per Facility:", "Seed:",
         "Time Budget:"},
        {"Maximum Iterations:", "Tolerance:", "Maximum Ascent Trees/Iteration:", "Time Limit:"},
    };
    // The count is compared first, so that expected[k] stays within the list in the loop below.
    QCOMPARE(sheet.Tabs()->count(), expected.size());
    for (int k = 0; k < sheet.Tabs()->count(); ++k)
        QCOMPARE(Labels(sheet.Tabs()->widget(k)), expected[k]);
    // The first page shows the project's values and time limit.
    QCOMPARE(Field(sheet, kStartingFacility)->text(), Label(*project, 0));
    // The text has no decimals although the limit is a floating-point value, so a whole number is
    // shown as a user would type it.
    QCOMPARE(Field(sheet, kTimeField)->text(), QStringLiteral("30"));
}

// Each row types one wrong value into one field and names the message it has to bring up. Most
// numbers lie just outside the allowed range, so a limit that is off by one is noticed.
void SelectAlgorithmSheetTest::failingCheckKeepsThePageWithTheFocusOnTheField_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no facility has the label")
        << "Nearest Neighbor" << int(kStartingFacility) << "nosuch"
        << "Please enter an existing facility label";
    QTest::newRow("base facility") << "Savings" << int(kBaseFacility) << "x9"
                                   << "Please enter an existing facility label";
    // 359 is the largest angle, so a full turn of 360 is refused and has to be entered as 0.
    QTest::newRow("angle 360") << "Sweep" << int(kStartingAngle) << "360"
                               << "Enter an integer between 0 and 359.";
    QTest::newRow("angle not a number") << "Sweep" << int(kStartingAngle) << "north"
                                        << "Enter an integer between 0 and 359.";
    QTest::newRow("time limit below one") << "Band" << int(kTimeField) << "0.5"
                                          << "Enter a number between 1 and 32767.";
    // The One-Tree page has a wider time limit than the Band page, 360000 against 32767, although
    // both fields share one control id. A value of 360001 fails just above the wider limit.
    QTest::newRow("one-tree time limit") << "One-Tree" << int(kTimeField) << "360001"
                                         << "Enter a number between 1 and 360000.";
    // The upper limit of 5 belongs to the tour of eight facilities that the test builds; changing
    // the size of that tour may change the message expected here.
    QTest::newRow("chain longer than the tour allows")
        << "Chain Exchange" << int(kChainLength) << "6"
        << "Enter an integer between 1 and 5.";
    QTest::newRow("annealing seed") << "Annealing Exchange" << int(kSeedField) << "32768"
                                    << "Enter an integer between 0 and 32767.";
    QTest::newRow("temperature steps") << "Annealing Exchange" << int(kTemperatureSteps) << "0"
                                       << "Enter an integer between 1 and 32767.";
    QTest::newRow("annealing iterations") << "Annealing Exchange" << int(kMaxIterations) << "0"
                                          << "Enter an integer between 1 and 32767.";
    // The tolerance may have decimals, so 9.5 fails for its size and not for its form, and the
    // message speaks of a number instead of an integer.
    QTest::newRow("tolerance") << "One-Tree" << int(kToleranceField) << "9.5"
                               << "Enter a number between 0 and 9.";
    QTest::newRow("ascent trees") << "One-Tree" << int(kAscentTrees) << "101"
                                  << "Enter an integer between 1 and 100.";
    QTest::newRow("one-tree iterations") << "One-Tree" << int(kMaxIterations) << "40000"
                                         << "Enter an integer between 1 and 32767.";
}

// Presses OK and then Apply with the same wrong value. Both have to leave the sheet open on the
// same page, show the message and put the focus back on the field, and nothing may reach the
// project.
void SelectAlgorithmSheetTest::failingCheckKeepsThePageWithTheFocusOnTheField() {
    QFETCH(QString, page);
    QFETCH(int, control);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    MakeTour(*project, 8);
    // Cleared after the tour is made, so that the check at the end sees just the changes caused by
    // the sheet.
    project->SetModifiedFlag(false);
    CSelectAlgorithm sheet(*project);
    sheet.show();
    // QApplication::focusWidget() returns null unless the application has an active window, so the
    // check of the focus below depends on this call.
    QApplication::setActiveWindow(&sheet);
    ShowPage(sheet, page.toUtf8().constData());
    QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), page);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(OkButton(sheet)),
                                    static_cast<QAbstractButton*>(sheet.ApplyButton())}) {
        // The value is typed again for the second button, which also puts the focus on the field,
        // so both buttons start from the same state.
        Type(Field(sheet, control), typed);
        QVERIFY(sheet.ApplyButton()->isEnabled());
        button->click();
        QVERIFY(sheet.isVisible());
        QCOMPARE(QString::fromStdString(f.script.errors.back()), message);
        QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), page);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Field(sheet, control)));
    }
    // A command id of -1 means that no algorithm was chosen; OK sets another value once the checks
    // have passed.
    QCOMPARE(sheet.GetCommandId(), -1);
    QVERIFY(!project->IsModified());
}

void SelectAlgorithmSheetTest::leavingAPageChecksIt() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    CSelectAlgorithm sheet(*project);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ShowPage(sheet, "Sweep");
    Type(Field(sheet, kStartingAngle), QStringLiteral("400"));
    // The sheet refuses this change because 400 is not a valid angle, so Sweep is expected to be
    // the current page afterwards.
    ShowPage(sheet, "Savings");
    QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("Sweep"));
    QCOMPARE(f.script.errors.back(), std::string("Enter an integer between 0 and 359."));
    // Correcting the angle is enough to make the same change of page succeed below, so the earlier
    // refusal leaves nothing behind.
    Type(Field(sheet, kStartingAngle), QStringLiteral("90"));
    // The time limit typed on one page is the sheet's, shown on the next.
    Type(Field(sheet, kTimeField), QStringLiteral("12.5"));
    ShowPage(sheet, "Savings");
    QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("Savings"));
    QCOMPARE(Field(sheet, kTimeField)->text(), QStringLiteral("12.5"));
}

// Edits two pages and presses Apply once: the Band page, left earlier, has to be stored together
// with the Savings page in view. A second sheet is then edited and cancelled, and the project must
// not change.
void SelectAlgorithmSheetTest::applyStoresTheShownPagesAndCancelNothing() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    project->SetModifiedFlag(false);
    {
        CSelectAlgorithm sheet(*project);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        QVERIFY(!sheet.ApplyButton()->isEnabled());
        ShowPage(sheet, "Band");
        // The buttons read Two, Four, Six, Eight and Ten, so index 3 is "Eight". The project
        // stores that index and not the number of bands, which is why bandParameter is compared
        // with 3.
        QTest::mouseClick(sheet.CurrentPage()->findChildren<QRadioButton*>().at(3), Qt::LeftButton);
        QVERIFY(sheet.ApplyButton()->isEnabled());
        ShowPage(sheet, "Savings");
        // The user types a label, but the project keeps the index of the facility, so the label of
        // facility 5 has to come back as savingsBase 5.
        Type(Field(sheet, kBaseFacility), Label(*project, 5));
        Type(Field(sheet, kTimeField), QStringLiteral("45"));
        sheet.ApplyButton()->click();
        QVERIFY(sheet.isVisible());
        // Apply is off again because nothing is left to store, while the sheet itself stays open.
        QVERIFY(!sheet.ApplyButton()->isEnabled());
        QCOMPARE(project->bandParameter, 3);
        QCOMPARE(project->savingsBase, 5);
        QCOMPARE(project->GetTimeLimit(), 45.0);
        QVERIFY(project->IsModified());
        // A page never shown stores nothing: the sweep angle stays.
        QCOMPARE(project->sweepParameter, 0);
    }
    // Apply has marked the project as modified, so the mark is cleared before the test that Cancel
    // sets none.
    project->SetModifiedFlag(false);
    CSelectAlgorithm sheet(*project);
    sheet.show();
    ShowPage(sheet, "Sweep");
    Type(Field(sheet, kStartingAngle), QStringLiteral("120"));
    sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(sheet.GetCommandId(), -1);
    QCOMPARE(project->sweepParameter, 0);
    QVERIFY(!project->IsModified());
}

// Drives the sheet through the Select command as a user would. The values are in the project as
// soon as the command returns, but the algorithm starts later from the event loop.
void SelectAlgorithmSheetTest::okStartsTheAlgorithmOfThePageShowing() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(9);
    // Results are compared with the count taken here, so the test does not depend on how many runs
    // the project already holds.
    const size_t runs = project->algoStats.size();
    OnNextDialog([](QDialog* dialog) {
        // The cast is not checked at run time; it holds because the Select command issued below
        // opens this sheet.
        auto* sheet = static_cast<CSelectAlgorithm*>(dialog);
        ShowPage(*sheet, "One-Tree");
        Type(Field(*sheet, kMaxIterations), QStringLiteral("7"));
        Type(Field(*sheet, kAscentTrees), QStringLiteral("3"));
        OkButton(*sheet)->click();
    });
    f.frame->GetCommands().ExecuteCommand(kSelect);
    QCOMPARE(project->GetMaxIterations(), 7L);
    QCOMPARE(project->oneTreeParameter, 3);
    // The command runs once the sheet has gone.
    QCOMPARE(project->algoStats.size(), runs);
    // QTRY_COMPARE handles events while it waits, which is what lets the postponed command run; a
    // plain comparison here would still see the old count.
    QTRY_COMPARE(project->algoStats.size(), runs + 1);
    QCOMPARE(project->algoStats.back()->name, std::string(RunName::kOneTree));

    // The Nearest Neighbor page starts from the facility typed.
    OnNextDialog([project](QDialog* dialog) {
        auto* sheet = static_cast<CSelectAlgorithm*>(dialog);
        // The sheet opens with Nearest Neighbor in front, so no change of page is needed before
        // typing.
        Type(Field(*sheet, kStartingFacility), Label(*project, 4));
        OkButton(*sheet)->click();
    });
    f.frame->GetCommands().ExecuteCommand(kSelect);
    QTRY_COMPARE(project->algoStats.size(), runs + 2);
    QCOMPARE(project->nearestNeighborStart, 4);
    // Checks the result as well as the stored parameter: the finished tour really begins at the
    // facility that was typed.
    QCOMPARE(project->GetCurrentTour()->GetFirst(), project->facilities[4]);
}

// The sheet is shown directly and not through the Select command, so OK merely leaves the id of
// the annealing command in GetCommandId() and no algorithm starts.
void SelectAlgorithmSheetTest::annealingPageStoresItsParametersOnly() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    MakeTour(*project, 8);
    CSelectAlgorithm sheet(*project);
    sheet.show();
    ShowPage(sheet, "Annealing Exchange");
    QCOMPARE(Field(sheet, kReductionFactor)->text(), QStringLiteral("0"));
    QCOMPARE(Field(sheet, kMaxTestedExchanges)->text(), QStringLiteral("0"));
    QCOMPARE(Field(sheet, kTemperatureSteps)->text(), QStringLiteral("100"));
    Type(Field(sheet, kMaxIterations), QStringLiteral("50"));
    Type(Field(sheet, kTemperatureSteps), QStringLiteral("250"));
    Type(Field(sheet, kSeedField), QStringLiteral("99"));
    Type(Field(sheet, kReductionFactor), QStringLiteral("0.9"));
    Type(Field(sheet, kTimeField), QStringLiteral("60"));
    OkButton(sheet)->click();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(sheet.GetCommandId(), int(kAnnealingExchange));
    // QCOMPARE wants both sides of one type, hence the suffixes L and u on these numbers.
    QCOMPARE(project->GetMaxIterations(), 50L);
    QCOMPARE(project->annealingParameter, 250);
    QCOMPARE(project->GetSeed(), 99u);
    QCOMPARE(project->GetTimeLimit(), 60.0);
}

void SelectAlgorithmSheetTest::savingsGridKeepsEachOrderedPairInItsOwnCell() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    CDoubleMatrix& d = project->distances;
    // The entry from i to j is 10 * (i + 1) + j, so 0 to 2 gives 12 and 2 to 0 gives 30. The
    // matrix is replaced before the dialog is built on it.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            d[i][j] = i == j ? 0 : 10 * (i + 1) + j;
    // With the regular values, each saving for base 1 is 21: from 0 to 2 it is 11 + 22 - 12 and
    // from 2 to 0 it is 31 + 20 - 30. Setting this one entry to 100 turns the first into 11 + 22 -
    // 100 = -67 and leaves the second alone, so a grid with rows and columns swapped is noticed.
    d[0][2] = 100; // asymmetric
    project->savingsBase = 1;
    CDisplaySavings dialog(*project);
    QCOMPARE(dialog.windowTitle(),
             QStringLiteral("Display Savings for Base Facility %1").arg(Label(*project, 1)));
    const CGridModel& model = dialog.Model();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    // The base facility has no row or column, so grid positions 0, 1 and 2 stand for facilities 0,
    // 2 and 3.
    const int others[3] = {0, 2, 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int i = others[r], j = others[c];
            // The cells on the diagonal stay blank, as a facility has no saving with itself.
            // Elsewhere the saving is the way from i to j through the base, less the direct way.
            const QString expected =
                r == c ? QString() : QString::asprintf("%.2f", d[i][1] + d[1][j] - d[i][j]);
            QCOMPARE(model.data(model.index(r, c), Qt::DisplayRole).toString(), expected);
        }
    // Row = from: facility 0 to 2 and 2 to 0 differ.
    QVERIFY(model.data(model.index(0, 1), Qt::DisplayRole) !=
            model.data(model.index(1, 0), Qt::DisplayRole));
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), Label(*project, 0));
    // Column 2 carries the label of facility 3, which shows that the headers skip the base just as
    // the values do.
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), Label(*project, 3));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Copy"))
            button->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5); // header, three rows, and the end of the last line
    // The line begins with a tab because the corner cell above the row labels is empty.
    QCOMPARE(lines[0], QStringLiteral("\t%1\t%2\t%3")
                           .arg(Label(*project, 0), Label(*project, 2), Label(*project, 3)));
    // A row has four cells, its label and three values; the blank cell on the diagonal keeps its
    // place.
    QCOMPARE(lines[1].split(QLatin1Char('\t')).size(), 4);
    QCOMPARE(lines[4], QString());
    QCOMPARE(dialog.Grid()->columnWidth(0), dialog.Grid()->columnWidth(2));
}

// The single facility is the base itself, so no rows or columns remain. The text is still one
// line, with nothing but the empty corner in it.
void SelectAlgorithmSheetTest::savingsGridOfOneFacilityIsTheCornerAlone() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(1);
    CDisplaySavings dialog(*project);
    QCOMPARE(dialog.Model().rowCount(), 0);
    QCOMPARE(dialog.Model().columnCount(), 0);
    QCOMPARE(GridText(dialog.Model()), QStringLiteral("\n"));
}

// Five facilities with a tour through the first three leave facilities 3 and 4 free, which gives
// two rows. The columns are the three links of the tour and one for the smallest value in the row.
void SelectAlgorithmSheetTest::penaltiesGridShowsEveryFreeFacilityOnEveryLink() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    MakeTour(*project, 3);
    CDisplayInsertionPenalties dialog(*project);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Display Insertion Penalties"));
    const CGridModel& model = dialog.Model();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 4);
    const QString a = Label(*project, 0), b = Label(*project, 1), c = Label(*project, 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("(%1-%2)").arg(a, b));
    // The closing link from the last facility back to the first is the third column, and its label
    // follows the direction of the tour.
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("(%1-%2)").arg(c, a));
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("min"));
    QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), Label(*project, 4));
    const CDoubleMatrix& d = project->distances;
    // The penalty is the extra length when facility 3 is placed between 0 and 1: the two new links
    // less the one they replace.
    const double onFirst = d[0][3] + d[3][1] - d[0][1];
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
             QString::asprintf("%.2f", onFirst));
    // The smallest value is worked out over all three links, the closing one from 2 to 0 included.
    double least = onFirst;
    least = std::min(least, d[1][3] + d[3][2] - d[1][2]);
    least = std::min(least, d[2][3] + d[3][0] - d[2][0]);
    QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole).toString(),
             QString::asprintf("%.2f", least));
    dialog.CopyGrid();
    // Three line ends: the header and two rows, each of them closed by its own.
    QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 3);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("\t(")));
}

void SelectAlgorithmSheetTest::displayCommandsOpenTheirGrids() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(6);
    // Three of the six facilities are on the tour, so the penalty grid has both links and free
    // facilities to show.
    MakeTour(*project, 3);
    f.frame->UpdateCommandStates();
    for (int id : {kSelect, kDisplaySavings, kDisplayInsertionPenalties}) {
        QVERIFY2(f.Action(id)->isEnabled(), FindCommand(id)->text);
        QString title;
        // Rejecting the dialog lets ExecuteCommand return, and for the selection sheet it also
        // means that no algorithm follows. The title is still empty if no dialog came up, which
        // the check after the call reports under the command's text.
        OnNextDialog([&title](QDialog* dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        f.frame->GetCommands().ExecuteCommand(id);
        QVERIFY2(!title.isEmpty(), FindCommand(id)->text);
    }
}

QTEST_MAIN(SelectAlgorithmSheetTest)
#include "SelectAlgorithmSheetTest.moc"
