// The distance dialogs as a user meets them: Compute Distances and the distance norm dialog
// (radios, their enabling, the factor's range, and the distances they lead to, which must be
// rovan-cli's to the bit), the edit-distance dialog's tolerance, and the distance grid
// (typing into cells, Edit, Copy, Ok and Cancel).
#include "ui/DistanceDialogs.h"
#include "UiFixture.h"
#include "model/baselib/Projection.h"
#include "ui/DistanceGrid.h"
#include "ui/EditDistanceDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace CommandId;

namespace {
// Acts once on the next modal dialog, from inside its own event loop.
void OnNextDialog(std::function<void(QDialog*)> act) {
    // Call this before the command that opens the dialog: a modal dialog blocks its caller, so the
    // timer has to be running by then. It is on the heap because it outlives this function.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // No dialog is up yet, so the timer keeps polling at its 5 ms interval.
        if (dialog == nullptr)
            return;
        // Stopped before acting, as the action may run an event loop in which the timer would fire
        // again. Deletion is deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(5);
}

QPushButton* Button(QDialog* dialog, const QString& text) {
    // The text must match exactly, mnemonic and case included: the grid has "&Edit" and "Ok", the
    // other dialogs "OK". The callers click the result without a null check.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void Type(QLineEdit* field, const QString& text) {
    // With the old text selected, the typed keys replace it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Types into the grid's current cell as a user does: the first key opens the cell's editor,
// the rest go to it, Enter ends the edit.
void TypeIntoCell(QTableView* view, const QString& text) {
    view->setFocus();
    QTest::keyClicks(view, text.left(1));
    // Opening the editor moves the focus to it, so it is found as the focus widget. For "77.126"
    // the view gets the first 7 and the editor gets "7.126".
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != nullptr && editor != view);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits the edit after the key
}

// The radios' enabled states, "1" or "0" in the dialog's order.
QString EnabledRadios(CNormRadios& radios) {
    // Positions 0 to 2 are the planar norms, 3 is great circle and 4 the network, so "11100" is a
    // planar project and "00010" a geographic one without the network.
    QString states;
    for (int p = 0; p < kNormPositionCount; ++p)
        states += radios.Radio(p)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

// A geographic project of random facilities between 0 and 10 degrees.
CRovanDoc* MakeGeographicProject(SUiFixture& f, int count) {
    if (CRovanDoc* open = f.frame->GetProject())
        open->SetModifiedFlag(false); // closed without asking to save
    auto project = std::make_unique<CRovanDoc>();
    f.host.SetDocument(project.get());
    project->SetTitle("Geographic");
    // The corner is 10 degrees packed as degrees, minutes and seconds: (10 * 100 + 0) * 100 + 0 =
    // 100000.
    project->SetWorld(kProjectionEquirectangular, CLonLatRect(0, 0, 100000, 100000));
    project->InitializeParameters(true);
    project->SetDistanceNorm(kNormGreatCircle);
    project->AddRandomFacilities(count, 11);
    // The frame takes over the project here; the tests go on with the plain pointer it returns,
    // which they must not delete.
    return f.frame->AdoptProject(std::move(project));
}

bool SameBits(const CDoubleMatrix& a, const CDoubleMatrix& b) {
    // The sizes are compared first so that the memory comparison below cannot run past a smaller
    // matrix. It compares bits, not values, so 0.0 and -0.0 count as different.
    if (a.GetRows() != b.GetRows() || a.GetColumns() != b.GetColumns())
        return false;
    for (int i = 0; i < a.GetRows(); ++i)
        if (std::memcmp(a[i], b[i], sizeof(double) * static_cast<size_t>(a.GetColumns())) != 0)
            return false;
    return true;
}

int RunCli(const QString& arguments) {
    // Waits for the program to end, so the file it saves can be read as soon as this returns. Zero
    // means success.
    return std::system((QStringLiteral(ROVAN_CLI_PATH " ") + arguments).toLocal8Bit().constData());
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, fetching its values by column name.
class DistanceDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The C locale fixes the decimal point, which the typed and
    // expected numbers such as "2.75" and "321.50" rely on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void normPositionsMapBothWays_data();
    void normPositionsMapBothWays();
    void computeDistancesEnablesTheNormsOfTheProjection();
    void transportNetworkSetsTheFactorToOne();
    void factorOutsideItsRangeKeepsTheDialogOpen();
    void projectFactorOutsideTheRangePassesUntouched();
    void desktopRecomputesExactlyAsTheBatchFrontEnd_data();
    void desktopRecomputesExactlyAsTheBatchFrontEnd();
    void computeDistancesDeclinedKeepsTheNormTheDistancesFollow();
    void normDialogWithTheSameNormEndsWithCancel();
    void normDialogKeepsANormTheProjectionDoesNotOffer();
    void editDistanceFollowsTheTolerance_data();
    void editDistanceFollowsTheTolerance();
    void editDistanceRefusesANegativeDistance();
    void editDistanceWithZeroToleranceShowsTheDistance();
    void gridOfOneFacilityEndsWithCancel();
    void gridRefusesANegativeTypedDistance();
    void gridStoresATypedCellInItsOneDirection();
    void gridEditChangesBothDirections();
    void gridEditWithoutAFocusedCellSaysSo();
    void gridEndingAnEditUnchangedStoresNothing();
    void gridCopiesHeadersAndCellsAsTabSeparatedLines();
    void gridCommandsAreReachable();
};

void DistanceDialogsTest::normPositionsMapBothWays_data() {
    // The columns come before the rows, and the values streamed into a row must follow their order
    // and types.
    QTest::addColumn<int>("projection");
    QTest::addColumn<int>("norm");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("normBack");
    QTest::newRow("planar rectilinear") << 0 << 1 << 0 << 1;
    QTest::newRow("planar euclidean") << 0 << 2 << 1 << 2;
    QTest::newRow("planar chebyshev") << 0 << 3 << 2 << 3;
    // Great circle has no radio in a planar project, so the position is -1. The last value is then
    // unused, as the way back is tested for positions from 0 up.
    QTest::newRow("planar great circle has no radio") << 0 << 0 << -1 << -1;
    QTest::newRow("geographic great circle") << 1 << 0 << 3 << 0;
    QTest::newRow("geographic network") << 2 << 4 << 4 << 4;
    // A planar norm read into a geographic project shows as the network's radio.
    QTest::newRow("geographic with a planar norm") << 1 << 2 << 4 << 4;
}

void DistanceDialogsTest::normPositionsMapBothWays() {
    QFETCH(int, projection);
    QFETCH(int, norm);
    QFETCH(int, position);
    QFETCH(int, normBack);
    // The two directions are not exact inverses: projection 1 with norm 2 goes to position 4, and
    // position 4 leads back to norm 4, not 2.
    QCOMPARE(NormPosition(projection, norm), position);
    if (position >= 0)
        QCOMPARE(NormOfPosition(projection, position), normBack);
}

void DistanceDialogsTest::computeDistancesEnablesTheNormsOfTheProjection() {
    SUiFixture f;
    CRovanDoc* planar = f.MakeProject(4);
    {
        // The block destroys both dialogs before the planar project they refer to is replaced
        // below.
        CEditDistanceParameters dialog(*planar);
        QCOMPARE(EnabledRadios(dialog.Radios()), QStringLiteral("11100"));
        QVERIFY(dialog.Radios().Radio(1)->isChecked()); // Euclidean
        QVERIFY(!dialog.RoutePreferencesButton()->isEnabled());
        QCOMPARE(dialog.FactorField()->text(), QStringLiteral("1"));
        CEditDistanceNorm norm(*planar);
        QCOMPARE(EnabledRadios(norm.Radios()), QStringLiteral("11100"));
    }
    CRovanDoc* geographic = MakeGeographicProject(f, 4);
    {
        // Without the route-planning service only great circle can be chosen.
        CEditDistanceParameters dialog(*geographic);
        QCOMPARE(EnabledRadios(dialog.Radios()), QStringLiteral("00010"));
        QVERIFY(dialog.Radios().Radio(3)->isChecked());
        QVERIFY(!dialog.RoutePreferencesButton()->isEnabled());
        CEditDistanceNorm norm(*geographic);
        QCOMPARE(EnabledRadios(norm.Radios()), QStringLiteral("00010"));
    }
    // Set before the next dialogs are built, so they are created with the service present.
    f.host.SetMapPointAvailable(true);
    {
        CEditDistanceParameters dialog(*geographic);
        QCOMPARE(EnabledRadios(dialog.Radios()), QStringLiteral("00011"));
        // The network is on offer now, but great circle is still the norm in use, so there are no
        // route preferences to edit yet.
        QVERIFY(!dialog.RoutePreferencesButton()->isEnabled());
        CEditDistanceNorm norm(*geographic);
        QCOMPARE(EnabledRadios(norm.Radios()), QStringLiteral("00011"));
    }
    f.host.SetMapPointAvailable(false);
}

void DistanceDialogsTest::transportNetworkSetsTheFactorToOne() {
    SUiFixture f;
    CRovanDoc* project = MakeGeographicProject(f, 4);
    // Starting from 2.5 makes the reset to 1 visible, both in the field and later in the project.
    project->SetDistanceFactor(2.5);
    f.host.SetMapPointAvailable(true);
    CEditDistanceParameters dialog(*project);
    dialog.show();
    QCOMPARE(dialog.FactorField()->text(), QStringLiteral("2.5"));
    dialog.Radios().Radio(4)->click();
    QVERIFY(dialog.Radios().Radio(4)->isChecked());
    QCOMPARE(dialog.FactorField()->text(), QStringLiteral("1"));
    QVERIFY(!dialog.FactorField()->isEnabled());
    QVERIFY(dialog.RoutePreferencesButton()->isEnabled());
    // Going back to great circle must free the factor field again and lock the route preferences,
    // so the enabling follows the radio in both directions.
    dialog.Radios().Radio(3)->click();
    QVERIFY(dialog.FactorField()->isEnabled());
    QVERIFY(!dialog.RoutePreferencesButton()->isEnabled());
    // The network is chosen once more before accepting, so the norm and the factor of 1 are what
    // reaches the project, replacing the 2.5.
    dialog.Radios().Radio(4)->click();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(project->GetDistanceNorm(), int(kNormNetwork));
    QCOMPARE(project->GetDistanceFactor(), 1.0);
    f.host.SetMapPointAvailable(false);
}

void DistanceDialogsTest::factorOutsideItsRangeKeepsTheDialogOpen() {
    SUiFixture f;
    CRovanDoc* project = MakeGeographicProject(f, 4);
    project->SetModifiedFlag(false);
    CEditDistanceParameters dialog(*project);
    dialog.show();
    // A widget reports focus just when its window is active, and the checks below ask for the
    // field's focus.
    QApplication::setActiveWindow(&dialog);
    // 10 lies above the range, 0.5 below it, and "two" is no number. After a refusal the dialog
    // stays open with the focus back in the field.
    for (const char* refused : {"10", "0.5", "two", ""}) {
        Type(dialog.FactorField(), QString::fromLatin1(refused));
        dialog.accept();
        QVERIFY2(dialog.isVisible(), refused);
        QCOMPARE(f.script.errors.back(), std::string("Enter a number between 1 and 9."));
        QVERIFY2(dialog.FactorField()->hasFocus(), refused);
    }
    // The refused attempts must not have touched the project, neither its factor nor its modified
    // flag.
    QCOMPARE(project->GetDistanceFactor(), 1.0);
    QVERIFY(!project->IsModified());
    // The upper limit belongs to the range, so 9 is accepted.
    Type(dialog.FactorField(), QStringLiteral("9"));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(project->GetDistanceFactor(), 9.0);
    QVERIFY(project->IsModified());
}

void DistanceDialogsTest::projectFactorOutsideTheRangePassesUntouched() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    // A TSPLIB file's coordinate scale, say: far below what may be typed.
    const double scale = 1.0 / std::sqrt(10.0);
    // The scale is about 0.316, below the lower limit of 1. Accepting without typing must still
    // succeed and keep it.
    project->SetDistanceFactor(scale);
    CEditDistanceParameters dialog(*project);
    dialog.show();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The comparison is exact, so the factor may not come back rounded from the text in the field.
    QCOMPARE(project->GetDistanceFactor(), scale);
    CEditDistanceParameters again(*project);
    again.show();
    // Once the field is edited the range applies: 0.5 is refused although it is nearer to the
    // range than the stored factor.
    Type(again.FactorField(), QStringLiteral("0.5"));
    again.accept();
    QVERIFY(again.isVisible());
    QCOMPARE(project->GetDistanceFactor(), scale);
}

void DistanceDialogsTest::desktopRecomputesExactlyAsTheBatchFrontEnd_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("factor"); // typed, or empty for the norm dialog
    QTest::addColumn<QString>("arguments");
    QTest::newRow("compute distances, rectilinear, 2.75")
        << int(kComputeDistances) << 0 << QStringLiteral("2.75")
        << QStringLiteral("--norm rectilinear --factor 2.75");
    // No norm argument is needed, because the saved project is Euclidean already, which is also
    // the radio at position 1.
    QTest::newRow("compute distances, euclidean, 1.3")
        << int(kComputeDistances) << 1 << QStringLiteral("1.3") << QStringLiteral("--factor 1.3");
    QTest::newRow("norm dialog, chebyshev")
        << int(kDistanceNorm) << 2 << QString() << QStringLiteral("--norm chebyshev");
}

