// The facility dialogs as a user fills them: the facility dialog's checks, focus and OK
// steps in its modes, the degree, minute and second fields of a geographic project (the
// sign of a coordinate under one degree included), the select-by-label dialog and the
// add-random dialog.
#include "TestHost.h"
#include "UiFixture.h"

#include "ui/FacilityDialogs.h"
#include "ui/GraphViewPalette.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {
// Finds a child by its object name and type, so these names are a contract between the dialogs and
// the tests. A missing field ends the whole run through qFatal, which lets callers use the result
// without a null check.
template <class T> T* Field(QWidget& dialog, const char* name) {
    T* field = dialog.findChild<T*>(QString::fromLatin1(name));
    if (field == nullptr)
        qFatal("no field %s", name);
    return field;
}

// Shows the dialog and presses OK: the dialog's result, or -1 while it stays open.
int PressOk(QDialog& dialog) {
    // The dialog is shown without an event loop, and accept() is called as the OK button would. A
    // dialog that refuses its fields stays visible and gives -1, which cannot be mistaken for
    // Rejected (0) or Accepted (1). It can be called again on the same dialog after a field is
    // changed.
    dialog.show();
    dialog.accept();
    return dialog.isVisible() ? -1 : dialog.result();
}

// A geographic project: longitudes -180..180 and latitudes -90..90 degrees, packed.
struct SGeoProject : STestProject {
    // Packed means degrees * 10000 + minutes * 100 + seconds, so 180 degrees is 1800000 and 90
    // degrees is 900000.
    SGeoProject() : STestProject(CLonLatRect(-1800000, -900000, 1800000, 900000), 1) {}
};
} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", so the two
// names must stay in step.
class FacilityDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void coordinateFieldsSplitAndPack_data();
    void coordinateFieldsSplitAndPack();
    void captionsFollowTheMode();
    void okWithNothingChangedEndsAsCancel();
    void okStoresEveryField();
    void invalidFieldsKeepTheDialogOpenWithTheFocus_data();
    void invalidFieldsKeepTheDialogOpenWithTheFocus();
    void addModeValidatesEveryFieldAndAcceptsAnEmptyLabel();
    void deleteModeDeletesOnOk();
    void negativeCoordinateUnderOneDegreeKeepsItsSign();
    void paletteAndRgbColours();
    void paletteEntriesAreDrawnInTheirColourWithTheirName();
    void selectByLabelActsOnASingleRow();
    void selectByLabelSortsWithoutRegardToCase();
    void addRandomDialogTexts();
};

void FacilityDialogsTest::coordinateFieldsSplitAndPack_data() {
    QTest::addColumn<int>("packed");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    // 12 * 10000 + 30 * 100 + 15 = 123015.
    QTest::newRow("12 30 15 east") << 123015 << "12" << 30 << 15;
    // An integer has no negative zero, so the degrees alone would lose the west of -4500. The sign
    // therefore lives in the text, "-0", while the minutes stay positive.
    QTest::newRow("0 45 0 west") << -4500 << "-0" << 45 << 0;
    QTest::newRow("0 0 1 south") << -1 << "-0" << 0 << 1;
    QTest::newRow("0 45 0 east") << 4500 << "0" << 45 << 0;
    // Above one degree the sign sits on the degrees as usual: -(79 * 10000 + 58 * 100 + 56) =
    // -795856.
    QTest::newRow("79 58 56 west") << -795856 << "-79" << 58 << 56;
    QTest::newRow("zero") << 0 << "0" << 0 << 0;
}

void FacilityDialogsTest::coordinateFieldsSplitAndPack() {
    QFETCH(int, packed);
    QFETCH(QString, degrees);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    // The split keeps the sign apart from the three magnitudes, which is why minutes and seconds
    // are compared as positive numbers even for west and south.
    const SCoordinateFields fields = SplitCoordinate(packed);
    QCOMPARE(QString::fromStdString(DegreeFieldText(fields)), degrees);
    QCOMPARE(fields.minutes, minutes);
    QCOMPARE(fields.seconds, seconds);
    // Read back from the fields, the text packs to the same value.
    SCoordinateFields read;
    // The sign is read from the text and not from the number, so "-0" gives negative with 0
    // degrees and packs back to -4500 together with 45 minutes.
    QVERIFY(ReadDegreeField(degrees.toStdString(), read.negative, read.degrees));
    read.minutes = minutes;
    read.seconds = seconds;
    QCOMPARE(std::stol(PackedCoordinateText(read)), long(packed));
}

