/*
 * Shows one tab for each algorithm page that the project offers, checks what the user types and
 * stores it in the project. A page fills its fields on its first showing through a table that ties
 * control ids to members of the page values, and turns the fields back into values by the same
 * table. The sheet holds one time limit for all pages: it is taken from the page being left or
 * applied, and written into the next page shown. Leaving a tab checks that page; Apply checks the
 * showing page, then the others shown so far, and stores nothing until all have passed. OK runs
 * Apply first and then records the command of the showing page.
 */
#include "ui/SelectAlgorithmSheet.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/TextUtil.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <limits>

using namespace SelectionControl;

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Where each field's value lives in the page values.
struct SFieldMember {
    int controlId;
    // A row sets one of these three pointers. ShowValues and ReadValues test whole, then real, and
    // take text when both are null, so a row with none set would go through a null member pointer.
    long SSelectionValues::*whole = nullptr;
    double SSelectionValues::*real = nullptr;
    std::string SSelectionValues::*text = nullptr;
};

// A field added with AddField needs a row here. The two facility ids share facilityLabel because
// they stand on different pages, and each page keeps its own loaded values.
const SFieldMember kFieldMembers[] = {
    {.controlId = kTimeLimit, .real = &SSelectionValues::timeLimit},
    {.controlId = kStartingFacility, .text = &SSelectionValues::facilityLabel},
    {.controlId = kBaseFacility, .text = &SSelectionValues::facilityLabel},
    {.controlId = kStartingAngle, .whole = &SSelectionValues::startingAngle},
    {.controlId = kChainLength, .whole = &SSelectionValues::chainLength},
    {.controlId = kMaxIterations, .whole = &SSelectionValues::maxIterations},
    {.controlId = kMaxTestedExchanges, .whole = &SSelectionValues::maxTestedExchanges},
    {.controlId = kMaxExecutedExchanges, .whole = &SSelectionValues::maxExecutedExchanges},
    {.controlId = kTemperatureSteps, .whole = &SSelectionValues::temperatureSteps},
    {.controlId = kReductionFactor, .real = &SSelectionValues::reductionFactor},
    {.controlId = kSeed, .whole = &SSelectionValues::seed},
    {.controlId = kTolerance, .real = &SSelectionValues::tolerance},
    {.controlId = kAscentTrees, .whole = &SSelectionValues::ascentTrees},
    {.controlId = kKicks, .whole = &SSelectionValues::kicks},
    {.controlId = kDepth, .whole = &SSelectionValues::depth},
    {.controlId = kCandidates, .whole = &SSelectionValues::candidates},
};

const SFieldMember& MemberOf(int controlId) {
    for (const SFieldMember& member : kFieldMembers)
        if (member.controlId == controlId)
            return member;
    // An id without a row falls back to the time limit, so its field would show that value and
    // overwrite it when read.
    return kFieldMembers[0];
}

// Fifteen significant digits keep a decimal as it was typed: 0.95 shows as 0.95, where seventeen
// digits would give 0.94999999999999996.
QString RealText(double value) {
    return Q(Format("%.15g", value));
}

const char* const kBandTexts[] = {"Two", "Four", "Six", "Eight", "Ten"};
} // namespace

// ---------------------------------------------------------------- pages

CSelectionPage::CSelectionPage(CSelectAlgorithm& sheet, ESelectionPage page)
    : QWidget(&sheet), page(page) {
    // AddField and the Band page cast layout() back to QFormLayout, so the page's layout must stay
    // of this type.
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    setObjectName(QString::fromUtf8(GetSelectionPageInfo(page).className));
}

QLineEdit* CSelectionPage::AddField(const char* label, int controlId) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("field%1").arg(controlId));
    field->setMinimumWidth(120);
    static_cast<QFormLayout*>(layout())->addRow(QString::fromUtf8(label), field);
    // The map holds one field per id, so an id may be used once on a page; a second field would
    // replace the first here and never be filled or read.
    fields[controlId] = field;
    // textEdited reports typing by the user but not setText, so filling the fields in ShowValues
    // does not mark the page as modified.
    connect(field, &QLineEdit::textEdited, this, [this] {
        modified = true;
        emit Edited();
    });
    return field;
}

// The order of the AddField calls is the order of the rows on the page; the ids decide which
// values the fields show.
CNearestNeighbor::CNearestNeighbor(CSelectAlgorithm& sheet)
    : CSelectionPage(sheet, ESelectionPage::kNearestNeighbor) {
    AddField("Starting Facility:", kStartingFacility);
    AddField("Time Limit:", kTimeLimit);
}