void DistanceDialogsTest::desktopRecomputesExactlyAsTheBatchFrontEnd() {
    QFETCH(int, command);
    QFETCH(int, position);
    QFETCH(QString, factor);
    QFETCH(QString, arguments);
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("input.rovan"));
    const QString output = folder.filePath(QStringLiteral("cli.rovan"));
    SUiFixture f;
    {
        // Odd coordinates and a factor give distances with every bit of the mantissa used.
        CRovanDoc* made = f.MakeProject(60);
        // Both front ends start from this one file, so a difference at the end can come just from
        // how they recompute.
        QVERIFY(made->OnSaveDocument(input.toStdString()));
        made->SetModifiedFlag(false);
    }
    // The batch program changes the norm or factor, recomputes and saves to a second file, which
    // is then opened as the expected result.
    QCOMPARE(RunCli(input + QLatin1Char(' ') + arguments + QStringLiteral(" --save ") + output), 0);
    CRovanDoc batch;
    f.host.SetDocument(&batch);
    QVERIFY(batch.OnOpenDocument(output.toStdString()));
    // Read as Open reads it, without putting the file on the recent-file list.
    auto opened = std::make_unique<CRovanDoc>();
    f.host.SetDocument(opened.get());
    QVERIFY(opened->OnOpenDocument(input.toStdString()));
    CRovanDoc* desktop = f.frame->AdoptProject(std::move(opened));
    // The matrices must differ beforehand; otherwise their equality at the end would prove nothing
    // about the command.
    QVERIFY(!SameBits(desktop->distances, batch.distances));

    // Queued before the command runs, because the command does not return until its dialog is
    // closed.
    OnNextDialog([position, factor](QDialog* dialog) {
        // Relies on the radios being found in the order of their positions, 0 for rectilinear up
        // to 4 for the network.
        dialog->findChildren<QRadioButton*>().at(position)->click();
        if (!factor.isEmpty())
            Type(dialog->findChild<QLineEdit*>(), factor);
        Button(dialog, QStringLiteral("OK"))->click();
    });
    // Emptied so that the count below covers this command alone.
    f.script.questions.clear();
    f.frame->GetCommands().ExecuteCommand(command);
    // Compute Distances asks first; the norm dialog computes without asking.
    QCOMPARE(f.script.questions.size(), size_t(command == kComputeDistances ? 1 : 0));
    QCOMPARE(desktop->GetDistanceNorm(), batch.GetDistanceNorm());
    QCOMPARE(desktop->GetDistanceFactor(), batch.GetDistanceFactor());
    // Compares the bits, without a tolerance, so even a different order of the arithmetic that
    // changes the last digit would show.
    QVERIFY(SameBits(desktop->distances, batch.distances));
    QVERIFY(desktop->IsModified());
}

