#!/usr/bin/env python3
"""Fits the defenders' strength of content/balance/world.json to a schedule, by play.

    tools/autoplay/calibrate.py [--rounds N] [--write]

Each round plays the active player for ten hours and the idle player for thirty days (the
autoplay, on a copy of content/ in /tmp/calibrate), then moves each region's `enemyDefensivePow`
so that the army reaches it at its scheduled moment: the strength the army had at the scheduled
moment over the strength it had when it fought the region. The active player's schedule covers the
regions it reaches in ten hours (ACTIVE_HOURS), the idle player's the rest (IDLE_DAYS_PER_REGION);
regions neither reaches continue the curve by its last growth. --write copies the result into
content/balance/world.json. The schedule itself is the design (docs/balance.md); this only finds
the numbers that play it.
"""
import argparse
import bisect
import csv
import json
import math
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "build", "test", "idlefront_autoplay")
WORK = "/tmp/calibrate"

# The active player's schedule: the first war at once, the first continent (16 regions) at 2.2
# hours, about 32 regions in ten hours.
FIRST_CONTINENT_HOURS = 2.2
SHAPE = 1.6
ACTIVE_HOURS = 10.0
# Beyond the active player's ten hours, the idle player takes one region in this many days.
IDLE_DAYS_PER_REGION = 0.75


def active_target(i):
    return 3600 * FIRST_CONTINENT_HOURS * (i / 15) ** SHAPE


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def strength_curve(samples):
    """The army's adjusted strength as a running maximum over game time."""
    ts, ss, best = [], [], 0.0
    for s in samples:
        if int(s["run"]) != 0:
            continue
        best = max(best, float(s["adjusted"]))
        ts.append(float(s["t"]))
        ss.append(best)
    return ts, ss


def at(curve, t):
    ts, ss = curve
    k = bisect.bisect_right(ts, t) - 1
    return ss[max(0, min(k, len(ss) - 1))]


def war_starts(decisions):
    out = {}
    for d in decisions:
        if int(d["run"]) == 0 and d["decision"].startswith("war "):
            r = int(d["decision"].split()[1])
            out.setdefault(r, float(d["t"]))
    return out


def play(player, out, extra):
    return subprocess.Popen([TOOL, "--player", player, "--content", os.path.join(WORK, "content"), "--out", out] + extra,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--fit-from", type=int, default=1, help="the first region the fit moves")
    args = ap.parse_args()
    shutil.rmtree(WORK, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "content"), os.path.join(WORK, "content"))
    world_path = os.path.join(WORK, "content", "balance", "world.json")
    with open(world_path) as f:
        world = json.load(f)
    regions = world["regions"]
    d = [r["enemyDefensivePow"] for r in regions]
    for round_no in range(args.rounds):
        with open(world_path, "w") as f:
            json.dump(world, f, indent=1)
        a_out, i_out = os.path.join(WORK, "active"), os.path.join(WORK, "idle")
        procs = [play("active", a_out, ["--hours", str(ACTIVE_HOURS)]), play("idle", i_out, ["--days", "30"])]
        if any(p.wait() != 0 for p in procs):
            sys.exit("the autoplay failed")
        a_samples, a_dec = rows(a_out + "/samples.csv"), rows(a_out + "/decisions.csv")
        if round_no == args.rounds - 1:
            # The last round only plays: what is written is what was measured.
            print(f"round {round_no}: played, active reached {max(int(s['regions']) for s in a_samples)}", flush=True)
            break
        i_samples, i_dec = rows(i_out + "/samples.csv"), rows(i_out + "/decisions.csv")
        a_curve, i_curve = strength_curve(a_samples), strength_curve(i_samples)
        a_wars, i_wars = war_starts(a_dec), war_starts(i_dec)
        a_end, i_end = float(a_samples[-1]["t"]), float(i_samples[-1]["t"])
        last_active = max((r for r in range(len(d)) if active_target(r) <= ACTIVE_HOURS * 3600), default=0)
        # The idle schedule starts where the idle player stood at the active player's last region.
        reached_idle = [r for r in i_wars if r <= last_active]
        base_region = max(reached_idle, default=None)
        idle_base = i_wars[base_region] if base_region is not None else None
        new = list(d)
        moved = []
        for r in range(args.fit_from, len(d)):
            if r <= last_active:
                target, curve, wars, end = active_target(r), a_curve, a_wars, a_end
            else:
                if idle_base is None:
                    break
                target = idle_base + 86400 * IDLE_DAYS_PER_REGION * (r - base_region)
                curve, wars, end = i_curve, i_wars, i_end
                if target > end:
                    break
            if r in wars:
                factor = at(curve, target) / max(at(curve, wars[r]), 1e-9)
            else:
                factor = 0.97 * at(curve, target) / d[r]
            factor = min(max(factor, 0.001), 1000.0)
            # Near the aim a half step, so that the rounds settle instead of swinging.
            new[r] = d[r] * (math.sqrt(factor) if 0.5 < factor < 2 else factor)
            moved.append(r)
        last = moved[-1] if moved else 0
        for r in range(1, len(d)):
            if r > last:
                # Beyond the fit the curve keeps its authored shape from where the fit ended.
                new[r] = new[r - 1] * d[r] / d[r - 1]
            new[r] = max(new[r], new[r - 1] * 1.02)
        d = new
        for r, reg in enumerate(regions):
            reg["enemyDefensivePow"] = float(f"{d[r]:.4g}")
        reached = max(int(s["regions"]) for s in a_samples)
        idle_reached = max(int(s["regions"]) for s in i_samples)
        print(f"round {round_no}: active reached {reached}, idle {idle_reached}; fitted 1..{last}", flush=True)
    with open(world_path, "w") as f:
        json.dump(world, f, indent=1)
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