CBand::CBand(CSelectAlgorithm& sheet) : CSelectionPage(sheet, ESelectionPage::kBand) {
    auto* group = new QGroupBox(QStringLiteral("Number of Bands:"), this);
    auto* row = new QHBoxLayout(group);
    auto* radios = new QButtonGroup(this);
    bands = radios;
    // The button id b is the number stored as the band value, while the object name counts from
    // kBandTwo: "Six" has id 2 and the name "field" followed by kBandTwo + 2.
    for (int b = 0; b < 5; ++b) {
        auto* radio = new QRadioButton(QString::fromUtf8(kBandTexts[b]), group);
        radio->setObjectName(QStringLiteral("field%1").arg(kBandTwo + b));
        row->addWidget(radio);
        radios->addButton(radio, b);
    }
    // idClicked comes from clicks and not from setChecked, so the choice made in ShowValues leaves
    // the page unmodified.
    connect(radios, &QButtonGroup::idClicked, this, [this] {
        SetModified(true);
        emit Edited();
    });
    static_cast<QFormLayout*>(layout())->addRow(group);
    AddField("Time Limit:", kTimeLimit);
}

CSweep::CSweep(CSelectAlgorithm& sheet) : CSelectionPage(sheet, ESelectionPage::kSweep) {
    AddField("Starting Angle (0-359):", kStartingAngle);
    AddField("Time Limit:", kTimeLimit);
}

CSavings::CSavings(CSelectAlgorithm& sheet) : CSelectionPage(sheet, ESelectionPage::kSavings) {
    AddField("Base Facility:", kBaseFacility);
    AddField("Time Limit:", kTimeLimit);
}

CSelectAlgorithmOrExchange::CSelectAlgorithmOrExchange(CSelectAlgorithm& sheet)
    : CSelectionPage(sheet, ESelectionPage::kChainExchange) {
    AddField("Chain Length:", kChainLength);
    AddField("Time Limit:", kTimeLimit);
}

CSelectAlgorithmAnnealExchange::CSelectAlgorithmAnnealExchange(CSelectAlgorithm& sheet)
    : CSelectionPage(sheet, ESelectionPage::kAnnealingExchange) {
    AddField("Maximum Iterations:", kMaxIterations);
    AddField("Max. Tested Exchanges/Temperature Step:", kMaxTestedExchanges);
    AddField("Max. Executed Exchanges/Temperature Step:", kMaxExecutedExchanges);
    AddField("Maximum Temperature Steps:", kTemperatureSteps);
    AddField("Temperature Reduction Factor:", kReductionFactor);
    AddField("Seed:", kSeed);
    AddField("Time Limit:", kTimeLimit);
}

CSelectAlgorithmOneTree::CSelectAlgorithmOneTree(CSelectAlgorithm& sheet)
    : CSelectionPage(sheet, ESelectionPage::kOneTree) {
    AddField("Maximum Iterations:", kMaxIterations);
    AddField("Tolerance:", kTolerance);
    AddField("Maximum Ascent Trees/Iteration:", kAscentTrees);
    AddField("Time Limit:", kTimeLimit);
}

CSelectAlgorithmLinKernighan::CSelectAlgorithmLinKernighan(CSelectAlgorithm& sheet)
    : CSelectionPage(sheet, ESelectionPage::kLinKernighan) {
    AddField("Maximum Kicks:", kKicks);
    AddField("Move Depth (1-5):", kDepth);
    AddField("Candidates per Facility:", kCandidates);
    AddField("Seed:", kSeed);
    // The time limit of this command is a budget: the run ends with the best tour found.
    AddField("Time Budget:", kTimeLimit);
}

void CSelectionPage::ShowValues(const CRovanDoc& project, double sheetTimeLimit) {
    // The fields are loaded once, so what the user typed is still there when the page is shown
    // again.
    if (!shown) {
        loaded = LoadSelectionPage(project, page, sheetTimeLimit);
        for (const auto& [id, field] : fields) {
            const SFieldMember& member = MemberOf(id);
            if (member.whole != nullptr)
                field->setText(QString::number(loaded.*member.whole));
            else if (member.real != nullptr)
                field->setText(RealText(loaded.*member.real));
            else
                field->setText(Q(loaded.*member.text));
        }
        // button() gives null for a band outside 0 to 4, and then no radio is checked.
        if (bands != nullptr)
            if (QAbstractButton* radio = bands->button(static_cast<int>(loaded.band)))
                radio->setChecked(true);
        shown = true;
    }
    // Runs on each showing, because the limit may have been changed on another page since this one
    // was last seen.
    SetTimeLimitText(sheetTimeLimit);
}