void DistanceDialogsTest::computeDistancesDeclinedKeepsTheNormTheDistancesFollow() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(6);
    project->SetModifiedFlag(false);
    const CDoubleMatrix before = project->distances;
    // Picks Chebyshev and the factor 3, both different from the project's Euclidean norm and
    // factor 1, so a value stored too early would show.
    OnNextDialog([](QDialog* dialog) {
        dialog->findChildren<QRadioButton*>().at(2)->click();
        Type(dialog->findChild<QLineEdit*>(), QStringLiteral("3"));
        Button(dialog, QStringLiteral("OK"))->click();
    });
    f.script.answers = {0}; // No to "Do you wish to continue?"
    f.frame->GetCommands().ExecuteCommand(kComputeDistances);
    QCOMPARE(f.script.questions.size(), size_t(1));
    // The norm and the factor describe how the distances were made. As the matrix was not
    // recomputed, the choices from the dialog must be dropped with it.
    QCOMPARE(project->GetDistanceNorm(), int(kNormEuclidean));
    QCOMPARE(project->GetDistanceFactor(), 1.0);
    QVERIFY(SameBits(project->distances, before));
    QVERIFY(!project->IsModified());
}

void DistanceDialogsTest::normDialogWithTheSameNormEndsWithCancel() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetModifiedFlag(false);
    project->distances[0][1] = 1234.5; // an edit the same norm must leave alone
    OnNextDialog([](QDialog* dialog) { Button(dialog, QStringLiteral("OK"))->click(); });
    f.frame->GetCommands().ExecuteCommand(kDistanceNorm);
    // Recomputing would have overwritten the edited cell, so its value shows that OK with the same
    // norm computes nothing.
    QCOMPARE(project->distances[0][1], 1234.5);
    QVERIFY(!project->IsModified());
    // Cancel after choosing another norm changes nothing either.
    OnNextDialog([](QDialog* dialog) {
        dialog->findChildren<QRadioButton*>().at(0)->click();
        Button(dialog, QStringLiteral("Cancel"))->click();
    });
    f.frame->GetCommands().ExecuteCommand(kDistanceNorm);
    QCOMPARE(project->GetDistanceNorm(), int(kNormEuclidean));
    QVERIFY(!project->IsModified());
}