void FacilityDialogsTest::captionsFollowTheMode() {
    STestProject t;
    CNode* node = t.Add(10, 10);
    // Each mode gets a fresh dialog on the same node; the mode without an action leaves the
    // caption empty.
    const std::pair<int, const char*> cases[] = {{kFacilityAdd, "Add New Facility"},
                                                 {kFacilityEdit, "Edit Node"},
                                                 {kFacilityDelete, "Delete Node"},
                                                 {kFacilityNone, ""}};
    for (const auto& [mode, caption] : cases) {
        CEditNode dialog(nullptr, t.project, *node, mode);
        QCOMPARE(dialog.windowTitle(), QString::fromLatin1(caption));
    }
    // Planar: the minute and second fields are off.
    CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
    QVERIFY(!Field<QSpinBox>(dialog, "xMinutes")->isEnabled());
    QVERIFY(!Field<QSpinBox>(dialog, "ySeconds")->isEnabled());
}

void FacilityDialogsTest::okWithNothingChangedEndsAsCancel() {
    STestProject t;
    CNode* node = t.Add(10, 20, "A");
    node->name = "Depot";
    // Cleared after the set-up, so that the check below sees only what the dialog does to the
    // flag.
    t.project.SetModifiedFlag(false);
    CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
    // OK is pressed, yet the result is Rejected: with nothing to store, the caller sees a cancel
    // and the project is not marked as modified.
    QCOMPARE(PressOk(dialog), int(QDialog::Rejected));
    QVERIFY(!t.project.IsModified());
    QVERIFY(t.host.errors.empty());
}

void FacilityDialogsTest::okStoresEveryField() {
    STestProject t;
    CNode* node = t.Add(10, 20, "A");
    node->name = "Depot";
    // The second facility means the lookups by label below have to pick the right one of two.
    t.Add(30, 40, "B");
    CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
    Field<QLineEdit>(dialog, "name")->setText("Main depot");
    Field<QLineEdit>(dialog, "label")->setText("D1");
    Field<QLineEdit>(dialog, "x")->setText("500");
    Field<QLineEdit>(dialog, "y")->setText("600");
    Field<QComboBox>(dialog, "shape")->setCurrentIndex(3);
    Field<QLineEdit>(dialog, "size")->setText("7");
    Field<QComboBox>(dialog, "paletteList")->setCurrentIndex(12);
    QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
    QCOMPARE(node->name, std::string("Main depot"));
    QCOMPARE(node->label, std::string("D1"));
    // The new label must find the node and the old one must find nothing, so a rename has to reach
    // the project's lookup as well as the node.
    QCOMPARE(t.project.FindFacility("D1"), node);
    QVERIFY(t.project.FindFacility("A") == nullptr);
    QCOMPARE(node->location, CLonLatPoint(500, 600));
    // Moving the facility must also refresh its view point, or it would be drawn and clicked at
    // the old place.
    QCOMPARE(node->viewPoint, t.project.WorldToView(CLonLatPoint(500, 600)));
    QCOMPARE(node->shape, 3);
    QCOMPARE(node->symbolSize, 7);
    // The symbol reaches its size to both sides of the centre pixel: 2 * 7 + 1 = 15.
    QCOMPARE(node->symbolRect.right - node->symbolRect.left, 15);
    QCOMPARE(node->color, CPRGB::FromPaletteIndex(12));
    QVERIFY(t.project.IsModified());
}

void FacilityDialogsTest::invalidFieldsKeepTheDialogOpenWithTheFocus_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Each row holds the object name of a line edit, the text typed into it and a part of the
    // expected message.
    QTest::newRow("name with a hyphen") << "name"
                                        << "Main-depot"
                                        << "Invalid character \"-\"";
    QTest::newRow("duplicate label") << "label"
                                     << "B"
                                     << "Invalid duplicate facility label";
    QTest::newRow("reserved label") << "label"
                                    << "nul"
                                    << "reserved labels";
    // One past the upper end of the range; the sizes 0 and 1025 below test both ends of theirs in
    // the same way.
    QTest::newRow("x outside the world") << "x"
                                         << "1001"
                                         << "outside world x range [0, 1000]";
    QTest::newRow("y not a number") << "y"
                                    << "north"
                                    << "not a whole number";
    QTest::newRow("size 0") << "size"
                            << "0"
                            << "outside range [1, 1024]";
    QTest::newRow("size 1025") << "size"
                               << "1025"
                               << "outside range [1, 1024]";
}

