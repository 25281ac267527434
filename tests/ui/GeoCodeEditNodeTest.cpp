// The address facility dialog: the degree, minute and second fields keep a coordinate
// (and its sign below one degree), OK without a change cancels, a changed field moves
// the facility, and GeoCode's checks speak before anything is asked. The facility commands
// open it on a geographic project whose route planner geocodes (a loopback geocoding
// server here), its OK is one step that Undo takes back, and otherwise they open the plain
// dialog.
#include "UiFixture.h"

#include "model/RoutePlanner.h"
#include "routing/ServerPlanner.h"
#include "ui/FacilityDialogs.h"
#include "ui/GeoCodeAddressBox.h"
#include "ui/GeoCodeEditNode.h"
#include "ui/ProjectHistory.h"

#include <httplib.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <thread>

// Drives the address dialog through its slots and child widgets, with no user present. Some tests
// build the dialog directly and read it back; the others let a facility command or
// RunFacilityDialog open it modally and act on it from a timer. The helpers below supply a project
// with one facility, a planner and a local server, so results depend on no outside service.
// Coordinates are packed as degrees, minutes and seconds in one integer: 123015 is 12 degrees 30
// minutes 15 seconds.
class GeoCodeEditNodeTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsKeepTheCoordinateAndOkMovesTheFacility();
    void geoCodeChecksTheAddressFirst();
    void editCommandOpensTheAddressDialogAndUndoGivesTheFacilityBack();
    void addAndDeleteGoThroughTheAddressDialog();
    void plainDialogWithoutGeographicProjectOrGeocoder();
};

namespace {
// The frame takes ownership of the project, and the returned pointer is only borrowed from it. The
// limits are packed too: 1800000 is 180 degrees, 0 minutes, 0 seconds. The facility's latitude of
// -4500 is 45 minutes south, so its degree part is zero and the sign is all that tells it from 45
// minutes north.
CRovanDoc* GeographicProject(SUiFixture& f) {
    auto project = std::make_unique<CRovanDoc>();
    f.host.SetDocument(project.get());
    project->SetWorld(1, CLonLatRect(-1800000, -900000, 1800000, 900000));
    project->InitializeParameters(true);
    CRovanDoc* p = f.frame->AdoptProject(std::move(project));
    p->AddFacility(new CNode(*p, CLonLatPoint(123015, -4500), 10, 0, CPRGB::FromPaletteIndex(4), "A", "Alpha"), false);
    // Adding the facility must not count as a change, because the tests read IsModified to see
    // whether the dialog changed anything.
    p->SetModifiedFlag(false);
    return p;
}
// Axis 0 is longitude and any other value latitude, the same numbering that ReadPacked is called
// with. The field is found by object name, so renaming it in the dialog breaks these tests.
QLineEdit* DegreeField(QDialog& dialog, int axis) {
    return dialog.findChild<QLineEdit*>(axis == 0 ? QStringLiteral("longitudeDegrees") : QStringLiteral("latitudeDegrees"));
}

// A geocoding server on a loopback port that answers every search with one place.
class CGeocodingServer {
public:
    CGeocodingServer() {
        // The pattern matches every GET path, so the answer is the same whatever address is sent;
        // the tests check what the dialog does with a place, not how the query is worded.
        server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"([{"place_id":382353032,"lat":"30.6901170","lon":"-88.0411905",)"
                                 R"("category":"place","type":"house","place_rank":30,)"
                                 R"("display_name":"150, Government Street, Mobile"}])",
                                 "application/json");
        });
        // Binding comes before the thread starts, so the port the system picked is known by the
        // time Url is called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waiting here means that no test can send a request before the server is listening.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CGeocodingServer() {
        // Stopping makes listen_after_bind return. Joining first would wait forever, and
        // destroying a thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// The two addresses are separate so that a test can make a planner that only geocodes or only