void DistanceDialogsTest::normDialogKeepsANormTheProjectionDoesNotOffer() {
    SUiFixture f;
    CRovanDoc* project = MakeGeographicProject(f, 4);
    // A planar norm in a geographic project shows as the network's radio, which is
    // disabled without the route-planning service: OK must not choose the network.
    project->SetDistanceNorm(kNormEuclidean);
    CEditDistanceNorm dialog(*project);
    dialog.show();
    QVERIFY(dialog.Radios().Radio(4)->isChecked());
    QVERIFY(!dialog.Radios().Radio(4)->isEnabled());
    dialog.accept();
    // OK without an effective change ends as Rejected, so the result tells whether there is
    // something to recompute. The grid follows the same rule.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(project->GetDistanceNorm(), int(kNormEuclidean));
    // Choosing great circle is a change.
    CEditDistanceNorm again(*project);
    again.show();
    again.Radios().Radio(3)->click();
    again.accept();
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(project->GetDistanceNorm(), int(kNormGreatCircle));
}

void DistanceDialogsTest::editDistanceFollowsTheTolerance_data() {
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("old");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    // The tolerance is relative to the old distance: 0.5 / 1000 = 0.0005 is below 0.001, so the
    // old value stays.
    QTest::newRow("half a unit is within the tolerance")
        << 0.001 << 1000.0 << QStringLiteral("1000") << QStringLiteral("1000.5") << false;
    // Here 1.5 / 1000 = 0.0015 exceeds 0.001, so the typed distance is stored.
    QTest::newRow("one and a half units is not")
        << 0.001 << 1000.0 << QStringLiteral("1000") << QStringLiteral("1001.5") << true;
    // The field shows the nearest multiple of the tolerance: 10.4 / 0.25 = 41.6 goes to 42, and 42
    // * 0.25 = 10.5. Leaving that value is a change of 0.1 / 10.4, about 0.01, and stores nothing.
    QTest::newRow("the field starts rounded to the tolerance")
        << 0.25 << 10.4 << QStringLiteral("10.5") << QStringLiteral("10.5") << false;
    // An old distance of 0 gives no base for a relative change, so even 0.0001 is stored.
    QTest::newRow("from zero every change counts")
        << 0.001 << 0.0 << QStringLiteral("0") << QStringLiteral("0.0001") << true;
}

