#!/usr/bin/env python3
"""Whole-app figures: start-up, resident memory and CPU use of the real program in a real window.

Runs the built program under a virtual X server of its own (Xvfb, 1280x1024), with sound on
SDL's dummy driver, a temporary home and pictures folder and no data server, and drives it with
real X input (xdotool). Each run:

  1. start -> first presented frame (the splash), from the kit's frame trace (KIT_FRAME_TRACE=1);
  2. home screen, after its entrance: resident memory (VmRSS) and CPU use over the window;
  3. the play button, then every catalog object taken from the strip (the strip is scrolled
     with its right arrow; how far it went is read from screenshots of the strip) and put on
     the picture: resident memory with all of them placed;
  4. CPU use with them all lying still (their idle replays play now and then);
  5. CPU use while the last one placed is dragged round a circle (one pointer move every
     1/60 s, for the whole window);
  6. menu -> clear: resident memory, and CPU use in the empty scene;
  7. CPU use while one object, put down alone, is dragged the same way.

CPU use is the process's utime + stime (/proc/<pid>/stat) over the window, in per cent of one
core; the same from the scheduler's nanosecond counts of all its threads, the X server's own
share, and the frames presented in the window are printed beside it. Figures are medians over
the runs with their range.

Usage: scripts/app-figures.py [--program PATH] [--runs N] [--window S] [--fullscreen]
                              [--cpus LIST]

--fullscreen runs the app as shipped (full screen, the stage scaled to the screen) instead of
a plain 1024x768 window; --cpus pins the program to those CPUs (taskset -c LIST).
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

STAGE_W, STAGE_H = 1024, 768
SCREEN = (1280, 1024)
CLK_TCK = os.sysconf("SC_CLK_TCK")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Stage positions, from the screens' layout code (shell/HomeScreen.cpp, scene/Scene.cpp,
# scene/ToolBar.cpp, scene/ObjectsScroller.cpp, scene/ScrollerObject.cpp).
PLAY_BUTTON = (512, 677)  # 178 x 112, centred, its top at y 621
STRIP_TOP = 10  # the toolbar's y
TILE_TOP = STRIP_TOP + 5  # tiles sit 5 below the strip's top
TILE_H = 75
TILE_GAP = 5
BUTTON_MARGIN = 15
DROP_ROWS = (330, 430, 530, 630)  # where the objects are put down, well below the strip
DRAG_POINT = (512, 480)  # where the last object is put down and then dragged


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"not a PNG: {path}")
    return struct.unpack(">II", head[16:24])


def catalog_icons():
    """The catalog's tile images, in strip order, read from foundation/Catalog.cpp."""
    text = open(os.path.join(ROOT, "foundation", "Catalog.cpp"), encoding="utf-8").read()
    body = text[text.index("Catalog::objects()"):]
    return re.findall(r'"(icon_[^"]+\.png)"', body)


