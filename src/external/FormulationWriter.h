// The formulation writers: the project as a TSPLIB problem file and as the asymmetric
// tour problem in the LP text format (single-commodity flow), for outside solvers.
#pragma once

#include <string>

class CRovanDoc;

// The texts of the files with "\n" line ends (the files get CR LF).
std::string FormatTsplibFormulation(const CRovanDoc& project);
std::string FormatLpFormulation(const CRovanDoc& project);
// The same model as the exact solver reads it: the costs to the last digit, and a lower
// bound row only where the current tour does not contradict it.
std::string FormatLpModelForSolver(const CRovanDoc& project);

// The name of the arc variable x(i, j) in the LP file of n facilities (numbers 1 to n).
std::string LpArcVariableName(int n, int i, int j);

// Write LP formulation: the LP text to the file. Raises CFileException.
void WriteLpFormulation(const CRovanDoc& project, const std::string& fileName);
// The model of FormatLpModelForSolver to the file. Raises CFileException.
void WriteLpModelForSolver(const CRovanDoc& project, const std::string& fileName);

// The write commands after their save dialogs: the algorithm is marked running while the
// file is written. A file error is shown and ends the command with CUserException.
void WriteTspFormulationCommand(CRovanDoc& project, const std::string& fileName);
void WriteLpFormulationCommand(CRovanDoc& project, const std::string& fileName);
