// The distance norms and the computation of the distance matrix.
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ChangeJournal.h"
#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {
// Coordinate differences are taken in 64 bits: two 32-bit coordinates can differ by more
// than a 32-bit integer holds.
double DeltaX(const CNode& a, const CNode& b) {
    // Widening one operand makes the whole subtraction 64-bit. The difference needs at most 33
    // bits, so the double holds it exactly.
    return static_cast<double>(static_cast<int64_t>(a.location.x) - b.location.x);
}
double DeltaY(const CNode& a, const CNode& b) {
    return static_cast<double>(static_cast<int64_t>(a.location.y) - b.location.y);
}

// For differences of 3 and -4 this norm gives 7, the Euclidean one 5 and the Chebyshev one 4. All
// three are symmetric, which lets one triangle of the matrix stand for both.
struct SRectilinear {
    double operator()(const CNode& a, const CNode& b) const {
        return std::fabs(DeltaX(a, b)) + std::fabs(DeltaY(a, b));
    }
};
struct SEuclidean {
    double operator()(const CNode& a, const CNode& b) const {
        return std::hypot(DeltaX(a, b), DeltaY(a, b));
    }
};
struct SChebyshev {
    double operator()(const CNode& a, const CNode& b) const {
        return std::max(std::fabs(DeltaX(a, b)), std::fabs(DeltaY(a, b)));
    }
};
struct SGreatCircle {
    double radius;
    double operator()(const CNode& a, const CNode& b) const {
        // For each point the latitude (y) goes before the longitude (x). CGreatCirclePairs has to
        // give the same values, so a change to the formula must be made in both places.
        return CLonLatPoint::GreatCircleDistance(
            CLonLatPoint::DegMinSecToFracDeg(a.location.y), CLonLatPoint::DegMinSecToFracDeg(a.location.x),
            CLonLatPoint::DegMinSecToFracDeg(b.location.y), CLonLatPoint::DegMinSecToFracDeg(b.location.x),
            radius);
    }
};

// Visits every pair i < j of an n x n matrix in square tiles, so that neither triangle is
// walked down a column across the whole matrix; stops when visit returns false.
template <typename Visit> bool ForEachPairInTiles(int n, const Visit& visit) {
    // A 64 x 64 tile of doubles takes 32 KB. With n = 100 the tiles start at (0, 0), (0, 64) and
    // (64, 64); j never starts below i + 1, so the diagonal is left out and no pair comes twice.
    constexpr int kTile = 64;
    for (int ti = 0; ti < n; ti += kTile)
        for (int tj = ti; tj < n; tj += kTile)
            for (int i = ti; i < std::min(ti + kTile, n); ++i)
                for (int j = std::max(tj, i + 1); j < std::min(tj + kTile, n); ++j)
                    if (!visit(i, j))
                        return false;
    return true;
}

// Copies the upper triangle onto the lower one.
void MirrorUpperTriangle(CDoubleMatrix& d) {
    ForEachPairInTiles(d.GetRows(), [&d](int i, int j) {
        d[j][i] = d[i][j];
        return true;
    });
}

bool IsMirrored(const CDoubleMatrix& d) {
    // Exact comparison fits because mirrored entries are copies: any difference shows that one was
    // set on its own. A NaN entry equals nothing and gives false.
    return ForEachPairInTiles(d.GetRows(), [&d](int i, int j) { return d[j][i] == d[i][j]; });
}

// Fills every pair (i < j) once, row by row, then mirrors it. Facility i has index i.
template <typename Norm>
void FillAllPairs(const std::vector<CNode*>& facilities, CDoubleMatrix& d, double factor,
                  const Norm& norm) {
    const int n = static_cast<int>(facilities.size());
    for (int i = 0; i < n; ++i) {
        double* row = d[i];
        // Starting at i + 1 leaves the diagonal as the matrix holds it. The matrix must already
        // have n rows and columns.
        for (int j = i + 1; j < n; ++j)
            row[j] = norm(i, j) * factor;
    }
    MirrorUpperTriangle(d);
}

// True when the upper triangle holds exactly what FillAllPairs puts there and the diagonal
// is 0. Facility i has index i.
template <typename Norm>
bool UpperTriangleIs(const std::vector<CNode*>& facilities, const CDoubleMatrix& d, double factor,
                     const Norm& norm) {
    // Comparing without a tolerance works only while norm(i, j) * factor is the same expression as
    // in FillAllPairs; another order of operations could round differently and make a computed
    // matrix look edited.
    const int n = static_cast<int>(facilities.size());
    for (int i = 0; i < n; ++i) {
        const double* row = d[i];
        if (row[i] != 0)
            return false;
        for (int j = i + 1; j < n; ++j)
            if (row[j] != norm(i, j) * factor)
                return false;
    }
    return true;
}

