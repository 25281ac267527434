// The edit-distance dialog over one link of a project.
#pragma once

class QWidget;
class CRovanDoc;
class CNode;

// Shows the distance from one facility to another for editing; true when the user
// stored a new distance.
bool RunEditDistanceDialog(QWidget* parent, CRovanDoc& project, CNode& from, CNode& to);
