#!/usr/bin/env python3
"""Fits the defenders' strength of content/balance/world.json to the ratio the design aims at, by play.

    tools/autoplay/calibrate.py [--from 4] [--to 110] [--write]

The design (docs/balance.md) asks that when the active player can first fight a region (the army
at home as strong again as the one the last war took along) its adjusted strength is a fixed share
of the enemy's: RATIO_FIRST_CONTINENT on the first continent, RATIO after it. The fit goes region
by region, from the first on: it plays the active player for ten hours (the autoplay, on a copy of
content/ in /tmp/calibrate), reads the ratio at that region's first chance and moves the region's
`enemyDefensivePow`, and every later region's with it, by the ratio over its aim. Nothing the
player does before that chance depends on the region's defenders, so one or two plays settle each
region; the regions the active player does not reach in ten hours keep the shape of the curve.
The opening ramp (regions 1 to 3, before the army has grown from the four recruits) and the first
region are authored, not fitted. --write copies the result into content/balance/world.json.
"""
import argparse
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


def aim(region):
    return RATIO_FIRST_CONTINENT if region < 16 else RATIO


def first_chances(world, content):
    with open(os.path.join(content, "balance", "world.json"), "w") as f:
        json.dump(world, f, indent=1)
    out = os.path.join(WORK, "active")
    subprocess.run([TOOL, "--player", "active", "--hours", str(ACTIVE_HOURS), "--content", content, "--out", out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "chances.csv"), newline="") as f:
        return {int(c["region"]): float(c["ratio"]) for c in csv.DictReader(f) if int(c["run"]) == 0}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--from", dest="first", type=int, default=4, help="the first region the fit moves")
    ap.add_argument("--to", dest="last", type=int, default=215, help="the last region the fit moves")
    ap.add_argument("--write", action="store_true")
    args = ap.parse_args()
    shutil.rmtree(WORK, ignore_errors=True)
    content = os.path.join(WORK, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    with open(os.path.join(content, "balance", "world.json")) as f:
        world = json.load(f)
    d = [r["enemyDefensivePow"] for r in world["regions"]]
    for r in range(args.first, min(args.last, len(d) - 1) + 1):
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
            for k, reg in enumerate(world["regions"]):
                reg["enemyDefensivePow"] = float(f"{d[k]:.4g}")
            if abs(factor - 1) < 0.03:
                break
        if not reached:
            print(f"region {r}: not reached in {ACTIVE_HOURS:g} hours; the rest keeps its shape", flush=True)
            break
        if ratio is None:
            continue
        print(f"region {r}: {d[r]:.4g} ({d[r] / d[r - 1]:.3f} × the region before)", flush=True)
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
