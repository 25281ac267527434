// Project file and text data commands that are not built yet: each says so when run.
#include "model/RovanDoc.h"

bool CRovanDoc::OnOpenDocument(const std::string&) { throw CNotBuiltException("OnOpenDocument"); }
bool CRovanDoc::OnSaveDocument(const std::string&) { throw CNotBuiltException("OnSaveDocument"); }
void CRovanDoc::OnNewProjectCreated() { throw CNotBuiltException("OnNewProjectCreated"); }
bool CRovanDoc::ImportProject(const std::string&) { throw CNotBuiltException("ImportProject"); }
bool CRovanDoc::ExportProject(const std::string&) { throw CNotBuiltException("ExportProject"); }
void CRovanDoc::WriteReport(const std::string&) { throw CNotBuiltException("WriteReport"); }
