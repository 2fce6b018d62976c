#!/usr/bin/env python3
"""Turns a riding plan into an input script, by running the game headless.

A plan says where the rider acts, not when: each line is a trigger and the controls to press or
release there, so the same plan keeps finishing a level after its ground or the bike's physics
change, where a recorded script would not.

    x=174 brake        the first moment the bike's x reaches 174: release gas, press brake
    +0.35 -brake       0.35 s after the step before: release the brake
    +1.25 gas          press gas (pressing gas releases the brake, and brake the gas)
    t=0 gas            at 0 s from launch
    x=80 cw            lean forward (cw) or back (ccw); -cw, -ccw release

    python3 tools/ridebot/plan.py --level 5 tools/ridebot/plans/A05.plan --out tests/levels/A05.script
    python3 tools/ridebot/plan.py --all          # every plans/<name>.plan of a shipped level

The script's first line records the clock of its finish (the star limits are set from it).
Standard library only; the game binary is build/release/motoflip unless --binary says otherwise.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLANS = os.path.join(ROOT, "tools", "ridebot", "plans")
FPS = 60.0
OTHER = {"gas": "brake", "brake": "gas"}
KEYS = ("gas", "brake", "cw", "ccw")
# Runs go from the finish straight to its panel: no skin offer in between.
NO_OFFERS = ('config_level_unlock_skin=str:{"DataUnlock":[{"levelUnlock":999},{"levelUnlock":999},'
             '{"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999}],"DataTry":[],'
             '"coinRandomUnlock":1500}')


class Game:
    def __init__(self, binary, level, level_file):
        self.binary = binary
        self.target = ["--level", str(level)] if level_file is None else ["--level-file", level_file]
        self.scratch = tempfile.mkdtemp(prefix="plan-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
        self.count = 0

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, text, seconds):
        """The headless report of a fresh game that plays `text` for `seconds`."""
        self.count += 1
        folder = os.path.join(self.scratch, str(self.count))
        os.makedirs(folder)
        script = os.path.join(folder, "s.txt")
        with open(script, "w") as f:
            f.write(text)
        cmd = [self.binary, "--headless", "--seed", "1", "--data-dir", os.path.join(folder, "data"), "--script",
               script, "--max-seconds", "%.4f" % seconds, "--pref", NO_OFFERS] + self.target
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
        shutil.rmtree(folder, ignore_errors=True)
        for line in reversed(out.stdout.splitlines()):
            if line.startswith("{"):
                return json.loads(line)
        raise RuntimeError("no report from %s:\n%s" % (" ".join(cmd), out.stderr[-2000:]))


def text_of(lines):
    return "".join("%.3f %s %s\n" % line for line in lines)


def read_plan(path):
    steps = []
    with open(path) as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if line:
                steps.append(line.split())
    return steps


def reach(game, lines, start, target):
    """The first time (to a frame) at which the bike's x reaches `target` under `lines`, or None
    when it dies, finishes or stalls first."""
    lo, t = start, start
    best, best_t = -1e9, start
    while True:
        t += 0.25
        r = game.run(text_of(lines), t)
        x = (r.get("bike") or {}).get("x", -1e9)
        if r.get("deaths") or r.get("finished"):
            return None, "died or finished at %.2f s before x=%s (%s)" % (t, target, r.get("deathCause"))
        if x >= target:
            break
        if x > best + 0.05:
            best, best_t = x, t
        elif t - best_t > 3.0:
            return None, "stalled at x=%.2f before x=%s" % (best, target)
        lo = t
    hi = t
    while hi - lo > 1.0 / FPS:
        mid = (lo + hi) / 2
        if (game.run(text_of(lines), mid).get("bike") or {}).get("x", -1e9) >= target:
            hi = mid
        else:
            lo = mid
    return hi, None


def build(game, steps):
    """The script of a plan: (text, final report), or (None, reason)."""
    lines = []
    held = set()
    t_prev = 0.0
    for step in steps:
        trigger, actions = step[0], step[1:]
        if trigger.startswith("x="):
            t, why = reach(game, lines, t_prev, float(trigger[2:]))
            if t is None:
                return None, "step '%s': %s" % (" ".join(step), why)
        elif trigger.startswith("+"):
            t = t_prev + float(trigger[1:])
        elif trigger.startswith("t="):
            t = float(trigger[2:])
        else:
            return None, "step '%s': a trigger is x=X, +S or t=S" % " ".join(step)
        for action in actions:
            key = action.lstrip("-")
            if key not in KEYS:
                return None, "step '%s': no control named %s" % (" ".join(step), key)
            if action.startswith("-"):
                if key in held:
                    lines.append((t, "up", key))
                    held.discard(key)
                continue
            if OTHER.get(key) in held:
                lines.append((t, "up", OTHER[key]))
                held.discard(OTHER[key])
            if key in held:
                lines.append((t, "up", key))
            lines.append((t, "down", key))
            held.add(key)
        t_prev = t
    text = text_of(lines)
    return text, game.run(text, t_prev + 240)


def shipped_order():
    with open(os.path.join(ROOT, "assets", "config", "remote_config.json")) as f:
        return json.load(f)["map_load_oder"].split("_")


def make(binary, level, level_file, plan, out):
    game = Game(binary, level, level_file)
    try:
        text, report = build(game, read_plan(plan))
    finally:
        game.close()
    if text is None:
        return False, "%s: %s" % (plan, report)
    if not (report.get("finished") and report.get("deaths", 0) == 0):
        return False, "%s: the script does not finish alive: %s %s" % (plan, report.get("clock"), report.get("deathCause"))
    header = "# found by tools/ridebot/plan.py from %s: finishes in %s with %d flips\n" % (
        os.path.relpath(plan, ROOT), report.get("clock"), report.get("flips", 0))
    if out:
        with open(out, "w") as f:
            f.write(header + text)
    else:
        sys.stdout.write(header + text)
    return True, "%s: finishes in %s, %s stars" % (os.path.basename(plan), report.get("clock"), report.get("stars"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("plan", nargs="?")
    ap.add_argument("--level", type=int)
    ap.add_argument("--level-file")
    ap.add_argument("--all", action="store_true", help="every plan of a shipped level, into tests/levels/")
    ap.add_argument("--only", action="append", default=[], help="with --all: just these level names")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "motoflip"))
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--out")
    args = ap.parse_args()
    if args.all:
        order = shipped_order()
        jobs = []
        for name in order:
            plan = os.path.join(PLANS, name + ".plan")
            if os.path.isfile(plan) and (not args.only or name in args.only):
                jobs.append((order.index(name) + 1, plan, os.path.join(ROOT, "tests", "levels", name + ".script")))
        ok = True
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            for good, msg in pool.map(lambda j: make(args.binary, j[0], None, j[1], j[2]), jobs):
                ok &= good
                print(msg, file=sys.stderr)
        return 0 if ok else 1
    if not args.plan or (args.level is None) == (args.level_file is None):
        ap.error("give a plan and --level N or --level-file PATH (or --all)")
    good, msg = make(args.binary, args.level, args.level_file, args.plan, args.out)
    print(msg, file=sys.stderr)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