class Layout:
    """Tile, arrow and button positions on the stage, from the built assets."""

    def __init__(self, program_dir):
        images = os.path.join(program_dir, "assets", "images")
        self.tiles = []  # (left, width) of each tile in the row, at rest
        arrow_w, _ = png_size(os.path.join(images, "ui_Icon_arrowLeft.png"))
        right_w, right_h = png_size(os.path.join(images, "ui_Icon_arrowRight.png"))
        self.visible = (arrow_w + 2, STAGE_W - right_w - 2)  # tiles between the arrows
        self.right_arrow = (STAGE_W - right_w / 2, STRIP_TOP - 5 + right_h / 2)
        x = arrow_w + 5  # the row's rest position
        for icon in catalog_icons():
            w, _ = png_size(os.path.join(images, icon))
            self.tiles.append((x, w + 10))
            x += w + 10 + TILE_GAP
        # The row stops once its right end has passed the right arrow's left edge, after a
        # whole number of 30-pixel steps.
        last_right = x - TILE_GAP
        self.end_offset = 30 * max(0, -(-(last_right - (STAGE_W - right_w)) // 30))
        mw, mh = png_size(os.path.join(images, "ui_Icon_Menu.png"))
        self.menu_button = (BUTTON_MARGIN + mw / 2, STAGE_H - BUTTON_MARGIN - mh / 2)
        # The in-app menu: a 320 x 130 panel centred on the stage; its close button's centre
        # sits 5 inside the top-right corner, so the panel's box reaches past it.
        cw, ch = png_size(os.path.join(images, "ui_Icon_Close.png"))
        box_w = 320 + cw / 2 - 5
        box_top = 5 - ch / 2
        box_h = 130 - box_top
        left = (STAGE_W - box_w) / 2
        top = (STAGE_H - box_h) / 2
        kw, kh = png_size(os.path.join(images, "ui_Icon_Clear.png"))
        self.clear_button = (left + 120 + kw / 2, top + 25 + kh / 2)


class Screen:
    """Stage coordinates to the screen's, from the window's geometry (the stage is scaled to fit
    and centred, as the kit's window does)."""

    def __init__(self, display, window_id):
        out = xdo(display, "getwindowgeometry", "--shell", window_id)
        geo = dict(line.split("=", 1) for line in out.split())
        self.x, self.y = int(geo["X"]), int(geo["Y"])
        self.w, self.h = int(geo["WIDTH"]), int(geo["HEIGHT"])
        self.scale = min(self.w / STAGE_W, self.h / STAGE_H)
        self.ox = round((self.w - STAGE_W * self.scale) / 2)
        self.oy = round((self.h - STAGE_H * self.scale) / 2)

    def at(self, sx, sy):
        return (str(round(self.x + self.ox + sx * self.scale)),
                str(round(self.y + self.oy + sy * self.scale)))


def xdo(display, *args):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True,
                          text=True).stdout


def wait_for(done, timeout_s, step_s=0.05):
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        value = done()
        if value:
            return value
        time.sleep(step_s)
    return done()


class XServer:
    def __init__(self):
        for n in range(91, 200):
            if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
        self.display = f":{n}"
        self.proc = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten",
             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{n}"), 10):
            self.close()
            sys.exit("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended
    return total


def thread_ns(pid):
    """Nanoseconds on CPU by thread name (the frame thread is named after the program)."""
    by_name = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                by_name[name] = by_name.get(name, 0) + int(f.read().split()[0])
        except OSError:
            pass
    return by_name


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Trace:
    """Reads the program's frame trace (standard error) on a thread of its own."""

    def __init__(self, stream):
        self.frames = []  # (n, present ms, area, monotonic ns)
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            parts = line.split()
            if len(parts) < 10 or parts[0] != "kit-frame":
                continue
            fields = dict(zip(parts[2::2], parts[3::2]))
            try:
                frame = (int(parts[1]), float(fields["present"]), int(fields["area"]),
                         int(fields["monotonic-ns"]))
            except (KeyError, ValueError):
                continue
            with self.lock:
                self.frames.append(frame)

    def count(self):
        with self.lock:
            return len(self.frames)

    def first(self):
        with self.lock:
            return self.frames[0] if self.frames else None

    def whole_stage_frames(self):
        with self.lock:
            return [f for f in self.frames if f[2] >= STAGE_W * STAGE_H]


def measure_window(pid, xserver_pid, trace, seconds, during=None):
    """CPU use over `seconds` (while `during` runs, if given)."""
    t0, n0, x0, f0 = cpu_ticks(pid), cpu_ns(pid), cpu_ticks(xserver_pid), trace.count()
    th0 = thread_ns(pid)
    w0 = time.monotonic()
    if during:
        during()
    remaining = seconds - (time.monotonic() - w0)
    if remaining > 0:
        time.sleep(remaining)
    wall = time.monotonic() - w0
    t1, n1, x1, f1 = cpu_ticks(pid), cpu_ns(pid), cpu_ticks(xserver_pid), trace.count()
    th1 = thread_ns(pid)
    threads = {name: 100.0 * (ns - th0.get(name, 0)) / 1e9 / wall for name, ns in th1.items()}
    return {"threads": threads,"cpu": 100.0 * (t1 - t0) / CLK_TCK / wall, "cpu_ns": 100.0 * (n1 - n0) / 1e9 / wall,
            "xserver": 100.0 * (x1 - x0) / CLK_TCK / wall, "fps": (f1 - f0) / wall}


def strip_shot(display, window_id, screen, path):
    """The strip's tile band as rows of RGB bytes, in stage pixels (scaled back if need be)."""
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["import", "-window", window_id, path], env=env, check=True,
                   capture_output=True)
    x0, y0 = screen.ox, screen.oy + round(TILE_TOP * screen.scale)
    w, h = round(STAGE_W * screen.scale), round(TILE_H * screen.scale)
    raw = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x0}+{y0}", "+repage", "-resize",
                          f"{STAGE_W}x{TILE_H}!", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return [raw[r * STAGE_W * 3:(r + 1) * STAGE_W * 3] for r in range(TILE_H)]