void FacilityDialogsTest::invalidFieldsKeepTheDialogOpenWithTheFocus() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    STestProject t;
    CNode* node = t.Add(10, 20, "A");
    node->name = "Depot";
    // Gives the "duplicate label" row a label to collide with.
    t.Add(30, 40, "B");
    t.project.SetModifiedFlag(false);
    CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
    QApplication::setActiveWindow(&dialog);
    auto* edit = Field<QLineEdit>(dialog, field.toLatin1().constData());
    edit->setText(text);
    QCOMPARE(PressOk(dialog), -1);
    // One bad field gives exactly one message, which the test host collects in its list and does
    // not show.
    QCOMPARE(t.host.errors.size(), size_t(1));
    QVERIFY2(QString::fromStdString(t.host.errors[0]).contains(message), t.host.errors[0].c_str());
    // The focus goes to the field at fault, so the user can correct it at once.
    QCOMPARE(dialog.focusWidget(), edit);
    // Nothing was stored.
    QCOMPARE(node->label, std::string("A"));
    // A refused OK must store nothing at all, not even the fields that were valid.
    QCOMPARE(node->location, CLonLatPoint(10, 20));
    QVERIFY(!t.project.IsModified());
    // Putting the field right lets OK through.
    edit->setText(field == "size"    ? "5"
                  : field == "label" ? "C"
                  : field == "name"  ? "Depot two"
                                     : "50");
    // The same dialog object is used again, so a refusal must leave it ready for another OK.
    QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
}

void FacilityDialogsTest::addModeValidatesEveryFieldAndAcceptsAnEmptyLabel() {
    STestProject t;
    // With one facility present, the dialog offers the name "N2", and the label given later is
    // "2".
    t.Add(10, 20, "1");
    // The node lives on the stack and is not in the project; the dialog only fills it in.
    CNode fresh(t.project, CLonLatPoint(300, 400), 10, 0, CPRGB::FromPaletteIndex(4), "", "");
    CEditNode dialog(nullptr, t.project, fresh, kFacilityAdd);
    // The name is offered; the label left empty.
    QCOMPARE(Field<QLineEdit>(dialog, "name")->text(), QStringLiteral("N2"));
    QCOMPARE(Field<QLineEdit>(dialog, "label")->text(), QString());
    Field<QLineEdit>(dialog, "name")->clear();
    QCOMPARE(PressOk(dialog), -1); // an empty name is refused even though unchanged
    QCOMPARE(t.host.errors.size(), size_t(1));
    Field<QLineEdit>(dialog, "name")->setText("Store");
    QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
    QCOMPARE(fresh.name, std::string("Store"));
    // An empty label is no error in add mode: it stays empty here and is filled when the project
    // takes the node.
    QVERIFY(fresh.label.empty());
    // Not yet in the project: the caller adds it.
    QCOMPARE(t.project.GetFacilityCount(), 1);
    // The project gets a heap copy, and fresh stays with the test. Adding is the step that turns
    // the empty label into "2".
    t.project.AddNewFacility(new CNode(fresh));
    QCOMPARE(t.project.facilities[1]->label, std::string("2"));
}

void FacilityDialogsTest::deleteModeDeletesOnOk() {
    STestProject t;
    t.Add(10, 20, "A");
    CNode* b = t.Add(30, 40, "B");
    // The distances are computed first so that the deletion has a matrix to shrink, from two rows
    // to one.
    t.ComputeDistances();
    CEditNode dialog(nullptr, t.project, *b, kFacilityDelete);
    // In delete mode the fields only show the facility; they cannot be edited.
    QVERIFY(!Field<QLineEdit>(dialog, "name")->isEnabled());
    QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
    QCOMPARE(t.project.GetFacilityCount(), 1);
    // Looked up by label and not through b, which the project no longer holds.
    QVERIFY(t.project.FindFacility("B") == nullptr);
    QCOMPARE(t.project.distances.GetRows(), 1);
}