// routes. The short timeout keeps a failed request from holding up the run.
std::unique_ptr<CServerPlanner> Planner(const std::string& routingUrl, const std::string& geocoderUrl) {
    SServerRouting settings;
    settings.routingUrl = routingUrl;
    settings.geocoderUrl = geocoderUrl;
    settings.userAgent = "RovanTest/1.0 (tests)";
    settings.timeoutSeconds = 2;
    return std::make_unique<CServerPlanner>(settings);
}

// Runs body on the modal dialog the next step opens; false when none opened.
bool OnModalDialog(const std::function<void(QDialog&)>& body, const std::function<void()>& step) {
    bool seen = false;
    // A modal dialog blocks step in its own event loop. The timer is queued beforehand and fires
    // inside that loop, which is how body gets to run while step is still waiting.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            body(*dialog);
            // Closes a dialog that body left open, since step could not return otherwise. This
            // also covers a failed QVERIFY in body, which leaves only the lambda and not the test.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    step();
    return seen;
}

// A copy of the values an edit can touch, taken by value so that it stays as it was while the
// facility changes. The defaulted comparison covers every member, so a field added here is
// compared too, but StateOf must fill it in the same order.
struct SFacilityState {
    std::string name, label;
    int32_t longitude, latitude;
    CPRGB color;
    int shape;
    long size;
    bool operator==(const SFacilityState&) const = default;
};
SFacilityState StateOf(const CNode& facility) {
    return {facility.name, facility.label, facility.location.GetLongitude(), facility.location.GetLatitude(),
            facility.color, facility.shape, facility.symbolSize};
}
} // namespace

void GeoCodeEditNodeTest::fieldsKeepTheCoordinateAndOkMovesTheFacility() {
    SUiFixture f;
    CRovanDoc* p = GeographicProject(f);
    CNode& facility = *p->facilities[0];
    {
        CGeoCodeEditNode dialog(*p, facility, 1);
        QCOMPARE(DegreeField(dialog, 0)->text(), QStringLiteral("12"));
        // Minus zero has to stay visible: a plain 0 would turn 45 minutes south into 45 minutes
        // north when the fields are read back.
        QCOMPARE(DegreeField(dialog, 1)->text(), QStringLiteral("-0"));
        int32_t packed = 0;
        QVERIFY(dialog.ReadPacked(0, packed));
        QCOMPARE(packed, 123015);
        QVERIFY(dialog.ReadPacked(1, packed));
        QCOMPARE(packed, -4500);
        // Calls the slot by name, as the OK button would. Dialog and test share a thread, so the
        // call has finished before the result is read.
        QMetaObject::invokeMethod(&dialog, "accept");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!p->IsModified());
    }
    {
        CGeoCodeEditNode dialog(*p, facility, 1);
        DegreeField(dialog, 0)->setText(QStringLiteral("13"));
        QMetaObject::invokeMethod(&dialog, "accept");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only the degrees changed: 13 * 10000 + 30 * 100 + 15 gives 133015, with the minutes and
        // seconds kept from the facility.
        QCOMPARE(facility.location.GetLongitude(), 133015);
        QCOMPARE(facility.location.GetLatitude(), -4500);
        QVERIFY(p->IsModified());
    }
}

// Fills in one field at a time, so that each call to GeoCode gets one check further: city, then
// region, then the server. The last recorded error shows which check stopped it.
void GeoCodeEditNodeTest::geoCodeChecksTheAddressFirst() {
    SUiFixture f;
    CRovanDoc* p = GeographicProject(f);
    CGeoCodeEditNode dialog(*p, *p->facilities[0], 1);
    CGeoCodeAddressBox* box = dialog.AddressBox();
    QVERIFY(box->isEnabled());
    // The fields are used by position: 0 is the street, 1 the city and 2 the region. Reordering
    // them in the box changes what these tests fill in.
    QList<QLineEdit*> fields = box->findChildren<QLineEdit*>();
    QVERIFY(!box->GeoCode());
    QCOMPARE(f.script.errors.back(), std::string(kGeocodeNeedsCityMessage));
    fields.at(1)->setText(QStringLiteral("Mobile"));
    QVERIFY(!box->GeoCode());
    QCOMPARE(f.script.errors.back(), std::string(kGeocodeNeedsRegionMessage));
    fields.at(2)->setText(QStringLiteral("Alabama"));
    QVERIFY(!box->GeoCode()); // no geocoding server is set
    QVERIFY(f.script.errors.back().find("geocoding server") != std::string::npos);
}

