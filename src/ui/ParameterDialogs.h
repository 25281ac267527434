// The small dialogs of the base library's commands: the parameter editors with their
// ranges, the count-and-seed dialog of Add Random Facilities and the project properties.
#pragma once

class CLongParameter;
class CDoubleParameter;
class CSeed;
class CReportLevel;
class CRovanDoc;
class QWidget;

// Each editor shows the value with its range and stores it on OK; true on OK.
bool EditLongParameter(QWidget* parent, CLongParameter& parameter);
bool EditDoubleParameter(QWidget* parent, CDoubleParameter& parameter);
bool EditSeed(QWidget* parent, CSeed& seed);
bool EditReportLevel(QWidget* parent, CReportLevel& level);

// Asks for the number of facilities and the seed; false on Cancel.
bool AskRandomFacilities(QWidget* parent, const CRovanDoc& project, long& count, long& seed);

void ShowPropertiesDialog(QWidget* parent, const CRovanDoc& project);