void FacilityDialogsTest::negativeCoordinateUnderOneDegreeKeepsItsSign() {
    SGeoProject t;
    // 0 deg 45' west, 0 deg 0' 30" south.
    CNode* node = t.Add(-4500, -30, "W");
    node->name = "West";
    {
        // Each block builds a new dialog, so its fields are filled from what the block before
        // stored in the node.
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        QCOMPARE(Field<QLineEdit>(dialog, "x")->text(), QStringLiteral("-0"));
        QCOMPARE(Field<QSpinBox>(dialog, "xMinutes")->value(), 45);
        QCOMPARE(Field<QSpinBox>(dialog, "xSeconds")->value(), 0);
        QCOMPARE(Field<QLineEdit>(dialog, "y")->text(), QStringLiteral("-0"));
        QCOMPARE(Field<QSpinBox>(dialog, "ySeconds")->value(), 30);
        QVERIFY(Field<QSpinBox>(dialog, "xMinutes")->isEnabled());
        // Untouched: Cancel, value and sign kept.
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(node->location, CLonLatPoint(-4500, -30));
    }
    {
        // Another field changed: the coordinates keep value and sign.
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        Field<QLineEdit>(dialog, "name")->setText("Far west");
        // The OK stores the node with coordinates the user never touched, so the fields must carry
        // "-0" through without turning west into east.
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(node->location, CLonLatPoint(-4500, -30));
    }
    {
        // Typed: "-0" degrees and 30 minutes is 0 deg 30' west; 12 30 15 is east.
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        // The degrees still read "-0" from the stored value, so x becomes -(30 * 100) = -3000. For
        // y the whole text is replaced by "12" without a minus, which gives 123015.
        Field<QSpinBox>(dialog, "xMinutes")->setValue(30);
        Field<QLineEdit>(dialog, "y")->setText("12");
        Field<QSpinBox>(dialog, "yMinutes")->setValue(30);
        Field<QSpinBox>(dialog, "ySeconds")->setValue(15);
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(node->location, CLonLatPoint(-3000, 123015));
    }
    {
        // Dropping the minus makes it east.
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        Field<QLineEdit>(dialog, "x")->setText("0");
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        // The 30 minutes remain from the block before, and only the sign changes: -3000 becomes
        // 3000.
        QCOMPARE(node->location.x, 3000);
    }
}

void FacilityDialogsTest::paletteAndRgbColours() {
    STestProject t;
    CNode* node = t.Add(10, 20, "A");
    node->name = "Depot";
    node->color = CPRGB::FromRgb(10, 20, 30);
    {
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        QVERIFY(Field<QRadioButton>(dialog, "rgb")->isChecked());
        // A colour given as RGB has no palette row of its own, so the list rests on row 15 while
        // the RGB button is the one checked.
        QCOMPARE(Field<QComboBox>(dialog, "paletteList")->currentIndex(), 15);
        QCOMPARE(Field<QComboBox>(dialog, "paletteList")->count(), kPaletteSize);
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected)); // the RGB value is kept
        // The cancelled dialog is only hidden, not destroyed, so it can be changed and shown again
        // by the next PressOk.
        Field<QRadioButton>(dialog, "palette")->setChecked(true);
        Field<QComboBox>(dialog, "paletteList")->setCurrentIndex(9);
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(node->color, CPRGB::FromPaletteIndex(9));
    }
    {
        CEditNode dialog(nullptr, t.project, *node, kFacilityEdit);
        QVERIFY(Field<QRadioButton>(dialog, "palette")->isChecked());
        QCOMPARE(Field<QComboBox>(dialog, "paletteList")->currentIndex(), 9);
        // RGB chosen without a colour picked: the grey the dialog starts from.
        Field<QRadioButton>(dialog, "rgb")->setChecked(true);
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        QCOMPARE(node->color, CPRGB::FromRgb(127, 127, 127));
    }
}

void FacilityDialogsTest::paletteEntriesAreDrawnInTheirColourWithTheirName() {
    // White names on entries 0 and 8 to 15, black on the others.
    for (int index : {0, 4, 9, 20}) {
        QImage image(120, 20, QImage::Format_RGB32);
        // The grey background lets pixels the function leaves untouched be told from the fill,
        // unless the entry has that same grey.
        image.fill(Qt::gray);
        QPainter painter(&image);
        DrawPaletteEntry(painter, image.rect(), index);
        // The painter has to be finished before the image's pixels are read.
        painter.end();
        const QColor fill = ToQColor(CPRGB::FromPaletteIndex(index));
        const QColor text = index == 0 || (index >= 8 && index <= 15) ? Qt::white : Qt::black;
        int filled = 0, written = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The distance between two colours is the sum of the differences in red, green and
                // blue. A pixel (200, 200, 200) is 165 from white and 600 from black, so white
                // text on black would count it as written.
                auto away = [&pixel](const QColor& c) {
                    return std::abs(pixel.red() - c.red()) + std::abs(pixel.green() - c.green()) +
                           std::abs(pixel.blue() - c.blue());
                };
                filled += pixel == fill;
                // Antialiased letters: nearer the text colour than the fill.
                written += pixel != fill && away(text) < away(fill);
            }
        // More than half of the 120 * 20 = 2400 pixels, so over 1200, must have exactly the
        // entry's colour.
        QVERIFY2(filled > image.width() * image.height() / 2, qPrintable(QString::number(index)));
        QVERIFY2(written > 10, qPrintable(QString::number(index)));
    }
    // A colour without a palette entry shows swatch 34 in the select dialog.
    STestProject t;
    t.Add(1, 1, "A")->color = CPRGB::FromRgb(1, 2, 3);
    CSelectNodeByLabel dialog(nullptr, t.project);
    // Icons cannot be compared directly, so both are rendered at 16 pixels and compared as images.
    QCOMPARE(dialog.GetList()->topLevelItem(0)->icon(0).pixmap(16).toImage(),
             PaletteSwatch(34).pixmap(16).toImage());
}

