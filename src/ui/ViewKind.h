// The three kinds of project window, numbered as the application registers them.
#pragma once

enum class EViewKind { kNotes = 1, kStatistics = 2, kGraph = 3 };

// "Project Notes", "Algorithm Statistics", "Tour".
const char* GetViewCaption(EViewKind kind);
