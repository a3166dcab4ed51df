/*
 * Converts between the text form of a race strategy and Scenes::PlayerStrategy. ParseStrategy cuts
 * the text at the slashes, takes the first piece as the starting compound and the rest in pairs of
 * time and compound, and checks each against the catalog and the race. StrategyText goes the other
 * way, from the struct back to text. On a fault the parser returns false with `out` partly filled,
 * so use it only after true.
 */
#include "app/sim/Strategy.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/NumberText.h"

namespace sim {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps empty pieces, so "soft//hard" gives three parts and an empty text gives one. There is thus
// at least one part, and ParseStrategy may read parts[0] unchecked.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

Properties::TyreRef Compound(const Content::Catalog& catalog, const std::string& word) {
    for (const Properties::TyreRef& t : catalog.Tyres())
        if (Lower(t->Name) == Lower(word) || Lower(t->Alias) == Lower(word)) return t;
    return nullptr;
}

std::string Compounds(const Content::Catalog& catalog) {
    std::string names;
    for (const Properties::TyreRef& t : catalog.Tyres()) names += (names.empty() ? "" : ", ") + t->Name;
    return names;
}

// The tolerance hides float noise: 0.3f times 100 is about 30.000001 and prints as "30%", while
// 0.125f prints as "12.5%".
std::string PercentText(float below) {
    const double percent = double(below) * 100.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, std::abs(percent - std::round(percent)) < 1e-4 ? "%.0f%%" : "%.1f%%",
                  percent);
    return buf;
}

}  // namespace

bool ParseStrategy(const std::string& text, const Content::Catalog& catalog,
                   const Properties::RacePropertiesSO& race, Scenes::PlayerStrategy& out,
                   std::string& error) {
    out = Scenes::PlayerStrategy{};
    const std::vector<std::string> parts = Split(text, '/');
    auto fail = [&](const std::string& why) {
        error = "strategy \"" + text + "\": " + why;
        return false;
    };
    auto compound = [&](const std::string& word, Properties::TyreRef& tyre) {
        tyre = Compound(catalog, word);
        if (tyre) return true;
        return fail("there is no compound \"" + word + "\" (compounds: " + Compounds(catalog) + ")");
    };
    // One start plus pairs makes an odd count: soft/lap2/hard has 3 parts, while soft/lap2 has 2
    // and lacks its compound.
    if (parts.size() % 2 == 0)
        return fail(
            "a stop is a time and a compound (START/WHEN/COMPOUND...), as in soft/lap2/hard or "
            "hard/25%/soft");
    if (!compound(parts[0], out.Tyre)) return false;
    if (race.IsTutorial && out.Tyre != race.StartTyre)
        return fail("the tutorial has no grid screen; its cars start on \"" + race.StartTyre->Name + "\"");

    // The lap of the latest lapN stop. Percentage stops leave it alone, so the ordering rule holds
    // between lap stops even with a percentage stop in between.
    int lastLap = 0;
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        Scenes::PlannedStop stop;
        const std::string when = Lower(parts[i]);
        if (when.rfind("lap", 0) == 0) {
            if (!engine::ParseNumber(when.substr(3), stop.Lap) || stop.Lap < 1)
                return fail("\"" + parts[i] + "\" is not a lap: write lap1, lap2, ...");
            if (stop.Lap >= race.LapCount)
                return fail("a stop on lap " + std::to_string(stop.Lap) +
                            " is never made: the pit entry takes no car on " + "the last lap of a " +
                            std::to_string(race.LapCount) + "-lap race");
            if (stop.Lap <= lastLap)
                return fail("the stop on lap " + std::to_string(stop.Lap) + " comes after one on lap " +
                            std::to_string(lastLap) + ": one stop a lap, in order");
            lastLap = stop.Lap;
        } else if (!when.empty() && when.back() == '%') {
            double percent = 0.0;
            if (!engine::ParseNumber(when.substr(0, when.size() - 1), percent) || !std::isfinite(percent) ||
                percent <= 0.0 || percent >= 100.0)
                return fail("\"" + parts[i] +
                            "\" is not a tyre life: write a percentage above 0 and below 100, as 25%");
            // Stored as a share, so 25% becomes 0.25. Lap is left at its default, and StrategyText
            // tells the two kinds of stop apart by Lap > 0.
            stop.Below = float(percent / 100.0);
        } else {
            return fail("\"" + parts[i] +
                        "\" is not a time for a stop: write lapN or a tyre life such as 25%");
        }
        std::string name = parts[i + 1];
        const std::string repair = "+repair";
        // The name must be longer than the suffix, so that something is left to look up:
        // "soft+repair" becomes "soft", while a bare "+repair" stays whole and is looked up as a
        // compound.
        if (name.size() > repair.size() && Lower(name.substr(name.size() - repair.size())) == repair) {
            stop.Repair = true;
            name.resize(name.size() - repair.size());
        }
        if (!compound(name, stop.Tyre)) return false;
        out.Stops.push_back(stop);
    }
    return true;
}

// "-" and "same" stand for a tyre that is not set. ParseStrategy sets each tyre or fails, so they
// show up just for strategies built in another way.
std::string StrategyText(const Scenes::PlayerStrategy& s) {
    std::string text = s.Tyre ? s.Tyre->Name : std::string("-");
    for (const Scenes::PlannedStop& stop : s.Stops) {
        text += '/';
        text += stop.Lap > 0 ? "lap" + std::to_string(stop.Lap) : PercentText(stop.Below);
        text += '/';
        text += stop.Tyre ? stop.Tyre->Name : std::string("same");
        if (stop.Repair) text += "+repair";
    }
    return text;
}

}  // namespace sim