void GeoCodeEditNodeTest::editCommandOpensTheAddressDialogAndUndoGivesTheFacilityBack() {
    SUiFixture f;
    CGeocodingServer server;
    const auto planner = Planner("", server.Url());
    f.host.SetRoutePlanner(planner.get());
    CRovanDoc* p = GeographicProject(f);
    CNode& facility = *p->facilities[0];
    const SFacilityState before = StateOf(facility);
    // The edit command has no facility argument; it works on the project's selected object.
    p->selectedObject = &facility;
    const bool opened = OnModalDialog(
        [](QDialog& dialog) {
            auto* address = qobject_cast<CGeoCodeEditNode*>(&dialog);
            QVERIFY(address != nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Node"));
            QList<QLineEdit*> fields = address->AddressBox()->findChildren<QLineEdit*>();
            fields.at(0)->setText(QStringLiteral("150 Government Street"));
            fields.at(1)->setText(QStringLiteral("Mobile"));
            fields.at(2)->setText(QStringLiteral("Alabama"));
            // The place is read back right after the click with no waiting, so the geocoding
            // request has to be finished by the time click returns.
            address->AddressBox()->findChild<QPushButton*>()->click();
            // -88.0411905 degrees is 88 degrees 2 minutes 28 seconds west, 30.690117 north
            // is 30 degrees 41 minutes 24 seconds.
            QCOMPARE(DegreeField(dialog, 0)->text(), QStringLiteral("-88"));
            QCOMPARE(DegreeField(dialog, 1)->text(), QStringLiteral("30"));
            int32_t packed = 0;
            QVERIFY(address->ReadPacked(0, packed));
            // West is negative for the whole packed value: -(88 * 10000 + 2 * 100 + 28) is
            // -880228.
            QCOMPARE(packed, -880228);
            QVERIFY(address->ReadPacked(1, packed));
            QCOMPARE(packed, 304124);
            dialog.findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("City Hall"));
            QMetaObject::invokeMethod(&dialog, "accept");
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        },
        [&f] { f.frame->GetCommands().ExecuteCommand(CommandId::kEditFacilityPopup); });
    QVERIFY(opened);
    QVERIFY(f.script.errors.empty());
    QCOMPARE(facility.location.GetLongitude(), -880228);
    QCOMPARE(facility.location.GetLatitude(), 304124);
    QCOMPARE(facility.name, std::string("City Hall"));
    QVERIFY(p->IsModified());
    // A single Undo has to restore both the location and the name, which is why the whole state is
    // compared and not one field.
    QVERIFY(f.frame->GetHistory()->Undo());
    QVERIFY(StateOf(facility) == before);
    // The planner is declared after the fixture and so is destroyed before it; the host must let
    // go of it first.
    f.host.SetRoutePlanner(nullptr);
}

