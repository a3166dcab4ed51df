#pragma once
// Helpers of the backend tests: running a program (or this test program again) with extra
// environment, reading PNG files, and judging pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace backendtest {

struct RunResult {
    int exitCode = -1;  // -1: could not start or was killed
    std::string output; // stdout and stderr together
};

// Runs `argv` with `env` entries ("NAME=value") added, waiting at most `timeoutSeconds`.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutSeconds = 120);
// The path of a program on PATH, or "".
std::string FindProgram(const std::string& name);
// This test program's own path.
std::string SelfPath();

// How a test that needs a window gets one: directly when there is a display, else under xvfb-run.
// Returns the command prefix ({} for none) or sets `skipReason`.
std::vector<std::string> DisplayPrefix(std::string& skipReason);

// Runs the disabled tests matching `filter` of this program in a child process that has a display
// (xvfb-run when needed) and a quiet leak checker (the GL and sound drivers keep their allocations to
// the end). Fails the calling test with the child's output when the child fails; skips when there is
// no way to get a display.
void RunChildTests(const std::string& filter, const std::vector<std::string>& env = {}, bool needsDisplay = true);

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return rgba.empty(); }
    engine::Vec3 At(int x, int y) const;  // 0..1
};
Image LoadPng(const std::string& path);

// Hue in degrees, saturation and value in 0..1.
engine::Vec3 ToHsv(engine::Vec3 rgb);

struct PictureStats {
    float meanLuma = 0.0f;
    float lumaDeviation = 0.0f;
    int distinctColours = 0;  // at 4 bits a channel
};
PictureStats Stats(const Image& img, int x0, int y0, int x1, int y1);

// Pixels in the box whose hue lies within `tolerance` degrees of `hue`, with at least the given
// saturation and value; `values` collects their brightness.
int CountHue(const Image& img, int x0, int y0, int x1, int y1, float hue, float tolerance, float minSat, float minVal,
             std::vector<float>* values = nullptr);

std::string TempPath(const std::string& name);

}  // namespace backendtest
