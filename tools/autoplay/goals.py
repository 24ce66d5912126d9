#!/usr/bin/env python3
"""Reads an autoplay run (an --out folder) and prints the figures the balance aims at.

    tools/autoplay/goals.py RUN_DIR
"""
import csv
import sys


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def when_regions(samples, n, run=0):
    start = None
    for s in samples:
        if int(s["run"]) != run:
            continue
        if start is None:
            start = float(s["t"])
        if int(s["regions"]) >= n:
            return (float(s["t"]) - start) / 60
    return None


def main():
    run = sys.argv[1]
    samples = rows(run + "/samples.csv")
    chances = rows(run + "/chances.csv")
    decisions = rows(run + "/decisions.csv")
    wars = [d for d in decisions if d["decision"].startswith("war ")]
    if wars:
        print(f"first war: {float(wars[0]['t']):.0f} s")
    for n in (16, 32, 48, 64, 80, 96):
        m = when_regions(samples, n)
        if m is not None:
            print(f"{n} regions: {m / 60:.2f} h")
    if any(int(s["run"]) == 1 for s in samples):
        reb = [d for d in decisions if d["decision"].startswith("rebirth")][0]
        target = int(reb["decision"].split("@")[1])
        first = float(reb["t"]) / 60
        second = when_regions(samples, target, 1)
        print(f"rebirth: {reb['decision']} at {float(reb['t']) / 3600:.2f} h; {target} regions in "
              f"{first:.1f} min, then {second if second is None else round(second, 1)} min"
              + ("" if second is None else f" ({100 * (1 - second / first):.0f} % faster)"))
    for r in (0, 1):
        cs = [c for c in chances if int(c["run"]) == r and float(c["t"]) > 0]
        if not cs:
            continue
        out = [c for c in cs if not 0.8 <= float(c["ratio"]) <= 1.5]
        print(f"run {r}: ratio at first chance {min(float(c['ratio']) for c in cs):.2f} to "
              f"{max(float(c['ratio']) for c in cs):.2f}; outside 0.8-1.5: "
              + " ".join(f"{c['region']}:{float(c['ratio']):.2f}" for c in out[:40]))
        longest = max(cs[:64], key=lambda c: float(c["war_seconds"]))
        print(f"run {r}: longest war of the first 64 regions: region {longest['region']}, "
              f"{float(longest['war_seconds']) / 60:.1f} min")
    # Rewards and decisions: wars, claims, heroes, rebirths (not the routine purchases).
    events = sorted(float(d["t"]) for d in decisions if not d["decision"].startswith("buy "))
    end = float(samples[-1]["t"])
    horizon = min(end, 36000)
    gaps = []
    last = 0.0
    for t in events + [horizon]:
        if t > horizon:
            break
        gaps.append((t - last, last))
        last = t
    gaps.sort(reverse=True)
    print("longest waits without a reward or decision in the first 10 h (min at h): "
          + ", ".join(f"{g / 60:.1f}@{at / 3600:.1f}" for g, at in gaps[:6]))
    print(f"waits over 10 min: {sum(1 for g, _ in gaps if g > 600)}")
    if end > 48 * 3600:
        days = int(end // 86400)
        per_day = []
        for d in range(days + 1):
            day = [int(s["regions"]) for s in samples if d * 86400 <= float(s["t"]) < (d + 1) * 86400]
            if day:
                per_day.append(day[-1])
        print("regions at each day's end: " + " ".join(map(str, per_day)))
        flat = 0
        worst = 0
        for a, b in zip(per_day, per_day[1:]):
            flat = flat + 1 if b == a else 0
            worst = max(worst, flat)
        print(f"longest run of days without a region: {worst}")
    dia = [int(s["diamonds"]) for s in samples]
    heroes = max(int(s["hero_levels"]) for s in samples)
    print(f"hero levels bought: {heroes}; diamonds held at the end: {dia[-1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
