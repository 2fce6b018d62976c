#!/usr/bin/env python3
"""Finds an input script that rides a level to its finish, by beam search over held controls.

The game is deterministic for a seed, content and script, so a script prefix can be judged by
running it headless: how far the bike got, whether it is alive, whether it finished. Every quarter
second the search tries each way of holding the controls (gas, gas and lean back, gas and lean
forward, nothing, brake), keeps the best few prefixes (alive, far, looking one second ahead on
gas), and stops at the first finish. The result is a script in the game's format:

    python3 tools/ridebot/ridebot.py --level 7 --out tests/levels/A07.script
    python3 tools/ridebot/ridebot.py --level-file tests/game/levels/Kicker.json

Standard library only. The game binary is build/release/motoflip unless --binary says otherwise.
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

# Each mode is the set of controls held for one step.
MODES = {
    "G": ("gas",),
    "GB": ("gas", "ccw"),
    "GF": ("gas", "cw"),
    "N": (),
    "B": ("brake",),
}


def script_text(modes, step, tail_gas=0.0):
    """The script that holds modes[i] from i*step; then gas alone for tail_gas seconds."""
    lines = []
    held = set()
    t = 0.0
    for i, m in enumerate(list(modes) + (["G"] if tail_gas > 0 else [])):
        t = i * step
        want = set(MODES[m])
        for c in sorted(held - want):
            lines.append("%.3f up %s" % (t, c))
        for c in sorted(want - held):
            lines.append("%.3f down %s" % (t, c))
        held = want
    return "\n".join(lines) + "\n"


def clock_seconds(text):
    try:
        m, s, h = (int(p) for p in text.split(":"))
        return m * 60 + s + h / 100.0
    except (ValueError, AttributeError):
        return None


class Runner:
    def __init__(self, binary, level, level_file, seed, extra):
        self.binary = binary
        self.level = level
        self.level_file = level_file
        self.seed = seed
        self.extra = extra
        self.scratch = tempfile.mkdtemp(prefix="ridebot-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
        self.count = 0

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, text, seconds, tag):
        """The headless report of a fresh game that plays `text` for `seconds`."""
        folder = os.path.join(self.scratch, tag)
        os.makedirs(folder, exist_ok=True)
        script = os.path.join(folder, "s.txt")
        with open(script, "w") as f:
            f.write(text)
        data = os.path.join(folder, "data")
        shutil.rmtree(data, ignore_errors=True)
        cmd = [self.binary, "--headless", "--seed", str(self.seed), "--data-dir", data, "--script", script,
               "--max-seconds", "%.3f" % seconds] + self.extra
        if self.level_file:
            cmd += ["--level-file", self.level_file]
        else:
            cmd += ["--level", str(self.level)]
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        for line in reversed(out.stdout.splitlines()):
            line = line.strip()
            if line.startswith("{"):
                return json.loads(line)
        raise RuntimeError("no report from %s:\n%s" % (" ".join(cmd), out.stderr[-2000:]))


def score(report):
    """Higher is better. Finished runs beat every unfinished one, the faster the better."""
    bike = report.get("bike") or {}
    if report.get("finished") and report.get("deaths", 0) == 0:
        t = clock_seconds(report.get("clock")) or 1e4
        return 1e7 - t
    x = bike.get("x", -1e6)
    if report.get("deaths", 0) > 0 or bike.get("isDie"):
        return x - 1e5
    return x


def search(runner, step, width, max_seconds, lookahead, workers, log):
    beam = [[]]
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers)
    try:
        for n in range(1, int(max_seconds / step) + 1):
            seen = set()
            candidates = []
            for seq in beam:
                for m in MODES:
                    cand = tuple(seq) + (m,)
                    if cand not in seen:
                        seen.add(cand)
                        candidates.append(cand)
            seconds = n * step
            jobs = {}
            for i, cand in enumerate(candidates):
                text = script_text(cand, step, tail_gas=lookahead)
                jobs[pool.submit(runner.run, text, seconds + lookahead, "w%d" % i)] = cand
            scored = []
            for fut in concurrent.futures.as_completed(jobs):
                cand = jobs[fut]
                report = fut.result()
                # Fewer changes of hold rank higher among equals: simpler scripts.
                changes = sum(1 for a, b in zip(cand, cand[1:]) if a != b)
                scored.append((score(report) - 0.01 * changes, cand, report))
            scored.sort(key=lambda s: -s[0])
            best = scored[0]
            if log:
                b = best[2].get("bike") or {}
                print("t=%5.2f best x=%7.2f %s %s" % (seconds, b.get("x", 0), best[2].get("clock"),
                                                       "".join(m[0] if len(m) == 1 else m[1].lower() for m in best[1][-12:])),
                      file=sys.stderr)
            finished = [s for s in scored if s[0] >= 1e6]
            if finished:
                # A finish reached inside the lookahead: confirm it with the prefix plus its gas.
                return finished[0][1], finished[0][2]
            beam = [s[1] for s in scored[:width] if s[0] > -5e4] or [s[1] for s in scored[:width]]
    finally:
        pool.shutdown()
    return None, None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--level", type=int)
    ap.add_argument("--level-file")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "motoflip"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--step", type=float, default=0.25, help="seconds between decisions")
    ap.add_argument("--width", type=int, default=6, help="prefixes kept at each step")
    ap.add_argument("--lookahead", type=float, default=1.0, help="seconds of gas that judge a prefix")
    ap.add_argument("--max-seconds", type=float, default=150)
    ap.add_argument("--workers", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--out", help="write the script here (default: print it)")
    ap.add_argument("--pref", action="append", default=[], help="passed on to the game")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    if (args.level is None) == (args.level_file is None):
        ap.error("give --level N or --level-file PATH")
    extra = []
    for p in args.pref:
        extra += ["--pref", p]
    runner = Runner(args.binary, args.level, args.level_file, args.seed, extra)
    try:
        seq, report = search(runner, args.step, args.width, args.max_seconds, args.lookahead, args.workers,
                             not args.quiet)
        if seq is None:
            print("no finishing script found within %.0f s" % args.max_seconds, file=sys.stderr)
            return 1
        # The finish came within the lookahead's gas: the script is the prefix and that gas.
        text = script_text(seq, args.step, tail_gas=args.lookahead)
        final = runner.run(text, len(seq) * args.step + args.lookahead + 5, "final")
        if not (final.get("finished") and final.get("deaths", 0) == 0):
            print("the found script did not finish on its own run: %s" % json.dumps(final), file=sys.stderr)
            return 1
        header = "# found by tools/ridebot: finishes in %s with %d flips\n" % (final.get("clock"), final.get("flips", 0))
        if args.out:
            with open(args.out, "w") as f:
                f.write(header + text)
        else:
            sys.stdout.write(header + text)
        print("finished in %s, stars %s, flips %s" % (final.get("clock"), final.get("stars"), final.get("flips")),
              file=sys.stderr)
        return 0
    finally:
        runner.close()


if __name__ == "__main__":
    sys.exit(main())
