#!/usr/bin/env python3
"""Start-up timing of the app in a real window.

Starts the program several times with the kit's frame trace on (KIT_FRAME_TRACE=1) and reports:
  - process start to the kit's clock origin (loading shared libraries, static set-up),
  - process start to the first presented frame (the splash),
  - the end of the splash to the home screen's first presented frame, in milliseconds and in
    frames of 1/30 s. The splash ends in the first frame after 3000 ms on the kit's clock, which
    is the frame that builds the home screen; it is the first frame after the first that
    repaints the whole stage. Reported from that frame's beginning and from the 3000 ms mark.

Needs an X server: without DISPLAY it runs itself again under `xvfb-run -a`. The window is a
plain 1024x768 one (KIT_WINDOWED=1) and sound goes to SDL's dummy driver.

Usage: scripts/startup-timing.py [--program PATH]... [--runs N]

Several programs (--program given more than once) are run in turn, one run of each at a time,
so that a busy machine weighs on all of them alike.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

SPLASH_END_MS = 3000.0
FRAME_MS = 1000.0 / 30


STAGE_AREA = 1024 * 768


def parse_frame(line):
    # kit-frame <n> begin <ms> present <ms> area <pixels> monotonic-ns <ns>
    parts = line.split()
    if not parts or parts[0] != "kit-frame":
        return None
    fields = dict(zip(parts[2::2], parts[3::2]))
    try:
        return {"n": int(parts[1]), "begin": float(fields["begin"]),
                "present": float(fields["present"]), "area": int(fields.get("area", 0)),
                "ns": int(fields["monotonic-ns"])}
    except (KeyError, ValueError):
        return None


def one_run(program, want_home, timeout_s):
    env = dict(os.environ)
    env.update({"KIT_WINDOWED": "1", "SDL_AUDIODRIVER": "dummy", "KIT_FRAME_TRACE": "1"})
    start_ns = time.monotonic_ns()
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=env, text=True)
    result = {}
    deadline = time.monotonic() + timeout_s
    try:
        for line in proc.stderr:
            frame = parse_frame(line)
            if frame is None:
                continue
            if "first" not in result:
                origin_ns = frame["ns"] - frame["present"] * 1e6
                result["origin"] = (origin_ns - start_ns) / 1e6
                result["first"] = (frame["ns"] - start_ns) / 1e6
                if not want_home:
                    break
            if frame["n"] > 1 and frame["area"] >= STAGE_AREA:
                result["home_after_end_frame"] = frame["present"] - frame["begin"]
                result["home_after_3000"] = frame["present"] - SPLASH_END_MS
                break
            if time.monotonic() > deadline:
                break
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return result


def summary(name, values, unit="ms"):
    if not values:
        print(f"{name:50s} no data")
        return
    ordered = sorted(values)
    quarter = ordered[(len(ordered) - 1) // 4]
    print(f"{name:50s} median {statistics.median(values):6.1f} {unit}  "
          f"min {ordered[0]:6.1f}  p25 {quarter:6.1f}  max {ordered[-1]:6.1f}  (n={len(values)})")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_program = os.path.join(here, "..", "build", "release", "bin", "wavelorn")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", action="append")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--first-frame-only", action="store_true",
                        help="stop each run at its first frame (a program without a splash)")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("no DISPLAY and no xvfb-run")
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                               os.path.abspath(__file__)] + sys.argv[1:])

    programs = [os.path.abspath(p) for p in (args.program or [default_program])]
    for program in programs:
        if not os.access(program, os.X_OK):
            sys.exit(f"no program at {program}: build it first")

    runs = {program: [] for program in programs}
    for _ in range(args.runs):
        for program in programs:
            runs[program].append(one_run(program, not args.first_frame_only, timeout_s=10))
            time.sleep(0.2)

    for program in programs:
        report(program, runs[program], args.first_frame_only)


def report(program, runs, first_frame_only):
    print(f"{program}, {len(runs)} runs")
    summary("process start -> kit clock origin", [r["origin"] for r in runs if "origin" in r])
    summary("process start -> first presented frame", [r["first"] for r in runs if "first" in r])
    if not first_frame_only:
        ends = [r["home_after_end_frame"] for r in runs if "home_after_end_frame" in r]
        summary("splash's end frame begins -> home's first frame", ends)
        summary("  the same in frames", [v / FRAME_MS for v in ends], unit="fr")
        summary("3000 ms -> home's first frame", [r["home_after_3000"] for r in runs
                                                  if "home_after_3000" in r])


if __name__ == "__main__":
    main()
