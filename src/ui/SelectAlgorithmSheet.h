// CSelectAlgorithm: "Select Algorithm, Set Parameters, and Execute", one page per algorithm
// with parameters. The pages move values between their fields and the selection model of
// src/runs (which loads, checks and stores them); a page is checked when it is left and on OK
// and Apply, and a failing check keeps it showing with the focus on the field. OK records
// the command of the page that shows; the caller starts it once the sheet has gone.
#pragma once

#include "runs/AlgorithmSelection.h"

#include <QDialog>
#include <QWidget>

#include <map>
#include <vector>

class CRovanDoc;
class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class CSelectAlgorithm;

// One page: its fields by control id and the band radios on the Band page.
class CSelectionPage : public QWidget {
    Q_OBJECT
public:
    CSelectionPage(CSelectAlgorithm& sheet, ESelectionPage page);
    ESelectionPage Page() const { return page; }
    bool WasShown() const { return shown; }
    bool IsModified() const { return modified; }
    void SetModified(bool flag) { modified = flag; }
    // The first showing fills the fields from the project.
    void ShowValues(const CRovanDoc& project, double sheetTimeLimit);
    void SetTimeLimitText(double timeLimit);
    // The fields' values; a field that holds no number reads as a value outside every range.
    SSelectionValues ReadValues() const;
    // The field of the control id, or null (a band radio for the band's id).
    QWidget* Field(int controlId) const;

signals:
    void Edited();

protected:
    // A labelled field in the page's form, in the order they are added.
    QLineEdit* AddField(const char* label, int controlId);
    // The Band page's radios, ids 0 to 4 for two to ten bands.
    QButtonGroup* bands = nullptr;

private:
    ESelectionPage page;
    std::map<int, QLineEdit*> fields;
    SSelectionValues loaded;
    bool shown = false;
    bool modified = false;
};

// The page classes, one per algorithm, as the sheet adds them.
class CNearestNeighbor : public CSelectionPage {
    Q_OBJECT
public:
    explicit CNearestNeighbor(CSelectAlgorithm& sheet);
};
class CBand : public CSelectionPage {
    Q_OBJECT
public:
    explicit CBand(CSelectAlgorithm& sheet);
};
class CSweep : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSweep(CSelectAlgorithm& sheet);
};
class CSavings : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSavings(CSelectAlgorithm& sheet);
};
class CSelectAlgorithmOrExchange : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSelectAlgorithmOrExchange(CSelectAlgorithm& sheet);
};
class CSelectAlgorithmAnnealExchange : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSelectAlgorithmAnnealExchange(CSelectAlgorithm& sheet);
};
class CSelectAlgorithmOneTree : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSelectAlgorithmOneTree(CSelectAlgorithm& sheet);
};

class CSelectAlgorithmLinKernighan : public CSelectionPage {
    Q_OBJECT
public:
    explicit CSelectAlgorithmLinKernighan(CSelectAlgorithm& sheet);
};

class CSelectAlgorithm : public QDialog {
    Q_OBJECT
public:
    explicit CSelectAlgorithm(CRovanDoc& project, QWidget* parent = nullptr);
    void accept() override;
    // Checks the page that shows and stores the values of every page shown so far; false
    // (the failing page showing, its message given) when a check fails.
    bool Apply();

    // The command OK recorded, −1 until then.
    int GetCommandId() const { return commandId; }
    QTabWidget* Tabs() const { return tabs; }
    CSelectionPage* CurrentPage() const;
    QPushButton* ApplyButton() const { return applyButton; }
    QDialogButtonBox* Buttons() const { return buttons; }
    double GetTimeLimit() const { return timeLimit; }

private:
    void PageChanging(int index);
    // The check of one page; false after its message, with the page showing.
    bool Validate(CSelectionPage& page);
    void UpdateApply();

    CRovanDoc& project;
    std::vector<CSelectionPage*> pages;
    QTabWidget* tabs;
    QDialogButtonBox* buttons;
    QPushButton* applyButton;
    double timeLimit;
    int commandId = -1;
    int currentIndex = 0;
};
