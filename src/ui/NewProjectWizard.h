// CNewProject: the "New Project" sheet with its "Limits" page and the summary page. OK
// checks the page (NewProjectChecks) and stores the values into the project; a refused
// value keeps the sheet open with the focus on its field.
#pragma once

#include "ui/NewProjectChecks.h"

#include <QDialog>

class CRovanDoc;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class CNewProjectWizard : public QDialog {
    Q_OBJECT
public:
    CNewProjectWizard(CRovanDoc* project, QWidget* parent = nullptr);

    // The widgets, for the tests.
    QLineEdit* GetNameField() const { return nameField; }
    QComboBox* GetProjectionList() const { return projectionList; }
    QLineEdit* GetLimitField(int index) const { return limitFields[index]; }
    QComboBox* GetRadiusField() const { return radiusField; }
    QLineEdit* GetMapField() const { return mapField; }
    QLineEdit* GetFactorField() const { return factorField; }
    QButtonGroup* GetNormButtons() const { return normButtons; }
    SNewProjectInput ReadInput() const;
    // The checks and the store of OK; false (with the message shown) when refused.
    bool Finish();

public slots:
    void accept() override;

private:
    void OnProjectionChanged(int position);
    void OnNormClicked(int position);
    void BrowseMapFile();
    void UpdateSummary();
    QWidget* FieldOf(ENewProjectField field) const;

    CRovanDoc* project;
    QTabWidget* tabs;
    QLineEdit* nameField;
    // Says why the name field refused what was typed; hidden until it has.
    QLabel* nameHint;
    QComboBox* projectionList;
    QLineEdit* limitFields[4];
    QComboBox* radiusField;
    QLineEdit* mapField;
    QButtonGroup* normButtons;
    QLineEdit* factorField;
    QLabel* summary;
};