void FacilityDialogsTest::selectByLabelActsOnASingleRow() {
    STestProject t;
    for (const char* label : {"A", "B", "C"})
        t.Add(10, 20, label)->name = std::string("Name ") + label;
    t.ComputeDistances();
    // The flag must be set before the dialog is built: it selects the caption and the text of the
    // button.
    t.project.SetIsDeleting(true);
    CSelectNodeByLabel dialog(nullptr, t.project);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a Facility to Delete"));
    QCOMPARE(Field<QPushButton>(dialog, "act")->text(), QStringLiteral("&Delete"));
    // Takes the place of the real facility dialog, which would wait for a user. It deletes only in
    // delete mode, so a wrong mode would show up in the counts below.
    dialog.SetFacilityDialog([](QWidget*, CRovanDoc& project, CNode& node, int mode) {
        if (mode != kFacilityDelete)
            return false;
        project.DeleteFacility(&node);
        return true;
    });
    dialog.show();
    QTreeWidget* list = dialog.GetList();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Name B"));
    QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
    dialog.ActOnSelection(); // none selected
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    dialog.ActOnSelection(); // two selected
    // One message for no row and one for two rows; neither call may reach the facility dialog.
    QCOMPARE(t.host.errors, std::vector<std::string>(2, "Select a single facility"));
    QCOMPARE(t.project.GetFacilityCount(), 3);
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    dialog.ActOnSelection();
    QCOMPARE(t.project.GetFacilityCount(), 2);
    QCOMPARE(list->topLevelItemCount(), 2);
    // After row B is gone, C has moved up from index 2 to 1, so the list was refreshed along with
    // the project.
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("C"));
    // The dialog stays open after a deletion, ready for the next facility.
    QVERIFY(dialog.isVisible());
}

void FacilityDialogsTest::selectByLabelSortsWithoutRegardToCase() {
    STestProject t;
    // Mixed case and out of order: a plain character comparison would put "C" before "a", and
    // project order differs from both sorted orders.
    for (const char* label : {"b", "C", "a"})
        t.Add(10, 20, label)->name = label;
    t.project.SetIsEditing(true);
    CSelectNodeByLabel dialog(nullptr, t.project);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a Facility to Edit"));
    QTreeWidget* list = dialog.GetList();
    auto labels = [list] {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    };
    QCOMPARE(labels(), QStringList({"b", "C", "a"})); // project order
    // The header's signal is emitted directly in place of a mouse click. The first click on a
    // column sorts it ascending, and the second reverses it.
    emit list->header()->sectionClicked(0);
    QCOMPARE(labels(), QStringList({"a", "b", "C"}));
    QVERIFY(list->header()->isSortIndicatorShown());
    emit list->header()->sectionClicked(0);
    QCOMPARE(labels(), QStringList({"C", "b", "a"}));
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

void FacilityDialogsTest::addRandomDialogTexts() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(3);
    bool seen = false;
    // The timer is set before the command, because ExecuteCommand blocks in the dialog and this
    // code runs inside the dialog's event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Randomly Located Facilities"));
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains(QStringLiteral("Number of Facilities:")));
        QVERIFY(labels.contains(QStringLiteral("Seed:")));
        QVERIFY(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help) != nullptr);
        Field<QSpinBox>(*dialog, "count")->setValue(2);
        // Set after the checks: a failed QVERIFY returns only from this lambda, and seen then
        // stays false for the test to notice.
        seen = true;
        dialog->accept();
    });
    f.frame->GetCommands().ExecuteCommand(CommandId::kAddRandomFacilities);
    QVERIFY(seen);
    // The three facilities made at the start plus the two asked for in the dialog.
    QCOMPARE(project->GetFacilityCount(), 5);
}

QTEST_MAIN(FacilityDialogsTest)
#include "FacilityDialogsTest.moc"
