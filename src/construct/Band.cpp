// Band construction.
#include "construct/Band.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/IndexSort.h"

#include <algorithm>
#include <vector>

// Sorts the facilities by view x, deals them into bands with a counting sort, and links them in a
// back-and-forth sweep from the lowest occupied band upward. BandOf turns a view y into a band
// number, and BuildBandTour uses that number both to group facilities and, by its parity, to
// choose the direction of travel. The sort must come before the dealing, because the dealing keeps
// the order it is given.
int BandOf(int32_t viewY, const SRect& view, int bandCount) {
    // Wide arithmetic: (bottom - y) * B overflows 32 bits for view extents past 2^28.
    const int64_t height = static_cast<int64_t>(view.bottom) - view.top + 1;
    if (height <= 0)
        return 0;
    // With top 0, bottom 99 and 4 bands the height is 100: y 99 gives band 0, y 74 gives 25 * 4 /
    // 100 = 1, and y 0 gives 396 / 100 = 3. Without the + 1 in the height, y 0 would give 4, one
    // past the last band.
    const int64_t band = (static_cast<int64_t>(view.bottom) - viewY) * bandCount / height;
    return static_cast<int>(std::clamp<int64_t>(band, 0, bandCount - 1));
}

void BuildBandTour(CRovanDoc& project, int bandCount) {
    const int n = project.GetFacilityCount();
    if (n == 0)
        throw CInvalidArgException("band tour of a project without facilities");
    std::vector<long> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[static_cast<size_t>(i)] = project.facilities[static_cast<size_t>(i)]->viewPoint.x;
    std::vector<long> order;
    project.CheckAlgorithmContinuation();
    IndexSort(keys, order);
    project.CheckAlgorithmContinuation();

    // Distribute the facilities, in increasing x, into their bands: one list of n
    // entries holds the bands one after the other, each in increasing x.
    const SRect& view = project.GetLogicalViewLimits();
    std::vector<int> bandOfFacility(static_cast<size_t>(n));
    std::vector<int> bandStart(static_cast<size_t>(bandCount) + 1, 0);
    for (int i = 0; i < n; ++i) {
        bandOfFacility[static_cast<size_t>(i)] =
            BandOf(project.facilities[static_cast<size_t>(i)]->viewPoint.y, view, bandCount);
        // Counting one slot ahead lets the running sum below turn counts into start positions:
        // counts 2, 0, 3 become 0, 2, 2, 5, where equal neighbours mark an empty band.
        ++bandStart[static_cast<size_t>(bandOfFacility[static_cast<size_t>(i)]) + 1];
    }
    for (int b = 0; b < bandCount; ++b)
        bandStart[static_cast<size_t>(b) + 1] += bandStart[static_cast<size_t>(b)];
    std::vector<int> bands(static_cast<size_t>(n));
    // A separate write cursor for each band, since bandStart is still needed to delimit the bands.
    std::vector<int> filled(bandStart.begin(), bandStart.end() - 1);
    for (long f : order)
        bands[static_cast<size_t>(
            filled[static_cast<size_t>(bandOfFacility[static_cast<size_t>(f)])]++)] =
            static_cast<int>(f);

    CTour* tour = project.AddNewTour();
    int lowest = 0;
    // Ends within the array because at least one facility exists, so some band is not empty.
    while (bandStart[static_cast<size_t>(lowest) + 1] == bandStart[static_cast<size_t>(lowest)])
        ++lowest;
    const int lowestFirst = bandStart[static_cast<size_t>(lowest)];
    const int lowestLast = bandStart[static_cast<size_t>(lowest) + 1] - 1;
    CNode* first = project.facilities[static_cast<size_t>(
        bands[static_cast<size_t>(lowest % 2 == 0 ? lowestFirst : lowestLast)])];
    tour->Append(first, true);
    CNode* anchor = first;
    CConstructionStep step(project);
    for (int b = lowest; b < bandCount; ++b) {
        const int begin = bandStart[static_cast<size_t>(b)];
        const int count = bandStart[static_cast<size_t>(b) + 1] - begin;
        if (count == 0)
            continue;
        // The first band's first-visited facility is already on the tour.
        const int skip = b == lowest ? 1 : 0;
        for (int k = skip; k < count; ++k) {
            // An odd band with begin 2 and count 3 is read at 4, 3, 2. Parity follows the band
            // number, so skipping an empty band can leave two successive sweeps in the same
            // direction.
            const int position = b % 2 == 0 ? begin + k : begin + count - 1 - k;
            CNode* facility =
                project.facilities[static_cast<size_t>(bands[static_cast<size_t>(position)])];
            step.AppendLink(*tour, anchor, facility);
            anchor = facility;
            project.CheckAlgorithmContinuation();
        }
        if (project.GetReportLevel() == CReportLevel::kDetailed)
            project.PauseAlgorithm();
    }
    tour->Close();
    const double closing = project.distances[anchor->index][first->index];
    ++project.currentRun.tourFacilityCount;
    project.currentRun.distance += closing;
    step.ShowLink(anchor, first, closing);
}

