#!/usr/bin/env python3
"""The season's balance and economy as the strategy lab measures them, as the Markdown tables of
content/README.md: per circuit what a stop costs against a lap; per race the best strategy against
the best no-stop one; the undercuts won and tried; and the money of a season.

    tools/season_report.py [--sim build/release/app/sim/undercut-sim] [--seeds 200] [--jobs 4]

For every garage race it runs the lab on the strategies listed below (the three no-stops, the plain
strategy and the candidates the wider searches found best), on the same seeds for all. Python 3
standard library only.
"""

import argparse
import json
import os
import subprocess
import sys

NO_STOP = ["soft", "medium", "hard"]
# Mediums, and new mediums whenever the tyres are down to 30 %: what a player does without a plan.
PLAIN = "medium/30%/medium/30%/medium/30%/medium"
CANDIDATES = {
    "Saltmarsh Sprint": ["soft/lap1/hard", "hard/lap1/hard", "medium/lap2/hard", "soft/lap2/hard",
                         "medium/lap1/hard", "hard/lap3/soft"],
    "Harbour Hairpins": ["soft/lap2/soft", "medium/lap2/soft", "medium/lap2/medium", "soft/lap1/medium",
                         "hard/lap2/soft"],
    "Kestrel Pass Challenge": ["soft/lap2/medium", "soft/lap2/hard", "medium/lap3/medium", "medium/lap2/hard",
                               "hard/lap4/soft", "medium/lap4/soft"],
    "Ironvale Classic": ["soft/lap2/medium", "medium/lap3/medium", "soft/lap1/medium", "medium/lap1/medium",
                         "medium/lap2/medium", "soft/lap3/medium"],
    "Brightwater Trophy": ["medium/lap2/medium", "soft/lap1/hard", "soft/lap2/medium", "hard/lap2/medium",
                           "medium/lap1/hard", "medium/lap2/hard"],
    "Copperhill Climb": ["medium/lap3/soft", "medium/lap2/soft", "medium/lap2/medium", "medium/lap3/medium",
                         "medium/lap2/hard", "soft/lap2/hard"],
    "Thornwood Grand Prix": ["medium/lap2/medium", "medium/lap2/hard", "hard/lap2/medium", "medium/lap2/soft",
                             "hard/lap2/hard", "soft/lap2/medium"],
    "Dunmore Airfield 500": ["medium/lap2/medium", "medium/lap3/medium", "medium/lap2/hard", "medium/lap3/soft",
                             "soft/lap2/medium", "hard/lap3/medium"],
}
UPGRADES = 4 * (150 + 350 + 600 + 800 + 1000)  # four lines of five levels


def lab(sim, race, strategies, seeds, jobs):
    cmd = [sim, "--race", race, "--compare", *strategies, "--seeds", str(seeds), "--jobs", str(jobs), "--json"]
    out = subprocess.run(cmd, capture_output=True, text=True)
    if out.returncode not in (0, 1):
        sys.exit(f"{race}: {out.stderr.strip()}")
    return json.loads(out.stdout)


def mid_field(prizes, cars):
    return (prizes[(cars - 1) // 2] + prizes[cars // 2]) / 2


def season(tutorial, races, prize):
    """The tutorial, then the best open race every time, the next race bought as soon as the money
    is there and, once every race is bought, the upgrades. Returns the races it takes to own
    everything and after how many races each race was bought."""
    money, n, owed = tutorial, 1, UPGRADES
    owned = [r for r in races if r["open"]]
    locked = [r for r in races if not r["open"]]
    bought = []
    while (locked or owed > 0) and n < 500:
        n += 1
        money += prize(owned[-1])
        if locked and money >= locked[0]["cost"]:
            money -= locked[0]["cost"]
            bought.append((locked[0]["name"], n))
            owned.append(locked.pop(0))
        elif not locked:
            pay = min(money, owed)
            money, owed = money - pay, owed - pay
    return n, bought


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=os.path.join(here, "..", "build", "release", "app", "sim", "undercut-sim"))
    parser.add_argument("--seeds", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    content = json.load(open(os.path.join(here, "..", "content", "races.json")))["races"]
    tutorial = next(r for r in content if r.get("isTutorial"))
    garage = [r for r in content if not r.get("isTutorial")]

    tables = {}
    for r in garage:
        strategies = NO_STOP + [PLAIN] + [s for s in CANDIDATES.get(r["name"], []) if s != PLAIN]
        tables[r["name"]] = lab(args.sim, r["name"], strategies, args.seeds, args.jobs)
        print(f"measured {r['name']}", file=sys.stderr)

    print("circuits: | lap | stop | share |")
    for r in garage:
        t = tables[r["name"]]
        print(f"| {t['trackName']} | {t['lap']:.1f} s | {t['stopCost']:.1f} s | {100 * t['stopShareOfLap']:.1f} % |")

    print("\nbalance: | race | best: mean place (win, podium) | best no-stop: mean place | next best |")
    for r in garage:
        rows = tables[r["name"]]["strategies"]
        ranked = sorted(rows, key=lambda s: s["meanPlace"])
        best = ranked[0]
        nostop = min((s for s in rows if s["strategy"] in NO_STOP), key=lambda s: s["meanPlace"])
        vs = "" if nostop is best else f" ({nostop['vsBest']:+.2f} ± {nostop['vsBestCi95']:.2f} against the best)"
        nxt = ", ".join(f"`{s['strategy']}` {s['meanPlace']:.2f}" for s in ranked[1:3])
        print(f"| {r['name']} ({r['lapCount']} laps) | `{best['strategy']}`: {best['meanPlace']:.2f} ± "
              f"{best['meanPlaceCi95']:.2f} ({100 * best['winRate']:.0f} %, {100 * best['podiumRate']:.0f} %) | "
              f"`{nostop['strategy']}`: {nostop['meanPlace']:.2f}{vs} | {nxt} |")

    print("\nundercuts: | circuit | won / tried | the strategy that tried most: won / tried |")
    for r in garage:
        t = tables[r["name"]]
        won = sum(s["undercutWins"] for s in t["strategies"])
        tried = sum(s["undercutTries"] for s in t["strategies"])
        most = max(t["strategies"], key=lambda s: s["undercutTries"])
        print(f"| {t['trackName']} | {won} / {tried} | `{most['strategy']}`: {most['undercutWins']} / "
              f"{most['undercutTries']} |")

    races = []
    for r in garage:
        rows = {s["strategy"]: s for s in tables[r["name"]]["strategies"]}
        best = min(rows.values(), key=lambda s: s["meanPlace"])
        races.append({"name": r["name"], "cost": r["cost"], "open": r.get("defaultUnlocked", False),
                      "mid": mid_field(r["prizeTable"], r["carCount"]), "plain": rows[PLAIN]["meanPrize"],
                      "best": best["meanPrize"], "plainPlace": rows[PLAIN]["meanPlace"]})
    start = mid_field(tutorial["prizeTable"], tutorial["carCount"])
    print("\neconomy: | race | cost | mid-field prize | plain strategy: mean place, prize | best strategy: prize |")
    for x in races:
        print(f"| {x['name']} | {x['cost']} | {x['mid']:.0f} | {x['plainPlace']:.2f}, {x['plain']:.0f} | "
              f"{x['best']:.0f} |")
    for label, key in (("a steady mid-field finish", "mid"), ("the plain strategy", "plain"),
                       ("each race's best strategy", "best")):
        n, bought = season(start, races, lambda race: race[key])
        when = ", ".join(f"{name} after {k}" for name, k in bought)
        print(f"\nat {label}: everything owned after {n} races; bought: {when}")


if __name__ == "__main__":
    main()
