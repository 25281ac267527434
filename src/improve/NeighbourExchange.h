// 2-Opt + Or-Opt with neighbour lists: first-improvement descent by 2-exchanges and moves
// of segments of one to three facilities, each move joining a facility to one of its k
// nearest neighbours (k = neighbourCandidates), with don't-look bits.
#pragma once

class CRovanDoc;

// Without the run bracket: improves the project's current tour, whose length is
// currentRun.distance, and sets the run's counters and result values. It opens and closes
// the three-exchange report at report level 3 or more; run start, run time and RecordRun
// are the caller's.
void ImproveByNeighbourExchange(CRovanDoc& project);