void CSelectionPage::SetTimeLimitText(double timeLimit) {
    if (QLineEdit* field = fields[kTimeLimit])
        field->setText(RealText(timeLimit));
}

SSelectionValues CSelectionPage::ReadValues() const {
    // Starting from the loaded values keeps the members for which this page has no field.
    SSelectionValues values = loaded;
    for (const auto& [id, field] : fields) {
        const SFieldMember& member = MemberOf(id);
        const std::string text = TrimBlanks(field->text().toStdString());
        if (member.whole != nullptr) {
            long value = 0;
            // Text that is no whole number becomes LONG_MIN, which leaves the rejection and its
            // message to ValidateSelectionPage.
            values.*member.whole = ParseLong(text, value) ? value : LONG_MIN;
        } else if (member.real != nullptr) {
            // NaN plays the same part for real numbers. It fails every ordered comparison, so a
            // range check must be written so that NaN does not pass.
            double value = 0;
            values.*member.real =
                ParseDouble(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
        } else {
            values.*member.text = text;
        }
    }
    // checkedId() is -1 when no radio is checked.
    if (bands != nullptr)
        values.band = bands->checkedId();
    return values;
}

QWidget* CSelectionPage::Field(int controlId) const {
    if (const auto found = fields.find(controlId); found != fields.end())
        return found->second;
    // Any of the five band ids leads to the checked radio, or to the first one when none is
    // checked, so that the focus has somewhere to go.
    if (bands != nullptr && controlId >= kBandTwo && controlId < kBandTwo + 5) {
        QAbstractButton* checked = bands->checkedButton();
        return checked != nullptr ? checked : bands->button(0);
    }
    return nullptr;
}

// ---------------------------------------------------------------- the sheet

namespace {
// Each page that GetSelectionPages can return needs a case here, since the sheet uses the entries
// of its page list without testing for null.
CSelectionPage* MakePage(CSelectAlgorithm& sheet, ESelectionPage page) {
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        return new CNearestNeighbor(sheet);
    case ESelectionPage::kBand:
        return new CBand(sheet);
    case ESelectionPage::kSweep:
        return new CSweep(sheet);
    case ESelectionPage::kSavings:
        return new CSavings(sheet);
    case ESelectionPage::kChainExchange:
        return new CSelectAlgorithmOrExchange(sheet);
    case ESelectionPage::kAnnealingExchange:
        return new CSelectAlgorithmAnnealExchange(sheet);
    case ESelectionPage::kOneTree:
        return new CSelectAlgorithmOneTree(sheet);
    case ESelectionPage::kLinKernighan:
        return new CSelectAlgorithmLinKernighan(sheet);
    }
    return nullptr;
}
} // namespace

