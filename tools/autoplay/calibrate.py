#!/usr/bin/env python3
"""Fits the defenders' strength of content/balance/world.json to the ratio the design aims at, by play.

    tools/autoplay/calibrate.py [--from 4] [--to 215] [--band-from 75] [--idle-from 96 [--idle-rounds 10]] [--write]

The design (docs/balance.md) asks that when the active player can first fight a region (the army
at home as strong again as the one the last war took along) its adjusted strength is a fixed share
of the enemy's: RATIO_FIRST_CONTINENT on the first continent, RATIO after it. The fit goes region
by region, from the first on: it plays the active player for ten hours (the autoplay, on a copy of
content/ in /tmp/calibrate), reads the ratio at that region's first chance and moves the region's
`enemyDefensivePow`, and every later region's with it, by the ratio over its aim. Nothing the
player does before that chance depends on the region's defenders, so one or two plays settle each
region; the regions the active player does not reach in ten hours keep the shape of the curve.
The opening ramp (regions 1 to 3, before the army has grown from the four recruits) and the first
region are authored, not fitted.

The idle player, three visits a day, reaches the active player's last regions within days, with an
army that days of training have made far stronger. With --idle-from N the regions from N on are
then fitted to the idle player's schedule instead: one region every IDLE_DAYS_PER_REGION days
after it fought region N − 1. Each round plays thirty idle days and moves each region by the
square root of the army's strength at its scheduled moment over its strength when it fought the
region (or, not reached, over the region's defenders), so that the rounds settle. No region of the
idle fit is made more than MAX_STEP times the one before.

The two fits meet far apart: the idle player's army after three days is dozens of times the active
player's after ten hours. With --band-from B the regions from B to N − 1 are fitted to neither but
grow geometrically from region B − 1 (the last of the active fit) into region N (the first of the
idle fit), laid again after every idle round, so that an active player who keeps going meets a
steady climb instead of a wall.

--write copies the result into content/balance/world.json.
"""
import argparse
import bisect
import csv
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "build", "test", "idlefront_autoplay")
WORK = "/tmp/calibrate"

RATIO_FIRST_CONTINENT = 0.9
RATIO = 0.95
ACTIVE_HOURS = 10.0
IDLE_DAYS = 30
IDLE_DAYS_PER_REGION = 0.6
MAX_STEP = 1.5


def aim(region):
    return RATIO_FIRST_CONTINENT if region < 16 else RATIO


def first_chances(world, content):
    write_content(world, content)
    out = os.path.join(WORK, "active")
    subprocess.run([TOOL, "--player", "active", "--hours", str(ACTIVE_HOURS), "--content", content, "--out", out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "chances.csv"), newline="") as f:
        return {int(c["region"]): float(c["ratio"]) for c in csv.DictReader(f) if int(c["run"]) == 0}


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def write_content(world, content):
    with open(os.path.join(content, "balance", "world.json"), "w") as f:
        json.dump(world, f, indent=1)


def set_defenders(world, d):
    for k, reg in enumerate(world["regions"]):
        reg["enemyDefensivePow"] = float(f"{d[k]:.4g}")


def lay_band(d, band_from, first):
    """Regions band_from .. first - 1 grow by one factor from region band_from - 1 into region first."""
    step = (d[first] / d[band_from - 1]) ** (1.0 / (first - band_from + 1))
    for r in range(band_from, first):
        d[r] = d[band_from - 1] * step ** (r - band_from + 1)
    return step


