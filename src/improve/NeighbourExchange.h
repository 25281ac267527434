// 2-Opt + Or-Opt with neighbour lists: descent by 2-exchanges and moves of segments of one
// to three facilities, each move joining a facility to one of its k nearest neighbours
// (k = neighbourCandidates), with don't-look bits. The facilities are looked at in queue
// order, and the first one that has an improving move makes its best one (of all its
// 2-exchanges and segment moves, every neighbour examined: a longer new link at the
// facility may pay off at the other end).
#pragma once

class CRovanDoc;

// Without the run bracket: improves the project's current tour, whose length is
// currentRun.distance, and sets the run's counters and result values. It opens and closes
// the three-exchange report at report level 3 or more; run start, run time and RecordRun
// are the caller's.
void ImproveByNeighbourExchange(CRovanDoc& project);
