/*
 * Runs each given strategy over the same seeds in workers and turns the flat array of results into
 * a text table, a JSON object or an SVG chart. RunLab parses the strategies and has RunInWorkers
 * call RunOne for each index; Summarise then relies on the same index layout to sort the records
 * back by strategy and seed. Results are kept by index, so the order in which jobs finish doesn't
 * matter. FormatLabTable and PlotPlaces just read the finished table, whose race, track, lap and
 * first seed fields RunLab fills in after Summarise.
 */
#include "app/sim/Lab.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>

#include "app/sim/SimContent.h"
#include "app/sim/Strategy.h"
#include "app/sim/Workers.h"
#include "game/Scenes/RaceSimulation.h"

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace sim {

namespace {

// snprintf cuts the text at 63 characters, so a huge value loses its tail instead of overrunning
// the buffer.
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Rounds to whole percents: 0.333 gives "33%", and 0.004 shows as "0%".
std::string Percent(double share) {
    return Fixed(share * 100.0, 0) + "%";
}

// Returns the string with its quotes. Control characters are dropped rather than escaped, which
// keeps the JSON valid but loses line breaks and tabs.
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there,
        // compare below 0x20 and be dropped.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// Works character by character, so the & of an entity it has just added is not escaped again. The
// single quote passes through, so attribute values must stand in double quotes.
std::string Xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Two-sided 95 % quantile of Student's t with `df` degrees of freedom.
double T95(int df) {
    static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                   2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                   2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    // No degrees of freedom means no interval; this also keeps the index below from going
    // negative.
    if (df < 1) return 0.0;
    if (df <= 30) return table[df - 1];
    // Past the table a simple curve stands in: 31 gives about 2.037, just under the last entry's
    // 2.042, and the value falls towards 1.96 as df grows.
    return 1.96 + 2.4 / double(df);
}

// Mean and the half width of its 95 % interval.
std::pair<double, double> MeanAndInterval(const std::vector<double>& v) {
    if (v.empty()) return {0.0, 0.0};
    double sum = 0.0;
    for (double x : v) sum += x;
    const double mean = sum / double(v.size());
    // One value has no measurable spread, so a half width of 0 here means unknown, not exact.
    if (v.size() < 2) return {mean, 0.0};
    double squares = 0.0;
    for (double x : v) squares += (x - mean) * (x - mean);
    // Divides by n - 1, the sample's estimate. For {1, 3} the mean is 2, the squares sum to 2 and
    // sd is 1.414, so the half width is 12.706 * 1.414 / 1.414 = 12.706.
    const double sd = std::sqrt(squares / double(v.size() - 1));
    return {mean, T95(int(v.size()) - 1) * sd / std::sqrt(double(v.size()))};
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: {1, 2, 4, 9} gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// With `left` the text stands at the left and the spaces follow it. Text already as wide as the
// column is returned whole, so a long cell shifts the rest of the row.
std::string Pad(const std::string& s, size_t width, bool left = true) {
    if (s.size() >= width) return s;
    return left ? s + std::string(width - s.size(), ' ') : std::string(width - s.size(), ' ') + s;
}

// One race of the lab, in a worker.
void RunOne(const Content::CatalogRef& catalog, const Scenes::RaceSimulationOptions& base,
            const Scenes::PlayerStrategy& strategy, uint64_t seed, LabRecord& r) {
    // The base options are shared by all the races, so the strategy and seed go into a copy. The
    // counters in `r` are added to below, so the record must start as zeros.
    Scenes::RaceSimulationOptions options = base;
    options.Player = strategy;
    options.Seed = seed;
    const Scenes::RaceReport report = Scenes::SimulateRace(catalog, options);
    std::vector<double> clean;
    for (const Scenes::CarReport& c : report.Cars) {
        // A negative Lost is left out of both the sum and the count, so it can't pull down the
        // mean cost.
        for (const Scenes::PitStopReport& p : c.PitStops)
            if (p.Lost >= 0.0) {
                r.stopLossSum += p.Lost;
                ++r.stopSamples;
            }
        // A stop on lap 5 rules out laps 5 and 6, that is LapTimes[4] and LapTimes[5].
        for (size_t l = 1; l < c.LapTimes.size(); ++l) {
            const int lap = int(l) + 1;  // LapTimes[0] is lap 1, from the standing start
            const bool stopped =
                std::any_of(c.PitStops.begin(), c.PitStops.end(), [lap](const Scenes::PitStopReport& p) {
                    return p.Lap == lap || p.Lap + 1 == lap;  // the lap into the pits and the lap out of them
                });
            if (!stopped) clean.push_back(c.LapTimes[l]);
        }
        // Opponents add to the stop costs and the clean laps above; the fields below belong to the
        // player alone.
        if (!c.IsPlayer) continue;
        r.place = c.Place;
        r.finished = c.Finished ? 1 : 0;
        r.lapsDown = c.LapsDown;
        r.stops = int32_t(c.PitStops.size());
        // A lapped car covers fewer laps, so its time can't be averaged with full distances.
        // Summarise skips the 0.
        r.raceTime = c.Finished && c.LapsDown == 0 ? c.RaceTime : 0.0;
    }
    r.cleanLapMedian = Median(clean);
    r.reward = report.Reward;
    r.problems = int32_t(report.Problems.size());
    // The record is plain bytes, so the message goes into its fixed array, cut to 199 characters
    // and a terminator.
    if (!report.Problems.empty())
        std::snprintf(r.problem, sizeof r.problem, "%s", report.Problems.front().c_str());
    for (const Scenes::UndercutReport& u : report.Undercuts) {
        ++r.undercutTries;
        if (u.Won) ++r.undercutWins;
    }
}

// A terminal gets one line rewritten on each call; other output gets a line when a new tenth is
// reached. With 200 races, 20 done prints and 21 to 39 stay silent. The last race is let through
// in either case.
void Progress(std::ostream& err, size_t done, size_t total, double seconds, bool terminal, int& lastTenth) {
    const int tenth = total ? int(done * 10 / total) : 10;
    if (!terminal && tenth == lastTenth && done != total) return;
    lastTenth = tenth;
    // The trailing spaces wipe what a longer earlier line may have left behind after the carriage
    // return.
    err << (terminal ? "\r" : "") << "lab: " << done << "/" << total << " races, " << Fixed(seconds, 1)
        << " s" << (terminal ? "   " : "\n");
    // The terminal line has no newline, so without the flush it could sit in a buffer.
    err.flush();
}

}  // namespace

LabTable Summarise(const std::vector<std::string>& names, const std::vector<LabRecord>& records, int cars) {
    LabTable t;
    const size_t n = names.size();
    t.Cars = cars;
    // Expects a whole number of records per strategy: 60 records for 3 names are 20 seeds. Without
    // names the 0 avoids a division by zero.
    t.Seeds = n ? int(records.size() / n) : 0;
    std::vector<std::vector<double>> places(n);
    std::vector<double> laps;
    double lossSum = 0.0;
    for (size_t i = 0; i < records.size(); ++i) {
        const LabRecord& r = records[i];
        // Appending in index order keeps places[s][k] on the k-th seed for every strategy, which
        // the paired comparison below depends on.
        places[i % n].push_back(double(r.place));
        lossSum += r.stopLossSum;
        t.StopSamples += r.stopSamples;
        // A race without a clean lap reports 0, which would drag the median down.
        if (r.cleanLapMedian > 0.0) laps.push_back(r.cleanLapMedian);
        if (r.problems > 0) {
            ++t.RacesWithProblems;
            if (t.Problems.size() < 5) t.Problems.push_back(r.problem);
        }
    }
    // Weighted by stop, not by race: a race with many stops counts for more.
    t.StopCost = t.StopSamples ? lossSum / double(t.StopSamples) : 0.0;
    t.Lap = Median(laps);

    size_t best = 0;
    for (size_t s = 0; s < n; ++s) {
        StrategyStats st;
        st.Strategy = names[s];
        st.Races = t.Seeds;
        // Keeps at least one bucket, even for a car count of 0.
        st.Places.assign(size_t(std::max(cars, 1)), 0);
        std::tie(st.MeanPlace, st.MeanPlaceCi) = MeanAndInterval(places[s]);
        double raceTime = 0.0, stops = 0.0, prize = 0.0;
        int timed = 0;
        // Steps over the other strategies' records: with 3 strategies, s = 1 visits 1, 4, 7 and so
        // on.
        for (size_t k = s; k < records.size(); k += n) {
            const LabRecord& r = records[k];
            // The check keeps a place outside the field, such as 0, from indexing out of bounds;
            // such a race is in no bucket, so the shares can then sum to less than 100%.
            if (r.place >= 1 && r.place <= cars) ++st.Places[size_t(r.place - 1)];
            // The comparison adds 1 or 0, so this is a count until it is divided by the races
            // below.
            st.WinRate += r.place == 1;
            st.PodiumRate += r.place >= 1 && r.place <= 3;
            // Timed races have their own count, so races without a time don't shorten the mean.
            if (r.raceTime > 0.0) raceTime += r.raceTime, ++timed;
            stops += r.stops;
            prize += r.reward;
            st.UndercutTries += r.undercutTries;
            st.UndercutWins += r.undercutWins;
        }
        // With no seeds this divides by 1, so the rates come out as 0 instead of NaN.
        const double races = std::max(1, t.Seeds);
        st.WinRate /= races;
        st.PodiumRate /= races;
        st.MeanRaceTime = timed ? raceTime / timed : 0.0;
        st.MeanStops = stops / races;
        st.MeanPrize = prize / races;
        t.Strategies.push_back(std::move(st));
        // The lowest mean place wins, and the strict comparison leaves a tie with the strategy
        // given first.
        if (t.Strategies[s].MeanPlace < t.Strategies[best].MeanPlace) best = s;
    }
    if (n > 0) {
        t.Strategies[best].Best = true;
        // Needs a second pass, because the best strategy is known only once all the means are.
        for (size_t s = 0; s < n; ++s) {
            std::vector<double> d;
            // Pairing by seed cancels what the seeds have in common: places {2, 4, 3} against {1,
            // 3, 2} differ by 1 each time, giving 1 ± 0 although each list varies. The best
            // strategy against itself gives 0 ± 0.
            for (size_t k = 0; k < places[s].size(); ++k) d.push_back(places[s][k] - places[best][k]);
            std::tie(t.Strategies[s].VsBest, t.Strategies[s].VsBestCi) = MeanAndInterval(d);
        }
    }
    return t;
}

std::string FormatLabTable(const LabTable& t, bool json) {
    std::string out;
    if (json) {
        out += "{\"race\":" + Json(t.Race) + ",\"track\":" + Json(t.Track) +
               ",\"trackName\":" + Json(t.TrackName) + ",\"laps\":" + std::to_string(t.Laps) +
               ",\"cars\":" + std::to_string(t.Cars) + ",\"seeds\":" + std::to_string(t.Seeds) +
               ",\"firstSeed\":" + std::to_string(t.FirstSeed) + ",\"strategies\":[";
        for (size_t i = 0; i < t.Strategies.size(); ++i) {
            const StrategyStats& s = t.Strategies[i];
            if (i) out += ',';
            // Rates are written as fractions from 0 to 1 here, while the text table shows
            // percents.
            out += "{\"strategy\":" + Json(s.Strategy) + ",\"races\":" + std::to_string(s.Races) +
                   ",\"meanPlace\":" + Fixed(s.MeanPlace, 4) +
                   ",\"meanPlaceCi95\":" + Fixed(s.MeanPlaceCi, 4) +
                   ",\"best\":" + (s.Best ? "true" : "false") + ",\"vsBest\":" + Fixed(s.VsBest, 4) +
                   ",\"vsBestCi95\":" + Fixed(s.VsBestCi, 4) + ",\"winRate\":" + Fixed(s.WinRate, 4) +
                   ",\"podiumRate\":" + Fixed(s.PodiumRate, 4) +
                   ",\"meanRaceTime\":" + Fixed(s.MeanRaceTime, 3) +
                   ",\"meanStops\":" + Fixed(s.MeanStops, 3) + ",\"meanPrize\":" + Fixed(s.MeanPrize, 2) +
                   ",\"undercutTries\":" + std::to_string(s.UndercutTries) +
                   ",\"undercutWins\":" + std::to_string(s.UndercutWins) + ",\"places\":[";
            for (size_t p = 0; p < s.Places.size(); ++p) out += (p ? "," : "") + std::to_string(s.Places[p]);
            out += "]}";
        }
        // Without a clean lap there is nothing to divide by, so the share is written as 0 to keep
        // the number valid.
        out += "],\"stopCost\":" + Fixed(t.StopCost, 3) +
               ",\"stopSamples\":" + std::to_string(t.StopSamples) + ",\"lap\":" + Fixed(t.Lap, 3) +
               ",\"stopShareOfLap\":" + Fixed(t.Lap > 0.0 ? t.StopCost / t.Lap : 0.0, 4) +
               ",\"racesWithProblems\":" + std::to_string(t.RacesWithProblems) + ",\"problems\":[";
        for (size_t i = 0; i < t.Problems.size(); ++i) out += (i ? "," : "") + Json(t.Problems[i]);
        return out + "]}\n";
    }

    // 8 is the length of the heading "strategy", so the column fits its heading even when the
    // names are shorter.
    size_t width = 8;
    for (const StrategyStats& s : t.Strategies) width = std::max(width, s.Strategy.size());
    width += 2;
    out += t.Race + " on " + t.TrackName + " (" + t.Track + "): " + std::to_string(t.Laps) + " laps, " +
           std::to_string(t.Cars) + " cars; the player's car over " + std::to_string(t.Seeds) +
           " seeds from " + std::to_string(t.FirstSeed) + " for each strategy\n\n";
    out += Pad("strategy", width) + Pad("mean place (95%)", 18) + Pad("vs best", 16) + Pad("win", 6, false) +
           Pad("podium", 8, false) + Pad("race time", 12, false) + Pad("stops", 7, false) +
           Pad("prize", 7, false) + Pad("undercuts", 11, false) + "\n";
    for (const StrategyStats& s : t.Strategies) {
        std::string vs = "best";
        if (!s.Best) {
            // Fixed writes only a minus sign, so the plus is added here. A positive difference
            // means a worse finishing place.
            vs = s.VsBest >= 0 ? "+" : "";
            vs += Fixed(s.VsBest, 2) + " ± " + Fixed(s.VsBestCi, 2);
        }
        // The dash tells "none tried" from tries that all failed, which read like "0/3".
        const std::string undercuts =
            s.UndercutTries ? std::to_string(s.UndercutWins) + "/" + std::to_string(s.UndercutTries) : "-";
        out += Pad(s.Strategy, width) + Pad(Fixed(s.MeanPlace, 2) + " ± " + Fixed(s.MeanPlaceCi, 2), 18) +
               Pad(vs, 16) + Pad(Percent(s.WinRate), 6, false) + Pad(Percent(s.PodiumRate), 8, false) +
               Pad(s.MeanRaceTime > 0.0 ? Fixed(s.MeanRaceTime, 1) + " s" : "-", 12, false) +
               Pad(Fixed(s.MeanStops, 2), 7, false) + Pad(Fixed(s.MeanPrize, 0), 7, false) +
               Pad(undercuts, 11, false) + "\n";
    }
    out += "\nplaces, share of the races\n" + Pad("", width);
    for (int p = 1; p <= t.Cars; ++p) out += Pad("P" + std::to_string(p), 5, false);
    out += "\n";
    for (const StrategyStats& s : t.Strategies) {
        out += Pad(s.Strategy, width);
        for (int count : s.Places) out += Pad(Percent(s.Races ? double(count) / s.Races : 0.0), 5, false);
        out += "\n";
    }
    out += "\n";
    if (t.StopSamples > 0 && t.Lap > 0.0)
        out += "a stop costs " + Fixed(t.StopCost, 1) + " s (mean of " + std::to_string(t.StopSamples) +
               " stops of every car), " + Fixed(100.0 * t.StopCost / t.Lap, 1) + "% of a " + Fixed(t.Lap, 1) +
               " s lap (median lap without a stop)\n";
    else
        out += "no stop was made, so what one costs is not known\n";
    // The gap comes from the simulation's own constant, so this legend follows it when it changes.
    out +=
        "vs best: the mean difference in place from the best strategy, seed by seed, with its 95% interval;\n"
        "undercuts: stops made within " +
        Fixed(Scenes::kUndercutGap, 0) + " s behind the car ahead, which stopped later: won / tried\n";
    if (t.RacesWithProblems == 0) {
        out += "every race passed its checks\n";
    } else {
        out += std::to_string(t.RacesWithProblems) + " race(s) failed their checks, for example:\n";
        for (const std::string& p : t.Problems) out += "  - " + p + "\n";
    }
    return out;
}

// Draws all panels to one share scale, so that bars can be compared across strategies. Only the
// first panel carries the axis labels.
std::string PlotPlaces(const LabTable& t) {
    const int panelW = 240, panelH = 250, left = 50, top = 76, bottom = 40, gap = 20;
    const int n = int(t.Strategies.size());
    // Three strategies give 50 + 720 + 40 + 20 = 830 pixels; the last 20 are the right margin.
    const int width = left + n * panelW + (n - 1) * gap + 20;
    const int height = top + panelH + bottom;
    // Starting above zero keeps the divisions by `peak` valid when every share is 0.
    double peak = 0.05;
    for (const StrategyStats& s : t.Strategies)
        for (int c : s.Places) peak = std::max(peak, s.Races ? double(c) / s.Races : 0.0);
    const double tick = peak <= 0.3 ? 0.05 : 0.1;
    // Rounds the top up to a whole tick: 0.33 with ticks of 0.1 becomes 0.4. The 1e-9 stops
    // rounding error from adding an empty tick to a peak that already lies on one.
    peak = std::ceil(peak / tick - 1e-9) * tick;
    const char* colours[] = {"#2a6fdb", "#e8322b", "#2e9e44", "#f5a623",
                             "#8e44ad", "#16a5a5", "#d35400", "#7f8c8d"};

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"22\" font-size=\"15\">" +
           Xml(t.Race + " (" + std::to_string(t.Laps) + " laps, " + std::to_string(t.Seeds) +
               " seeds): the player's place") +
           "</text>\n";
    for (int s = 0; s < n; ++s) {
        const StrategyStats& st = t.Strategies[size_t(s)];
        const int x0 = left + s * (panelW + gap);
        // SVG's y grows downwards, so the base has the larger y and a bar starts at base - h.
        const int base = top + panelH;
        svg += "<text x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(top - 22) +
               "\" font-weight=\"bold\">" + Xml(st.Strategy) + "</text>\n";
        svg += "<text x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(top - 8) + "\">mean " +
               Fixed(st.MeanPlace, 2) + " ± " + Fixed(st.MeanPlaceCi, 2) + (st.Best ? " (best)" : "") +
               "</text>\n";
        svg += "<line x1=\"" + std::to_string(x0) + "\" y1=\"" + std::to_string(base) + "\" x2=\"" +
               std::to_string(x0 + panelW) + "\" y2=\"" + std::to_string(base) + "\" stroke=\"#444\"/>\n";
        const int places = int(st.Places.size());
        // Eight places make slots of 30 pixels; each bar is 26 wide, with 2 free on either side.
        const double barW = double(panelW) / std::max(1, places);
        for (int p = 0; p < places; ++p) {
            const double share = st.Races ? double(st.Places[size_t(p)]) / st.Races : 0.0;
            const double h = panelH * share / peak;
            // The colours repeat from the ninth strategy on.
            svg += "<rect x=\"" + Fixed(x0 + p * barW + 2, 1) + "\" y=\"" + Fixed(base - h, 1) +
                   "\" width=\"" + Fixed(barW - 4, 1) + "\" height=\"" + Fixed(h, 1) + "\" fill=\"" +
                   colours[s % 8] + "\"/>\n";
            svg += "<text x=\"" + Fixed(x0 + p * barW + barW / 2, 1) + "\" y=\"" + std::to_string(base + 15) +
                   "\" text-anchor=\"middle\">" + std::to_string(p + 1) + "</text>\n";
        }
        // The mean place as a mark on the axis.
        const double mx = x0 + (st.MeanPlace - 0.5) * barW;
        // Place p has its centre at (p - 0.5) slots, hence the half taken off: with 30 pixel slots
        // a mean of 2.5 lies 60 pixels in, on the border between P2 and P3.
        svg += "<line x1=\"" + Fixed(mx, 1) + "\" y1=\"" + std::to_string(top) + "\" x2=\"" + Fixed(mx, 1) +
               "\" y2=\"" + std::to_string(base) + "\" stroke=\"#222\" stroke-dasharray=\"4 3\"/>\n";
    }
    // The share axis, on the left of the first panel.
    const int ticks = int(std::lround(peak / tick));
    // `ticks` is rounded, not truncated, so a quotient a hair under a whole number doesn't lose
    // the top label. A peak of 0.4 gives five labels, 0% to 40%.
    for (int k = 0; k <= ticks; ++k) {
        const double share = tick * k;
        const double y = top + panelH - panelH * share / peak;
        // The 4 pixels lower the text's baseline so that the label looks centred on its height.
        svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + Fixed(y + 4, 1) +
               "\" text-anchor=\"end\">" + Percent(share) + "</text>\n";
    }
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(height - 8) +
           "\">place at the finish (share of the races; the dashed line is the mean)</text>\n";
    return svg + "</svg>\n";
}

int RunLab(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const Content::CatalogRef catalog = LoadContent(options, err);
    if (!catalog) return 2;
    const Properties::RaceRef race = FindRace(options, *catalog, err);
    if (!race) return 2;
    std::vector<Scenes::PlayerStrategy> strategies;
    std::vector<std::string> names;
    // All strategies are parsed before any race starts, so a mistake in the last one costs no
    // simulation time.
    for (const std::string& text : options.compare) {
        Scenes::PlayerStrategy s;
        std::string error;
        if (!ParseStrategy(text, *catalog, *race, s, error)) {
            err << "undercut-sim: --compare: " << error << "\n";
            return 2;
        }
        strategies.push_back(s);
        // The label is made from the parsed strategy, not from the text as it was typed.
        names.push_back(StrategyText(s));
    }

    Scenes::RaceSimulationOptions base;
    base.Race = race;
    base.FrameTime = options.frameTime;
    const size_t count = strategies.size() * size_t(options.seeds);
    // The vector sets every field to zero.
    std::vector<LabRecord> records(count);
    const int jobs = options.jobs > 0 ? options.jobs : AvailableCores();
#if defined(__EMSCRIPTEN__)
    const bool terminal = false;
#else
    // Descriptor 2 is standard error, where the progress is expected to go; redirected to a file,
    // it gets separate lines.
    const bool terminal = isatty(2);
#endif
    // A steady clock keeps the elapsed time right when the system time is adjusted.
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // No real tenth is -1, so the first call prints.
    int lastTenth = -1;
    std::string error;
    // Neighbouring indices share a seed: with 3 strategies from seed 100, index 7 is strategy 1 on
    // seed 102. Summarise undoes this same mapping, so the two must change together.
    const bool ok = RunInWorkers(
        count, sizeof(LabRecord), jobs, records.data(),
        [&](size_t i, void* record) {
            RunOne(catalog, base, strategies[i % strategies.size()], options.seed + i / strategies.size(),
                   *static_cast<LabRecord*>(record));
        },
        [&](size_t done) { Progress(err, done, count, elapsed(), terminal, lastTenth); }, error);
    // Ends the line that the carriage returns kept rewriting, so later messages start on their
    // own.
    if (terminal) err << "\n";
    // A failed run prints no table, since some records may never have been filled.
    if (!ok) {
        err << "undercut-sim: " << error << "\n";
        return 3;
    }
    // There can't be more busy jobs than races, so the smaller number is reported.
    err << "lab: " << count << " races in " << Fixed(elapsed(), 1) << " s on "
        << std::min<size_t>(size_t(jobs), count) << " jobs\n";

    LabTable table = Summarise(names, records, race->CarCount);
    table.Race = race->Name;
    table.Track = race->Track;
    const Content::TrackRef track = catalog->TrackOf(*race);
    // Falls back to the race's own track text when the catalog has no such track.
    table.TrackName = track ? track->DisplayName : race->Track;
    table.Laps = race->LapCount;
    table.FirstSeed = options.seed;
    // Printed before the plot is tried, so a plot that can't be written doesn't cost the table.
    out << FormatLabTable(table, options.json);
    if (!options.plot.empty()) {
        std::ofstream file(options.plot, std::ios::binary | std::ios::trunc);
        file << PlotPlaces(table);
        // A failed open also leaves the stream in a failed state, so one test after the write
        // covers both.
        if (!file) {
            err << "undercut-sim: --plot: cannot write \"" << options.plot << "\"\n";
            return 2;
        }
    }
    return table.RacesWithProblems == 0 ? 0 : 1;
}

}  // namespace sim
