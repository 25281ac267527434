// The insertion commands: the run bracket around the insertion heuristics of src/insert.
#pragma once

#include "insert/Insertion.h"

class CRovanDoc;

// The command: the run bracket around InsertFreeFacilities. At the standard report level
// the tour is checked as the run starts, before it is named, announced or logged.
void RunInsertion(CRovanDoc& project, EInsertionRule rule);
