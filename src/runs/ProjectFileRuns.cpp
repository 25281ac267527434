// The project's file commands: each is the function of src/data that does the work, so
// that the model does not depend on the file formats.
#include "data/ProjectFile.h"
#include "data/TextExport.h"
#include "model/RovanDoc.h"

bool CRovanDoc::OnOpenDocument(const std::string& path) {
    return OpenDocument(*this, path);
}

bool CRovanDoc::OnSaveDocument(const std::string& path) {
    return SaveDocument(*this, path);
}

void CRovanDoc::OnNewProjectCreated() {
    FinishNewProject(*this);
}

bool CRovanDoc::ExportProject(const std::string& parameterFileName) {
    return ExportDataSet(*this, parameterFileName);
}

void CRovanDoc::WriteReport(const std::string& fileName) {
    WriteProjectReport(*this, fileName);
}
