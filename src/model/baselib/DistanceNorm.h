// The distance norms a project can measure with.
#pragma once

enum EDISTANCENORM {
    kNormGreatCircle = 0,
    kNormRectilinear = 1,
    kNormEuclidean = 2,
    kNormChebyshev = 3,
    kNormNetwork = 4,
};
constexpr int kDistanceNormCount = 5;

class CDistanceNorm {
public:
    CDistanceNorm() = default;
    explicit CDistanceNorm(int value) : value(value) {}
    int Get() const { return value; }
    void Set(int newValue) { value = newValue; }
    bool IsValid() const { return value >= 0 && value < kDistanceNormCount; }
    bool IsPlanar() const {
        return value == kNormRectilinear || value == kNormEuclidean || value == kNormChebyshev;
    }
    // "Great Circle", "Rectilinear", "Euclidean", "Chebyshev", "Network"; "Unknown" else.
    const char* GetName() const;

private:
    int value = kNormEuclidean;
};