void DistanceDialogsTest::editDistanceFollowsTheTolerance() {
    QFETCH(double, tolerance);
    QFETCH(double, old);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    project->toleranceParam.Set(tolerance);
    // Both directions start equal, so the checks below can tell that a stored edit reaches both
    // and a dropped one neither.
    project->distances[1][2] = old;
    project->distances[2][1] = old;
    project->SetModifiedFlag(false);
    OnNextDialog([shown, typed](QDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        QCOMPARE(field->text(), shown);
        Type(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    });
    CNode& from = *project->facilities[1];
    CNode& to = *project->facilities[2];
    // The return value tells whether the distance was stored, not whether the dialog ended with
    // OK: a change within the tolerance gives false.
    QCOMPARE(RunEditDistanceDialog(f.frame.get(), *project, from, to), stored);
    const double expected = stored ? typed.toDouble() : old;
    QCOMPARE(project->distances[1][2], expected);
    QCOMPARE(project->distances[2][1], expected);
    QCOMPARE(project->IsModified(), stored);
}

void DistanceDialogsTest::editDistanceRefusesANegativeDistance() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(3);
    CEditDistance dialog(*project, 0, 2, 15.0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Distance %1 - %2")
                                       .arg(QString::fromStdString(project->facilities[0]->label),
                                            QString::fromStdString(project->facilities[2]->label)));
    // One value below the range, one above its upper end of 2147483647, and one that is no number;
    // they are refused with the same message.
    for (const char* refused : {"-5", "3000000000", "far"}) {
        Type(dialog.DistanceField(), QString::fromLatin1(refused));
        dialog.accept();
        QVERIFY2(dialog.isVisible(), refused);
        QCOMPARE(f.script.errors.back(), std::string("Enter a number between 0 and 2147483647."));
        QVERIFY(dialog.DistanceField()->hasFocus());
    }
    // Zero is the lower end of the range and is accepted, although negative numbers are not.
    Type(dialog.DistanceField(), QStringLiteral("0"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.NewDistance(), 0.0);
}

void DistanceDialogsTest::editDistanceWithZeroToleranceShowsTheDistance() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(3);
    // With tolerance 0 there is no step to round to, so the field must show the distance in full.
    project->toleranceParam.Set(0.0);
    CEditDistance dialog(*project, 0, 1, 12.345);
    QCOMPARE(dialog.DistanceField()->text(), QStringLiteral("12.345"));
    // A change of 0.0001 is tiny against 12.345, but with no tolerance it still counts.
    Type(dialog.DistanceField(), QStringLiteral("12.3451"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void DistanceDialogsTest::gridOfOneFacilityEndsWithCancel() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(1);
    // The one cell is on the diagonal, which has no distance: it shows an empty text and cannot be
    // edited.
    CDistanceGrid grid(*project);
    QCOMPARE(grid.Model().rowCount(), 1);
    QCOMPARE(grid.Model().columnCount(), 1);
    QCOMPARE(grid.Model().data(grid.Model().index(0, 0), Qt::DisplayRole).toString(), QString());
    QVERIFY(!(grid.Model().flags(grid.Model().index(0, 0)) & Qt::ItemIsEditable));
    // No cell was modified, so accepting ends as Rejected.
    grid.accept();
    QCOMPARE(grid.result(), int(QDialog::Rejected));
}

void DistanceDialogsTest::gridRefusesANegativeTypedDistance() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    CDistanceGrid grid(*project);
    grid.show();
    // The typing helper finds the cell editor through the application's focus widget, which needs
    // an active window.
    QApplication::setActiveWindow(&grid);
    QTableView* view = grid.Grid();
    const QString before = grid.Model().CellText(1, 2);
    view->setCurrentIndex(grid.Model().index(1, 2));
    TypeIntoCell(view, QStringLiteral("-5"));
    QCOMPARE(f.script.errors.back(), std::string("Please enter a nonnegative distance"));
    QCOMPARE(grid.Model().CellText(1, 2), before);
    // A refused value must leave no trace: the cell shows its former text and is not on the list
    // of cells to store.
    QVERIFY(grid.Model().ModifiedCells().empty());
}

void DistanceDialogsTest::gridStoresATypedCellInItsOneDirection() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    project->SetModifiedFlag(false);
    const CDoubleMatrix before = project->distances;
    CDistanceGrid grid(*project);
    grid.show();
    QApplication::setActiveWindow(&grid);
    // Grid cell (2, 3) with the header row and column counted: facilities 1 and 2.
    grid.Grid()->setCurrentIndex(grid.Model().index(1, 2));
    TypeIntoCell(grid.Grid(), QStringLiteral("77.126"));
    // The cell rounds to two decimals, 77.126 to 77.13, and Ok stores the rounded value rather
    // than the typed one.
    QCOMPARE(grid.Model().CellText(1, 2), QStringLiteral("77.13"));
    Button(&grid, QStringLiteral("Ok"))->click();
    QCOMPARE(grid.result(), int(QDialog::Accepted));
    QCOMPARE(project->distances[1][2], 77.13);
    // Typing into a cell changes one direction, unlike the Edit button, which sets both.
    QCOMPARE(project->distances[2][1], before[2][1]);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != 1 || j != 2)
                QCOMPARE(project->distances[i][j], before[i][j]);
    QVERIFY(project->IsModified());
}

