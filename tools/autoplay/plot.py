#!/usr/bin/python3
"""Draws an autoplay run (samples.csv, chances.csv, decisions.csv of one --out folder) as PNG plots.

    tools/autoplay/plot.py RUN_DIR [OUT_PREFIX]

writes OUT_PREFIX-progress.png (regions, strength against the enemy, income, diamonds and medals
over game time) and OUT_PREFIX-ratio.png (the army's adjusted strength over the enemy's when each
region could first be fought, and the length of its war). OUT_PREFIX defaults to RUN_DIR/plot.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    run = sys.argv[1]
    prefix = sys.argv[2] if len(sys.argv) > 2 else run + "/plot"
    samples = rows(run + "/samples.csv")
    chances = rows(run + "/chances.csv")
    decisions = rows(run + "/decisions.csv")
    hours = [float(s["t"]) / 3600 for s in samples]
    days = hours[-1] > 48
    x = [h / 24 for h in hours] if days else hours
    unit = "game days" if days else "game hours"

    fig, ax = plt.subplots(4, 1, figsize=(10, 13), sharex=True)
    ax[0].plot(x, [int(s["regions"]) for s in samples], color="tab:green")
    ax[0].set_ylabel("regions won")
    for d in decisions:
        if d["decision"].startswith("rebirth"):
            t = float(d["t"]) / 3600
            ax[0].axvline(t / 24 if days else t, color="tab:red", ls="--")
    ax[0].grid(alpha=0.3)
    ax[1].semilogy(x, [max(float(s["adjusted"]), 1e-3) for s in samples], label="army, adjusted (A0 x r)")
    ax[1].semilogy(x, [max(float(s["next_enemy"]), 1e-3) for s in samples], label="next enemy (D0)")
    ax[1].set_ylabel("strength")
    ax[1].legend()
    ax[1].grid(alpha=0.3)
    ax[2].semilogy(x, [max(float(s["income"]), 1e-3) for s in samples], color="tab:orange")
    ax[2].set_ylabel("income (gold/s)")
    ax[2].grid(alpha=0.3)
    ax[3].plot(x, [int(s["diamonds"]) for s in samples], label="diamonds held")
    ax[3].plot(x, [float(s["medals"]) for s in samples], label="medals held")
    ax[3].plot(x, [int(s["hero_levels"]) for s in samples], label="hero levels")
    ax[3].set_ylabel("count")
    ax[3].set_xlabel(unit)
    ax[3].legend()
    ax[3].grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(prefix + "-progress.png", dpi=80)

    fig, ax = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    for run_no, colour in ((0, "tab:blue"), (1, "tab:purple")):
        cs = [c for c in chances if int(c["run"]) == run_no]
        if not cs:
            continue
        label = "first run" if run_no == 0 else "after the rebirth"
        ax[0].plot([int(c["region"]) for c in cs], [float(c["ratio"]) for c in cs], "o-", ms=3, color=colour, label=label)
        fought = [c for c in cs if float(c["war_start"]) >= 0]
        ax[1].semilogy([int(c["region"]) for c in fought], [max(float(c["war_seconds"]), 1) / 60 for c in fought], "o",
                       ms=3, color=colour, label=label)
    ax[0].axhspan(0.8, 1.5, color="tab:green", alpha=0.15, label="aim: 0.8 to 1.5")
    ax[0].set_ylabel("adjusted strength / enemy\nat the first chance")
    ax[0].legend()
    ax[0].grid(alpha=0.3)
    ax[1].set_ylabel("war length (minutes)")
    ax[1].set_xlabel("region")
    ax[1].grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(prefix + "-ratio.png", dpi=80)
    return 0


if __name__ == "__main__":
    sys.exit(main())