def shift_between(before, after, lo, hi, most):
    """How far (a multiple of 30 stage pixels) the row moved left from `before` to `after`,
    comparing the band between the arrows."""
    best, best_cost = 0, None
    for k in range(0, most + 1):
        d = 30 * k
        if hi - lo - d < 120:
            break
        cost = 0
        for r in range(6, TILE_H - 6, 4):
            a, b = after[r], before[r]
            for x in range(lo, hi - d, 2):
                i, j = 3 * x, 3 * (x + d)
                cost += abs(a[i] - b[j]) + abs(a[i + 1] - b[j + 1]) + abs(a[i + 2] - b[j + 2])
        cost /= (hi - lo - d)
        if best_cost is None or cost < best_cost:
            best, best_cost = k, cost
    return 30 * best


def one_run(args, layout, program):
    xs = XServer()
    home = tempfile.mkdtemp(prefix="wavelorn-figures-")
    pictures = os.path.join(home, "Pictures")
    os.makedirs(pictures)
    os.makedirs(os.path.join(home, ".config"))
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
        f.write(f'XDG_PICTURES_DIR="{pictures}"\n')
    env = {k: v for k, v in os.environ.items() if k != "WAVELORN_DATA_SERVER"}
    env.update({"DISPLAY": xs.display, "SDL_AUDIODRIVER": "dummy", "KIT_FRAME_TRACE": "1",
                "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config")})
    if args.fullscreen:
        env.pop("KIT_WINDOWED", None)
    else:
        env["KIT_WINDOWED"] = "1"
    command = [program]
    if args.cpus:
        command = ["taskset", "-c", args.cpus] + command
    result = {}
    start_ns = time.monotonic_ns()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                            text=True, cwd=home)
    pid = proc.pid
    trace = Trace(proc.stderr)
    shot = os.path.join(home, "shot.png")
    try:
        first = wait_for(trace.first, 60)
        if not first:
            raise RuntimeError("no first frame")
        result["first_frame"] = (first[3] - start_ns) / 1e6
        if not wait_for(lambda: len(trace.whole_stage_frames()) >= 2, 60):
            raise RuntimeError("the home screen never came")
        window_id = wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--name", "^Pictaro Wavelorn$"], env=env,
            capture_output=True, text=True).stdout.split(), 10)[0]
        screen = Screen(xs.display, window_id)
        result["scale"] = screen.scale
        time.sleep(args.settle)  # the entrance tweens
        # The pointer rests off the buttons, as a child's finger would be lifted.
        xdo(xs.display, "mousemove", *screen.at(900, 500))
        time.sleep(0.5)
        result["rss_home"] = rss_kib(pid)
        result["home"] = measure_window(pid, xs.proc.pid, trace, args.window)

        homes = len(trace.whole_stage_frames())
        xdo(xs.display, "mousemove", *screen.at(*PLAY_BUTTON), "click", "1")
        if not wait_for(lambda: len(trace.whole_stage_frames()) > homes, 30):
            raise RuntimeError("the scene never came")
        time.sleep(1.5)
        placed_offset = [0]
        placed = place_everything(xs.display, window_id, screen, layout, shot, placed_offset)
        result["placed"] = placed
        time.sleep(args.settle)
        result["rss_placed"] = rss_kib(pid)
        result["still_placed"] = measure_window(pid, xs.proc.pid, trace, args.window)

        result["drag"] = measure_window(pid, xs.proc.pid, trace, args.window,
                                        during=lambda: drag(xs.display, screen, args.window))
        time.sleep(1)

        xdo(xs.display, "mousemove", *screen.at(*layout.menu_button), "click", "1")
        time.sleep(1.0)  # the menu opens in 0.5 s
        xdo(xs.display, "mousemove", *screen.at(*layout.clear_button), "click", "1")
        xdo(xs.display, "mousemove", *screen.at(900, 500))
        time.sleep(args.settle)
        result["rss_cleared"] = rss_kib(pid)
        result["still_cleared"] = measure_window(pid, xs.proc.pid, trace, args.window)

        # One object alone, put down again from the strip, which still shows the row's end.
        last = layout.tiles[-1]
        a, b = max(last[0] - placed_offset[0], layout.visible[0]), \
            min(last[0] + last[1] - placed_offset[0], layout.visible[1])
        put_down(xs.display, screen, ((a + b) / 2, TILE_TOP + TILE_H / 2), DRAG_POINT)
        time.sleep(args.settle)  # its put-down animation and sound
        result["drag_alone"] = measure_window(
            pid, xs.proc.pid, trace, args.window,
            during=lambda: drag(xs.display, screen, args.window))
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        xs.close()
        shutil.rmtree(home, ignore_errors=True)
    return result


