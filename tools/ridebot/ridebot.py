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


def script_text(modes, step, tail_gas=0.0, tail="G"):
    """The script that holds modes[i] from i*step; then the mode `tail` (gas) for tail_gas seconds."""
    lines = []
    held = set()
    t = 0.0
    for i, m in enumerate(list(modes) + ([tail] if tail_gas > 0 else [])):
        t = i * step
        want = set(MODES[m])
        for c in sorted(held - want):
            lines.append("%.3f up %s" % (t, c))
        for c in sorted(want - held):
            lines.append("%.3f down %s" % (t, c))
        held = want
    return "\n".join(lines) + "\n"


def modes_of(text, step):
    """The held modes of a script at every step (its events rounded to steps): a prefix to start
    from. Holds that no mode names (brake with gas) count as brake."""
    events = []
    for line in text.splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        t, what, name = line.split()
        events.append((float(t), what, name))
    end = max((t for t, _, _ in events), default=0.0)
    modes = []
    held = set()
    k = 0
    for i in range(int(round(end / step))):
        t = i * step
        while k < len(events) and events[k][0] <= t + 1e-6:
            _, what, name = events[k]
            (held.add if what == "down" else held.discard)(name)
            k += 1
        want = tuple(sorted(held))
        mode = next((m for m, hold in MODES.items() if tuple(sorted(hold)) == want), "B")
        modes.append(mode)
    return tuple(modes)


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


def search(runner, step, width, max_seconds, lookahead, workers, log, tails=("G",), lazy=False, progress=None,
           backtracks=12, stall_seconds=12.0, prefix=()):
    """The beam search. When every prefix of a step dies, the fatal choice was made more than a
    lookahead earlier: the search goes back a second (further at each new dead end there), and
    from there branches every way with a wider beam until it is past the place."""
    beams = {len(prefix): [tuple(prefix)]}
    safe = set()  # prefixes that lived through their gas lookahead
    n = len(prefix) + 1
    retries = 0
    careful_until = 0  # steps up to which the search branches every way, wider
    best_x = {}  # step -> how far the best living prefix got
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers)
    try:
        while n <= int(max_seconds / step):
            careful = n <= careful_until
            seen = set()
            candidates = []
            for seq in beams[n - 1]:
                # Lazily, a prefix that gas keeps alive only goes on with gas: the search
                # branches where gas would lead to a death within the lookahead.
                for m in (("G",) if lazy and not careful and seq in safe else MODES):
                    cand = seq + (m,)
                    if cand not in seen:
                        seen.add(cand)
                        candidates.append(cand)
            seconds = n * step
            # Each prefix is judged by its best way on: gas first; a prefix that dies on gas is
            # tried on the other tails (a prefix that waits for a timed hazard lives on the
            # brake). A finish counts only on gas, the way the script ends.
            best_of = {}
            pending = list(candidates)
            for k, tail in enumerate(tails):
                jobs = {}
                for i, cand in enumerate(pending):
                    text = script_text(cand, step, tail_gas=lookahead, tail=tail)
                    jobs[pool.submit(runner.run, text, seconds + lookahead, "w%d_%d" % (i, k))] = cand
                for fut in concurrent.futures.as_completed(jobs):
                    cand = jobs[fut]
                    report = fut.result()
                    sc = score(report)
                    if tail != "G" and sc >= 1e6:
                        sc = (report.get("bike") or {}).get("x", 0)
                    if cand not in best_of or sc > best_of[cand][0]:
                        best_of[cand] = (sc, report)
                pending = [cand for cand in pending if best_of[cand][0] < -5e4]
                if k == 0:
                    safe |= set(jobs.values()) - set(pending)
                if not pending:
                    break
            scored = []
            for cand, (sc, report) in best_of.items():
                # Fewer changes of hold rank higher among equals: simpler scripts.
                changes = sum(1 for a, b in zip(cand, cand[1:]) if a != b)
                scored.append((sc - 0.01 * changes, cand, report))
            scored.sort(key=lambda e: -e[0])
            best = scored[0]
            if log:
                b = best[2].get("bike") or {}
                print("t=%5.2f best x=%7.2f %s %s%s" % (seconds, b.get("x", 0), best[2].get("clock"),
                                                         "".join(m[0] if len(m) == 1 else m[1].lower() for m in best[1][-12:]),
                                                         " (careful)" if careful else ""),
                      file=sys.stderr)
            if progress:
                with open(progress, "w") as f:
                    f.write(script_text(best[1], step))
            finished = [e for e in scored if e[0] >= 1e6]
            if finished:
                # A finish reached inside the lookahead: confirm it with the prefix plus its gas.
                return finished[0][1], finished[0][2]
            alive = [e[1] for e in scored if e[0] > -5e4]
            # A bike that lives but gets nowhere for long (held against something, or waiting
            # for nothing) is a dead end too.
            best_x[n] = (best[2].get("bike") or {}).get("x", 0) if alive else None
            stall = int(round(stall_seconds / step))
            stalled = (alive and n > stall and best_x.get(n - stall) is not None
                       and best_x[n] - best_x[n - stall] < 1.0)
            if (not alive or stalled) and retries < backtracks:
                retries += 1
                back = max(len(prefix) + 1, n - int(round(retries / step)))
                if stalled:
                    back = max(len(prefix) + 1, n - stall - int(round(retries / step)))
                if log:
                    print("%s at t=%.2f: back to t=%.2f, branching every way" % (
                        "stalled" if stalled else "dead end", seconds, (back - 1) * step), file=sys.stderr)
                careful_until = n + 4
                n = back
                continue
            beams[n] = alive[:width * (2 if careful else 1)] or [e[1] for e in scored[:width]]
            n += 1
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
    ap.add_argument("--tails", default="G",
                    help="ways of holding the controls through the lookahead, the best of which judges a prefix "
                         "(e.g. G,B: a prefix that waits for a timed hazard survives on the brake)")
    ap.add_argument("--max-seconds", type=float, default=150)
    ap.add_argument("--lazy", action="store_true",
                    help="branch only where holding gas would lead to a death within the lookahead (much faster "
                         "on long levels; the ride is gas wherever gas is safe)")
    ap.add_argument("--prefix", help="a script whose holds the ride starts with (a hard place ridden by hand); "
                                     "the search goes on from its end")
    ap.add_argument("--progress", help="write the best prefix so far here, as a script, at every step")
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
        tails = tuple(t for t in args.tails.split(",") if t)
        bad = [t for t in tails if t not in MODES]
        if bad or not tails:
            ap.error("--tails: unknown modes %s (known: %s)" % (",".join(bad), ",".join(MODES)))
        prefix = ()
        if args.prefix:
            with open(args.prefix) as f:
                prefix = modes_of(f.read(), args.step)
        seq, report = search(runner, args.step, args.width, args.max_seconds, args.lookahead, args.workers,
                             not args.quiet, tails, args.lazy, args.progress, prefix=prefix)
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
