// The New Project sheet: what can be typed, the checks of OK with the focus on the refused
// field, the projection switch and the values stored into the project.
#include "ui/NewProjectWizard.h"
#include "UiFixture.h"
#include "model/baselib/Projection.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Puts a shown sheet on a fresh project with a host of its own. The script given to the host
// collects the error messages that the refusal tests read.
struct SWizard {
    SWizard() : wizard(&project, nullptr) {
        host.SetScript(&script);
        host.SetDocument(&project);
        wizard.show();
    }
    // Runs before the members are destroyed, so the host lets go of the project while that project
    // still exists.
    ~SWizard() { host.SetDocument(nullptr); }
    // Takes the limits as west, east, south, north, which is the order of the field indexes 0 to
    // 3. CLonLatRect in the tests below takes them differently, as minX, minY, maxX, maxY, so the
    // two must not be mixed up.
    void SetLimits(const QString& minX, const QString& maxX, const QString& minY,
                   const QString& maxY) {
        const QString values[4] = {minX, maxX, minY, maxY};
        for (int i = 0; i < 4; ++i)
            wizard.GetLimitField(i)->setText(values[i]);
    }
    // The position is the button's id in the group. QButtonGroup gives null for an id it does not
    // know, so pass one of the kNorm...Position constants.
    bool Checked(int position) { return wizard.GetNormButtons()->button(position)->isChecked(); }
    bool Enabled(int position) { return wizard.GetNormButtons()->button(position)->isEnabled(); }

    // The order of these members matters: project is built from host and wizard from the address
    // of project, so each must follow what it uses. Destruction runs the other way and takes the
    // sheet down first.
    CRovanApp::SScript script;
    CRovanApp host;
    CRovanDoc project{host};
    CNewProjectWizard wizard;
};
} // namespace

class NewProjectWizardTest : public QObject {
    Q_OBJECT
private slots:
    void nameFieldTakesOnlyItsCharacters();
    void nameFieldSaysWhatItRefuses_data();
    void nameFieldSaysWhatItRefuses();
    void newProjectKeepsTheWorldRadiusItsFilesCarry();
    void startsPlanarAndEuclidean();
    void projectionSwitchSetsTheNorms();
    void refusals_data();
    void refusals();
    void storesPlanarValues();
    void storesGeographicValuesPacked();
};

void NewProjectWizardTest::nameFieldTakesOnlyItsCharacters() {
    SWizard w;
    QLineEdit* name = w.wizard.GetNameField();
    // The field starts as "New Project", so it is emptied first to leave just what the keys put
    // in.
    name->clear();
    // Keys arrive one at a time, so a refused character is dropped alone and typing goes on: the
    // hyphen and the period vanish, while the letters, the digit, the space and the underscore
    // stay.
    QTest::keyClicks(name, QStringLiteral("Depot-1.a b_c"));
    QCOMPARE(name->text(), QStringLiteral("Depot1a b_c"));
    name->clear();
    QTest::keyClicks(name, QString(64, QLatin1Char('x')));
    QCOMPARE(name->text().size(), 63);
    QVERIFY(!IsProjectNameText(std::string(64, 'x')));
    QVERIFY(!IsProjectNameText("a-b"));
}

void NewProjectWizardTest::nameFieldSaysWhatItRefuses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("said");
    QTest::newRow("hyphen") << "Depot-1"
                            << "Depot1"
                            << "cannot contain \"-\"";
    // Two characters are refused here, and the hint must speak of the later one, the period.
    QTest::newRow("period last") << "a-b.c"
                                 << "abc"
                                 << "cannot contain \".\"";
    QTest::newRow("64 characters") << QString(64, QLatin1Char('x')) << QString(63, QLatin1Char('x'))
                                   << "at most 63 characters";
}

void NewProjectWizardTest::nameFieldSaysWhatItRefuses() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, said);
    SWizard w;
    QLineEdit* name = w.wizard.GetNameField();
    name->clear();
    auto* hint = w.wizard.findChild<QLabel*>(QStringLiteral("NameHint"));
    QVERIFY(hint != nullptr);
    // isVisibleTo asks whether the hint is hidden within the sheet, whatever the state of the
    // sheet's own window.
    QVERIFY(!hint->isVisibleTo(&w.wizard));
    QTest::keyClicks(name, typed);
    QCOMPARE(name->text(), kept);
    // In the hyphen and period rows an accepted key follows the refused one, so the hint must
    // outlast further good typing.
    QVERIFY(hint->isVisibleTo(&w.wizard));
    QVERIFY2(hint->text().contains(said), qPrintable(hint->text()));
}

void NewProjectWizardTest::newProjectKeepsTheWorldRadiusItsFilesCarry() {
    // The radius a new project's distances and saved file use is the one every other
    // project starts with, not the sheet's other entry.
    SWizard w;
    const double projectRadius = CRovanDoc().GetWorldRadius();
    w.wizard.GetProjectionList()->setCurrentIndex(kProjectionEquirectangular);
    w.SetLimits(QStringLiteral("-10"), QStringLiteral("10"), QStringLiteral("40"),
                QStringLiteral("50"));
    QVERIFY(w.wizard.Finish());
    QCOMPARE(w.project.GetWorldRadius(), projectRadius);
    QCOMPARE(projectRadius, 6371.0);
}