// Planar norms over the facilities' coordinates.
template <typename Planar> struct SPlanarPairs {
    const std::vector<CNode*>& facilities;
    double operator()(int i, int j) const {
        return Planar{}(*facilities[static_cast<size_t>(i)], *facilities[static_cast<size_t>(j)]);
    }
};

// The great circle over angles converted once per facility. Each pair then evaluates
// exactly the expressions of CLonLatPoint::GreatCircleDistance, so results are the same.
class CGreatCirclePairs {
public:
    CGreatCirclePairs(const std::vector<CNode*>& facilities, double radius) : radius(radius) {
        for (const CNode* node : facilities) {
            const double latitude = CLonLatPoint::DegMinSecToFracDeg(node->location.y);
            // Longitudes stay in degrees because each pair subtracts them before converting to
            // radians; converting first could round differently.
            longitudes.push_back(CLonLatPoint::DegMinSecToFracDeg(node->location.x));
            phis.push_back(CLonLatPoint::DegreesToRadians(latitude));
            cosPhis.push_back(std::cos(phis.back()));
        }
    }
    double operator()(int i, int j) const {
        const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
        const double dPhi = phis[b] - phis[a];
        const double dLambda = CLonLatPoint::DegreesToRadians(longitudes[b] - longitudes[a]);
        // h is the haversine term. For two points on the equator 180 degrees apart, dPhi is 0 and
        // dLambda is pi, so h is 1 and the result is pi * radius.
        const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                         cosPhis[a] * cosPhis[b] * std::sin(dLambda / 2) * std::sin(dLambda / 2);
        // Rounding can lift the root slightly above 1, where asin gives NaN; the cap prevents
        // that.
        return 2.0 * radius * std::asin(std::min(1.0, std::sqrt(h)));
    }

private:
    double radius;
    std::vector<double> longitudes, phis, cosPhis;
};

// Facility positions 0..n-1.
std::vector<int> AllPositions(int n) {
    std::vector<int> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        positions[static_cast<size_t>(i)] = i;
    return positions;
}

// How often a long computation lets the front end handle Abort and repaints.
constexpr auto kEventInterval = std::chrono::milliseconds(40);

[[noreturn]] void RefuseNorm(COrvWinApp& host, int norm) {
    host.DisplayErrorMessage(Format("Invalid distance norm %d", norm));
    throw CUserException();
}
} // namespace

// Gives one distance with the norm and factor in force. A road distance comes back in world units
// without the factor, just as ComputeNetworkDistances stores it.
double CRovanDoc::ComputeDistance(const CNode& a, const CNode& b) const {
    switch (GetDistanceNorm()) {
    case kNormGreatCircle: return SGreatCircle{GetWorldRadius()}(a, b) * distanceFactor;
    case kNormRectilinear: return SRectilinear{}(a, b) * distanceFactor;
    case kNormEuclidean: return SEuclidean{}(a, b) * distanceFactor;
    case kNormChebyshev: return SChebyshev{}(a, b) * distanceFactor;
    case kNormNetwork: {
        double metres = 0;
        try {
            // The two points form a list of their own, so source 0 is a and destination 1 is b.
            // Only this direction is asked for; the way back can differ.
            GetRoutePlanner().RouteLengths({RoutePointOf(a), RoutePointOf(b)}, {0}, {1},
                                           RoutePreferencesOf(*this),
                                           [&metres](int, int, double m) { metres = m; },
                                           [] { return true; });
        } catch (const CRoutePlannerError& error) {
            Host().DisplayErrorMessage(error.what());
            throw CUserException();
        } catch (const CRoutePlannerCancelled&) {
            throw CUserException();
        }
        return MetresToWorldUnits(metres, GetWorldRadius());
    }
    default:
        RefuseNorm(Host(), GetDistanceNorm());
    }
}

