// The kinds of project window, numbered as the application registers them.
#pragma once

enum class EViewKind { kNotes = 1, kStatistics = 2, kGraph = 3, kChart = 4 };

// "Project Notes", "Algorithm Statistics", "Tour", "Algorithm Chart".
const char* GetViewCaption(EViewKind kind);