def put_down(display, screen, from_stage, to_stage):
    """Presses at `from_stage`, moves to `to_stage` in steps a frame apart, lets go there."""
    (fx, fy), (tx, ty) = from_stage, to_stage
    steps = []
    for i in range(1, 9):
        x, y = fx + (tx - fx) * i / 8, fy + (ty - fy) * i / 8
        steps += ["mousemove", *screen.at(x, y), "sleep", "0.03"]
    xdo(display, "mousemove", *screen.at(fx, fy), "mousedown", "1", "sleep", "0.05", *steps,
        "sleep", "0.05", "mouseup", "1", "sleep", "0.05")


def place_everything(display, window_id, screen, layout, shot, final_offset):
    """Takes every tile from the strip, left to right, scrolling with the right arrow."""
    lo, hi = int(layout.visible[0]), int(layout.visible[1])
    offset = 0  # how far the row has moved left from its rest position
    taken = 0
    n = len(layout.tiles)
    drops = [(x, y) for y in DROP_ROWS for x in range(120, 1000, 60)]
    stalls = 0
    while taken < n:
        for i in range(taken, n):
            left, width = layout.tiles[i]
            # The part of the tile between the arrows; the arrows lie over the row's ends.
            a, b = max(left - offset, lo), min(left + width - offset, hi)
            if b - a < 10:
                break
            target = DRAG_POINT if i == n - 1 else drops[i % len(drops)]
            put_down(display, screen, ((a + b) / 2, TILE_TOP + TILE_H / 2), target)
            taken += 1
        if taken >= n:
            break
        before = strip_shot(display, window_id, screen, shot)
        # Holding the arrow moves the row 30 stage pixels a frame; a short hold moves it a few
        # hundred pixels, the screenshots say exactly how far.
        # A busy frame may take the press and the release together: hold longer after a miss.
        hold = min(0.2 * 2 ** stalls, 0.8)
        xdo(display, "mousemove", *screen.at(*layout.right_arrow), "mousedown", "1", "sleep",
            str(hold), "mouseup", "1")
        xdo(display, "mousemove", *screen.at(900, 500))
        # A slow frame may take the release late: wait until the row stands still.
        after = strip_shot(display, window_id, screen, shot)
        for _ in range(20):
            time.sleep(0.15)
            again = strip_shot(display, window_id, screen, shot)
            if again == after:
                break
            after = again
        moved = shift_between(before, after, lo, hi, most=(hi - lo - 120) // 30)
        offset += moved
        stalls = stalls + 1 if moved == 0 else 0
        if stalls >= 2 and abs(offset - layout.end_offset) <= 60:
            offset = layout.end_offset  # the row's end, where it stops
        if stalls > 5:
            if os.environ.get("FIGURES_KEEP_SHOT"):
                shutil.copy(shot, os.environ["FIGURES_KEEP_SHOT"])
            raise RuntimeError(f"the strip stopped scrolling after {taken} tiles")
    final_offset[0] = offset
    return taken


def drag(display, screen, seconds):
    """Presses on the last object put down and moves it round a circle, a move every 1/60 s."""
    import math
    cx, cy = DRAG_POINT
    moves = []
    steps = int(seconds * 60)
    for i in range(steps):
        a = 2 * math.pi * i / 120
        x, y = cx + 150 * math.sin(a), cy + 100 * (1 - math.cos(a))
        moves += ["mousemove", *screen.at(x, y), "sleep", "0.0166"]
    xdo(display, "mousemove", *screen.at(cx, cy), "mousedown", "1", *moves, "mouseup", "1")


def summary(name, values, unit, fmt="{:7.2f}"):
    values = [v for v in values if v is not None]
    if not values:
        print(f"  {name:44s} no data")
        return
    med, lo, hi = statistics.median(values), min(values), max(values)
    print(f"  {name:44s} median {fmt.format(med)} {unit:5s} (min {fmt.format(lo)}, "
          f"max {fmt.format(hi)}, n={len(values)})")


def main():
    default_program = os.path.join(ROOT, "build", "release", "bin", "wavelorn")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=default_program)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--window", type=float, default=10.0, help="seconds per CPU window")
    parser.add_argument("--settle", type=float, default=4.0,
                        help="seconds to wait for tweens before a measurement")
    parser.add_argument("--fullscreen", action="store_true")
    parser.add_argument("--cpus", help="taskset CPU list for the program")
    args = parser.parse_args()
    # Stopped from outside, a run still ends its program and its X server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    signal.signal(signal.SIGINT, signal.default_int_handler)

    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/deps.sh")
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"no program at {program}: build it first")
    layout = Layout(os.path.dirname(program))

    runs = []
    for i in range(args.runs):
        try:
            runs.append(one_run(args, layout, program))
        except RuntimeError as e:
            print(f"run {i + 1}: {e}", file=sys.stderr)
        load = os.getloadavg()[0]
        print(f"run {i + 1} done, load {load:.2f}", file=sys.stderr)

    mode = "full screen" if args.fullscreen else "1024x768 window"
    print(f"{program}: {len(runs)} runs, {mode}"
          + (f", scale {runs[0]['scale']:.3f}" if runs else "")
          + (f", CPUs {args.cpus}" if args.cpus else "")
          + f", load {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    summary("start -> first frame", [r.get("first_frame") for r in runs], "ms", "{:7.1f}")
    summary("objects placed", [r.get("placed") for r in runs], "", "{:7.0f}")
    for key, label in (("rss_home", "RSS at home"), ("rss_placed", "RSS, every object placed"),
                       ("rss_cleared", "RSS after clearing")):
        summary(label, [r[key] / 1024 if key in r else None for r in runs], "MiB", "{:7.1f}")
    for key, label in (("home", "home screen at rest"),
                       ("still_placed", "scene, every object placed, still"),
                       ("drag", "scene, every object placed, one dragged"),
                       ("still_cleared", "scene after clearing, still"),
                       ("drag_alone", "scene, one object alone, dragged")):
        summary(f"CPU {label}", [r[key]["cpu"] if key in r else None for r in runs],
                "% core")
        summary("  the same from schedstat", [r[key]["cpu_ns"] if key in r else None
                                              for r in runs], "% core", "{:7.3f}")
        summary("  X server", [r[key]["xserver"] if key in r else None for r in runs],
                "% core")
        names = sorted({name for r in runs if key in r for name in r[key]["threads"]})
        for name in names:
            summary(f"  thread {name}", [r[key]["threads"].get(name, 0.0) if key in r else None
                                         for r in runs], "% core", "{:7.3f}")
        summary("  frames presented", [r[key]["fps"] if key in r else None for r in runs],
                "/s", "{:7.1f}")


if __name__ == "__main__":
    main()