void GeoCodeEditNodeTest::addAndDeleteGoThroughTheAddressDialog() {
    SUiFixture f;
    CGeocodingServer server;
    const auto planner = Planner("", server.Url());
    f.host.SetRoutePlanner(planner.get());
    CRovanDoc* p = GeographicProject(f);
    // Add: the new facility gets the plain dialog's default name and, with its label left
    // empty, its number.
    auto added = std::make_unique<CNode>(*p, CLonLatPoint(100000, 200000), 10, 0, CPRGB::FromPaletteIndex(2), "", "");
    bool opened = OnModalDialog(
        [](QDialog& dialog) {
            QVERIFY(qobject_cast<CGeoCodeEditNode*>(&dialog) != nullptr);
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("name"))->text(), QStringLiteral("N2"));
            QMetaObject::invokeMethod(&dialog, "accept");
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        },
        [&] {
            // For an addition, the dialog only fills in the facility and the caller hands it to
            // the project. Ownership is released only after OK; on cancel the unique_ptr still
            // frees the facility.
            if (RunFacilityDialog(f.frame.get(), *p, *added, kFacilityAdd))
                p->AddNewFacility(added.release());
        });
    QVERIFY(opened);
    QCOMPARE(p->GetFacilityCount(), 2);
    QCOMPARE(p->facilities[1]->name, std::string("N2"));
    QCOMPARE(p->facilities[1]->label, std::string("2"));
    // Delete: the fields are shown, not edited; OK deletes, Undo brings the facility back.
    CNode* alpha = p->facilities[0];
    opened = OnModalDialog(
        [](QDialog& dialog) {
            auto* address = qobject_cast<CGeoCodeEditNode*>(&dialog);
            QVERIFY(address != nullptr);
            QVERIFY(!address->AddressBox()->isEnabled());
            QVERIFY(!DegreeField(dialog, 0)->isEnabled());
            // Unlike an addition, OK here removes the facility within RunFacilityDialog, as the
            // caller does nothing more and the count still drops to 1.
            QMetaObject::invokeMethod(&dialog, "accept");
        },
        [&] { QVERIFY(RunFacilityDialog(f.frame.get(), *p, *alpha, kFacilityDelete)); });
    QVERIFY(opened);
    QCOMPARE(p->GetFacilityCount(), 1);
    QVERIFY(p->FindFacility("A") == nullptr);
    QVERIFY(f.frame->GetHistory()->Undo());
    // Looked up by name, so the test does not depend on the old pointer still being valid after
    // the deletion and Undo.
    QVERIFY(p->FindFacility("A") != nullptr);
    f.host.SetRoutePlanner(nullptr);
}

void GeoCodeEditNodeTest::plainDialogWithoutGeographicProjectOrGeocoder() {
    CGeocodingServer server;
    // Each row lacks one thing the address dialog needs: a geographic project, a planner, or a
    // planner that geocodes.
    const struct {
        const char* name;
        bool geographic;
        std::string routingUrl, geocoderUrl;
        bool usePlanner;
    } cases[] = {
        {"planar project, geocoding planner", false, "", server.Url(), true},
        {"geographic project, no planner", true, "", "", false},
        {"geographic project, planner that only routes", true, server.Url(), "", true},
    };
    for (const auto& c : cases) {
        SUiFixture f;
        const auto planner = c.usePlanner ? Planner(c.routingUrl, c.geocoderUrl) : nullptr;
        f.host.SetRoutePlanner(planner.get());
        CRovanDoc* p = c.geographic ? GeographicProject(f) : f.MakeProject(3);
        // Checks the decision by itself first; the command below then shows that the dialog really
        // opened agrees with it.
        QVERIFY2(!UsesAddressDialog(*p), c.name);
        p->selectedObject = p->facilities[0];
        bool plain = false;
        QVERIFY2(OnModalDialog(
                     [&plain](QDialog& dialog) {
                         // The second cast rules out the address dialog even if it would also pass
                         // as a CEditNode. The lambda leaves the dialog open, so OnModalDialog
                         // cancels it.
                         plain = qobject_cast<CEditNode*>(&dialog) != nullptr &&
                                 qobject_cast<CGeoCodeEditNode*>(&dialog) == nullptr;
                     },
                     [&f] { f.frame->GetCommands().ExecuteCommand(CommandId::kEditFacilityPopup); }),
                 c.name);
        QVERIFY2(plain, c.name);
        f.host.SetRoutePlanner(nullptr);
    }
}

// Creates the application object that widgets need and runs the private slots in the order they
// are declared. The moc file is included below because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(GeoCodeEditNodeTest)
#include "GeoCodeEditNodeTest.moc"