CSelectAlgorithm::CSelectAlgorithm(CRovanDoc& project, QWidget* parent)
    : QDialog(parent), project(project), timeLimit(project.GetTimeLimit()) {
    setWindowTitle(QString::fromUtf8(kSelectSheetTitle));
    tabs = new QTabWidget(this);
    // Every page's tab in sight: the sheet is as wide as its titles.
    tabs->setUsesScrollButtons(false);
    for (ESelectionPage page : GetSelectionPages(project, true)) {
        CSelectionPage* made = MakePage(*this, page);
        // Pages and tabs are added in step, so an index into pages is also the tab index;
        // PageChanging relies on this.
        pages.push_back(made);
        tabs->addTab(made, QString::fromUtf8(GetSelectionPageInfo(page).title));
        connect(made, &CSelectionPage::Edited, this, &CSelectAlgorithm::UpdateApply);
    }
    buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    applyButton = buttons->button(QDialogButtonBox::Apply);
    applyButton->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Apply button does not raise accepted, so it needs its own connection; it stores the
    // values and leaves the sheet open.
    connect(applyButton, &QPushButton::clicked, this, [this] { Apply(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    if (!pages.empty())
        pages.front()->ShowValues(project, timeLimit);
    // Connected last, because adding the first tab already changes the current tab and
    // PageChanging expects a filled page list and a first page that has been shown.
    connect(tabs, &QTabWidget::currentChanged, this, &CSelectAlgorithm::PageChanging);
}

CSelectionPage* CSelectAlgorithm::CurrentPage() const {
    // Null when the project offers no pages; Apply tests for this.
    return static_cast<CSelectionPage*>(tabs->currentWidget());
}

void CSelectAlgorithm::UpdateApply() {
    bool any = false;
    for (const CSelectionPage* page : pages)
        any = any || page->IsModified();
    applyButton->setEnabled(any);
}

bool CSelectAlgorithm::Validate(CSelectionPage& page) {
    SSelectionValues values = page.ReadValues();
    // A page out of sight may still show an old limit. If it was left with 10 and another page
    // then set 20, it is checked with 20.
    if (&page != CurrentPage())
        values.timeLimit = timeLimit;
    const std::optional<SSelectionFailure> failure =
        ValidateSelectionPage(project, page.Page(), values);
    if (!failure) {
        // The showing page's limit becomes the sheet's once the whole page has passed, so a
        // rejected entry never reaches the other pages.
        if (&page == CurrentPage())
            timeLimit = values.timeLimit;
        // The flag is only turned on here; Apply clears it after storing the page.
        if (IsSelectionPageModified(project, page.Page(), values))
            page.SetModified(true);
        return true;
    }
    if (&page != CurrentPage()) {
        // Bringing up the failing page must not run PageChanging, which would check the page being
        // left. currentIndex is therefore set by hand to match the tab.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentWidget(&page);
        currentIndex = tabs->currentIndex();
        page.SetTimeLimitText(timeLimit);
    }
    if (failure->beep)
        QApplication::beep();
    project.Host().DisplayErrorMessage(failure->message);
    // The focus is set after the message, so the user returns to the field at fault. Its text is
    // selected for retyping, while a band radio just takes the focus.
    if (QWidget* field = page.Field(failure->controlId)) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
    return false;
}

void CSelectAlgorithm::PageChanging(int index) {
    // The tab widget has already switched when this runs, so currentIndex still names the page
    // being left.
    CSelectionPage* left = pages[static_cast<size_t>(currentIndex)];
    {
        // The check runs on the page being left, which shows again while it does.
        const QSignalBlocker blocker(tabs);
        // Going back first makes the left page the current one, so Validate takes the time limit
        // from its field. Going from tab 0 to tab 2 shows 0 again, checks it, and then shows 2.
        tabs->setCurrentIndex(currentIndex);
    }
    // On failure the sheet is already back on the left page and currentIndex is unchanged, so
    // nothing needs undoing.
    if (!Validate(*left)) {
        UpdateApply();
        return;
    }
    UpdateApply();
    // The first blocker ended with its block; without this one, setCurrentIndex would call
    // PageChanging again.
    const QSignalBlocker blocker(tabs);
    tabs->setCurrentIndex(index);
    currentIndex = index;
    pages[static_cast<size_t>(index)]->ShowValues(project, timeLimit);
}

bool CSelectAlgorithm::Apply() {
    CSelectionPage* current = CurrentPage();
    // The showing page goes first because its check settles the time limit with which the others
    // are checked.
    if (current == nullptr || !Validate(*current))
        return false;
    // Pages never shown have loaded nothing from the project, so they are neither checked nor
    // stored. The first failure ends the loop before anything is written.
    for (CSelectionPage* page : pages)
        if (page->WasShown() && page != current && !Validate(*page))
            return false;
    for (CSelectionPage* page : pages) {
        if (!page->WasShown())
            continue;
        SSelectionValues values = page->ReadValues();
        // Replaces the limit read from the page's own field, which may be older than the sheet's.
        values.timeLimit = timeLimit;
        ApplySelectionPage(project, page->Page(), values);
        page->SetModified(false);
    }
    UpdateApply();
    // The views are told once, after all pages are stored.
    project.UpdateAllViews(nullptr, EViewHint::kNotes);
    return true;
}

void CSelectAlgorithm::accept() {
    // A failed check keeps the dialog open and commandId as it was.
    if (!Apply())
        return;
    // A successful Apply does not change the tab, so this is the page on which the user pressed
    // OK, and it is not null.
    commandId = GetSelectionPageInfo(CurrentPage()->Page()).commandId;
    QDialog::accept();
}
