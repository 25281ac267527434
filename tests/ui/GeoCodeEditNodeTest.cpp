// The address facility dialog: the degree, minute and second fields keep a coordinate
// (and its sign below one degree), OK without a change cancels, a changed field moves
// the facility, and GeoCode's checks speak before anything is asked.
#include "UiFixture.h"

#include "model/RoutePlanner.h"
#include "ui/GeoCodeAddressBox.h"
#include "ui/GeoCodeEditNode.h"

#include <QLineEdit>
#include <QTest>

class GeoCodeEditNodeTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsKeepTheCoordinateAndOkMovesTheFacility();
    void geoCodeChecksTheAddressFirst();
};

namespace {
CRovanDoc* GeographicProject(SUiFixture& f) {
    auto project = std::make_unique<CRovanDoc>();
    f.host.SetDocument(project.get());
    project->SetWorld(1, CLonLatRect(-1800000, -900000, 1800000, 900000));
    project->InitializeParameters(true);
    CRovanDoc* p = f.frame->AdoptProject(std::move(project));
    p->AddFacility(new CNode(*p, CLonLatPoint(123015, -4500), 10, 0, CPRGB::FromPaletteIndex(4), "A", "Alpha"), false);
    p->SetModifiedFlag(false);
    return p;
}
QLineEdit* DegreeField(CGeoCodeEditNode& dialog, int axis) {
    return dialog.findChild<QLineEdit*>(axis == 0 ? QStringLiteral("longitudeDegrees") : QStringLiteral("latitudeDegrees"));
}
} // namespace

void GeoCodeEditNodeTest::fieldsKeepTheCoordinateAndOkMovesTheFacility() {
    SUiFixture f;
    CRovanDoc* p = GeographicProject(f);
    CNode& facility = *p->facilities[0];
    {
        CGeoCodeEditNode dialog(*p, facility, 1);
        QCOMPARE(DegreeField(dialog, 0)->text(), QStringLiteral("12"));
        QCOMPARE(DegreeField(dialog, 1)->text(), QStringLiteral("-0"));
        int32_t packed = 0;
        QVERIFY(dialog.ReadPacked(0, packed));
        QCOMPARE(packed, 123015);
        QVERIFY(dialog.ReadPacked(1, packed));
        QCOMPARE(packed, -4500);
        QMetaObject::invokeMethod(&dialog, "accept");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!p->IsModified());
    }
    {
        CGeoCodeEditNode dialog(*p, facility, 1);
        DegreeField(dialog, 0)->setText(QStringLiteral("13"));
        QMetaObject::invokeMethod(&dialog, "accept");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(facility.location.GetLongitude(), 133015);
        QCOMPARE(facility.location.GetLatitude(), -4500);
        QVERIFY(p->IsModified());
    }
}

void GeoCodeEditNodeTest::geoCodeChecksTheAddressFirst() {
    SUiFixture f;
    CRovanDoc* p = GeographicProject(f);
    CGeoCodeEditNode dialog(*p, *p->facilities[0], 1);
    CGeoCodeAddressBox* box = dialog.AddressBox();
    QVERIFY(box->isEnabled());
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

QTEST_MAIN(GeoCodeEditNodeTest)
#include "GeoCodeEditNodeTest.moc"