// sources and destinations are positions in the facilities list, while the matrix is addressed by
// each facility's index. routes is only the total for the progress display and the abort message;
// it does not limit the work.
void CRovanDoc::ComputeNetworkDistances(const std::vector<int>& sources, const std::vector<int>& destinations,
                                        long routes) {
    COrvWinApp& host = Host();
    IRoutePlanner& planner = GetRoutePlanner();
    std::vector<SRoutePoint> stops;
    stops.reserve(facilities.size());
    for (const CNode* node : facilities)
        stops.push_back(RoutePointOf(*node));

    host.ShowRouteProgress(kRouteProgressTitle, routes);
    // Closes the progress display on every way out, including the exceptions thrown below.
    struct SCloseProgress {
        COrvWinApp& host;
        ~SCloseProgress() { host.CloseRouteProgress(); }
    } closeProgress{host};

    long done = 0;
    auto lastEvents = std::chrono::steady_clock::now();
    const FKeepGoing keepGoing = [&host, &lastEvents] {
        const auto now = std::chrono::steady_clock::now();
        // Pending events are handled at most once per interval, but the abort state is read on
        // each call.
        if (now - lastEvents >= kEventInterval) {
            host.ProcessPendingEvents();
            lastEvents = now;
        }
        return !host.IsRouteProgressAborted();
    };
    const double radius = GetWorldRadius();
    const FStoreLength store = [this, &host, &done, radius](int s, int d, double metres) {
        const CNode& from = *facilities[static_cast<size_t>(s)];
        const CNode& to = *facilities[static_cast<size_t>(d)];
        // Each length is stored as it arrives, so a failure or an abort leaves the earlier ones in
        // the matrix. That is why both handlers below set the modified flag before they raise.
        distances[from.index][to.index] = MetresToWorldUnits(metres, radius);
        host.SetRouteProgress(++done);
    };
    try {
        planner.RouteLengths(stops, sources, destinations, RoutePreferencesOf(*this), store, keepGoing);
    } catch (const CRoutePlannerError& error) {
        SetModifiedFlag();
        host.DisplayErrorMessage(error.what());
        throw CUserException();
    } catch (const CRoutePlannerCancelled&) {
        SetModifiedFlag();
        host.DisplayInformationMessage(Format("The distance computation was aborted after %ld of %ld routes; "
                                              "the distances computed so far are kept.",
                                              done, routes));
        throw CUserException();
    }
}

// Computes the whole matrix with the current norm and factor. The order matters: the planner check
// comes before anything changes, the norm note is dropped before the first write, the matrix gets
// its size before the journal is told, and the journal is told before values are overwritten.
// NoteNormDistances comes after the computation, so an exception on the way leaves the matrix
// marked as not following the norm.
void CRovanDoc::ComputeAllDistances() {
    const CWaitCursor waitCursor(Host());
    // Network distances need a planner that routes: without one the matrix is left as it
    // is (and no empty step reaches the change journal).
    if (GetDistanceNorm() == kNormNetwork && !GetRoutePlanner().CanRoute()) {
        Host().DisplayErrorMessage(kRoutePlannerUnavailableMessage);
        throw CUserException();
    }
    // A computation that stops half way leaves a matrix of two kinds.
    ForgetNormDistances();

    const int n = GetFacilityCount();
    if (distances.GetRows() != n || distances.GetColumns() != n)
        distances.SetSize(n, n);
    if (journal != nullptr)
        journal->AllDistancesChanging();
    const double factor = distanceFactor;
    switch (GetDistanceNorm()) {
    case kNormGreatCircle:
        FillAllPairs(facilities, distances, factor, CGreatCirclePairs(facilities, GetWorldRadius()));
        break;
    case kNormRectilinear:
        FillAllPairs(facilities, distances, factor, SPlanarPairs<SRectilinear>{facilities});
        break;
    case kNormEuclidean:
        FillAllPairs(facilities, distances, factor, SPlanarPairs<SEuclidean>{facilities});
        break;
    case kNormChebyshev:
        FillAllPairs(facilities, distances, factor, SPlanarPairs<SChebyshev>{facilities});
        break;
    case kNormNetwork: {
        // Both directions of every pair: one-way streets make road distances asymmetric.
        const std::vector<int> all = AllPositions(n);
        ComputeNetworkDistances(all, all, static_cast<long>(n) * (n - 1));
        break;
    }
    default:
        RefuseNorm(Host(), GetDistanceNorm());
    }
    NoteNormDistances();
    SetModifiedFlag();
    if (IsDebugReporting() && IsLogging())
        WriteDistancesToLog();
}

// Recomputes one facility's row and column only. The journal is told once the matrix has its size
// but before an entry is written, so it can still read the old values.
void CRovanDoc::ComputeFacilityDistances(CNode* facility) {
    const int n = GetFacilityCount();
    if (distances.GetRows() != n || distances.GetColumns() != n)
        distances.SetSize(n, n);
    if (journal != nullptr)
        journal->FacilityDistancesChanging(facility->index);
    // The other entries stay as they were computed, or not.
    if (normDistances.norm != GetDistanceNorm() || normDistances.factor != distanceFactor)
        ForgetNormDistances();
    if (GetDistanceNorm() == kNormNetwork) {
        // From the facility to every other one, then back: each direction is its own route.
        std::vector<int> others;
        int position = 0;
        for (size_t i = 0; i < facilities.size(); ++i)
            if (facilities[i] == facility)
                position = static_cast<int>(i);
            else
                others.push_back(static_cast<int>(i));
        const long routes = static_cast<long>(others.size());
        // If the first direction fails or is aborted, the exception skips the second. Each call
        // shows its own progress over the same number of routes.
        ComputeNetworkDistances({position}, others, routes);
        ComputeNetworkDistances(others, {position}, routes);
        return;
    }
    for (CNode* other : facilities) {
        if (other == facility)
            continue;
        // The norms that get here are symmetric, so one computation serves both directions.
        const double value = ComputeDistance(*facility, *other);
        distances[facility->index][other->index] = value;
        distances[other->index][facility->index] = value;
    }
}