void DistanceDialogsTest::gridEditChangesBothDirections() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    CDistanceGrid grid(*project);
    grid.show();
    grid.Grid()->setCurrentIndex(grid.Model().index(1, 2));
    // The grid is shown without being modal, so the next modal dialog the timer finds is the one
    // opened by Edit.
    OnNextDialog([](QDialog* dialog) {
        Type(dialog->findChild<QLineEdit*>(), QStringLiteral("321.5"));
        Button(dialog, QStringLiteral("OK"))->click();
    });
    Button(&grid, QStringLiteral("&Edit"))->click();
    QCOMPARE(grid.Model().CellText(1, 2), QStringLiteral("321.50"));
    QCOMPARE(grid.Model().CellText(2, 1), QStringLiteral("321.50"));
    // Nothing is stored before Ok; Cancel leaves the matrix.
    QVERIFY(project->distances[1][2] != 321.5);
    Button(&grid, QStringLiteral("Ok"))->click();
    QCOMPARE(project->distances[1][2], 321.5);
    QCOMPARE(project->distances[2][1], 321.5);

    // A diagonal cell opens nothing.
    CDistanceGrid again(*project);
    again.show();
    again.Grid()->setCurrentIndex(again.Model().index(3, 3));
    // Counted first, so that the comparison after the click shows that a diagonal cell is passed
    // over without a message.
    const size_t errors = f.script.errors.size();
    Button(&again, QStringLiteral("&Edit"))->click();
    QCOMPARE(f.script.errors.size(), errors);
    QVERIFY(again.Model().ModifiedCells().empty());
    Button(&again, QStringLiteral("Cancel"))->click();
    QCOMPARE(again.result(), int(QDialog::Rejected));
}

