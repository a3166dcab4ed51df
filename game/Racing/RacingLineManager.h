#pragma once
// RacingLineManager: the racing lines of one race, made once from the track when the race is set up.
// Each pass of a relaxation pushes every control point towards the inside of its bend and its
// neighbours the other way, within 0.4 of the track's width of the centre line; the line after pass k
// is stored as quality k. Quality 1 barely leaves the centre line, the highest cuts the corners most.
// Cars on fresh tyres drive the highest quality, cars on worn tyres fall back towards the centre.
//
// A plain object owned by the race controller, living as long as the race. The lines never change
// after Init and hold no randomness: the same track gives the same lines on every run.

#include <map>
#include <memory>
#include <vector>

#include "engine/spline/Spline.h"

namespace Racing {

class RacingLineManager {
public:
    static constexpr int kSampleRate = 10;

    // `stepSize`: how far one pass moves a point, as a fraction of the point's size.
    explicit RacingLineManager(float stepSize = 0.1f) : _stepSize(stepSize) {}

    // Generates `maxIterations` lines from the closed track spline, replacing any made before. With
    // fewer than 1 pass no line exists.
    void Init(const engine::Spline& track, int maxIterations);

    // The line of `quality` clamped to 1 .. MaxIterations(): 0 or below gives line 1, above the
    // number of passes the last line. Null only when no line exists.
    std::shared_ptr<const engine::Spline> GetRacingLine(int quality) const;

    int MaxIterations() const { return _maxIterations; }
    float StepSize() const { return _stepSize; }

    // The offsets after the last pass, one per track control point, in units of the point's size
    // (positive is towards the track's right); for the debug view and tests.
    const std::vector<float>& FinalOffsets() const { return _offsets; }

private:
    void GenerateRacingLines(const engine::Spline& track, int maxIterations);

    int _maxIterations = 0;
    float _stepSize = 0.1f;
    std::map<int, std::shared_ptr<const engine::Spline>> _racingLines;
    std::vector<float> _offsets;
};

}  // namespace Racing