// Fills d for the first count facilities with the caller's norm and factor, which may differ from
// the project's current ones; the world radius is the current one. A count above the number of
// facilities is cut to it. The network norm raises, after d has been resized.
void CRovanDoc::FillNormDistances(CDoubleMatrix& d, int count, int norm, double factor) const {
    const std::vector<CNode*> first(facilities.begin(),
                                    facilities.begin() + std::min(count, GetFacilityCount()));
    const int n = static_cast<int>(first.size());
    d.SetSize(n, n);
    switch (norm) {
    case kNormGreatCircle:
        FillAllPairs(first, d, factor, CGreatCirclePairs(first, GetWorldRadius()));
        break;
    case kNormRectilinear: FillAllPairs(first, d, factor, SPlanarPairs<SRectilinear>{first}); break;
    case kNormEuclidean: FillAllPairs(first, d, factor, SPlanarPairs<SEuclidean>{first}); break;
    case kNormChebyshev: FillAllPairs(first, d, factor, SPlanarPairs<SChebyshev>{first}); break;
    default: throw CInvalidArgException("the norm does not compute distances by itself");
    }
}

void CRovanDoc::WriteDistancesToLog() const {
    WriteToLog("\n\nDistances\n\n" + distances.Write("%8.2lf", 10, 80, true, 0, -1, 0, -1));
}

// The record has three states: known and valid here, known but not valid after
// ForgetNormDistances, and unknown after FindNormDistancesWhenAsked, which leaves the check to
// HasPlanarNormDistances.
void CRovanDoc::NoteNormDistances() {
    normDistances = {true, true, GetDistanceNorm(), distanceFactor};
}

void CRovanDoc::ForgetNormDistances() {
    normDistances.valid = false;
    normDistances.known = true;
}

void CRovanDoc::FindNormDistancesWhenAsked() {
    normDistances = {false, false, GetDistanceNorm(), distanceFactor};
}

// An unknown state is settled once and remembered, so later calls skip the comparison of the whole
// matrix. Even a valid note counts only while the current norm and factor equal the noted ones:
// distances noted with factor 1 give false while the factor is 2.
bool CRovanDoc::HasPlanarNormDistances() const {
    if (!normDistances.known) {
        // The test over the facilities runs first, and the far longer one over all pairs runs only
        // if it passes. It uses the noted norm and factor, not the current ones.
        normDistances.valid = ViewPointsFollowLocations() &&
                              DistancesFollowNorm(normDistances.norm, normDistances.factor);
        normDistances.known = true;
    }
    return normDistances.valid && distanceNorm.IsPlanar() &&
           normDistances.norm == GetDistanceNorm() && normDistances.factor == distanceFactor &&
           mapProjectionType == kProjectionPlanar;
}

// The quad and the hull walk the view points.
bool CRovanDoc::ViewPointsFollowLocations() const {
    for (const CNode* node : facilities)
        if (node->viewPoint != WorldToView(node->location))
            return false;
    return true;
}

bool CRovanDoc::DistancesFollowNorm(int norm, double factor) const {
    const int n = GetFacilityCount();
    if (distances.GetRows() != n || distances.GetColumns() != n)
        return false;
    // Stays false for a norm that has no formula here, such as the network norm.
    bool computed = false;
    switch (norm) {
    case kNormGreatCircle:
        computed = UpperTriangleIs(facilities, distances, factor,
                                   CGreatCirclePairs(facilities, GetWorldRadius()));
        break;
    case kNormRectilinear:
        computed =
            UpperTriangleIs(facilities, distances, factor, SPlanarPairs<SRectilinear>{facilities});
        break;
    case kNormEuclidean:
        computed =
            UpperTriangleIs(facilities, distances, factor, SPlanarPairs<SEuclidean>{facilities});
        break;
    case kNormChebyshev:
        computed =
            UpperTriangleIs(facilities, distances, factor, SPlanarPairs<SChebyshev>{facilities});
        break;
    default:
        break;
    }
    // The upper triangle alone is not enough: if only d[5][2] was changed, that triangle still
    // matches and the mirror test finds the difference.
    return computed && IsMirrored(distances);
}