void NewProjectWizardTest::startsPlanarAndEuclidean() {
    SWizard w;
    QCOMPARE(w.wizard.GetProjectionList()->currentIndex(), 0);
    QCOMPARE(w.wizard.GetProjectionList()->count(), 3);
    QVERIFY(w.Checked(kNormEuclideanPosition));
    QVERIFY(!w.Enabled(kNormGreatCirclePosition));
    QVERIFY(!w.Enabled(kNormNetworkPosition));
    QVERIFY(!w.wizard.GetRadiusField()->isEnabled());
    QCOMPARE(w.wizard.GetRadiusField()->currentText(), QStringLiteral("6371.0"));
    QCOMPARE(w.wizard.GetRadiusField()->itemText(1), QStringLiteral("3958.8"));
    QCOMPARE(w.wizard.GetFactorField()->text(), QStringLiteral("1.0"));
    QCOMPARE(w.wizard.GetNameField()->text(), QStringLiteral("New Project"));
}

void NewProjectWizardTest::projectionSwitchSetsTheNorms() {
    SWizard w;
    w.wizard.GetProjectionList()->setCurrentIndex(kProjectionEquirectangular);
    QVERIFY(w.Checked(kNormGreatCirclePosition));
    QVERIFY(w.Enabled(kNormGreatCirclePosition));
    QVERIFY(!w.Enabled(kNormNetworkPosition)); // no route-planning service
    for (int p = kNormRectilinearPosition; p <= kNormChebyshevPosition; ++p) {
        QVERIFY(!w.Enabled(p));
        QVERIFY(!w.Checked(p));
    }
    QVERIFY(w.wizard.GetRadiusField()->isEnabled());
    w.wizard.GetProjectionList()->setCurrentIndex(kProjectionPlanar);
    QVERIFY(w.Checked(kNormEuclideanPosition));
    QVERIFY(!w.Checked(kNormGreatCirclePosition));
    QVERIFY(!w.Enabled(kNormGreatCirclePosition));
    QVERIFY(!w.wizard.GetRadiusField()->isEnabled());
    // With the service the network norm may be chosen, which takes the factor away.
    w.host.SetMapPointAvailable(true);
    // The service is announced before this switch, so what is tested is that the switch takes it
    // into account.
    w.wizard.GetProjectionList()->setCurrentIndex(kProjectionMercator);
    QVERIFY(w.Enabled(kNormNetworkPosition));
    // click() does nothing on a disabled button, so the check above must hold for this step to
    // mean anything.
    w.wizard.GetNormButtons()->button(kNormNetworkPosition)->click();
    QVERIFY(!w.wizard.GetFactorField()->isEnabled());
    w.wizard.GetNormButtons()->button(kNormGreatCirclePosition)->click();
    QVERIFY(w.wizard.GetFactorField()->isEnabled());
}

// Each row gives the sheet's input, the field that must be blamed and the exact message. The
// limits are in the order of SetLimits, and the projection is the list index, with 0 for planar.
void NewProjectWizardTest::refusals_data() {
    QTest::addColumn<int>("projection");
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    const QStringList planar{"0", "1000", "0", "1000"};
    QTest::newRow("west beyond -180")
        << 1 << QStringList{"-181", "10", "0", "10"} << "1.0"
        << "" << int(ENewProjectField::kMinX) << "Please enter an integer between -180 and 180.";
    QTest::newRow("north beyond 90")
        << 2 << QStringList{"0", "10", "0", "91"} << "1.0"
        << "" << int(ENewProjectField::kMaxY) << "Please enter an integer between -90 and 90.";
    // Both longitudes are within range, so the refusal comes from the span: 10 - 10 = 0. The blame
    // goes to the east field.
    QTest::newRow("east not east of west") << 1 << QStringList{"10", "10", "0", "10"} << "1.0"
                                           << "" << int(ENewProjectField::kMaxX)
                                           << "The longitude span 0 must be positive: the east "
                                              "longitude must lie east of the west longitude.";
    // The height is maxY - minY, here 10 - 50 = -40, and the later field of the pair is the one
    // refused.
    QTest::newRow("planar y span negative")
        << 0 << QStringList{"0", "10", "50", "10"} << "1.0"
        << "" << int(ENewProjectField::kMaxY)
        << "Invalid world height -40 outside range [1, 2147483647]";
    // 1e3 would do as a floating-point number, but a limit must be written as an integer.
    QTest::newRow("limit not a number")
        << 0 << QStringList{"0", "1e3", "0", "10"} << "1.0"
        << "" << int(ENewProjectField::kMaxX) << "Please enter an integer.";
    QTest::newRow("factor zero") << 0 << planar << "0"
                                 << "" << int(ENewProjectField::kFactor)
                                 << "Invalid distance factor 0 outside range (0, 1e+12]";
    QTest::newRow("name empty") << 0 << planar << "1.0"
                                << "" << int(ENewProjectField::kName)
                                << "Invalid empty (null) project name";
    // The fields' own range and number checks come before the name goes to the decoder.
    QTest::newRow("name empty, west beyond -180")
        << 1 << QStringList{"-181", "10", "0", "10"} << "1.0"
        << "" << int(ENewProjectField::kMinX) << "Please enter an integer between -180 and 180.";
    QTest::newRow("name empty, factor not a number")
        << 0 << planar << "one"
        << "" << int(ENewProjectField::kFactor) << "Please enter a number.";
    QTest::newRow("map missing") << 0 << planar << "1.0"
                                 << "/nonexistent/world.map" << int(ENewProjectField::kMapFile)
                                 << "Cannot find the map file /nonexistent/world.map.";
}

