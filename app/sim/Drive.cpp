/*
 * Runs a driving simulation on one track and prints what the cars did. RunDrive loads the content,
 * checks the request against it, runs the testbed for the given time and hands its report to
 * PrintDriveReport. That function writes one table row per car while gathering the totals for the
 * summary lines, so the summary is complete only after the loop. Complaints go to `err` and the
 * report to `out`, which keeps the two apart.
 */
#include "app/sim/Drive.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "app/sim/SimContent.h"
#include "game/Content/ContentLoader.h"

namespace sim {

namespace {

// `fmt` must hold exactly one conversion for a double; a percent sign in the output is written as
// "%%". Text longer than 63 characters is cut off.
std::string Format(const char* fmt, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

// Fills on the left, so numbers line up on their last digit. Text wider than the column is kept
// whole and pushes the rest of the row to the right.
std::string Pad(std::string s, size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

}  // namespace

// Returns 0 after a finished run and 2 when the content or the options rule it out. Each check
// relies on the one before: the car limit needs the track, and the track needs the catalogue.
int RunDrive(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const Content::CatalogRef catalog = LoadContent(options, err);
    if (!catalog) return 2;
    Content::TrackRef track = catalog->FindTrack(options.track);
    if (!track) {
        // Gathers the names of the known tracks, so that a mistyped name is answered with the
        // valid choices.
        std::string names;
        for (const auto& t : catalog->Tracks()) names += (names.empty() ? "" : ", ") + t->Name;
        err << "undercut-sim: --track: there is no track \"" << options.track << "\" (tracks: " << names << ")\n";
        return 2;
    }
    // The limit depends on the chosen track, so it can only be checked here, once the track is
    // found.
    const int most = Racing::Car::DriveTestbed::MaxCars(*catalog, *track);
    if (options.cars > most) {
        err << "undercut-sim: --cars: track \"" << track->Name << "\" takes at most " << most << " cars, not "
            << options.cars << "\n";
        return 2;
    }
    if (catalog->Tyres().empty()) {
        err << "undercut-sim: the content has no tyre compounds\n";
        return 2;
    }

    Racing::Car::DriveTestbedOptions testbedOptions;
    testbedOptions.Cars = options.cars;
    testbedOptions.Seed = options.seed;
    Racing::Car::DriveTestbed testbed(*catalog, track, testbedOptions);
    testbed.Run(options.seconds, options.frameTime);
    PrintDriveReport(testbed.Report(), options.seed, out);
    return 0;
}

void PrintDriveReport(const Racing::Car::DriveReport& report, uint64_t seed, std::ostream& out) {
    out << "drive: track " << report.Track << ", " << report.Cars.size() << " cars, "
        << Format("%.1f", report.Seconds) << " s (" << report.Frames << " frames), seed " << seed << "\n";
    out << "racing lines: " << Format("%.2f", report.RacingLineMilliseconds) << " ms\n";
    out << "car  tyre    distance  line laps  lowest  highest   figures       braking room  top room  "
           "held up  outside  worst      at  contacts  offset new  worn  tyre life\n";
    double worstOutside = 0.0;
    // Starts true and is cleared by any car that breaks a limit. The 1e-4 allows for rounding;
    // with a BrakingStep of 0.5, a braking room of -0.4 passes and -0.6 fails.
    bool speedsWithin = true;
    double offsetNew = 0.0, offsetWorn = 0.0;
    int newCount = 0, wornCount = 0, contacts = 0;
    for (const auto& c : report.Cars) {
        // A negative mean stands for no figure and prints as "-"; the sums below leave such cars
        // out by the same test.
        auto offset = [](double v) { return v < 0.0 ? std::string("-") : Format("%.2f", v); };
        // The compound is filled on the right to 6 characters. The size test matters because the
        // subtraction is unsigned: a longer name would otherwise wrap round to an enormous count.
        out << Pad(c.Alias, 3) << "  " << c.Compound
            << std::string(c.Compound.size() < 6 ? 6 - c.Compound.size() : 0, ' ')
            << Pad(Format("%.0f", c.Distance), 10) << Pad(Format("%.2f", c.LineLaps), 11)
            << Pad(Format("%.2f", c.LowestSpeed), 8) << Pad(Format("%.2f", c.HighestSpeed), 9) << "   "
            << Pad(Format("%.2f", c.MinSpeedFigure), 5) << ".." << Format("%.2f", c.TopSpeedFigure)
            << Pad(Format("%+.2f", c.BrakingRoom), 14) << Pad(Format("%.2f", c.TopSpeedRoom), 10)
            << Pad(Format("%.1f%%", c.HeldUpShare * 100.0), 9)
            << Pad(Format("%.2f%%", c.OutsideShare * 100.0), 9) << Pad(Format("%.2f", c.FarthestOutside), 7)
            << Pad(c.FarthestOutside > 0.0 ? Format("%.0f", c.FarthestOutsideAt) : std::string("-"), 8)
            << Pad(std::to_string(c.Contacts), 10) << Pad(offset(c.MeanOffsetNewTyres), 12)
            << Pad(offset(c.MeanOffsetWornTyres), 6) << Pad(Format("%.2f", c.TyreLife), 11) << "\n";
        // Keeps the highest share of any single car, not a sum over the field.
        worstOutside = std::max(worstOutside, c.OutsideShare);
        // A car never drives above its top speed, and never brakes once below its minimum speed (so a
        // braking frame ends at most one frame's braking below it).
        if (c.TopSpeedRoom < -1e-4f || c.BrakingRoom < -c.BrakingStep - 1e-4f) speedsWithin = false;
        // Adds up per-car means, so each car weighs the same however long it spent on such tyres.
        if (c.MeanOffsetNewTyres >= 0.0) offsetNew += c.MeanOffsetNewTyres, ++newCount;
        if (c.MeanOffsetWornTyres >= 0.0) offsetWorn += c.MeanOffsetWornTyres, ++wornCount;
        contacts += c.Contacts;
    }
    out << "  distance: world units driven; line laps: laps of the racing line followed (a worn line's lap\n"
           "  counts as one); lowest, highest: speed in units/s once up to speed; figures: the car's lowest\n"
           "  minimum and highest top speed over the run, units/s; braking room: the least margin above the\n"
           "  minimum speed in a braking frame, units/s (down to minus one frame's braking is within the\n"
           "  rules); top room: the least margin below the top speed, units/s; held up: share of the time\n"
           "  a slower car ahead held this one back; outside: share of the time the car's centre was off\n"
           "  the road; worst: farthest beyond the road's edge, units, and at: where, in units along the\n"
           "  lap from the seam; contacts: touches begun with other cars; offset new, worn: mean distance\n"
           "  from the centre line, units, on tyres above 0.7 and below 0.3 of their life; tyre life: at\n"
           "  the end, 1 new to 0 worn out\n";
    out << "most time outside the track: " << Format("%.2f%%", worstOutside * 100.0) << "\n";
    out << "speeds within the cars' figures (top speed; no braking below the minimum): " << (speedsWithin ? "yes" : "no")
        << "\n";
    // Printed only when both groups have at least one car, which also rules out a division by
    // zero.
    if (newCount > 0 && wornCount > 0)
        out << "mean distance from the centre line: new tyres " << Format("%.2f", offsetNew / newCount)
            << ", worn tyres " << Format("%.2f", offsetWorn / wornCount) << "\n";
    // A touch appears in the count of both cars involved, so the sum is halved: 6 counted contacts
    // are 3 touches.
    out << "contacts between cars: " << contacts / 2 << "\n";
}

}  // namespace sim
