// The parameter editors of the Edit and View menus, each through its real dialog as a user
// meets it: the command opens the dialog, a value is typed and the dialog is closed with
// Enter, OK, Escape, Cancel or Default and OK; the project must hold what the user chose.
#include "UiFixture.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace CommandId;

namespace {
struct SEditor {
    const char* name;
    int command;
    const char* typed; // what the user types into the dialog
    double typedValue; // the value the project then holds
    double (*read)(const CRovanDoc& project);
    // The value the Default button puts in; null where the dialog has no such button.
    double (*readReset)(const CRovanDoc& project);
};

// Every parameter editor reachable from the menus; the typed values lie inside the ranges
// of the fixture's project (a world of 0 to 1000).
const SEditor kEditors[] = {
    {"Max Replications", kMaxReplications, "500", 500,
     [](const CRovanDoc& p) { return double(p.maxIterationsParam.Get()); },
     [](const CRovanDoc& p) { return double(p.maxIterationsParam.GetResetValue()); }},
    {"Time Limit", kTimeLimit, "45.5", 45.5,
     [](const CRovanDoc& p) { return p.timeLimitParam.Get(); },
     [](const CRovanDoc& p) { return p.timeLimitParam.GetResetValue(); }},
    {"Tolerance", kTolerance, "0.25", 0.25,
     [](const CRovanDoc& p) { return p.toleranceParam.Get(); },
     [](const CRovanDoc& p) { return p.toleranceParam.GetResetValue(); }},
    {"Seed", kSeed, "777", 777, [](const CRovanDoc& p) { return double(p.GetSeed()); }, nullptr},
    {"Report Level", kReportLevel, "4", 4,
     [](const CRovanDoc& p) { return double(p.GetReportLevel()); }, nullptr},
    // What the user sees is the facilities' symbols, so the editor must reach them.
    {"Symbol Size", kSymbolSize, "7", 7,
     [](const CRovanDoc& p) { return double(p.facilities.front()->symbolSize); },
     [](const CRovanDoc& p) { return double(p.facilitySizeParam.GetResetValue()); }},
    {"Label Size", kLabelSize, "9", 9,
     [](const CRovanDoc& p) { return double(p.labelSizeParam.Get()); },
     [](const CRovanDoc& p) { return double(p.labelSizeParam.GetResetValue()); }},
    {"Grid Size", kGridSize, "80", 80,
     [](const CRovanDoc& p) { return double(p.gridSizeParam.Get()); },
     [](const CRovanDoc& p) { return double(p.gridSizeParam.GetResetValue()); }},
};

enum class EAnswer { kEnter, kOk, kEscape, kCancel, kDefaultThenOk };

// Acts on the modal dialog that a command opens, from inside the dialog's own event loop.
class CDialogDriver {
public:
    explicit CDialogDriver(std::function<void(QWidget*)> act) {
        QObject::connect(&timer, &QTimer::timeout, [this, act] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr)
                return;
            timer.stop();
            act(dialog);
        });
        timer.start(10);
    }

private:
    QTimer timer;
};

// The dialog's one input: the number box of a parameter or the list of report levels.
QWidget* InputOf(QWidget* dialog) {
    if (auto* box = dialog->findChild<QAbstractSpinBox*>())
        return box;
    return dialog->findChild<QComboBox*>();
}

void TypeInto(QWidget* input, const QString& text) {
    if (auto* box = qobject_cast<QAbstractSpinBox*>(input))
        box->selectAll();
    QTest::keyClicks(input, text);
}

QPushButton* Button(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    return buttons != nullptr ? buttons->button(which) : nullptr;
}

// Types the editor's value and closes the dialog as the answer says; false when the dialog
// has no input to type into.
bool Answer(QWidget* dialog, const SEditor& editor, EAnswer answer) {
    QWidget* input = InputOf(dialog);
    if (input == nullptr) {
        dialog->close();
        return false;
    }
    TypeInto(input, QString::fromLatin1(editor.typed));
    switch (answer) {
    case EAnswer::kEnter:
        QTest::keyClick(input, Qt::Key_Return);
        break;
    case EAnswer::kOk:
        Button(dialog, QDialogButtonBox::Ok)->click();
        break;
    case EAnswer::kEscape:
        QTest::keyClick(input, Qt::Key_Escape);
        break;
    case EAnswer::kCancel:
        Button(dialog, QDialogButtonBox::Cancel)->click();
        break;
    case EAnswer::kDefaultThenOk:
        Button(dialog, QDialogButtonBox::RestoreDefaults)->click();
        Button(dialog, QDialogButtonBox::Ok)->click();
        break;
    }
    return true;
}

// The value each answer must leave: the typed one, the one before, or the reset value.
double Expected(const SEditor& editor, EAnswer answer, double before, double reset) {
    switch (answer) {
    case EAnswer::kEnter:
    case EAnswer::kOk:
        return editor.typedValue;
    case EAnswer::kEscape:
    case EAnswer::kCancel:
        return before;
    case EAnswer::kDefaultThenOk:
        return reset;
    }
    return before;
}
} // namespace

class ParameterDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void editorKeepsTheChosenValueAfterItsDialogIsGone_data();
    void editorKeepsTheChosenValueAfterItsDialogIsGone();
};

void ParameterDialogsTest::initTestCase() {
    // The typed texts use a decimal point.
    QLocale::setDefault(QLocale::c());
}

void ParameterDialogsTest::editorKeepsTheChosenValueAfterItsDialogIsGone_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("answer");
    const std::pair<EAnswer, const char*> answers[] = {{EAnswer::kEnter, "Enter"},
                                                       {EAnswer::kOk, "OK"},
                                                       {EAnswer::kEscape, "Escape"},
                                                       {EAnswer::kCancel, "Cancel"},
                                                       {EAnswer::kDefaultThenOk, "Default, OK"}};
    for (int e = 0; e < int(std::size(kEditors)); ++e)
        for (const auto& [answer, answerName] : answers)
            if (answer != EAnswer::kDefaultThenOk || kEditors[e].readReset != nullptr)
                QTest::addRow("%s, %s", kEditors[e].name, answerName) << e << int(answer);
}

void ParameterDialogsTest::editorKeepsTheChosenValueAfterItsDialogIsGone() {
    QFETCH(int, editor);
    QFETCH(int, answer);
    const SEditor& tested = kEditors[editor];
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetModifiedFlag(false);
    const double before = tested.read(*project);
    const double reset = tested.readReset != nullptr ? tested.readReset(*project) : before;
    const double expected = Expected(tested, EAnswer(answer), before, reset);
    if (EAnswer(answer) == EAnswer::kEnter || EAnswer(answer) == EAnswer::kOk)
        QVERIFY2(expected != before, "the typed value must differ from the one before");

    bool answered = false;
    CDialogDriver driver(
        [&](QWidget* dialog) { answered = Answer(dialog, tested, EAnswer(answer)); });
    f.Action(tested.command)->trigger();

    QVERIFY(answered);
    QCOMPARE(tested.read(*project), expected);
    const bool cancelled =
        EAnswer(answer) == EAnswer::kEscape || EAnswer(answer) == EAnswer::kCancel;
    QCOMPARE(project->IsModified(), !cancelled);
}

QTEST_MAIN(ParameterDialogsTest)
#include "ParameterDialogsTest.moc"
