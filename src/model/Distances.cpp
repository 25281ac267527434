// The distance norms and the computation of the distance matrix.
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ChangeJournal.h"
#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Coordinate differences are taken in 64 bits: two 32-bit coordinates can differ by more
// than a 32-bit integer holds.
double DeltaX(const CNode& a, const CNode& b) {
    return static_cast<double>(static_cast<int64_t>(a.location.x) - b.location.x);
}
double DeltaY(const CNode& a, const CNode& b) {
    return static_cast<double>(static_cast<int64_t>(a.location.y) - b.location.y);
}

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
        return CLonLatPoint::GreatCircleDistance(
            CLonLatPoint::DegMinSecToFracDeg(a.location.y), CLonLatPoint::DegMinSecToFracDeg(a.location.x),
            CLonLatPoint::DegMinSecToFracDeg(b.location.y), CLonLatPoint::DegMinSecToFracDeg(b.location.x),
            radius);
    }
};

// Visits every pair i < j of an n x n matrix in square tiles, so that neither triangle is
// walked down a column across the whole matrix; stops when visit returns false.
template <typename Visit> bool ForEachPairInTiles(int n, const Visit& visit) {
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
    return ForEachPairInTiles(d.GetRows(), [&d](int i, int j) { return d[j][i] == d[i][j]; });
}

// Fills every pair (i < j) once, row by row, then mirrors it. Facility i has index i.
template <typename Norm>
void FillAllPairs(const std::vector<CNode*>& facilities, CDoubleMatrix& d, double factor,
                  const Norm& norm) {
    const int n = static_cast<int>(facilities.size());
    for (int i = 0; i < n; ++i) {
        double* row = d[i];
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
            longitudes.push_back(CLonLatPoint::DegMinSecToFracDeg(node->location.x));
            phis.push_back(CLonLatPoint::DegreesToRadians(latitude));
            cosPhis.push_back(std::cos(phis.back()));
        }
    }
    double operator()(int i, int j) const {
        const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
        const double dPhi = phis[b] - phis[a];
        const double dLambda = CLonLatPoint::DegreesToRadians(longitudes[b] - longitudes[a]);
        const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                         cosPhis[a] * cosPhis[b] * std::sin(dLambda / 2) * std::sin(dLambda / 2);
        return 2.0 * radius * std::asin(std::min(1.0, std::sqrt(h)));
    }

private:
    double radius;
    std::vector<double> longitudes, phis, cosPhis;
};

[[noreturn]] void RefuseNorm(COrvWinApp& host, int norm) {
    host.DisplayErrorMessage(Format("Invalid distance norm %d", norm));
    throw CUserException();
}
} // namespace

double CRovanDoc::ComputeDistance(const CNode& a, const CNode& b) const {
    switch (GetDistanceNorm()) {
    case kNormGreatCircle: return SGreatCircle{GetWorldRadius()}(a, b) * distanceFactor;
    case kNormRectilinear: return SRectilinear{}(a, b) * distanceFactor;
    case kNormEuclidean: return SEuclidean{}(a, b) * distanceFactor;
    case kNormChebyshev: return SChebyshev{}(a, b) * distanceFactor;
    case kNormNetwork:
        return GetRoutePlanner().RouteLength(a, b);
    default:
        RefuseNorm(Host(), GetDistanceNorm());
    }
}

void CRovanDoc::ComputeAllDistances() {
    const CWaitCursor waitCursor(Host());
    // Network distances need the service: without it the matrix is left as it is.
    IRoutePlanner* planner = GetDistanceNorm() == kNormNetwork ? &GetRoutePlanner() : nullptr;
    if (planner != nullptr && !planner->Connect())
        throw CUserException();
    struct SDisconnect {
        IRoutePlanner* planner;
        ~SDisconnect() {
            if (planner != nullptr)
                planner->Disconnect();
        }
    } disconnect{planner};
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
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const CNode& a = *facilities[static_cast<size_t>(i)];
                const CNode& b = *facilities[static_cast<size_t>(j)];
                const double value = planner->RouteLength(a, b);
                distances[a.index][b.index] = value;
                distances[b.index][a.index] = value;
            }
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

void CRovanDoc::ComputeFacilityDistances(CNode* facility) {
    const int n = GetFacilityCount();
    if (distances.GetRows() != n || distances.GetColumns() != n)
        distances.SetSize(n, n);
    if (journal != nullptr)
        journal->FacilityDistancesChanging(facility->index);
    // The other entries stay as they were computed, or not.
    if (normDistances.norm != GetDistanceNorm() || normDistances.factor != distanceFactor)
        ForgetNormDistances();
    const bool network = GetDistanceNorm() == kNormNetwork;
    IRoutePlanner* planner = network ? &GetRoutePlanner() : nullptr;
    if (planner != nullptr && !planner->Connect())
        throw CUserException();
    struct SDisconnect {
        IRoutePlanner* planner;
        ~SDisconnect() {
            if (planner)
                planner->Disconnect();
        }
    } disconnect{planner};
    for (CNode* other : facilities) {
        if (other == facility)
            continue;
        const double value = ComputeDistance(*facility, *other);
        distances[facility->index][other->index] = value;
        distances[other->index][facility->index] = value;
    }
}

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

bool CRovanDoc::HasPlanarNormDistances() const {
    if (!normDistances.known) {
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
    return computed && IsMirrored(distances);
}