void NewProjectWizardTest::refusals() {
    QFETCH(int, projection);
    QFETCH(QStringList, limits);
    QFETCH(QString, factor);
    QFETCH(QString, map);
    QFETCH(int, field);
    QFETCH(QString, message);
    SWizard w;
    w.wizard.GetProjectionList()->setCurrentIndex(projection);
    // The empty name has no column of its own: the row's tag decides it. A row whose tag begins
    // with "name empty" runs with a cleared name field, so renaming one changes what it tests.
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QStringLiteral("name empty")))
        w.wizard.GetNameField()->clear();
    w.SetLimits(limits[0], limits[1], limits[2], limits[3]);
    // setText does not apply a validator, so a text such as "one" reaches the check even if it
    // could not be typed.
    w.wizard.GetFactorField()->setText(factor);
    w.wizard.GetMapField()->setText(map);
    SNewProjectValues values;
    // The check is called by itself first because its result names the field, which Finish does
    // not return.
    const SNewProjectCheck check = CheckNewProject(w.wizard.ReadInput(), w.project, values);
    QCOMPARE(int(check.field), field);
    QCOMPARE(QString::fromStdString(w.script.errors.back()), message);
    // OK keeps the sheet open and shows the message again.
    w.script.errors.clear();
    QVERIFY(!w.wizard.Finish());
    QCOMPARE(w.script.errors.size(), size_t(1));
    QCOMPARE(QString::fromStdString(w.script.errors.back()), message);
    QVERIFY(w.wizard.result() != QDialog::Accepted);
}

void NewProjectWizardTest::storesPlanarValues() {
    SWizard w;
    w.wizard.GetNameField()->setText(QStringLiteral("Depots"));
    w.SetLimits(QStringLiteral("-50"), QStringLiteral("450"), QStringLiteral("10"),
                QStringLiteral("300"));
    // The button is found by its position in the group, while the project stores the norm's own
    // constant, kNormChebyshev, as compared below.
    w.wizard.GetNormButtons()->button(kNormChebyshevPosition)->click();
    w.wizard.GetFactorField()->setText(QStringLiteral("2.5"));
    QVERIFY(w.wizard.Finish());
    QCOMPARE(w.project.GetTitle(), std::string("Depots"));
    QCOMPARE(w.project.GetMapProjectionType(), 0);
    QCOMPARE(w.project.GetWorldLimits(), CLonLatRect(-50, 10, 450, 300));
    QCOMPARE(w.project.GetDistanceNorm(), int(kNormChebyshev));
    QCOMPARE(w.project.GetDistanceFactor(), 2.5);
    QCOMPARE(w.project.mapFileName, std::string());
}

void NewProjectWizardTest::storesGeographicValuesPacked() {
    SWizard w;
    w.wizard.GetProjectionList()->setCurrentIndex(kProjectionEquirectangular);
    w.SetLimits(QStringLiteral("-180"), QStringLiteral("180"), QStringLiteral("-60"),
                QStringLiteral("75"));
    w.wizard.GetRadiusField()->setCurrentIndex(0);
    QTemporaryDir dir;
    // The sheet refuses a map file it cannot find, so one is created. An empty file is enough for
    // Finish to accept the path.
    const QString map = dir.filePath(QStringLiteral("coast.map"));
    QFile file(map);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    w.wizard.GetMapField()->setText(map);
    QVERIFY(w.wizard.Finish());
    // Degrees are stored times 10000: -180 becomes -1800000 and 75 becomes 750000. The corners
    // come as west, south, east, north.
    QCOMPARE(w.project.GetWorldLimits(), CLonLatRect(-1800000, -600000, 1800000, 750000));
    QCOMPARE(w.project.GetDistanceNorm(), int(kNormGreatCircle));
    QCOMPARE(w.project.GetWorldRadius(), 6371.0);
    QCOMPARE(w.project.mapFileName, map.toStdString());
}

QTEST_MAIN(NewProjectWizardTest)
#include "NewProjectWizardTest.moc"