def fit_idle(world, content, first, rounds, band_from=None):
    """Moves the regions from `first` on to the idle player's schedule, round by round."""
    d = [r["enemyDefensivePow"] for r in world["regions"]]
    out = os.path.join(WORK, "idle")
    for round_no in range(rounds + 1):
        if band_from is not None:
            step = lay_band(d, band_from, first)
            set_defenders(world, d)
            print(f"band {band_from}-{first - 1}: {step:.3f} a region", flush=True)
        write_content(world, content)
        subprocess.run([TOOL, "--player", "idle", "--days", str(IDLE_DAYS), "--content", content, "--out", out],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples, decisions = rows(os.path.join(out, "samples.csv")), rows(os.path.join(out, "decisions.csv"))
        days = [max([int(s["regions"]) for s in samples if float(s["t"]) < (k + 1) * 86400] or [0])
                for k in range(IDLE_DAYS)]
        print(f"idle round {round_no}: regions at each day's end {' '.join(map(str, days))}", flush=True)
        if round_no == rounds:
            break  # the last round only plays: what is written is what was measured
        times, best, strength = [], 0.0, []
        for s in samples:
            best = max(best, float(s["adjusted"]))
            times.append(float(s["t"]))
            strength.append(best)

        def at(t):
            return strength[max(0, min(bisect.bisect_right(times, t) - 1, len(strength) - 1))]

        wars = {}
        for x in decisions:
            if x["decision"].startswith("war "):
                wars.setdefault(int(x["decision"].split()[1]), float(x["t"]))
        if first - 1 not in wars:
            sys.exit(f"the idle player did not reach region {first - 1}")
        start, end = wars[first - 1], float(samples[-1]["t"])
        new, last = list(d), first - 1
        for r in range(first, len(d)):
            target = start + 86400 * IDLE_DAYS_PER_REGION * (r - first + 1)
            if target > end:
                break
            factor = at(target) / max(at(wars[r]), 1e-9) if r in wars else 0.97 * at(target) / d[r]
            new[r] = d[r] * min(max(factor, 0.001), 1000.0) ** 0.5
            last = r
        for r in range(first, len(d)):
            if r > last:
                new[r] = new[r - 1] * d[r] / d[r - 1]  # beyond the thirty days the curve keeps its shape
            new[r] = min(max(new[r], new[r - 1] * 1.02), new[r - 1] * MAX_STEP)
        d = new
        set_defenders(world, d)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--from", dest="first", type=int, default=4, help="the first region the fit moves")
    ap.add_argument("--to", dest="last", type=int, default=215, help="the last region the fit moves")
    ap.add_argument("--idle-from", type=int, default=None, help="the first region fitted to the idle player")
    ap.add_argument("--band-from", type=int, default=None,
                    help="the first region of the climb from the active fit into the idle fit")
    ap.add_argument("--idle-rounds", type=int, default=10)
    ap.add_argument("--write", action="store_true")
    args = ap.parse_args()
    shutil.rmtree(WORK, ignore_errors=True)
    content = os.path.join(WORK, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    with open(os.path.join(content, "balance", "world.json")) as f:
        world = json.load(f)
    d = [r["enemyDefensivePow"] for r in world["regions"]]
    fitted_by_idle = args.band_from if args.band_from is not None else args.idle_from
    if args.band_from is not None and (args.idle_from is None or not 0 < args.band_from < args.idle_from):
        sys.exit("--band-from needs an --idle-from after it")
    last = min(args.last, len(d) - 1, (fitted_by_idle - 1) if fitted_by_idle is not None else len(d))
    for r in range(args.first, last + 1):
        ratio, reached = None, True
        for _ in range(3):
            chances = first_chances(world, content)
            ratio = chances.get(r)
            if ratio is None:
                # Won before it was the weakest open region (the player took it for its income):
                # it has no first chance of its own.
                reached = max(chances, default=-1) > r
                break
            factor = ratio / aim(r)
            for k in range(r, len(d)):
                d[k] *= factor
            set_defenders(world, d)
            if abs(factor - 1) < 0.03:
                break
        if not reached:
            print(f"region {r}: not reached in {ACTIVE_HOURS:g} hours; the rest keeps its shape", flush=True)
            break
        if ratio is None:
            continue
        print(f"region {r}: {d[r]:.4g} ({d[r] / d[r - 1]:.3f} × the region before)", flush=True)
    if args.idle_from is not None:
        fit_idle(world, content, args.idle_from, args.idle_rounds, args.band_from)
    if args.write:
        write_world(world, os.path.join(ROOT, "content", "balance", "world.json"))
    return 0


def write_world(world, path):
    """The shipped layout: the combat constants, then one region a line."""
    lines = ["{", '  "combat": ' + json.dumps(world["combat"]) + ",", '  "regions": [']
    for k, r in enumerate(world["regions"]):
        lines.append("    " + json.dumps(r) + ("," if k + 1 < len(world["regions"]) else ""))
    lines += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
