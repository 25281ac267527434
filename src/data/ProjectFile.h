// The project file: the document read from and written to its archive form.
#pragma once

#include <cstdint>
#include <string>

class CArchive;
class COrvDocument;
class CRovanDoc;

constexpr uint16_t kNodeSchema = 20007;
constexpr uint16_t kTourSchema = 20008;
constexpr uint32_t kOldestDataVersion = 20001;
// Versions up to this one keep the norm among the project's own fields.
constexpr uint32_t kLastVersionWithNormField = 20006;

// Reads a project file into the empty project, reading as it goes (large matrices go
// straight into place). Raises CArchiveException for a truncated or corrupt file,
// CFileException when the file cannot be read and CUserException after its message (to
// the project's host) for a refused value; the project may then hold part of the file and
// must be emptied.
void LoadProjectFromFile(CRovanDoc& project, const std::string& path);
// The project's archive bytes (the version set to the current one).
std::string SaveProjectToBytes(CRovanDoc& project, const std::string& fileName);

// The archive bodies of the base document (data version, project name, world, norm and
// parameters) and of the whole project (the base part, then the project's own fields,
// facilities, tours, label map and distances).
void SerializeBaseDocument(COrvDocument& document, CArchive& archive);
void SerializeProject(CRovanDoc& project, CArchive& archive);

// The bodies of the open, save and new-project commands (CRovanDoc::OnOpenDocument,
// OnSaveDocument and OnNewProjectCreated).
bool OpenDocument(CRovanDoc& project, const std::string& path);
bool SaveDocument(CRovanDoc& project, const std::string& path);
void FinishNewProject(CRovanDoc& project);