void DistanceDialogsTest::gridEditWithoutAFocusedCellSaysSo() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    CDistanceGrid grid(*project);
    grid.show();
    // Both the current cell and the selection are cleared, so Edit has no cell to work on and must
    // say so instead of opening its dialog.
    grid.Grid()->setCurrentIndex(QModelIndex());
    grid.Grid()->clearSelection();
    Button(&grid, QStringLiteral("&Edit"))->click();
    QCOMPARE(f.script.errors.back(), std::string("Select a single distance cell to edit"));
}

void DistanceDialogsTest::gridEndingAnEditUnchangedStoresNothing() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    project->distances[0][1] = 10.004; // shown as 10.00
    project->SetModifiedFlag(false);
    CDistanceGrid grid(*project);
    // Ending the edit with the text already shown succeeds but marks nothing modified. Otherwise
    // 10.004 would be replaced by its rounded display, 10.00.
    QVERIFY(grid.Model().setData(grid.Model().index(0, 1), QStringLiteral("10.00"), Qt::EditRole));
    grid.accept();
    QCOMPARE(grid.result(), int(QDialog::Rejected));
    QCOMPARE(project->distances[0][1], 10.004);
    QVERIFY(!project->IsModified());
}

void DistanceDialogsTest::gridCopiesHeadersAndCellsAsTabSeparatedLines() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(3);
    // The values tell row and column apart: cell (1, 2) holds 10 * 1 + 2 + 0.5 = 12.50 and cell
    // (2, 1) holds 21.50, so a transposed copy would fail.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            project->distances[i][j] = i == j ? 0 : 10 * i + j + 0.5;
    CDistanceGrid grid(*project);
    Button(&grid, QStringLiteral("&Copy"))->click();
    const QString a = QString::fromStdString(project->facilities[0]->label);
    const QString b = QString::fromStdString(project->facilities[1]->label);
    const QString c = QString::fromStdString(project->facilities[2]->label);
    // The first line starts with a tab for the empty corner, and the diagonal is copied as an
    // empty field, not as 0.00.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\t%1\t%2\t%3\n"
                                                               "%1\t\t1.50\t2.50\n"
                                                               "%2\t10.50\t\t12.50\n"
                                                               "%3\t20.50\t21.50\t\n")
                                                    .arg(a, b, c));
    // Every column as wide as the widest.
    QCOMPARE(grid.Grid()->columnWidth(0), grid.Grid()->columnWidth(2));
}

void DistanceDialogsTest::gridCommandsAreReachable() {
    SUiFixture f;
    f.MakeProject(5);
    // Brings the actions' enabled states up to date with the new project before they are checked.
    f.frame->UpdateCommandStates();
    for (int id : {kAllDistances, kComputeDistances, kDistanceNorm})
        QVERIFY2(f.Action(id)->isEnabled(), FindCommand(id)->text);
    // May be captured by reference because the command below returns after the dialog is closed,
    // while this variable still exists.
    bool opened = false;
    OnNextDialog([&opened](QDialog* dialog) {
        opened = dialog->windowTitle() == QStringLiteral("Select a Distance to Edit");
        // Closes the dialog whatever its title, as the command would otherwise not return.
        dialog->reject();
    });
    f.frame->GetCommands().ExecuteCommand(kAllDistances);
    QVERIFY(opened);
}

// Creates the application object the widgets need and runs the slots; the moc file below belongs
// to the class defined in this source file.
QTEST_MAIN(DistanceDialogsTest)
#include "DistanceDialogsTest.moc"
