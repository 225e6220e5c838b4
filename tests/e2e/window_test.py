#!/usr/bin/env python3
"""The program as a person uses it: started on an X display of its own with a LaTeX file, edited with real key
events, saved from the File menu; the screenshots are read by OCR and the saved file is compared byte for byte.

Usage: window_test.py PROGRAM WORK_FOLDER [GROUP...] (every group without one). Needs Xvfb, xdotool, ImageMagick
and tesseract. The screenshots stay in the work folder."""

import contextlib
import ctypes
import math
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

PROGRAM = os.path.abspath(sys.argv[1])
WORK = os.path.abspath(sys.argv[2])

FIXTURE = (
    "\\documentclass{article}\n"
    "\\begin{document}\n"
    "\n"
    "\\section{Introduction}\n"
    "\n"
    "Every morning the quiet river carries small boats past the old harbour.\n"
    "\n"
    "Euler wrote $e^{i\\pi}+1=0$ in a letter to a friend.\n"
    "\\[\n"
    "\\frac{a+b}{c}\n"
    "\\]\n"
    "A closing paragraph follows the display.\n"
    "\n"
    "\\end{document}\n"
)

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


# Every timeout here is a base value in seconds times this factor, which CI raises on a busy machine
# (scripts/run_tests.py sets it from the load): the same work takes longer there, and only a wait that never ends
# is a fault.
TIMEOUT_FACTOR = float(os.environ.get("TESVIK_TIMEOUT_FACTOR") or 1)


def timeout_seconds(base):
    """The time allowed for what takes up to `base` seconds on an idle machine."""
    return base * TIMEOUT_FACTOR


def wait_for(what, condition, base, interval=0.2):
    """The first true answer of `condition`, asked until `base` seconds (times the factor) have passed; after that
    None, saying what was waited for and how long."""
    deadline = time.monotonic() + timeout_seconds(base)
    while True:
        answer = condition()
        if answer or time.monotonic() > deadline:
            break
        time.sleep(interval)
    if not answer:
        print("     waited %.1f s for %s" % (timeout_seconds(base), what), flush=True)
    return answer or None


# The processes whose work shows on the screen: the X server and the programs started, with their children.
watched = []


def busy_now():
    """The processor time (in nanoseconds) that the watched processes, their children and all their threads have had
    so far, and whether one of those threads is running, waiting for a processor or waiting on a disk now."""
    nanoseconds, busy = 0, False
    pids = [process.pid for process in watched if process.poll() is None]
    while pids:
        pid = pids.pop()
        # A process may end while it is read.
        with contextlib.suppress(OSError, ValueError, IndexError):
            for task in os.listdir("/proc/%d/task" % pid):
                folder = "/proc/%d/task/%s/" % (pid, task)
                with open(folder + "schedstat") as f:
                    nanoseconds += int(f.read().split()[0])
                with open(folder + "stat") as f:
                    busy = busy or f.read().rsplit(")", 1)[1].split()[0] in ("R", "D")
                with open(folder + "children") as f:
                    pids.extend(int(child) for child in f.read().split())
    return nanoseconds, busy


def settle():
    """Waits until the program has caught up with what was sent to it: over a short spell (a tenth of a second times
    the factor) neither it, its children nor the X server ran or waited to run, bar the few milliseconds a caret's
    blink takes. Events sent, a screen to paint or an engine's answer all keep one of them busy. Gives up after 10
    seconds times the factor, saying so: the checks that follow tell whether that mattered."""
    last = []

    def idle():
        now = busy_now()
        quiet = bool(last) and not last[0][1] and not now[1] and now[0] - last[0][0] < 5000000
        last[:] = [now]
        return quiet

    wait_for("the program and the X server to settle", idle, 10, 0.1 * TIMEOUT_FACTOR)


def gdbus_call(path):
    """The start of a `gdbus call` to the program's object at the path on the session bus, allowed the bus's usual 25
    seconds (times the factor) for its answer."""
    return ["gdbus", "call", "--session", "--dest", "org.tesvik.Editor", "--object-path", path, "--timeout",
            str(math.ceil(timeout_seconds(25)))]


class Display:
    """An Xvfb server on the first free display number. It is never reset: a server resets when its last client
    leaves, and a program started while it does cannot connect."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        watched.append(self.server)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.name = ":" + answer.readline().strip()
        os.environ["DISPLAY"] = self.name
        return self

    def __exit__(self, *unused):
        self.server.terminate()
        self.server.wait()


class Program:
    """The program started on a file (on none with None) with a home, settings and runtime folder of its own."""

    def __init__(self, path):
        environment = dict(os.environ)
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                             ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CACHE_HOME", "cache")):
            environment[name] = os.path.join(WORK, folder)
            os.makedirs(environment[name], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(WORK, "program.log"), "a")
        # The pointer where a new server has it, at the screen's centre: with no window manager the keys go to the
        # window under it when the focus of a closed dialog reverts.
        run("xdotool", "mousemove", "640", "450")
        arguments = [PROGRAM] + ([path] if path is not None else [])
        self.process = subprocess.Popen(arguments, env=environment, stdout=self.log, stderr=self.log)
        watched.append(self.process)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout_seconds(10))
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def find_window(title, seconds=30, whole=False):
    """The X window whose title starts with the text (is the text, with `whole`; xdotool ignores case), once it
    shows."""
    pattern = "^" + re.escape(title) + ("$" if whole else "")
    found = wait_for("a window titled " + pattern, lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True).stdout.split(),
        seconds)
    return found[0] if found else None


def fixture_file(folder_name, name, data):
    """Writes the bytes as the file `name` in a folder of its own in the work folder; its path."""
    folder = os.path.join(WORK, folder_name)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def focused_window(name):
    """The window titled with the file name, given the keyboard; None (a failed check) when it does not show."""
    window = find_window(name)
    check(window is not None, "a window shows " + name)
    if window is not None:
        run("xdotool", "windowfocus", "--sync", window)
    return window


def screenshot(name, window="root"):
    """The screen, or one window of it: a dialog alone reads better than the dialog over its document."""
    path = os.path.join(WORK, name + ".png")
    run("import", "-window", window, path)
    return path


def ocr_words(path, selected=False):
    """The text on the screenshot and its set of words. With `selected`, the image is also read negated and cut to
    black and white, where light text on a selection's highlight turns dark on white: tesseract misses it as it is."""
    # Tesseract reads the screen's small type well only enlarged.
    passes = [(("-resize", "200%"), "3")]
    if selected:
        passes.append((("-resize", "300%", "-negate", "-threshold", "40%"), "11"))
    texts = []
    for number, (steps, layout) in enumerate(passes):
        large = path[:-4] + "-large%d.png" % number
        run("convert", path, "-colorspace", "Gray", *steps, large)
        # One thread: tesseract's worker threads spin while they wait, and on a busy machine they stall each other.
        texts.append(" ".join(run("tesseract", large, "-", "--psm", layout,
                                  env=dict(os.environ, OMP_THREAD_LIMIT="1")).split()))
    text = " | ".join(texts)
    return text, set(re.findall(r"[A-Za-z]+", text))


def gray_rows(path):
    """The screenshot as rows of gray levels, through ImageMagick's plain PGM."""
    data = run("convert", path, "-colorspace", "Gray", "-compress", "none", "pgm:-").split()
    width, height = int(data[1]), int(data[2])
    values = list(map(int, data[4:]))
    return [values[y * width:(y + 1) * width] for y in range(height)]


def horizontal_bars(rows, least, most):
    """Dark horizontal strokes of `least` to `most` pixels inside the document's window, with light pixels above and
    below them: a fraction bar, not a letter's stroke or the frame's borders."""
    bars = []
    dark = lambda v: v < 110
    for y in range(70, len(rows) - 80):
        row, x = rows[y], 20
        while x < len(row) - 50:
            if not dark(row[x]):
                x += 1
                continue
            start = x
            while x < len(row) and dark(row[x]):
                x += 1
            if least <= x - start <= most:
                span = range(start, x)
                clear_above = sum(not dark(rows[y - 2][i]) for i in span) > 0.9 * len(span)
                clear_below = sum(not dark(rows[y + 2][i]) for i in span) > 0.9 * len(span)
                if clear_above and clear_below:
                    bars.append((y, start, x))
    return bars


def colour_rows(path):
    """The screenshot as rows of (red, green, blue), through ImageMagick's plain PPM."""
    data = run("convert", path, "-compress", "none", "ppm:-").split()
    width, height = int(data[1]), int(data[2])
    values = list(map(int, data[4:]))
    return [[tuple(values[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)] for y in range(height)]


def math_ink(pixel):
    """Mathematics is drawn red: a pixel whose red stands well above its green and blue."""
    red, green, blue = pixel
    return red > 150 and red - max(green, blue) > 60


def text_ink(pixel):
    """Body text is drawn in black and grey."""
    return max(pixel) < 150 and max(pixel) - min(pixel) < 40


def ink_marks(rows, ink, top, bottom, left, right):
    """The separate marks of ink (8-connected) in the rectangle, each as its set of (x, y) points."""
    seen, marks = set(), []
    for y in range(top, bottom):
        for x in range(left, right):
            if (x, y) in seen or not ink(rows[y][x]):
                continue
            mark, stack = set(), [(x, y)]
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                mark.add((px, py))
                for nx in (px - 1, px, px + 1):
                    for ny in (py - 1, py, py + 1):
                        if top <= ny < bottom and left <= nx < right and (nx, ny) not in seen and ink(rows[ny][nx]):
                            seen.add((nx, ny))
                            stack.append((nx, ny))
            marks.append(mark)
    return marks


def box_of(mark):
    xs, ys = [x for x, _ in mark], [y for _, y in mark]
    return min(xs), min(ys), max(xs), max(ys)


def slant(mark):
    """How far a stroke leans: the change of its rows' middle x per row upward (0 upright, about 0.2 italic)."""
    rows = {}
    for x, y in mark:
        rows.setdefault(y, []).append(x)
    ys = sorted(rows)
    if len(ys) < 4:
        return 0.0
    middles = [sum(rows[y]) / len(rows[y]) for y in ys]
    mean_y, mean_x = sum(ys) / len(ys), sum(middles) / len(middles)
    spread = sum((y - mean_y) ** 2 for y in ys)
    return -sum((y - mean_y) * (m - mean_x) for y, m in zip(ys, middles)) / spread


def document_line(rows, first_row=60):
    """The rows of the first line of ink in the document's window, below its title bar; None, None without ink."""
    def inked(y):
        return any(math_ink(p) or text_ink(p) for p in rows[y][20:1200])
    top = next((y for y in range(first_row, len(rows) - 100) if inked(y)), None)
    if top is None:
        return None, None
    bottom = next(y for y in range(top, len(rows) - 3) if not any(inked(y + i) for i in range(3)))
    return top - 2, bottom + 2


def key(*keys):
    run("xdotool", "key", "--delay", "80", *keys)
    settle()


def type_text(text):
    run("xdotool", "type", "--delay", "80", text)
    settle()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def save_and_read(path, previous):
    """File > Save through the menu's mnemonics; the file once it has been written again."""
    before = os.stat(path).st_mtime_ns
    key("alt+f")
    key("s")
    # The save replaces the file by a complete new one: once it has changed it holds all it will.
    wait_for(path + " saved", lambda: os.stat(path).st_mtime_ns != before or read(path) != previous, 15, 0.05)
    return read(path)


def open_panel(letters, title, what):
    """A panel opened from the menu's mnemonics, given the keyboard; its window, or None (a failed check)."""
    menu(letters)
    panel = find_window(title, 10)
    check(panel is not None, what)
    if panel is not None:
        focus(panel)
    return panel


def focus(window):
    """The window on top with the keyboard, once it has it: keys sent the moment a window appears can go elsewhere,
    and without a window manager nothing keeps a panel above the window it belongs to when that one is raised."""
    run("xdotool", "windowraise", window)
    run("xdotool", "windowfocus", "--sync", window)
    settle()


def touch_and_save(path, previous):
    """A letter typed and taken back, so that the document is changed, then saved: the file once written again."""
    type_text("x")
    key("BackSpace")
    return save_and_read(path, previous)


def reopened_saves_the_same(path, title, saved, what):
    """Opened again and saved after a letter typed and taken back, the file is `saved` byte for byte."""
    program = Program(path)
    try:
        if focused_window(title) is None:
            return
        check(touch_and_save(path, saved.encode()).decode(errors="replace") == saved, what)
    finally:
        program.stop()


def edit_session():
    folder = os.path.join(WORK, "documents")
    os.makedirs(folder)
    path = os.path.join(folder, "fixture.tex")
    with open(path, "w") as f:
        f.write(FIXTURE)
    original = FIXTURE.encode()
    program = Program(path)
    try:
        window = find_window("fixture.tex")
        check(window is not None, "a window titled with the file name shows")
        if window is None:
            return
        # A slow machine may still be laying the document out: the screen is read until the words show.
        expected = {"morning", "quiet", "river", "boats", "harbour", "Introduction"}
        deadline = time.time() + timeout_seconds(30)
        while True:
            shot = screenshot("opened")
            text, words = ocr_words(shot)
            if expected <= words or time.time() > deadline:
                break
            time.sleep(0.5)
        check({"morning", "quiet", "river", "boats", "harbour"} <= words, "the paragraph's words can be read: " +
              " ".join(sorted(words & {"morning", "quiet", "river", "boats", "harbour"})))
        check("Introduction" in words, "the section's title can be read")
        check("frac" not in text, "no markup is shown")
        check(len(horizontal_bars(gray_rows(shot), 12, 300)) > 0, "the display's fraction bar is drawn")

        run("xdotool", "windowfocus", "--sync", window)
        # The caret stands at the document's start, in the section's title.
        type_text("Zebra")
        first = save_and_read(path, original)
        text, _ = ocr_words(screenshot("typed"))
        # The caret stands between the typed word and the rest: OCR may read it as a letter.
        check("Zebra" in text, "the typed word shows where the caret was")
        expected = original.replace(b"\\section{Introduction}", b"\\section{ZebraIntroduction}")
        check(first == expected, "typing Zebra and saving inserts Zebra and changes nothing else")

        key("Right", "Right", "Right")
        type_text("Q")
        key("Delete", "Delete", "BackSpace")
        second = save_and_read(path, first)
        screenshot("deleted")
        expected = original.replace(b"\\section{Introduction}", b"\\section{ZebraIntduction}")
        check(second == expected, "moving, typing, deleting and saving removes the two characters after three")

        key("ctrl+z")
        third = save_and_read(path, second)
        screenshot("undone")
        check(len(third) > len(second) and b"Zebra" in third, "undo gives deleted text back")
        leftovers = sorted(set(os.listdir(folder)) - {"fixture.tex", "fixture.bak", "fixture.aaa"})
        check(not leftovers, "no stray files beside the document: " + " ".join(leftovers))
    finally:
        program.stop()


def active_title_bar(rows):
    """The rows of the active document window's title bar (the blue one) and the x of its close button."""
    def blue(pixel):
        return pixel[2] > 150 and pixel[2] - pixel[0] > 80
    band = [y for y in range(20, 200) if blue(rows[y][300])]
    if not band:
        return None
    top = band[0]
    bottom = next((y for y in range(top, 200) if not blue(rows[y][300])), top)
    middle = (top + bottom) // 2
    right = max(x for x in range(300, len(rows[middle])) if blue(rows[middle][x]))
    return top, bottom, right - 14


def document_ink_line(shot):
    """The colour rows of a screenshot and the first line of ink in the active document window: (rows, top, bottom);
    top and bottom are None when the window shows no ink."""
    rows = colour_rows(shot)
    bar = active_title_bar(rows)
    if bar is None:
        return rows, None, None
    return (rows,) + document_line(rows, bar[1] + 4)


def start_second(path):
    """The program started again on a file: it hands the file to the running one and ends."""
    second = Program(path)
    try:
        second.process.wait(timeout_seconds(20))
    except subprocess.TimeoutExpired:
        pass
    second.stop()


def close_active_window(shot_name):
    """Closes the active document window with its title bar's close button."""
    bar = active_title_bar(colour_rows(screenshot(shot_name)))
    if bar is None:
        return False
    run("xdotool", "mousemove", str(bar[2]), str((bar[0] + bar[1]) // 2), "click", "1")
    settle()
    return True


# The letters of mathematics are set in italic, the text beside them upright, in every window of a run.
SLANT_FIXTURE = "\\documentclass{article}\n\\begin{document}\n\n$l$ l\n\n\\end{document}\n"


def check_letter_slants(shot, where):
    rows, top, bottom = document_ink_line(shot)
    if top is None:
        check(False, "the active document window shows its text " + where)
        return
    tall = lambda mark: box_of(mark)[3] - box_of(mark)[1] >= 6
    math = [m for m in ink_marks(rows, math_ink, top, bottom, 20, 400) if tall(m)]
    text = sorted((m for m in ink_marks(rows, text_ink, top, bottom, 20, 400) if tall(m)), key=lambda m: box_of(m)[0])
    if not math or not text:
        check(False, "an l in math and an l in text are drawn " + where)
        return
    leaning, upright = slant(math[0]), slant(text[0])
    check(leaning > 0.1 and abs(upright) < 0.08,
          "the l in math leans (%.2f) and the l in text stands upright (%.2f) %s" % (leaning, upright, where))


def math_windows():
    folder = os.path.join(WORK, "math-windows")
    os.makedirs(folder)
    paths = [os.path.join(folder, name) for name in ("first.tex", "second.tex")]
    for path in paths:
        with open(path, "w") as f:
            f.write(SLANT_FIXTURE)
    program = Program(paths[0])
    try:
        check(find_window("first.tex") is not None, "a window shows first.tex")
        settle()
        check_letter_slants(screenshot("slant-first"), "in the first window")
        start_second(paths[1])
        check(find_window("second.tex") is not None, "a second window shows second.tex")
        settle()
        check_letter_slants(screenshot("slant-second"), "in a second window")
        check(close_active_window("slant-closing"), "the second window has a close button")
        start_second(paths[1])
        check(find_window("second.tex") is not None, "second.tex shows again after its window was closed")
        settle()
        check_letter_slants(screenshot("slant-reopened"), "after a window was closed")
    finally:
        program.stop()


# A math alphabet's letters keep their tag's font: a bold A stands upright and heavier than an A of math italic.
ALPHABET_FIXTURE = "\\documentclass{article}\n\\begin{document}\n\n$A$ and $\\mathbf{A}$\n\n\\end{document}\n"


def math_alphabets():
    program = Program(fixture_file("math-alphabets", "bold.tex", ALPHABET_FIXTURE.encode()))
    try:
        check(find_window("bold.tex") is not None, "a window shows bold.tex")
        settle()
        rows, top, bottom = document_ink_line(screenshot("math-alphabets"))
        if top is None:
            check(False, "the window of bold.tex shows its text")
            return
        marks = sorted((m for m in ink_marks(rows, math_ink, top, bottom, 20, 400) if len(m) > 8),
                       key=lambda m: box_of(m)[0])
        if len(marks) != 2:
            check(False, "an italic A and a bold A are drawn in math (%d marks)" % len(marks))
            return
        italic, bold = marks
        check(len(bold) > 1.2 * len(italic) and slant(bold) < slant(italic) - 0.1,
              "the bold A (%d pixels, slant %.2f) is heavier and more upright than the italic A (%d, %.2f)"
              % (len(bold), slant(bold), len(italic), slant(italic)))
    finally:
        program.stop()


# Mathematics typed into a paragraph: a formula, a superscript, a sum and a fraction.
TYPED_MATH_KEYS = ("ctrl+m", "x", "ctrl+h", "2", "Right", "plus", "ctrl+f", "1", "Down", "n", "Right")
TYPED_MATH_FIXTURE = "\\documentclass{article}\n\\begin{document}\n\nStart here.\n\n\\end{document}\n"


def check_typed_formula(shot, where):
    """x, its superscript 2, the +, the fraction's bar and its 1 and n all show ink of their own."""
    rows, top, bottom = document_ink_line(shot)
    if top is None:
        check(False, "the active document window shows its text " + where)
        return
    # Horizontal strokes: the + has one crossed by its upright stroke, the fraction's bar is the longest right of it,
    # uncrossed (its numerator stands clear above it).
    strokes = {}
    for y in range(top + 1, bottom - 1):
        for x in range(26, 600):
            if all(math_ink(rows[y][i]) for i in range(x - 6, x)) and not math_ink(rows[y][x]):
                left = next(i for i in range(x - 6, 18, -1) if not math_ink(rows[y][i - 1]))
                strokes.setdefault((left, x), []).append(y)
    crossed = lambda span, ys: all(math_ink(rows[y][(span[0] + span[1]) // 2]) for y in (min(ys) - 1, max(ys) + 1))
    pluses = [span for span, ys in strokes.items() if crossed(span, ys)]
    bars = [(span, ys) for span, ys in strokes.items() if not crossed(span, ys) and pluses and span[0] > pluses[0][1]]
    if not bars:
        check(False, "the + and the fraction's bar after it are drawn " + where)
        return
    (bar_left, bar_right), bar_rows = max(bars, key=lambda bar: bar[0][1] - bar[0][0])
    bar_y = min(bar_rows)
    inked = lambda ys: any(math_ink(rows[y][x]) for y in ys for x in range(bar_left, bar_right))
    check(inked(range(top, bar_y - 1)), "the numerator 1 is drawn over the bar " + where)
    check(inked(range(max(bar_rows) + 2, bottom)), "the denominator n is drawn under the bar " + where)
    # Before the fraction: x and the + stand across the axis (the bar's height), the superscript 2 has columns of ink
    # wholly above it.
    across = [b for b in map(box_of, ink_marks(rows, math_ink, top, bottom, 20, bar_left - 1))
              if b[1] < bar_y - 1 < b[3]]
    raised = [x for x in range(20, bar_left - 1)
              if any(math_ink(rows[y][x]) for y in range(top, bar_y - 2))
              and not any(math_ink(rows[y][x]) for y in range(bar_y - 2, bottom))]
    check(len(across) >= 2 and bool(raised), "x, its superscript 2 and the + are drawn " + where)


def typed_math():
    original = TYPED_MATH_FIXTURE.encode()
    path = fixture_file("typed-math", "typed.tex", original)
    program = Program(path)
    try:
        if focused_window("typed.tex") is None:
            return
        for name in TYPED_MATH_KEYS:
            key(name)
        saved = save_and_read(path, original)
        check(saved == original.replace(b"Start here.", b"$x^{2}+\\frac{1}{n}$Start here."),
              "the typed formula is saved as x^{2}+\\frac{1}{n}")
        check_typed_formula(screenshot("typed-math"), "as typed")
        check(close_active_window("typed-math-closing"), "the window has a close button")
        start_second(path)
        check(find_window("typed.tex") is not None, "typed.tex shows again after its window was closed")
        settle()
        check_typed_formula(screenshot("typed-math-reopened"), "after the file was opened again")
    finally:
        program.stop()


def menu_shot(name):
    """A screenshot of the Edit menu's entries as they drop down, without the tool bars' pictures around them, which
    would disturb the reading of the menu."""
    path = screenshot(name)
    entries = path[:-4] + "-menu.png"
    run("convert", path, "-crop", "206x272+50+28", "+repage", entries)
    return entries


def menu(letters):
    """Chooses a menu entry through the menu bar's mnemonics: the popup's letter, then the entry's."""
    key("alt+" + letters[0])
    for letter in letters[1:]:
        key(letter)


def menu_session():
    """Edit, Insert and View entries chosen from the menu bar, each checked in the saved file."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("menus", "menus.tex", original)
    program = Program(path)
    try:
        if focused_window("menus.tex") is None:
            return
        settle()
        # A disabled entry's grey text is not read by OCR, an enabled one's is: before an edit and without a
        # selection only Select All of the editing entries is offered.
        key("alt+e")
        # The highlighted entry (white on blue) is not read: the highlight moves on to Find.
        key("Down")
        _, words = ocr_words(menu_shot("edit-menu-first"))
        key("Escape")
        check("Select" in words and not words & {"Undo", "Cut", "Copy", "Delete"},
              "before an edit and without a selection Undo, Cut, Copy and Delete are disabled: " + " ".join(sorted(words)))
        # A character typed over a selection leaves an undo step (one typed at the caret discards it).
        key("shift+Right", "shift+Right", "shift+Right", "shift+Right")
        type_text("x")
        key("alt+e")
        text, _ = ocr_words(menu_shot("edit-menu"))
        key("Escape")
        check("Undo Typing" in text, "after typing, Edit offers Undo Typing: " + text[:80])
        menu("eu")
        saved = save_and_read(path, original)
        check(saved == original, "Edit > Undo takes the typed x back")

        # "Some" selected, copied, pasted at the line's end.
        key("shift+Right", "shift+Right", "shift+Right", "shift+Right")
        key("alt+e")
        _, words = ocr_words(menu_shot("edit-menu-selection"))
        key("Escape")
        # The highlighted first entry (Cut) and its neighbour are read poorly; Delete follows the same selection.
        check("Delete" in words, "with a selection Delete is offered: " + " ".join(sorted(words)))
        menu("ec")
        key("End")
        menu("ep")
        pasted = original.replace(b"Some words here.", b"Some words here.Some")
        saved = save_and_read(path, saved)
        check(saved == pasted, "Copy and Paste put the word in twice and change nothing else")

        key("Home", "shift+Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right")
        menu("et")
        saved = save_and_read(path, saved)
        check(saved == pasted.replace(b"Some words", b"words", 1), "Cut removes the selected word")
        menu("eu")
        saved = save_and_read(path, saved)
        check(saved == pasted, "Undo brings the cut word back")

        menu("ea")
        menu("ed")
        menu("eu")
        saved = save_and_read(path, saved)
        check(saved == pasted, "Select All, Delete and Undo leave the file as it was")

        # The objects of the Insert menu, in math at the document's end.
        key("ctrl+End")
        menu("im")
        for letters in ("if", "ir", "is", "ip", "iu"):
            menu(letters)
        saved = save_and_read(path, saved)
        for markup in (b"\\frac", b"\\sqrt", b"^", b"\\left(", b"\\sum"):
            check(markup in saved, "Insert puts in " + markup.decode())
    finally:
        program.stop()


def menu_mnemonics_and_panes():
    """Each menu's mnemonics lead to one entry: Alt+I then I inserts an integral and the keys typed next go into the
    formula. Insert > Table lists the table's entries only. Tools > Request Panel..., which is not built, is greyed
    and opens nothing; Typeset > Preamble... and View > Toolbars... show their labels without mnemonic marks."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("mnemonics", "mnemonics.tex", original)
    program = Program(path)
    try:
        window = focused_window("mnemonics.tex")
        if window is None:
            return
        settle()
        key("ctrl+End")
        menu("im")
        menu("ii")
        type_text("x")
        saved = save_and_read(path, original)
        check(re.search(rb"\\int[^$]*x", saved) is not None,
              "Alt+I then I inserts an integral and the x typed next goes into the formula: %r" % saved)

        key("alt+i")
        key("t")
        table_shot = screenshot("insert-table-menu")
        text, words = ocr_words(table_shot)
        # One Escape closes the menu and its submenu.
        key("Escape")
        # Greyed entries are not read: the table's enabled ones are.
        check({"Columns", "Spanning"} <= words and not words & {"Move", "Here", "Cancel"},
              "Insert > Table lists the table's entries, not those of a drag's end (see %s): %s" % (table_shot, text))


        for letters, title, word in (("yr", "Preamble", "Lines of the preamble"), ("vt", "Toolbars", "Toolbars:")):
            menu(letters)
            dialog = find_window(title, 10, whole=True)
            check(dialog is not None, "%s opens the %s dialog" % (letters, title))
            if dialog is None:
                continue
            settle()
            shot = screenshot("labels-" + title.lower(), dialog)
            text, _ = ocr_words(shot)
            # The mnemonic is each label's first letter: a mark would show before it.
            check(word in text and "&" + word not in text,
                  "the %s dialog's label shows without a mnemonic mark (see %s): %s" % (title, shot, text))
            key("Escape")
            check(find_window(title, 2, whole=True) is None, "Escape closes the %s dialog" % title)
    finally:
        program.stop()


def read_only_session():
    """A read-only document: of the editing entries only Copy (and Select All) are offered for a selection."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("read-only", "fixed.tex", original)
    os.chmod(path, 0o444)
    program = Program(path)
    try:
        if focused_window("fixed.tex") is None:
            return
        settle()
        key("shift+Right", "shift+Right", "shift+Right", "shift+Right")
        key("alt+e")
        # The highlighted entry (white on blue) is not read: the highlight moves on from Copy to Select All.
        key("Down")
        _, words = ocr_words(menu_shot("read-only-edit-menu"))
        key("Escape")
        check("Copy" in words and not words & {"Undo", "Cut", "Paste", "Delete"},
              "read-only: Copy is offered, Undo, Cut, Paste and Delete are not: " + " ".join(sorted(words)))
        check(read(path) == original, "the read-only file is unchanged")
    finally:
        program.stop()


def find_session():
    """Edit > Find: the pattern typed into the dialog's pane is found and selected in the document, which takes no
    input while the dialog is open and all of it again once the dialog is closed."""
    original = b"\\documentclass{article}\n\\begin{document}\nalpha beta gamma\n\\end{document}\n"
    path = fixture_file("find", "find.tex", original)
    program = Program(path)
    try:
        window = focused_window("find.tex")
        if window is None:
            return
        key("alt+e")
        key("f")
        dialog = find_window("Find", 10, whole=True)
        check(dialog is not None, "Edit > Find opens the find dialog")
        if dialog is None:
            return
        settle()
        focused = run("xdotool", "getwindowfocus").strip()
        check(focused == dialog, "the find dialog has the keyboard")
        type_text("beta")
        _, words = ocr_words(screenshot("find-typed"))
        check("Find" in words and "Next" in words and "beta" in words, "the dialog shows Find Next and the typed beta")
        key("Return")
        # A click into the document is refused: it changes nothing, and the dialog keeps the keyboard.
        geometry = run("xdotool", "getwindowgeometry", window)
        x, y = re.search(r"Position: (\d+),(\d+)", geometry).groups()
        run("xdotool", "mousemove", str(int(x) + 300), str(int(y) + 300), "click", "1")
        settle()
        check(run("xdotool", "getwindowfocus").strip() == dialog, "a click into the document leaves the dialog active")
        screenshot("find-found")
        key("Escape")
        check(find_window("Find", 1, whole=True) is None, "Escape closes the find dialog")
        # The match is the document's selection: the letter typed next replaces it.
        type_text("X")
        saved = save_and_read(path, original)
        check(saved == original.replace(b"beta", b"X"), "the letter typed after Find Next replaces the match beta")
    finally:
        program.stop()

    # A read-only document can be searched too.
    os.chmod(path, 0o444)
    program = Program(path)
    try:
        window = find_window("find.tex")
        if window is not None:
            run("xdotool", "windowfocus", "--sync", window)
            key("alt+e")
            key("f")
        dialog = find_window("Find", 10, whole=True)
        check(dialog is not None, "Edit > Find opens on a read-only document")
        if dialog is not None:
            key("Escape")
    finally:
        program.stop()
        os.chmod(path, 0o644)


def replace_all(pattern, type_replacement, shot):
    """Edit > Replace: the pattern's keys typed, the replacement typed into its pane, Replace All, its report taken
    and the dialog closed with Escape; False (a failed check) when the dialog does not open."""
    key("alt+e")
    key("e")
    dialog = find_window("Replace", 10, whole=True)
    check(dialog is not None, "Edit > Replace opens the replace dialog")
    if dialog is None:
        return False
    settle()
    for name in pattern:
        key(name)
    # The replacement's pane lies below the pattern's, under its label.
    geometry = run("xdotool", "getwindowgeometry", dialog)
    x, y = (int(v) for v in re.search(r"Position: (\d+),(\d+)", geometry).groups())
    pane = re.search(r"Geometry: (\d+)x(\d+)", geometry)
    run("xdotool", "mousemove", str(x + 100), str(y + int(pane.group(2)) * 45 // 100), "click", "1")
    settle()
    type_replacement()
    screenshot(shot + "-typed")
    key("alt+a")
    screenshot(shot + "-report")
    key("Return")
    key("Escape")
    return True


def replace_session():
    """Edit > Replace: math x replaced by math y with Replace All; the text x stays, and the file saved holds it; one
    Ctrl+Z gives the original back."""
    original = b"\\documentclass{article}\n\\begin{document}\nText x and $x+1$ and $2x$.\n\\end{document}\n"
    path = fixture_file("replace", "replace.tex", original)
    program = Program(path)
    try:
        if focused_window("replace.tex") is None:
            return
        if not replace_all(["ctrl+m", "x"], lambda: [key(name) for name in ("ctrl+m", "y")], "replace"):
            return
        check(find_window("Replace", 1, whole=True) is None, "Escape closes the replace dialog")
        saved = save_and_read(path, original)
        check(saved == original.replace(b"$x+1$ and $2x$", b"$y+1$ and $2y$"),
              "every math x is y and the text x is kept: %r" % saved)
        # The Replace All is one undo step: Ctrl+Z gives the file back as it was.
        key("ctrl+z")
        screenshot("replace-undone")
        undone = save_and_read(path, saved)
        check(undone == original, "one Ctrl+Z takes back the whole Replace All: %r" % undone)
    finally:
        program.stop()


def replace_by_display_session():
    """Edit > Replace: the text b replaced by a display of z with Replace All; the file saved changes in the places of
    the b's alone, the blanks and line breaks beside them stay; one Ctrl+Z and a save give the file back."""
    original = b"\\documentclass{article}\n\\begin{document}\nText b and b\nor b.\n\\end{document}\n"
    path = fixture_file("replace-display", "display.tex", original)
    program = Program(path)
    try:
        if focused_window("display.tex") is None:
            return
        def display_of_z():
            key("alt+i")
            key("d")
            key("z")

        if not replace_all(["b"], display_of_z, "replace-display"):
            return
        saved = save_and_read(path, original)
        check(saved == original.replace(b"b a", b"\\[\nz\n\\] a").replace(b" b\n", b" \\[\nz\n\\]\n")
              .replace(b" b.", b" \\[\nz\n\\]."), "each b is the display, the blanks beside it as they were: %r" % saved)
        key("ctrl+z")
        undone = save_and_read(path, saved)
        check(undone == original, "one Ctrl+Z and a save give the file back byte for byte: %r" % undone)
    finally:
        program.stop()


def refused_file(name, make):
    """A file the program cannot open: a message names it, nothing is written, the program goes on."""
    folder = os.path.join(WORK, "refused-" + name.replace(".", "-"))
    os.makedirs(folder)
    path = os.path.join(folder, name)
    make(path)
    before = sorted(os.listdir(folder))
    content = read(path) if os.path.isfile(path) else None
    program = Program(path)
    try:
        deadline = time.time() + timeout_seconds(30)
        while True:
            shot = screenshot("refused-" + name)
            text, _ = ocr_words(shot)
            # A long path wraps the message after "cannot be", and the word that begins the next line is not always
            # read.
            if "cannot be" in text or time.time() > deadline:
                break
            time.sleep(0.5)
        check(name in text and "cannot be" in text, "a message names " + name + " and says why")
        check(find_window(name, 1) is None, "no window for " + name + " stays open")
        key("Return")
        check(program.running(), "the program goes on after refusing " + name)
        check(sorted(os.listdir(folder)) == before, "nothing is written beside " + name)
        check(content is None or read(path) == content, name + " is unchanged")
    finally:
        program.stop()


# Files that a save once damaged: each opened, "Zq " typed where the caret stands (the start of the first
# paragraph) and saved must come back as it was with the typed word alone: (name, file, the text the word goes before).
# A class line alone has no body: the word goes into one after it (the file it must come back as).
SAVED_EDITS = (
    ("class-lines.tex", "\\documentclass[%\n  a4paper%\n]{article}\n\\usepackage{amsmath}\n\\usepackage[T1]{fontenc}\n"
     "\\begin{document}\nFirst paragraph\nof words.\n\nSecond paragraph.\n\\end{document}\n", "First paragraph"),
    ("mark.tex", "\ufeff\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\nSome text.\n"
     "\\end{document}\n", "Some text"),
    ("fragment.tex", "\\section{Results}\nThe fragment's text\nover two lines.\n\nMore text.\n", "Results"),
    ("class-line.tex", "\\documentclass{article}\n",
     "\\documentclass{article}\n\\begin{document}\nZq \n\\end{document}".encode()),
    ("breaks.tex", "\\documentclass{report}\n\\begin{document}\nText before.\n\\chapter{Next}\nThe text\n\\[ x = 1 \\]\n"
     "after.\n\\end{document}\n", "Text before"),
)


def saved_edits():
    folder = os.path.join(WORK, "saved-edits")
    os.makedirs(folder)
    for name, latex, before in SAVED_EDITS:
        path = os.path.join(folder, name)
        original = latex.encode()
        with open(path, "wb") as f:
            f.write(original)
        program = Program(path)
        try:
            window = find_window(name)
            check(window is not None, "a window shows " + name)
            if window is None:
                continue
            run("xdotool", "windowfocus", "--sync", window)
            type_text("Zq ")
            saved = save_and_read(path, original)
            expected = (before if isinstance(before, bytes)
                        else original.replace(before.encode(), b"Zq " + before.encode(), 1))
            check(saved == expected, name + " saved with the typed word alone")
            if saved != expected:
                print(saved.decode(errors="replace"))
        finally:
            program.stop()


# Formulas, each in a document of its own, as the program draws them and as pdflatex sets them: (name, LaTeX, how
# many numbered lines it shows).
MATH_FORMULAS = (
    ("scripts, a fraction and a root inline", "$x^2+y_1$ $\\frac{a+b}{c}$ $\\sqrt{x+1}$\n", 0),
    ("a sum with limits", "\\[\n\\sum_{k=1}^{n} k^2\n\\]\n", 0),
    ("align with two numbered lines", "\\begin{align}\na &= b+c \\\\\nd &= e-f\n\\end{align}\n", 2),
    ("a numbered equation", "\\begin{equation}\n\\frac{x^2}{y_k} = \\sqrt{z}\n\\end{equation}\n", 1),
)
# The program's zoom and the resolution pdflatex's page is drawn at for the same size.
MATH_ZOOM = 200
MATH_DPI = 192


def ink_components(rows, box, dark=230):
    """The connected marks of ink (8-neighbour, any pixel darker than the paper's white) inside box = (left, top,
    right, bottom): their bounding boxes. A lower threshold breaks thin strokes into pieces."""
    left, top, right, bottom = box
    seen = set()
    found = []
    for y in range(top, bottom):
        for x in range(left, right):
            if rows[y][x] >= dark or (x, y) in seen:
                continue
            stack, xs, ys = [(x, y)], [], []
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                xs.append(px)
                ys.append(py)
                for qx in (px - 1, px, px + 1):
                    for qy in (py - 1, py, py + 1):
                        if left <= qx < right and top <= qy < bottom and (qx, qy) not in seen and rows[qy][qx] < dark:
                            seen.add((qx, qy))
                            stack.append((qx, qy))
            found.append((min(xs), min(ys), max(xs) + 1, max(ys) + 1))
    return found


def document_area(rows):
    """The view's white client area, found from a white point below the formulas, less the edges of its frame."""
    height, width = len(rows), len(rows[0])
    y = height * 3 // 4
    left = next(x for x in range(width // 2, 0, -1) if rows[y][x] < 200) + 1
    right = next(x for x in range(width // 2, width) if rows[y][x] < 200)
    top = next(t for t in range(y, 0, -1) if rows[t][left + 2] < 200) + 1
    bottom = next(b for b in range(y, height) if rows[b][left + 2] < 200)
    # The scroll bars' corner stands inside the lowest rows.
    return left + 2, top + 2, right - 2, bottom - 20


def math_formula(name, latex, numbered):
    folder = os.path.join(WORK, "math-%d" % len(os.listdir(WORK)))
    os.makedirs(folder)
    path = os.path.join(folder, "formula.tex")
    with open(path, "w") as f:
        f.write("\\documentclass{article}\n\\usepackage{amsmath}\n\\pagestyle{empty}\n\\begin{document}\n\n" +
                latex + "\n\\end{document}\n")
    run("pdflatex", "-interaction=nonstopmode", "-output-directory", folder, path)
    run("pdftoppm", "-r", str(MATH_DPI), "-gray", "-singlefile", os.path.join(folder, "formula.pdf"),
        os.path.join(folder, "reference"))
    reference = gray_rows(os.path.join(folder, "reference.pgm"))
    wanted = len(ink_components(reference, (0, 0, len(reference[0]), len(reference))))

    settings = os.path.join(WORK, "config", "tesvik")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "settings.conf"), "w") as f:
        f.write("[tesvik/MainWindow]\nZoom=%d\n" % MATH_ZOOM)
    program = Program(path)
    try:
        window = find_window("formula.tex")
        check(window is not None, "a window shows " + name)
        if window is None:
            return
        settle()
        shot = screenshot(os.path.basename(folder))
    finally:
        program.stop()
        os.remove(os.path.join(settings, "settings.conf"))
    rows = gray_rows(shot)
    area = document_area(rows)
    marks = ink_components(rows, area)
    check(abs(len(marks) - wanted) <= 0.15 * wanted,
          "%s: %d marks of ink, pdflatex's %d" % (name, len(marks), wanted))
    check(not [c for c in marks if c[2] - c[0] > 100 and c[3] - c[1] > 40], name + ": no frame is drawn")
    # The numbers: the marks in the right quarter, one group for each numbered line, at the right margin, the foot
    # of the number's middle mark (its digit) on the baseline of a letter of the formula.
    middle = (area[0] + area[2]) // 2
    right = [c for c in marks if c[0] > middle + (area[2] - area[0]) // 4]
    formula = [c for c in marks if c not in right]
    groups = []
    for c in sorted(right, key=lambda c: c[1]):
        if groups and c[1] < max(g[3] for g in groups[-1]):
            groups[-1].append(c)
        else:
            groups.append([c])
    check(len(groups) == numbered, "%s: %d number(s) at the right, %d wanted" % (name, len(groups), numbered))
    for n, group in enumerate(groups):
        digit = sorted(group, key=lambda c: c[0])[len(group) // 2]
        check(max(c[2] for c in group) > area[2] - (area[2] - area[0]) // 20,
              "%s: number %d stands at the right margin" % (name, n + 1))
        check(any(abs(c[3] - digit[3]) <= 2 for c in formula),
              "%s: number %d stands on its line's baseline" % (name, n + 1))
    if numbered == 2:
        # Each number has letters of its own line beside it.
        check(len(groups) == 2 and all(any(c[1] < max(g[3] for g in group) and c[3] > min(g[1] for g in group)
                                               for c in formula) for group in groups),
              name + ": both lines are drawn")


# Real LaTeX that opens as objects one can edit: each construct on a line of its own, none of them a "Raw TeX" box (a
# button filled light grey); the control file holds a command the document defines, which stays raw, so that the
# box is seen to be found. The equation's key is a grey box too, at the right margin, which the count leaves out.
CONSTRUCTS = (
    "\\documentclass{article}\n\\usepackage{amsmath,bm}\n\\begin{document}\n"
    "Accents $\\bar{x}\\ge 0$ and $\\hat{y}\\to\\vec{v}$ and $\\overline{ab}$ and $\\hat{i}$.\n\n"
    "Bars $\\left\\lvert x\\right\\rvert$ and boxes $x\\mbox{ if } y$.\n\n"
    "Alphabets $\\mathbf{A}=(a_{ij})$ and $\\mathcal{L}$ and $\\text{if } x\\ne 1$.\n\n"
    "Roots $\\sqrt[3]{8}$ and fences $\\left( \\frac{x}{2} \\right)^2$ and $\\binom{n}{k}$ and $\\frac12+x^*$.\n\n"
    "Limits $\\lim_{h\\to 0}$ and spaces $a\\,b\\quad c$ and $\\overset{!}{=}$.\n\n"
    "A matrix \\[ \\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix} \\]\n\n"
    "Dots $x_1,\\dots,x_n$ and $a+\\dots+b$, bold $\\bm{x}$ and $\\begin{array}{c|c} 1 & 2 \\end{array}$ and "
    "\\begin{math} z_2 \\end{math}.\n\n"
    "\\begin{equation}\n\\hat{y} = \\vec{v} \\label{e1}\n\\end{equation}\n"
    "\\begin{align*} a &= b \\\\[2pt] c &= d \\end{align*}\n\n"
    "Words w\u00e4chst and a note\\footnote{A note.} and \\url{https://example.org}.\n"
    "\\end{document}\n"
)
RAW_CONTROL = "\\documentclass{article}\n\\newcommand{\\mine}{x}\n\\begin{document}\nDefined $\\mine$ here.\n\\end{document}\n"


def raw_box_rows(shot):
    """The rows of the document area, left of the margin, that cross a raw field's fill: a run of its light grey
    (antialiased letters have a pixel of it here and there)."""
    grey = (192, 192, 192)
    found = 0
    for row in colour_rows(shot)[60:820]:
        run_length = 0
        for pixel in row[15:1150]:
            run_length = run_length + 1 if pixel == grey else 0
            if run_length == 20:
                found += 1
    return found


def constructs_session():
    for name, latex, raw in (("constructs.tex", CONSTRUCTS, False), ("control.tex", RAW_CONTROL, True)):
        program = Program(fixture_file("constructs", name, latex.encode()))
        try:
            check(find_window(name) is not None, "a window shows " + name)
            settle()
            grey = raw_box_rows(screenshot(name[:-4]))
            if raw:
                check(grey >= 3, "a command the document defines shows as a Raw TeX box")
            else:
                check(grey == 0, "no construct is a Raw TeX box (%d rows of one)" % grey)
        finally:
            program.stop()


def zoom_dialog():
    """View > Zoom...: a percentage typed into the dialog zooms the view; one out of range or no number at all is
    refused with a message that says why, and the dialog stays open."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("zoom", "zoom.tex", original)
    program = Program(path)

    def line_width(name):
        """The width of the first line's text, which the caret (a thin upright stroke at its start) hardly widens."""
        rows, top, bottom = document_ink_line(screenshot(name))
        if top is None:
            return None
        xs = [x for y in range(top, bottom) for x in range(20, 1200) if text_ink(rows[y][x])]
        return max(xs) - min(xs) if xs else None

    def open_dialog():
        menu("vz")
        dialog = find_window("Zoom", 10, whole=True)
        check(dialog is not None, "View > Zoom... opens the zoom dialog")
        settle()
        return dialog

    try:
        if focused_window("zoom.tex") is None:
            return
        settle()
        # Windows start at the zoom an earlier window left in the settings.
        menu("v1")
        before = line_width("zoom-100")
        if open_dialog() is None:
            return
        for typed, wanted in (("30", ("50", "400")), ("abc", ("valid",))):
            key("ctrl+a")
            type_text(typed)
            key("Return")
            text, _ = ocr_words(screenshot("zoom-refused-" + typed))
            check(all(word in text for word in wanted),
                  "%s is refused with a message naming %s: %s" % (typed, " and ".join(wanted), text))
            key("Return")
            check(find_window("Zoom", 2, whole=True) is not None, "after refusing %s the dialog stays open" % typed)
        key("Escape")
        check(find_window("Zoom", 1, whole=True) is None, "Escape closes the zoom dialog")
        unchanged = line_width("zoom-unchanged")
        check(before and unchanged and abs(unchanged - before) <= 3,
              "refused entries leave the zoom as it was: %s then %s pixels" % (before, unchanged))
        if open_dialog() is None:
            return
        key("ctrl+a")
        type_text("150")
        key("Return")
        check(find_window("Zoom", 1, whole=True) is None, "150 is accepted and closes the dialog")
        after = line_width("zoom-150")
        check(before and after and 1.4 <= after / before <= 1.6,
              "at 150 %% the text line is half as wide again: %s then %s pixels" % (before, after))
    finally:
        program.stop()


def go_to_paragraph():
    """Edit > Go To Paragraph...: the number typed puts the caret into that paragraph, where a typed letter lands,
    as the saved file shows byte for byte."""
    body = "One.\n\nTwo.\n\nThree.\n\nFour.\n\nFive.\n"
    original = ("\\documentclass{article}\n\\begin{document}\n" + body + "\\end{document}\n").encode()
    path = fixture_file("goto", "goto.tex", original)
    program = Program(path)
    try:
        if focused_window("goto.tex") is None:
            return
        settle()
        menu("eg")
        dialog = find_window("Go To Paragraph", 10, whole=True)
        check(dialog is not None, "Edit > Go To Paragraph... opens its dialog")
        if dialog is None:
            return
        settle()
        key("ctrl+a")
        type_text("3")
        key("Return")
        check(find_window("Go To Paragraph", 1, whole=True) is None, "3 of 5 is accepted")
        type_text("X")
        saved = save_and_read(path, original)
        wanted = original.replace(b"Three.", b"XThree.")
        check(saved == wanted, "the letter typed after going to paragraph 3 is saved there: %r" % saved)
    finally:
        program.stop()


def math_session():
    for name, latex, numbered in MATH_FORMULAS:
        math_formula(name, latex, numbered)


def symbol_panels():
    """The Greek panel, opened from its chooser button with real clicks: alpha clicked goes in at the caret and closes
    the panel; opened again and dragged away, the panel stays open after beta. The saved file gains the two letters
    at the caret and nothing else."""
    def window_position(window):
        found = re.search(r"Position: (-?\d+),(-?\d+)", run("xdotool", "getwindowgeometry", window))
        return int(found.group(1)), int(found.group(2))

    def click_at(x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")
        settle()

    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("panels", "panels.tex", original)
    program = Program(path)
    try:
        if focused_window("panels.tex") is None:
            return
        settle()
        # The chooser is hidden at first: View > Symbol Panels > Greek shows it and floats the panel below the
        # chooser's Greek button; the same entry closes the panel and leaves the chooser.
        menu("vyg")
        panel = find_window("Greek", 10, whole=True)
        check(panel is not None, "View > Symbol Panels > Greek opens the Greek panel")
        if panel is None:
            return
        below = window_position(panel)
        menu("vyg")
        check(find_window("Greek", 2, whole=True) is None, "the same entry closes the panel")
        # The Greek button is the chooser's first: the panel's corner is the button's bottom-left.
        click_at(below[0] + 10, below[1] - 8)
        panel = find_window("Greek", 10, whole=True)
        check(panel is not None and window_position(panel) == below,
              "a click on the chooser's Greek button opens the panel just below it")
        if panel is None:
            return
        screenshot("panel-open")
        # The first row of buttons lies under the caption: alpha, then beta a button further right.
        click_at(below[0] + 16, below[1] + 34)
        check(find_window("Greek", 2, whole=True) is None, "a click on alpha closes the panel opened from the chooser")
        click_at(below[0] + 10, below[1] - 8)
        panel = find_window("Greek", 10, whole=True)
        check(panel is not None, "the chooser's button opens the panel again")
        if panel is None:
            return
        # Dragged by its caption.
        run("xdotool", "mousemove", "--sync", str(below[0] + 60), str(below[1] + 8), "mousedown", "1")
        for step in range(1, 11):
            run("xdotool", "mousemove", "--sync", str(below[0] + 60 + 30 * step), str(below[1] + 8 + 20 * step))
        run("xdotool", "mouseup", "1")
        settle()
        moved = window_position(panel)
        check(moved == (below[0] + 300, below[1] + 200), "the panel is dragged by its caption: %s" % (moved,))
        click_at(moved[0] + 40, moved[1] + 34)
        screenshot("panel-moved")
        check(find_window("Greek", 2, whole=True) is not None, "a panel moved away stays open after beta")
        saved = save_and_read(path, original)
        check(saved == original.replace(b"Some words", b"$\\alpha \\beta $Some words"),
              "alpha and beta are saved at the caret and nothing else changes: " + repr(saved))
    finally:
        program.stop()


# The script, double-struck and fraktur alphabets: each letter beside the same letter of math italic is drawn as a
# letter of its own alphabet (ink of another shape), and the letter after an upright d of \mathrm is math again (red,
# leaning).
ALPHABET_LETTERS_FIXTURE = ("\\documentclass{article}\n\\usepackage{amssymb}\n\\begin{document}\n\n"
                            "Letters $\\mathrm{d}\\,l$ and $R\\,\\mathbb{R}\\,L\\,\\mathcal{L}\\,g\\,\\mathfrak{g}$\n\n"
                            "\\end{document}\n")


def math_alphabet_letters():
    program = Program(fixture_file("math-alphabet-letters", "letters.tex", ALPHABET_LETTERS_FIXTURE.encode()))
    try:
        if focused_window("letters.tex") is None:
            return
        settle()
        rows, top, bottom = document_ink_line(screenshot("math-alphabet-letters"))
        if top is None:
            check(False, "the window of letters.tex shows its text")
            return
        marks = sorted((m for m in ink_marks(rows, math_ink, top, bottom, 20, 600) if len(m) > 6),
                       key=lambda m: box_of(m)[0])
        if len(marks) != 8:
            check(False, "d, l and six letters are drawn in math (%d marks)" % len(marks))
            return
        check(slant(marks[1]) > 0.1, "the l after \\mathrm{d} is math italic (slant %.2f)" % slant(marks[1]))
        for name, plain, alphabet in (("double-struck R", marks[2], marks[3]), ("script L", marks[4], marks[5]),
                                      ("fraktur g", marks[6], marks[7])):
            # Each mark's pixels from its box's top left corner: the same glyph would cover the same ones.
            (pl, pt, _, _), (al, at, _, _) = box_of(plain), box_of(alphabet)
            shapes = {(x - pl, y - pt) for x, y in plain}, {(x - al, y - at) for x, y in alphabet}
            differing = len(shapes[0] ^ shapes[1]) / len(shapes[0] | shapes[1])
            check(differing > 0.4, "the %s is not the letter of math italic (%.0f%% of their ink differs)"
                  % (name, 100 * differing))
    finally:
        program.stop()


def bar_button(shot, strip, index, region=(0, 0, 640, 160)):
    """The screen centre of the tool-bar button showing picture `index` of the small image strip `strip`, found in
    the region (left, top, width, height) of the screenshot by ImageMagick's search for the picture laid on the bars'
    background."""
    images = os.path.join(os.path.dirname(PROGRAM), "resources", "ENU", "images")
    left, top, width, height = region
    area = shot[:-4] + "-bars.png"
    picture = shot[:-4] + "-picture.png"
    run("convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage", area)
    # The bars' background beside the last button of the first bar row.
    ground = run("convert", shot, "-format", "%[pixel:p{" + str(left + width - 8) + ",40}]", "info:")
    run("convert", os.path.join(images, "%d.png" % strip), "-crop", "16x15+%d+0" % (16 * index), "+repage",
        "-background", ground, "-flatten", picture)
    found = subprocess.run(["compare", "-metric", "RMSE", "-dissimilarity-threshold", "1", "-subimage-search", area,
                            picture, "null:"], capture_output=True, text=True).stderr
    match = re.search(r"@ (\d+),(\d+)", found)
    return (left + int(match.group(1)) + 8, top + int(match.group(2)) + 7) if match else None


def word_centre(shot, word, region):
    """The screen centre of the first word read as `word` by OCR in the region (left, top, width, height)."""
    left, top, width, height = region
    crop = shot[:-4] + "-word.png"
    run("convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage", "-colorspace", "Gray",
        "-resize", "200%", crop)
    table = run("tesseract", crop, "-", "--psm", "11", "tsv", env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    for line in table.splitlines()[1:]:
        cells = line.split("\t")
        if len(cells) != 12:
            continue
        # Shown blank marks join a line's words into one text, and so does an object's face set right after a
        # sentence's point: the word's share of the text places the word.
        text = cells[11].strip()
        starts = [m.start() for pattern in (r"[^_]+", r"[^_.,;:]+") for m in re.finditer(pattern, text)
                  if m.group() == word]
        if not starts:
            continue
        x, y, w, h = (int(cells[i]) // 2 for i in (6, 7, 8, 9))
        middle = (starts[0] + len(word) / 2) / len(text)
        return left + x + int(w * middle), top + y + h // 2
    return None


def clipboard(target):
    """What another program reads from the clipboard as the type; empty when it is not offered."""
    done = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], capture_output=True,
                          timeout=timeout_seconds(10))
    return done.stdout if done.returncode == 0 else b""


def shown_word(name, word, region, seconds=5):
    """The centre of `word` once a window has painted it: screenshots taken until OCR reads it, or None."""
    return wait_for("the word %r painted" % word, lambda: word_centre(screenshot(name), word, region), seconds, 0.3)


def click(point):
    run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
    settle()


def tool_bars_session():
    """Math objects inserted by real clicks on the math bar's buttons, and a heading's tag changed in the tag bar."""
    text = ("\\documentclass{article}\n\\begin{document}\n\n\\section{Intro}\n\nHello world.\n\n"
            "\\end{document}\n")
    path = fixture_file("bars", "bars.tex", text.encode())
    program = Program(path)
    try:
        window = focused_window("bars.tex")
        if window is None:
            return
        settle()
        shot = screenshot("bars-opened")
        # The math bar's strip: fraction, radical, superscript, then the brackets after the subscript.
        buttons = {name: bar_button(shot, 25, index) for name, index in
                   (("fraction", 0), ("radical", 1), ("superscript", 2), ("brackets", 4))}
        check(all(buttons.values()), "the math bar's buttons are found on the screen: %s" % buttons)
        if not all(buttons.values()):
            return
        previous = read(path)
        for name in ("fraction", "radical", "superscript", "brackets"):
            # The caret goes to the paragraph's end (the document's last place) before each click.
            key("ctrl+End")
            click(buttons[name])
        saved = save_and_read(path, previous)
        screenshot("bars-inserted")
        body = saved.split(b"Hello world.")[-1]
        for name, latex in (("fraction", b"\\frac"), ("radical", b"\\sqrt"), ("superscript", b"^"),
                            ("brackets", b"\\left")):
            check(latex in body, "a click on the %s button inserts %s" % (name, latex.decode()))

        # The caret in the heading: the section list shows the heading's tag.
        key("ctrl+Home")
        shot = screenshot("bars-heading")
        height = len(gray_rows(shot))
        section = word_centre(shot, "Section", (0, height - 80, 800, 50))
        check(section is not None, "the section list shows the heading's tag")
        if section is None:
            return
        # Another section tag chosen from the opened list becomes the heading's command.
        click(section)
        type_text("Subs")
        key("Return")
        resaved = save_and_read(path, saved)
        screenshot("bars-retagged")
        check(b"\\subsection{Intro}" in resaved and b"\\section{" not in resaved,
              "choosing Subsection in the section list saves the heading as \\subsection")
    finally:
        program.stop()


def opening_by_type():
    """A web address of a LaTeX file opens as a document; one that answers 404 is named in a message and leaves no
    window; opening a modified open file again from File > Open asks whether to read it from the disk, and No keeps
    the edits."""
    import functools
    import http.server
    import threading
    served = os.path.join(WORK, "served")
    os.makedirs(served, exist_ok=True)
    with open(os.path.join(served, "fetched.tex"), "wb") as f:
        f.write(b"\\documentclass{article}\n\\begin{document}\nFetched across the network.\n\\end{document}\n")

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *unused):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=served))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        program = Program(base + "fetched.tex")
        try:
            if focused_window("fetched.tex") is not None:
                settle()
                _, words = ocr_words(screenshot("url-fetched"))
                check({"across", "network"} <= words, "the fetched document shows its text: " + " ".join(sorted(words)))
        finally:
            program.stop()

        program = Program(base + "missing.tex")
        try:
            deadline = time.time() + timeout_seconds(30)
            while True:
                text, _ = ocr_words(screenshot("url-missing"))
                if "could not be read" in text or time.time() > deadline:
                    break
                time.sleep(0.5)
            check("missing.tex" in text and "could not be read" in text, "a message names the address that answers 404")
            check(find_window("missing.tex", 1) is None, "no window for the missing address stays open")
            key("Return")
            check(program.running(), "the program goes on after the missing address")
        finally:
            program.stop()
    finally:
        server.shutdown()

    original = b"\\documentclass{article}\n\\begin{document}\nOn the disk.\n\\end{document}\n"
    path = fixture_file("reopen", "reopen.tex", original)
    program = Program(path)
    try:
        if focused_window("reopen.tex") is None:
            return
        settle()
        type_text("Zq ")
        # File > Open (the default keys bind no Ctrl+O).
        key("alt+f")
        key("o")
        dialog = find_window("Open", 10)
        check(dialog is not None, "File > Open shows the file dialog")
        if dialog is None:
            return
        settle()
        type_text(path)
        key("Return")
        deadline = time.time() + timeout_seconds(20)
        while True:
            text, words = ocr_words(screenshot("reopen-question"))
            if "already open" in text or time.time() > deadline:
                break
            time.sleep(0.5)
        # Word by word: the question's lines break where the path's length puts them.
        check("reopen.tex" in text and {"already", "open", "changed", "disk", "lose"} <= words,
              "opening the modified open file asks whether to read it again: " + text)
        key("Escape")
        screenshot("reopen-answered")
        window = find_window("reopen.tex", 2)
        check(program.running() and window is not None, "No keeps the edited document open")
        if window is None:
            return
        run("xdotool", "windowfocus", "--sync", window)
        saved = save_and_read(path, original)
        check(saved.replace(b"\r\n", b"\n").find(b"Zq On the disk.") >= 0, "the edits made before the question are kept")
    finally:
        program.stop()


def print_preview():
    def status_line(shot):
        """The text of the main window's status line, at the foot of the screen, read as one line on white."""
        strip = shot[:-4] + "-status.png"
        run("convert", shot, "-crop", "300x22+12+858", "+repage", "-colorspace", "Gray", "-resize", "200%",
            "-bordercolor", "white", "-border", "20", strip)
        return " ".join(run("tesseract", strip, "-", "--psm", "7", env=dict(os.environ, OMP_THREAD_LIMIT="1")).split())

    """File > Print Preview: the first page shows with ink where the document was; Page Down goes to page 2, as the
    status line says; Escape closes the preview and the document is back as it was, caret included."""
    body = "\n\n".join(" ".join("word%d" % (p * 40 + i) for i in range(40)) for p in range(60))
    original = ("\\documentclass{article}\n\\begin{document}\nPreviewed text starts here.\n\n" + body +
                "\n\\end{document}\n").encode()
    path = fixture_file("preview", "preview.tex", original)
    program = Program(path)
    try:
        if focused_window("preview.tex") is None:
            return
        settle()
        # The caret goes to the end of the first line before the preview.
        key("End")
        menu("fv")
        shot = screenshot("preview-page-1")
        rows = gray_rows(shot)
        ink = sum(1 for row in rows[120:800] for v in row[40:1200:2] if v < 100)
        check(ink > 500, "the preview shows a page with ink (%d dark pixels)" % ink)
        text = status_line(shot)
        check("Page 1" in text, "the status line names page 1: " + text)
        key("Next")
        text = status_line(screenshot("preview-page-2"))
        check("Page 2" in text, "Page Down shows page 2 and the status line says so: " + text)
        # Two pages from the first: pages that do not face each other show 1 beside 2, no blank page before 1.
        key("Home")
        button = shown_word("preview-bar", "Two", (0, 0, 1280, 160))
        check(button is not None, "the preview bar has its one or two pages button")
        if button is not None:
            click(button)
            shot = screenshot("preview-two-pages")
            text = status_line(shot)
            check("Pages 1-2" in text, "two pages show pages 1 and 2: " + text)
            rows = gray_rows(shot)
            halves = [sum(1 for row in rows[120:800] for v in row[a:b:2] if v < 100) for a, b in ((0, 640), (640, 1280))]
            check(min(halves) > 200, "both pages show ink (%d and %d dark pixels)" % tuple(halves))
            click(button)
        key("Escape")
        text, words = ocr_words(screenshot("preview-closed"))
        check({"Previewed", "text", "starts"} <= words, "Escape closes the preview and the document shows again")
        type_text("Z")
        saved = save_and_read(path, original)
        check(saved == original.replace(b"starts here.", b"starts here.Z"),
              "the caret is where it was and the text as before: typing and saving adds only that letter")
        leftovers = sorted(set(os.listdir(os.path.dirname(path))) - {"preview.tex", "preview.bak", "preview.aaa"})
        check(not leftovers, "no stray files beside the document: " + " ".join(leftovers))
    finally:
        program.stop()


def open_page_setup(name):
    """File > Page Setup; the sheet's window, or None (a failed check)."""
    # Every letter of the entry is another entry's mnemonic: it is clicked where the File menu shows it.
    key("alt+f")
    entry = shown_word("page-setup-menu-" + name.split()[0], "Setup...", (0, 0, 300, 500))
    if entry is not None:
        click(entry)
    sheet = find_window("Page Setup", 10)
    check(sheet is not None, "File > Page Setup opens the sheet (%s)" % name)
    return sheet


def page_setup_session():
    """File > Page Setup: a left margin of 1.5 in typed and taken with Enter is saved with the document; after a
    restart the sheet shows 1.5 in again, and the document printed to a PDF file starts its text 1.5 in from the
    paper's left edge."""
    original = FIXTURE.encode()
    path = fixture_file("pagesetup", "margins.tex", original)

    program = Program(path)
    try:
        if focused_window("margins.tex") is None:
            return
        settle()
        if open_page_setup("first") is None:
            return
        key("alt+l", "ctrl+a")
        type_text("1.5")
        key("Return")
        check(find_window("Page Setup", 2) is None, "Enter takes the margins and closes the sheet")
        saved = save_and_read(path, original)
        check(b"%tesvik-slot 34=108,72,72,72,0\n" in saved, "the margins are saved with the document: " +
              repr(saved[:200]))
    finally:
        program.stop()

    program = Program(path)
    try:
        if focused_window("margins.tex") is None:
            return
        settle()
        sheet = open_page_setup("after the restart")
        if sheet is None:
            return
        settle()
        text, words = ocr_words(screenshot("page-setup-reopened", sheet))
        check("1.50" in text, "the sheet shows the left margin of 1.5 in again: " + text)
        key("Escape")
        # The print dialog prints to a PDF file when no printer is set up; its file goes where the dialog says.
        before = set()
        for folder, _, names in os.walk(WORK):
            before |= {os.path.join(folder, name) for name in names if name.endswith(".pdf")}
        key("alt+f", "p", "Return")
        if find_window("Print", 5) is not None:
            key("Return")
        deadline = time.time() + timeout_seconds(20)
        printed = []
        while time.time() < deadline and not printed:
            time.sleep(0.5)
            for folder, _, names in os.walk(WORK):
                printed += [os.path.join(folder, name) for name in names
                            if name.endswith(".pdf") and os.path.join(folder, name) not in before]
        check(bool(printed), "printing writes a PDF file")
        if printed:
            settle()
            boxes = run("pdftotext", "-bbox", printed[0], "-")
            lefts = [float(x) for x in re.findall(r'<word xMin="([0-9.]+)"', boxes)]
            check(bool(lefts) and abs(min(lefts) - 108) < 4,
                  "the printed text starts 1.5 in (108 pt) from the left edge: %s" % (min(lefts) if lefts else None))
    finally:
        program.stop()


def recent_documents():
    """Documents opened in earlier runs are listed in the File menu, the newest first; a listed file deleted meanwhile
    is gone from the menu, and choosing an entry opens its document."""
    text = b"\\documentclass{article}\n\\begin{document}\nRecent %s.\n\\end{document}\n"
    paths = {name: fixture_file("recent", name + ".tex", text % name.encode()) for name in ("gone", "alpha", "beta")}
    for name in ("gone", "alpha", "beta"):
        program = Program(paths[name])
        try:
            focused_window(name + ".tex")
            settle()
        finally:
            program.stop()
    os.remove(paths["gone"])
    third = fixture_file("recent", "gamma.tex", text % b"gamma")
    program = Program(third)
    try:
        if focused_window("gamma.tex") is None:
            return
        settle()
        key("alt+f")
        listed, _ = ocr_words(screenshot("recent-menu"))
        places = [listed.find(name + ".tex") for name in ("gamma", "beta", "alpha")]
        check(-1 not in places and places == sorted(places),
              "the File menu lists gamma, beta and alpha, the newest first: " + listed)
        check("gone.tex" not in listed, "the deleted file is no longer listed: " + listed)
        # The second entry: the document of the run before.
        key("2")
        check(find_window("beta.tex", 20) is not None, "choosing the listed beta.tex opens it")
    finally:
        program.stop()

    # Following a link into another document, then Back.
    first = fixture_file("links", "first.tex", text % b"first")
    second = fixture_file("links", "second.tex", b"\\documentclass{article}\n\\begin{document}\nTop.\n\n"
                          b"\\section{Two}\\label{sec2}\nMarked.\n\\end{document}\n")
    program = Program(first)
    try:
        if focused_window("first.tex") is None:
            return
        settle()
        start_second(second + "#sec2")
        if focused_window("second.tex") is None:
            return
        settle()
        # The history holds first.tex's caret, then the jump inside second.tex from where it opened to the marker;
        # the main window is titled with the active document.
        menu("eb")
        check(find_window("second.tex", 2) is not None, "the first Back stays in second.tex, where it opened")
        menu("eb")
        back = find_window("first.tex", 5)
        screenshot("history-back")
        check(back is not None, "the second Back returns to first.tex")
        menu("ew")
        check(find_window("second.tex", 5) is not None, "Forward goes to second.tex again")
    finally:
        program.stop()


def external_call():
    """Activating an external call (Ctrl and a click) asks once, naming the program; No starts nothing, Yes starts
    the program with its arguments: "-v" and the file joined to the document's folder, one argument with its blank."""
    record = os.path.join(WORK, "extcall", "arguments.txt")
    script = fixture_file("extcall", "record-args", ("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done > '%s'\n"
                                                     % record).encode())
    os.chmod(script, 0o755)
    fixture_file("extcall", "a b.txt", b"data\n")
    path = fixture_file("extcall", "extcall.tex", b"\\documentclass{article}\n\\begin{document}\nPress now.\n"
                        b"\\end{document}\n")
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    with open(settings, "ab") as f:
        f.write(("\n[tesvik/ProgramList]\nProgram.0001=show,%s,-v %%f\n" % script).encode())
    program = Program(path)
    try:
        if focused_window("extcall.tex") is None:
            return
        settle()
        # The call comes in as the program's own markup, pasted as plain text at the end of the line.
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE)
        clip.communicate(b" \\EXTCALL{show}{Here}{(Document folder)}{a b.txt}{}{}")
        key("End")
        menu("ep")
        place = shown_word("extcall-document", "Here", (0, 0, 1280, 400))
        check(place is not None, "the external call's text shows")
        if place is None:
            return

        def activate(name):
            run("xdotool", "mousemove", str(place[0]), str(place[1]))
            settle()
            run("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
            settle()
            return ocr_words(screenshot(name))

        text, words = activate("extcall-question")
        check("record-args" in text and {"run", "program"} <= {w.lower() for w in words},
              "the call asks whether to run the program, naming it: " + text)
        key("alt+n")
        check(not os.path.exists(record), "No starts nothing")
        text, _ = activate("extcall-question-again")
        check("record-args" in text, "a second activation asks again: " + text)
        key("alt+y")
        # The program runs detached: its record is whole once it holds both arguments' lines.
        opened_lines(record, 2)
        started = open(record).read() if os.path.exists(record) else ""
        check(started == "-v\n" + os.path.join(WORK, "extcall", "a b.txt") + "\n",
              "Yes starts the program with -v and the file's path as one argument: " + repr(started))
    finally:
        program.stop()
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


def external_call_inserted():
    """Insert > Fields > External Call: the program "echo" (here a recorder of its arguments, template "%f"), no
    location and the file "a b.txt" make a call that Save writes and reopening reads back as a call; Ctrl and a click
    then ask, and Yes runs the program with the one argument "a b.txt"."""
    folder = os.path.join(WORK, "extcall-panel")
    record = os.path.join(folder, "arguments.txt")
    # Each run appends its arguments: two runs would leave them twice.
    script = fixture_file("extcall-panel", "record-args", ("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done "
                                                           ">> '%s'\n" % record).encode())
    os.chmod(script, 0o755)
    original = b"\\documentclass{article}\n\\begin{document}\nPress now.\n\\end{document}\n"
    path = fixture_file("extcall-panel", "inserted.tex", original)
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    with open(settings, "ab") as f:
        f.write(("\n[tesvik/ProgramList]\nProgram.0001=echo,%s,%%f\n" % script).encode())
    program = Program(path)
    try:
        if focused_window("inserted.tex") is None:
            return
        time.sleep(1)
        key("End")
        if open_panel("iex", "Insert External Call", "Insert > Fields > External Call... opens its panel") is None:
            return
        # The face text goes into the panel's pane, which has the keyboard; the one program is chosen already.
        type_text("Run")
        # The pane hands Alt and a letter to the menu bar: the file field is clicked, right of its label.
        label = shown_word("extcall-panel-face", "File:", (0, 0, 1280, 900))
        check(label is not None, "the panel shows its file field")
        if label is None:
            return
        click((label[0] + 140, label[1]))
        type_text("a b.txt")
        # No location is the last entry of the location list.
        key("alt+l", "End")
        shot = screenshot("extcall-panel")
        ok = word_centre(shot, "OK", (0, 0, 1280, 900))
        check(ok is not None, "the panel shows its OK button")
        if ok is None:
            return
        click(ok)
        time.sleep(0.5)
        check(find_window("Insert External Call", 1) is None, "OK closes the panel")
        saved = save_and_read(path, original)
        wanted = original.replace(b"Press now.", b"Press now.\\EXTCALL{echo}{Run}{}{a b.txt}{}{}")
        check(saved == wanted, "the inserted call is saved with its program, no location and its file: %r" % saved)
    finally:
        program.stop()
    program = Program(path)
    try:
        if focused_window("inserted.tex") is None:
            return
        time.sleep(1)
        place = shown_word("extcall-reopened", "Run", (0, 0, 1280, 400))
        check(place is not None, "the reopened document shows the call's face")
        if place is None:
            return
        run("xdotool", "mousemove", str(place[0]), str(place[1]))
        time.sleep(0.3)
        run("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        time.sleep(1.5)
        text, _ = ocr_words(screenshot("extcall-reopened-question"))
        check("record-args" in text, "the call asks whether to run the program: " + text)
        key("alt+y")
        deadline = time.time() + timeout_seconds(10)
        while not os.path.exists(record) and time.time() < deadline:
            time.sleep(0.2)
        time.sleep(0.5)
        started = open(record).read() if os.path.exists(record) else ""
        check(started == "a b.txt\n", "Yes runs the program with the one argument a b.txt: " + repr(started))
        time.sleep(1.5)
        text, _ = ocr_words(screenshot("extcall-reopened-after-yes"))
        check("record-args" not in text, "the question is asked once: " + text)
        started = open(record).read() if os.path.exists(record) else ""
        check(started == "a b.txt\n", "the program runs once: " + repr(started))
        check(read(path) == wanted, "running the call leaves the file as it was")
    finally:
        program.stop()
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


def object_dialogs_offered():
    """Insert's object entries are offered now that their dialogs are there, and a double click on a fraction, which
    asks for the fraction's dialog, changes nothing once the dialog is cancelled."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\[\n\\frac{a+b}{c}\n\\]\n\\end{document}\n"
    path = fixture_file("object-dialogs", "objects.tex", original)
    program = Program(path)
    try:
        if focused_window("objects.tex") is None:
            return
        settle()
        # Insert, then its Objects submenu: the enabled entries are read, the greyed ones not.
        key("alt+i")
        key("o")
        _, words = ocr_words(screenshot("insert-objects-menu"))
        # One Escape closes the menu and its submenu.
        key("Escape")
        check({"Matrix", "Label", "Decoration"} <= words,
              "Insert's object entries are offered with their dialogs: " + " ".join(sorted(words)))
        shot = screenshot("fraction-before-double-click")
        # The bar drawn in the mathematics' red, not a tool bar's button frame.
        colours = colour_rows(shot)
        bars = [(y, start, end) for y, start, end in horizontal_bars(gray_rows(shot), 12, 300)
                if math_ink(colours[y][(start + end) // 2])]
        check(bool(bars), "the fraction's bar is drawn")
        if bars:
            y, start, end = bars[0]
            run("xdotool", "mousemove", str((start + end) // 2), str(y), "click", "--repeat", "2", "--delay", "80", "1")
            settle()
            screenshot("fraction-after-double-click")
            key("Escape")
        saved = save_and_read(path, original)
        check(saved == original, "the double click on the fraction leaves the saved file as it was")
    finally:
        program.stop()


def word_places(shot, words):
    """The screen places (left, top) of the words as OCR reads them, None for one not read; an earlier session may
    have left the paragraph marks shown, which join a line's words into one text."""
    large = shot[:-4] + "-large.png"
    run("convert", shot, "-colorspace", "Gray", "-resize", "200%", large)
    table = run("tesseract", large, "-", "--psm", "11", "tsv", env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    found = {}
    for line in table.splitlines()[1:]:
        cells = line.split("\t")
        for word in words:
            if len(cells) == 12 and cells[11].strip().startswith(word) and word not in found:
                found[word] = (int(cells[6]) // 2, int(cells[7]) // 2)
    return [found.get(word) for word in words]


def tiled_places(name, words):
    """Window > Tile, then the screen places of the words; a failed check when one is not read."""
    menu("wt")
    places = word_places(screenshot(name), words)
    check(None not in places, "the documents show side by side before the quit: %s" % places)
    return places


def exit_from_menu(program):
    """File > Exit, and the program ending of it."""
    menu("fx")
    try:
        program.process.wait(timeout_seconds(20))
    except subprocess.TimeoutExpired:
        pass
    check(not program.running(), "File > Exit ends the program")


def check_same_places(after, before, what):
    """Each word read where it was before, to a few pixels."""
    check(None not in after and None not in before and
          all(abs(a[0] - b[0]) <= 4 and abs(a[1] - b[1]) <= 4 for a, b in zip(before, after)),
          "%s: %s, before %s" % (what, after, before))


def workspace_session():
    """Documents left open when the program was quit come back when it starts without a file: each window where it
    was, the caret where it was, the document that was active active again. The workspace keeps read-only documents
    (and those that keep a working file beside them)."""
    text = (b"\\documentclass{article}\n\\begin{document}\n%s first line.\n\n%s second line.\n\n"
            b"%s third line.\n\\end{document}\n")
    one = fixture_file("workspace", "kept-one.tex", text % (b"Alpha", b"Bravo", b"Charlie"))
    two = fixture_file("workspace", "kept-two.tex", text % (b"Delta", b"Echo", b"Foxtrot"))
    for path in (one, two):
        os.chmod(path, 0o444)

    program = Program(one)
    try:
        if focused_window("kept-one.tex") is None:
            return
        settle()
        key("Down")
        start_second(two)
        if focused_window("kept-two.tex") is None:
            return
        settle()
        key("Down", "Down")
        before = tiled_places("workspace-before", ("Alpha", "Delta"))
        exit_from_menu(program)
    finally:
        program.stop()
    program = Program(None)
    try:
        if focused_window("kept-two.tex") is None:
            return
        settle()
        after = word_places(screenshot("workspace-after"), ("Alpha", "Delta"))
        check_same_places(after, before, "started without a file, both documents come back where they were")
        key("shift+End", "ctrl+c")
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout
        check("Foxtrot" in copied and "Echo" not in copied,
              "the active document's caret is where it was, before its third line: " + repr(copied))
    finally:
        program.stop()


def pictures_and_files():
    """Edit > Copy as Picture of a selected display: another program reads an SVG drawing of a few millimetres and a
    PNG with the formula's ink from the clipboard; without a selection the clipboard keeps what it held."""
    path = fixture_file("picture", "frac.tex",
                        b"\\documentclass{article}\n\\begin{document}\n\\[\n\\frac{x+1}{y}\n\\]\n\\end{document}\n")
    program = Program(path)

    try:
        if focused_window("frac.tex") is None:
            return
        settle()
        # xclip keeps serving the text from the background until another program takes the clipboard.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"kept", stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout_seconds(10))
        menu("ei")
        key("Escape")
        key("Escape")
        check(clipboard("UTF8_STRING") == b"kept", "without a selection Copy as Picture leaves the clipboard alone")
        menu("ea")
        menu("ei")
        targets = clipboard("TARGETS").decode(errors="replace").split()
        check("image/svg+xml" in targets and "image/png" in targets,
              "the clipboard offers an SVG drawing and a PNG: " + " ".join(targets))
        size = re.search(rb'width="([0-9.]+)mm" height="([0-9.]+)mm"', clipboard("image/svg+xml"))
        check(size is not None and 3 < float(size.group(1)) < 60 and 3 < float(size.group(2)) < 40,
              "the drawing states its size in millimetres: " + (size.group(0).decode() if size else "none"))
        png = os.path.join(WORK, "picture-copied.png")
        with open(png, "wb") as f:
            f.write(clipboard("image/png"))
        ink = sum(1 for row in gray_rows(png) for value in row if value < 128) if os.path.getsize(png) else 0
        check(ink > 30, "the PNG has the formula's ink (%d dark pixels)" % ink)
        # The document is unchanged: there is nothing for Save to write.
        before = read(path)
        key("alt+f")
        key("s")
        check(read(path) == before, "the document is unchanged after Copy as Picture")
    finally:
        program.stop()

    # File > Insert File: the inserted file's body at the caret, the rest of the document as it was; the type and
    # folder chosen are remembered, and a cancelled dialog inserts and remembers nothing.
    original = b"\\documentclass{article}\n\\begin{document}\nFirst line.\n\nLast line.\n\\end{document}\n"
    path = fixture_file("insert", "a.tex", original)
    inserted = fixture_file("insert-from", "b.tex",
                            b"\\documentclass{article}\n\\begin{document}\nInserted words.\n\\end{document}\n")
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    program = Program(path)
    try:
        if focused_window("a.tex") is None:
            return
        settle()
        menu("ff")
        key("Escape")
        remembered = read(settings) if os.path.exists(settings) else b""
        check(b"InsertFolder=/" not in remembered, "a cancelled Insert File remembers no folder")
        # Without a window manager the closed dialog leaves the main window inactive, as a click would not.
        if focused_window("a.tex") is None:
            return
        menu("ff")
        screenshot("insert-file-dialog")
        type_text(inserted)
        key("Return")
        shown, _ = ocr_words(screenshot("insert-file-done"))
        check("Inserted" in shown and "First" in shown and "Last" in shown,
              "the window shows the inserted paragraph and the paragraphs around it: " + shown)
        if focused_window("a.tex") is None:
            return
        key("alt+f")
        key("s")
        saved = read(path)
        check(saved.find(b"Inserted words.") != -1 and saved.find(b"Inserted words.") < saved.find(b"First line."),
              "the inserted file's body stands at the caret: " + repr(saved))
        check(saved.replace(b"Inserted words.\n\n", b"", 1) == original,
              "the rest of the document is as it was: " + repr(saved))
        remembered = read(settings) if os.path.exists(settings) else b""
        folder = os.path.dirname(inserted).encode()
        check(b"InsertFolder=" + folder in remembered and b"OpenType=LaTeX document" in remembered,
              "the folder and the type of Insert File are remembered: " + repr(remembered))
    finally:
        program.stop()


def auto_substitution():
    """Tools > Automatic Substitution: a key stored with a fragment typed as mathematics in the dialog's pane is
    replaced by it when typed in math, also after a restart and after a later save left with Cancel; with the check
    box cleared keys stay as typed, also after a restart; on a read-only document the dialog does not open."""
    original = TYPED_MATH_FIXTURE.encode()
    path = fixture_file("auto-subst", "subst.tex", original)

    def dialog_words(shot):
        """The words OCR reads in the dialog's window alone; None when it is not open."""
        dialog = find_window("Automatic Substitution", 5, whole=True)
        if dialog is None:
            return None
        focus(dialog)
        geometry = run("xdotool", "getwindowgeometry", dialog)
        x, y = re.search(r"Position: (\d+),(\d+)", geometry).groups()
        width, height = re.search(r"Geometry: (\d+)x(\d+)", geometry).groups()
        path = screenshot(shot)
        run("convert", path, "-crop", "%sx%s+%s+%s" % (width, height, x, y), "+repage", path)
        return ocr_words(path)[1]

    def open_dialog(shot):
        key("alt+t")
        key("a")
        words = dialog_words(shot)
        check(words is not None, "Tools > Automatic Substitution opens its dialog (" + shot + ")")
        return words

    def store(name, fragment_keys):
        """The key typed, its fragment typed into the pane, then Save."""
        key("alt+k")
        type_text(name)
        key("alt+b")
        for stroke in fragment_keys:
            key(stroke)
        key("alt+s")

    def type_in_math(name):
        """The keys typed as math in a paragraph of their own after the document's last."""
        key("ctrl+End")
        key("Return")
        key("ctrl+m")
        type_text(name)
        key("Right")

    program = Program(path)
    try:
        if focused_window("subst.tex") is None:
            return
        if open_dialog("subst-dialog") is None:
            return
        store("qq", ("ctrl+m", "ctrl+g", "a", "plus", "ctrl+g", "b"))
        words = dialog_words("subst-saved")
        check(words is not None and "Close" in words, "after Save the dialog's Cancel reads Close")
        key("Return")
        check(find_window("Automatic Substitution", 1, whole=True) is None, "OK closes the dialog")
        type_in_math("qq")
        screenshot("subst-typed")
        saved = save_and_read(path, original)
        # The document's writer ends each control word with a blank.
        check(b"\n$\\alpha +\\beta $\n" in saved and b"qq" not in saved,
              "qq typed in math is saved as its fragment \\alpha+\\beta: " + repr(saved))
    finally:
        program.stop()

    program = Program(path)
    try:
        if focused_window("subst.tex") is None:
            return
        words = open_dialog("subst-listed")
        check(words is not None and "qq" in words, "after a restart the dialog lists qq")
        # Cancel after a save: the dialog wrote the entry already.
        store("ww", ("ctrl+m", "y"))
        key("Escape")
        type_in_math("ww")
        # The check box cleared, then OK: keys stay as typed.
        if open_dialog("subst-off") is not None:
            key("alt+u")
            key("Return")
            check(find_window("Automatic Substitution", 1, whole=True) is None, "OK closes the dialog")
        type_in_math("qq")
        previous = read(path)
        saved = save_and_read(path, previous)
        check(b"\n$y$\n" in saved and b"\n$qq$\n" in saved and b"ww" not in saved and saved.count(b"\\alpha") == 1,
              "ww saved before Cancel is substituted, qq stays qq once turned off: " + repr(saved))
    finally:
        program.stop()

    program = Program(path)
    try:
        if focused_window("subst.tex") is None:
            return
        type_in_math("qq")
        previous = read(path)
        saved = save_and_read(path, previous)
        check(saved.count(b"\n$qq$\n") == 2 and saved.count(b"\\alpha") == 1,
              "after a restart substitution stays off: " + repr(saved))
    finally:
        program.stop()

    os.chmod(path, 0o444)
    program = Program(path)
    try:
        if focused_window("subst.tex") is not None:
            key("alt+t")
            key("a")
            check(find_window("Automatic Substitution", 3, whole=True) is None,
                  "the dialog does not open on a read-only document")
            key("Escape")
    finally:
        program.stop()
        os.chmod(path, 0o644)


def engine_choice_session():
    """The engine chosen in the settings starts at the first computation (Evaluate's key, Ctrl+E), not before:
    Maple runs over Giac in a child process of the program's, which ends with the program; so does MuPAD, over the
    program's server and a Giac child in MuPAD mode, which answers the commands of the engine's start as its traffic
    log shows."""
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    # The settings hold bytes of any value (a workspace's positions): they are kept as bytes. A first start writes
    # the installation copy from the settings it finds, and a start without settings imports that copy again: made
    # here, it would bring the engine choice back to later sessions.
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    install_copy = os.path.join(os.path.dirname(settings), "tesvik.ins")
    install_copy_made = not os.path.exists(install_copy)

    # The running program's children by their own name: a command line that merely mentions the child (a compiler
    # building it) is not one, nor is the child of another program. Those seen are remembered, to be gone afterwards.
    running, seen = [None], []

    def children(listed=False):
        found = subprocess.run(["pgrep", "-x", "-P", str(running[0])] + (["-a"] if listed else []) + ["tesvik-giac"],
                               capture_output=True, text=True).stdout
        if not listed:
            seen.extend(found.split())
        return found if listed else found.split()

    def alive():
        return [pid for pid in seen if os.path.exists("/proc/" + pid)]

    engine_log = os.path.join(os.path.dirname(settings), "engine.log")

    def start_with(engine, look):
        with open(settings, "wb") as f:
            # MuPAD's traffic log records commands, answers and reports from the start.
            f.write((kept or b"") + b"\n[tesvik/Computation]\nEngine=%d\n[tesvik/MuPAD]\nLogFlags=23\n" % engine)
        # A document of its own for each engine: the computation changes it, and the program ends unsaved.
        program = Program(fixture_file("engine-choice-%d" % engine, "engine.tex",
                                       b"\\documentclass{article}\n\\begin{document}\nAn engine $x+x$.\n"
                                       b"\\end{document}\n"))
        running[0] = program.process.pid
        try:
            settle()
            look()
        finally:
            program.stop()
            stored = open(settings, "rb").read().decode(errors="replace") if os.path.exists(settings) else ""
            if install_copy_made and os.path.exists(install_copy):
                os.remove(install_copy)
        return re.search(r"\[tesvik/Computation\][^\[]*Engine=(\d+)", stored)

    def first_computation(name):
        check(focused_window("engine.tex") is not None, "the document opens without a message")
        check(not children(), "%s waits for the first computation: %s" % (name, children()))
        select_math(10, 3)
        key("ctrl+e")

    def maple_runs():
        first_computation("Maple")
        check(len(children()) == 1, "Maple's Giac runs in one child process: %s" % children())

    def mupad_runs():
        first_computation("MuPAD")
        listed = children(listed=True)
        check(len(children()) == 1 and "--mupad" in listed, "MuPAD's Giac runs in one child in MuPAD mode: " + listed)
        log = open(engine_log, errors="replace").read() if os.path.exists(engine_log) else ""
        for command in ("vmrexpname:=", "ORDER:=", "DIGITS:="):
            check(command in log, "the engine's start sent and logged %s: %s" % (command, log[-600:]))
        check("error" not in log.lower(), "the engine answered every command of its start: " + log[-600:])

    try:
        chosen = start_with(1, maple_runs)
        check(chosen is not None and chosen.group(1) == "1", "Maple stays chosen for the next start")
        wait_for("the Giac child to end", lambda: not alive(), 1)
        check(not alive(), "the Giac child ends with the program: %s" % alive())
        if os.path.exists(engine_log):
            os.remove(engine_log)
        chosen = start_with(4, mupad_runs)
        check(chosen is not None and chosen.group(1) == "4", "MuPAD stays chosen for the next start")
        wait_for("the Giac child to end", lambda: not alive(), 1)
        check(not alive(), "MuPAD's Giac child ends with the program: %s" % alive())
    finally:
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


def picture_export():
    """File > Export Picture of the selected text as PNG: the file holds the words' ink and the choice is remembered;
    the document is unchanged."""
    original = b"\\documentclass{article}\n\\begin{document}\nWords to export.\n\\end{document}\n"
    path = fixture_file("export", "e.tex", original)
    target = os.path.join(WORK, "export-to", "words.png")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    program = Program(path)
    try:
        if focused_window("e.tex") is None:
            return
        settle()
        menu("ea")
        menu("fu")
        screenshot("export-picture-dialog")
        # The name field offers "*.svg": it is replaced by the path.
        key("ctrl+a")
        type_text(target)
        key("Return")
        check(os.path.exists(target) and read(target)[:8] == b"\x89PNG\r\n\x1a\n", "a PNG file was written")
        if os.path.exists(target):
            rows = gray_rows(target)
            ink = sum(1 for row in rows for value in row if value < 128)
            check(ink > 30 and 30 < len(rows[0]) < 600 and 8 < len(rows) < 80,
                  "the PNG shows the words (%d x %d, %d dark pixels)" % (len(rows[0]), len(rows), ink))
        remembered = read(settings) if os.path.exists(settings) else b""
        section = remembered[remembered.find(b"/PictureExport]"):]
        check(b"Filter=.png" in section and b"Folder=" + os.path.dirname(target).encode() in section,
              "the filter and folder of Export Picture are remembered: " + repr(section[:200]))
        if focused_window("e.tex") is None:
            return
        # Save finds nothing to write: the document is as it was.
        key("alt+f")
        key("s")
        key("Escape")
        check(read(path) == original, "the document is unchanged after Export Picture")
    finally:
        program.stop()

def spell_check_session():
    """Tools > Spelling over a paper: each unknown word is offered with suggestions, changed, ignored or added to the
    personal dictionary; math, a TeX field and a label are never offered; the saved file has exactly the changes."""
    settings = os.path.join(WORK, "config", "tesvik")
    personal = os.path.join(settings, "personal_en.txt")
    slot = b"%tesvik-slot 14=English\n"

    def tex(body):
        return b"\\documentclass{article}\n\\begin{document}\n" + body + b"\\end{document}\n"

    def to_document():
        """Gives the document's window the keyboard again, which a closed dialog leaves to no window."""
        window = find_window(os.path.basename(path), 5)
        if window is not None:
            run("xdotool", "windowfocus", "--sync", window)

    def spelling(options_keys=(), whole=False):
        """Tools > Spelling: the options dialog, where the check options are switched with their keys and the
        whole-document box with `whole` (else the check runs from the caret), then OK."""
        to_document()
        menu("ts")
        dialog = find_window("Spelling", 10, whole=True)
        check(dialog is not None, "Tools > Spelling opens the spelling options dialog")
        if dialog is None:
            return False
        settle()
        run("xdotool", "windowfocus", "--sync", dialog)
        if options_keys:
            key("alt+o")
            flags = find_window("Spelling Options", 10, whole=True)
            if flags is not None:
                run("xdotool", "windowfocus", "--sync", flags)
                for option in options_keys:
                    key(option)
                key("Return")
            run("xdotool", "windowfocus", "--sync", dialog)
        if whole:
            key("alt+w")
        key("Return")
        return True

    def word_dialog(name):
        """The word dialog with the keyboard, and the words on the screen; None when no dialog came."""
        dialog = find_window("Spelling", 5, whole=True)
        if dialog is None:
            return None, set()
        run("xdotool", "windowfocus", "--sync", dialog)
        return ocr_words(screenshot(name))

    def answer_box(shot, answer):
        """Gives the message box (titled with the program's name and its kind) the key."""
        box = find_window("tesvik ", 5)
        check(box is not None, "a message box shows")
        if box is not None:
            run("xdotool", "windowfocus", "--sync", box)
            key(answer)

    def status_text(name):
        path = screenshot(name)
        # The pane's text alone, with a margin of its own colour: the OCR misreads it beside the screen's edge.
        run("convert", path, "-crop", "400x22+10+858", "+repage", "-bordercolor", "#f0f0f0", "-border", "30", path)
        return ocr_words(path)[0]

    # Change, and change all with capitals looked up; math, the label and the raw TeX keep their unknown words.
    body = (b"The quick brwn fox saw teh cat $qzxw+brwnz$ \\label{sec:qzxl} \\foo{qzxf}.\n\n"
            b"Later Teh dog ate teh.\n")
    original = tex(body)
    path = fixture_file("spelling", "paper.tex", original)
    program = Program(path)
    try:
        if focused_window("paper.tex") is None or not spelling(("alt+c",)):
            return
        text, words = word_dialog("spelling-brwn")
        check("brwn" in words, "the word dialog shows brwn: " + str(text))
        key("alt+g")
        type_text("bro")
        key("alt+c")
        text, words = word_dialog("spelling-teh")
        check("teh" in words, "the next word offered is teh: " + str(text))
        key("alt+t")
        key("ctrl+a")
        type_text("the")
        key("alt+l")
        text, _ = word_dialog("spelling-after")
        check(text is None, "Teh and teh. are changed without asking, and math, label and raw TeX are passed: "
              + str(text))
        check("words checked" in status_text("spelling-status"), "a short check ends with a status-bar text")
        to_document()
        saved = save_and_read(path, original)
        expected = tex(body.replace(b"brwn ", b"brown ").replace(b"teh", b"the").replace(b"Teh", b"The"))
        check(saved.replace(slot, b"") == expected and slot in saved,
              "the saved body has exactly the changes and the document's language: " + repr(saved))
    finally:
        program.stop()

    # Twenty-one words end with a message, twenty (capitals not looked up) with a status-bar text.
    original = tex(b"Alpha " + b"one two " * 10 + b"\n")
    path = fixture_file("spelling", "count.tex", original)
    program = Program(path)
    try:
        if focused_window("count.tex") is None or not spelling():
            return
        shot = screenshot("spelling-21")
        text, _ = ocr_words(shot)
        check("21 words were checked" in text, "21 words end with a message: " + text)
        answer_box(shot, "Return")
        settle()
        # The first check left the caret at the end: this one checks the whole document.
        if not spelling(("alt+c",), whole=True):
            return
        text = status_text("spelling-20")
        check("20 words checked" in text, "20 words end with a status-bar text: " + text)
    finally:
        program.stop()

    # A repeated word: neither change all nor ignore all is offered; Cancel stops the check.
    original = tex(b"we saw the the end\n")
    path = fixture_file("spelling", "repeat.tex", original)
    program = Program(path)
    try:
        if focused_window("repeat.tex") is None or not spelling(("alt+r",)):
            return
        text, words = word_dialog("spelling-repeated")
        check(text is not None and "Repeated" in words, "the second the is reported as repeated: " + str(text))
        key("alt+l")
        key("alt+n")
        check(find_window("Spelling", 2, whole=True) is not None, "change all and ignore all are not offered")
        key("Escape")
        check(find_window("Spelling", 2, whole=True) is None, "Cancel stops the check")
    finally:
        program.stop()

    # Add puts the word into the personal dictionary, and the next check passes it; the dictionary's dialog deletes
    # it on OK only.
    original = tex(b"a zorbly word\n")
    path = fixture_file("spelling", "personal.tex", original)
    program = Program(path)
    try:
        if focused_window("personal.tex") is None or not spelling(("alt+r",)):
            return
        text, words = word_dialog("spelling-zorbly")
        check("zorbly" in words, "zorbly is offered: " + str(text))
        key("alt+a")
        check(os.path.exists(personal) and read(personal) == b"zorbly\n", "Add writes zorbly into the dictionary")
        if not spelling():
            return
        check(word_dialog("spelling-zorbly-known")[0] is None, "the next check passes zorbly")
        to_document()
        menu("ts")
        dialog = find_window("Spelling", 10, whole=True)
        if dialog is None:
            return
        run("xdotool", "windowfocus", "--sync", dialog)
        for answer, kept in (("Escape", b"zorbly\n"), ("Return", b"")):
            key("alt+p")
            words_dialog = find_window("Personal Dictionary", 10, whole=True)
            check(words_dialog is not None, "the personal dictionary dialog opens")
            if words_dialog is None:
                return
            run("xdotool", "windowfocus", "--sync", words_dialog)
            text, words = ocr_words(screenshot("spelling-personal", words_dialog), selected=True)
            check("zorbly" in words, "the dialog lists zorbly: " + text)
            key("alt+d")
            key(answer)
            check(read(personal) == kept, answer + " leaves the dictionary " + repr(kept))
            run("xdotool", "windowfocus", "--sync", dialog)
        key("Escape")
        leftovers = [name for name in os.listdir(settings) if "personal_en" in name and name != "personal_en.txt"]
        check(leftovers == [], "no temporary file is left: " + " ".join(leftovers))
        to_document()
        saved = save_and_read(path, original)
        check(saved == original.replace(b"\\begin{document}", slot + b"\\begin{document}")
              or (slot in saved and saved.replace(slot, b"") == original),
              "a document without a language gets the default one: " + repr(saved))
    finally:
        program.stop()

    # A document language that is not installed is offered to be replaced; Cancel changes nothing.
    original = tex(b"a brwn word\n").replace(b"\\begin", b"%tesvik-slot 14=Klingon\n\\begin")
    path = fixture_file("spelling", "klingon.tex", original)
    program = Program(path)
    try:
        if focused_window("klingon.tex") is None:
            return
        menu("ts")
        shot = screenshot("spelling-klingon")
        text, _ = ocr_words(shot)
        check("Klingon" in text and "English" in text, "the language that is not installed is named: " + text)
        answer_box(shot, "Escape")
        settle()
        check(find_window("Spelling", 2, whole=True) is None, "Cancel runs no check")
    finally:
        program.stop()

    # The dictionary's files missing: the message names the path, and no dialog opens.
    conf = os.path.join(settings, "settings.conf")
    kept = read(conf) if os.path.exists(conf) else None
    with open(conf, "a") as f:
        f.write("\n[tesvik/Dictionaries]\n"
                "Language.0001=English,p,/nonexistent/en_US,tex_words.txt,resources/ENU/dictionaries\n")
    path = fixture_file("spelling", "missing.tex", tex(b"a brwn word\n"))
    program = Program(path)
    try:
        if focused_window("missing.tex") is None:
            return
        menu("ts")
        shot = screenshot("spelling-missing")
        text, _ = ocr_words(shot)
        check("nonexistent" in text, "the missing dictionary is named: " + text)
        answer_box(shot, "Return")
        check(find_window("Spelling", 2, whole=True) is None, "no spelling dialog opens")
    finally:
        program.stop()
        if kept is None:
            os.remove(conf)
        else:
            with open(conf, "wb") as f:
                f.write(kept)


def gdbus(path, method, *arguments):
    """A call of `gdbus` to the program's object on the session bus; its printed answer (None after an error)."""
    done = subprocess.run(gdbus_call(path) + ["--method", method] + list(arguments), capture_output=True,
                          text=True)
    return done.stdout.strip() if done.returncode == 0 else None


def automation_over_the_bus():
    """Another program drives the editor with `gdbus call` on the session bus: it opens a paper, fails to save it
    onto a folder (an error answers, no box shows), saves it under a new name with FileSaveAs and closes it; the new
    file holds the document and its window is gone."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    previous = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    paper = fixture_file("automation", "paper.tex", FIXTURE.encode())
    copy = os.path.join(WORK, "automation", "copy.tex")
    program = Program(None)
    try:
        wait_for("the editor on the session bus", lambda: gdbus(
            "/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application", "Name"), 30)
        check(gdbus("/Application", "org.tesvik.Editor.Application.FileOpen", paper) == "()",
              "gdbus opens paper.tex")
        check(find_window("paper.tex") is not None, "a window shows paper.tex")
        document = None
        deadline = time.time() + timeout_seconds(10)
        while document is None and time.time() < deadline:
            active = gdbus("/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application",
                           "ActiveDocument") or ""
            found = re.search(r"objectpath '(/Document/\d+)'", active)
            if found and gdbus(found.group(1), "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Document",
                               "Name") == "(<'paper.tex'>,)":
                document = found.group(1)
            else:
                time.sleep(0.2)
        check(document is not None, "the active document is paper.tex")
        if document is None:
            return
        # A folder where the client wants the file: the save fails, the client hears why within 5 s, nothing
        # shows on the screen, and the folder stays as it was.
        taken = os.path.join(WORK, "automation", "taken.tex")
        os.makedirs(taken)
        with open(os.path.join(taken, "inside.txt"), "w") as inside:
            inside.write("kept")
        windows = visible_windows()
        started = time.time()
        failing = subprocess.run(gdbus_call(document) + ["--method", "org.tesvik.Editor.Document.FileSaveAs", taken,
                                                         "false"],
                                 capture_output=True, text=True, timeout=timeout_seconds(30))
        seconds = time.time() - started
        answer = failing.stderr
        check("org.tesvik.Editor.Error.SaveFailed" in answer and taken in answer and seconds < timeout_seconds(5),
              "the client hears within %g s that the save failed, and why: %s (%.1f s)"
              % (timeout_seconds(5), answer, seconds))
        settle()
        check(visible_windows() == windows, "no window appears")
        check(os.listdir(taken) == ["inside.txt"] and read(os.path.join(taken, "inside.txt")) == b"kept",
              "the folder at the path stays as it was")
        check(gdbus(document, "org.tesvik.Editor.Document.FileSaveAs", copy, "false") == "()",
              "FileSaveAs saves to a new path")
        check(gdbus(document, "org.tesvik.Editor.Document.FileCloseNoPrompt") == "()", "the document closes")
        check(find_window("copy.tex", seconds=2) is None, "its window is gone")
        saved = open(copy).read() if os.path.exists(copy) else ""
        check("Every morning the quiet river" in saved and "\\frac{a+b}{c}" in saved,
              "the new file holds the document")
    finally:
        program.stop()
        bus.terminate()
        bus.wait()
        if previous is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = previous


# The sessions in groups that run apart (each its own test with its own work folder and display), in the order in
# which they build on each other's settings.
def typeset_preview():
    """Typeset > Preview runs the formatter on the saved document in its folder and starts the previewer (a recorder
    here) on the PDF; a second preview without a change runs no formatter. A LaTeX error is shown by file and line
    with no previewer; Cancel stops a slow formatter with the program it started; a missing formatter is named."""
    folder = os.path.join(WORK, "typeset")
    record = os.path.join(folder, "previewed.txt")
    viewer = fixture_file("typeset", "record-view", ("#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s'\n" % record).encode())
    os.chmod(viewer, 0o755)
    pids = os.path.join(folder, "pids.txt")
    slow = fixture_file("typeset", "slow-tex", ("#!/bin/sh\nsleep 60 &\necho $! $$ > '%s'\nwait\n" % pids).encode())
    os.chmod(slow, 0o755)
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None

    def start(name, data, formatter=None):
        with open(settings, "wb") as f:
            f.write((kept or b"") + ("\n[tesvik/Previewers]\nSelection=1\nEntry.0001=Recorder,rv,!%s %%f!,,!!!,!!!,!!!,,,,,\n"
                                     % viewer).encode())
            if formatter:
                f.write(("\n[tesvik/Formatters]\nSelection.0001=latex,1\nEntry.0001=Test,LaTeX,x,%s %%f,,,\n"
                         % formatter).encode())
        path = fixture_file("typeset", name, data)
        program = Program(path)
        if focused_window(name) is None:
            program.stop()
            return None
        settle()
        return program

    def preview():
        key("alt+y")
        key("v")

    def wait_for(path, seconds):
        deadline = time.time() + timeout_seconds(seconds)
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.2)
        return os.path.exists(path)

    try:
        sample = open(os.path.join(os.path.dirname(PROGRAM), "resources", "ENU", "samples", "sample.tex"), "rb").read()
        program = start("sample.tex", sample)
        if program is None:
            return
        try:
            preview()
            shown = wait_for(record, 30)
            pdf = open(record).read().strip() if shown else ""
            check(pdf == os.path.join(folder, "sample.pdf"), "Preview starts the viewer on the PDF: " + repr(pdf))
            text = run("pdftotext", pdf, "-") if pdf and os.path.exists(pdf) else ""
            check("ordinary LaTeX file" in text, "the PDF holds the document's text")
            log_time = os.path.getmtime(os.path.join(folder, "sample.log")) if pdf else 0
            if shown:
                os.remove(record)
            settle()
            focused_window("sample.tex")
            preview()
            again = wait_for(record, 15)
            log_again = os.path.getmtime(os.path.join(folder, "sample.log")) if again else -1
            check(again and log_again == log_time,
                  "a second preview without a change starts the viewer and runs no formatter: %s %s %s"
                  % (again, log_time, log_again))
        finally:
            program.stop()
        if os.path.exists(record):
            os.remove(record)

        program = start("bad.tex", b"\\documentclass{article}\n\\begin{document}\nBefore.\n\\undefinedfoo\n"
                        b"After.\n\\end{document}\n")
        if program is None:
            return
        try:
            preview()
            settle()
            text, _ = ocr_words(screenshot("typeset-error"))
            # A long path wraps the message box's line before "sequence".
            check("bad.tex:4" in text and "Undefined control" in text,
                  "a LaTeX error is shown by file and line: " + text)
            check(not os.path.exists(record), "no viewer starts after an error")
            key("Return")
        finally:
            program.stop()

        program = start("slow.tex", b"\\documentclass{article}\n\\begin{document}\nSlow.\n\\end{document}\n", slow)
        if program is None:
            return
        try:
            preview()
            started = wait_for(pids, 10)
            settle()
            shot = screenshot("typeset-running")
            key("Escape")
            ids = [int(n) for n in open(pids).read().split()] if started else []
            settle()

            def alive(pid):
                try:
                    with open("/proc/%d/stat" % pid) as f:
                        return f.read().split(")")[-1].split()[0] != "Z"
                except OSError:
                    return False
            check(started and len(ids) == 2 and not any(alive(pid) for pid in ids),
                  "Cancel stops the formatter and the program it started within 3 s (see %s)" % shot)
            check(not os.path.exists(record), "no viewer starts after Cancel")
        finally:
            program.stop()

        program = start("missing.tex", b"\\documentclass{article}\n\\begin{document}\nM.\n\\end{document}\n",
                        "/nonexistent/tex-formatter")
        if program is None:
            return
        try:
            preview()
            settle()
            text, _ = ocr_words(screenshot("typeset-missing"))
            check("could not be started (error 2)" in text and "nonexistent" in text,
                  "a formatter that does not exist is named in the message: " + text)
            key("Return")
        finally:
            program.stop()
    finally:
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


def open_from_list():
    """File > Open from List...: a location typed into the dialog opens; the next time the dialog offers it first."""
    first = fixture_file("from-list", "listfirst.tex",
                         b"\\documentclass{article}\n\\begin{document}\nFirst.\n\\end{document}\n")
    second = fixture_file("from-list", "listsecond.tex",
                          b"\\documentclass{article}\n\\begin{document}\nSecond.\n\\end{document}\n")
    program = Program(first)
    try:
        if focused_window("listfirst.tex") is None:
            return
        settle()
        menu("fe")
        check(find_window("Open from List", 10, whole=True) is not None, "File > Open from List... opens its dialog")
        settle()
        type_text(second)
        key("Return")
        if focused_window("listsecond.tex") is None:
            return
        settle()
        menu("fe")
        dialog = find_window("Open from List", 10, whole=True)
        check(dialog is not None, "the dialog opens again")
        settle()
        text, _ = ocr_words(screenshot("open-from-list"))
        check("listsecond" in text, "the location opened is offered first: " + text)
        key("Escape")
        check(find_window("Open from List", 1, whole=True) is None, "Escape closes the dialog")
    finally:
        program.stop()
def typesetting_choices():
    """Typeset > Typesetting Options...: on the Previewers page, Edit, a new title, OK, Yes to adding it, OK: the
    settings hold the new entry and select it. Typeset > Compile... on a saved document with a citation, its .bib
    beside it and an index, both boxes ticked: the .bbl and .ind are made and the PDF holds the cited work's title and
    the indexed word; Cancel runs nothing and leaves no new file."""
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    with open(settings, "wb") as f:
        f.write((kept or b"") + b"\n[tesvik/Previewers]\nSelection=1\nEntry.0001=Viewer,sh,!sh %f!,,!!!,!!!,!!!,,,,,\n"
                b"\n[tesvik/PropertySheets]\nTypesetOptions=1\n")
    fixture_file("choices", "refs.bib", b"@book{knuth84, author={Donald Knuth}, title={The Texbook of Zebras},\n"
                 b"  publisher={Addison-Wesley}, year={1984}}\n")
    path = fixture_file("choices", "cited.tex",
                        b"\\documentclass{article}\n\\usepackage{makeidx}\n\\makeindex\n\\begin{document}\n"
                        b"Zebras\\index{zebra} are described~\\cite{knuth84}.\n\n\\bibliographystyle{plain}\n"
                        b"\\bibliography{refs}\n\n\\printindex\n\\end{document}\n")
    folder = os.path.dirname(path)
    program = Program(path)
    try:
        if focused_window("cited.tex") is None:
            return
        settle()
        menu("yo")
        sheet = find_window("Typesetting Options", 10, whole=True)
        check(sheet is not None, "Typeset > Typesetting Options... opens the sheet")
        if sheet is None:
            return
        run("xdotool", "windowfocus", "--sync", sheet)
        key("alt+e")
        choices = find_window("Previewer", 10, whole=True)
        check(choices is not None, "Edit opens the previewer's choices")
        if choices is None:
            return
        run("xdotool", "windowfocus", "--sync", choices)
        key("ctrl+a")
        type_text("Zebra Viewer")
        shot = screenshot("typeset-choices")
        key("Return")
        # The question is modal over the choices and has the keyboard.
        text = ocr_words(screenshot("typeset-add-entry"))[0]
        check("Zebra Viewer" in text and "new program" in text, "OK asks whether to add the new title: " + text)
        key("y")
        run("xdotool", "windowfocus", "--sync", sheet)
        text = ocr_words(screenshot("typeset-sheet"))[0]
        check("Zebra Viewer" in text, "the page shows the new entry: " + text + " (see " + shot + ")")
        key("Return")
        check(find_window("Typesetting Options", 1, whole=True) is None, "OK closes the sheet")

        focused_window("cited.tex")
        before = sorted(os.listdir(folder))
        menu("yc")
        dialog = find_window("Compile", 10, whole=True)
        check(dialog is not None, "Typeset > Compile... opens the compile options")
        if dialog is not None:
            run("xdotool", "windowfocus", "--sync", dialog)
            key("Escape")
        check(sorted(os.listdir(folder)) == before, "Cancel runs nothing and leaves no new file")

        focused_window("cited.tex")
        menu("yc")
        dialog = find_window("Compile", 10, whole=True)
        if dialog is None:
            return
        run("xdotool", "windowfocus", "--sync", dialog)
        key("alt+b", "alt+m")
        shot = screenshot("typeset-compile")
        key("Return")
        index = os.path.join(folder, "cited.ind")
        deadline = time.time() + timeout_seconds(90)
        while time.time() < deadline and not (os.path.exists(index) and os.path.exists(os.path.join(folder, "cited.pdf"))):
            time.sleep(0.5)
        settle()
        check(os.path.exists(os.path.join(folder, "cited.bbl")) and os.path.exists(index),
              "the compile makes the .bbl and the .ind beside the document (see %s)" % shot)
        pdf = os.path.join(folder, "cited.pdf")
        text = run("pdftotext", pdf, "-") if os.path.exists(pdf) else ""
        check("Texbook of Zebras" in text and "zebra, 1" in text,
              "the PDF holds the cited title and the indexed word: " + repr(text))
    finally:
        program.stop()
        stored = open(settings, "rb").read().decode("latin-1")
        previewers = stored.split("[tesvik/Previewers]")[-1].split("\n[")[0]
        check("Entry.0002=Zebra Viewer,sh," in previewers and "Selection=2" in previewers,
              "the settings hold the new previewer and select it: " + previewers)
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


def citation_session():
    """In a BibTeX document, Insert > Fields > Citation: the database last used is chosen, Browse lists its entries,
    the second line double-clicked puts its key into the dialog, and OK inserts the citation, which the saved file
    holds as \\cite{key}."""
    folder = os.path.join(WORK, "citations")
    entries = (("aardvark", "Animals"), ("bonobo", "Apes"), ("cheetah", "Cats"))
    fixture_file("citations", "zoo.bib", "".join("@book{%s,\n  title = {%s}\n}\n" % e for e in entries).encode())
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    with open(settings, "wb") as f:
        f.write((kept or b"") + ("\n[tesvik/Bibliography]\nDatabaseFolder=%s\n[tesvik/CitationDialog]\nDatabase=zoo\n"
                                 "[tesvik/Citations]\nSearchValue=title,,0\n" % folder).encode())
    original = b"\\documentclass{article}\n%tesvik-slot 8=2\n\\begin{document}\nSee here.\n\\end{document}\n"
    path = fixture_file("citations", "cited.tex", original)
    program = Program(path)
    try:
        if focused_window("cited.tex") is None:
            return
        settle()
        # Insert's "i" names Integral first and Fields second, whose submenu then takes the keys.
        key("alt+i")
        key("e")
        key("t")
        check(find_window("Insert Citation", 10) is not None, "Insert > Fields > Citation opens the citation dialog")
        key("alt+b")
        browser = find_window("BibTeX Database zoo.bib", 10)
        check(browser is not None, "Browse opens the database browser on the database last used")
        if browser is None:
            return
        settle()
        geometry = run("xdotool", "getwindowgeometry", browser)
        x, y = (int(n) for n in re.search(r"Position: (\d+),(\d+)", geometry).groups())
        width, height = (int(n) for n in re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        shot = screenshot("citation-browser")
        second = word_centre(shot, "bonobo", (x, y, width, height))
        check(second is not None, "the browser lists the second entry's key (see %s)" % shot)
        if second is None:
            return
        run("xdotool", "mousemove", str(second[0]), str(second[1]), "click", "--repeat", "2", "--delay", "80", "1")
        settle()
        check(find_window("BibTeX Database", 3) is None, "a double-click on a line ends the browser")
        # The dialog has the keyboard back on the key: Return is its OK.
        shot = screenshot("citation-key")
        key("Return")
        saved = save_and_read(path, original).decode()
        check("\\cite{bonobo}" in saved, "the saved file cites the key chosen (see %s): %r" % (shot, saved))
    finally:
        program.stop()
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)

def class_and_preamble_dialogs():
    """Typeset > Preamble...: a line typed at the end of the preamble text is saved in the file's preamble, which
    typesets; Typeset > Class Options...: 12pt chosen from the class's catalogue is saved in the class line."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words $\\mathbb{R}$ here.\n\\end{document}\n"
    path = fixture_file("class", "class.tex", original)
    program = Program(path)
    try:
        if focused_window("class.tex") is None:
            return
        settle()
        menu("yr")
        check(find_window("Preamble", 10, whole=True) is not None, "Typeset > Preamble... opens the preamble dialog")
        settle()
        key("ctrl+End")
        type_text("\\usepackage{amssymb}")
        # Tab leaves the text for the OK button.
        key("Tab")
        key("Return")
        check(find_window("Preamble", 1, whole=True) is None, "OK closes the preamble dialog")
        saved = save_and_read(path, original)
        check(b"\\usepackage{amssymb}\n\\begin{document}" in saved,
              "the saved preamble holds the typed line: %r" % saved)
        built = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-no-shell-escape", "class.tex"],
                               cwd=os.path.dirname(path), capture_output=True, text=True)
        check(built.returncode == 0, "the saved file typesets: " + built.stdout[-300:])

        menu("yl")
        check(find_window("Class Options", 10, whole=True) is not None,
              "Typeset > Class Options... opens the class sheet")
        settle()
        key("alt+o")
        check(find_window("Options of the Class article", 10, whole=True) is not None,
              "Options... opens the class's options")
        settle()
        shot = screenshot("class-options")
        # Into the options of the first group, "Font size": 12 point chosen.
        key("Tab")
        key("End")
        key("space")
        chosen = screenshot("class-options-chosen")
        key("Return")
        key("Return")
        check(find_window("Class Options", 1, whole=True) is None, "OK closes the class sheet (see %s)" % shot)
        again = save_and_read(path, saved)
        check(again.startswith(b"\\documentclass[12pt]{article}\n"),
              "the class line holds 12pt: %r (see %s)" % (again[:60], chosen))
    finally:
        program.stop()

def text_environment_math():
    """Math inside a centred or multi-column environment opens as math objects (drawn red), not inside the Raw TeX
    box of the environment; inside an environment of unknown content it stays in the box, with no math drawn."""
    formula = "$x^{2}+\\frac{1}{n}$ in columns.\n"
    for name, begin, end, objects in (
            ("columns.tex", "\\begin{multicols}{2}", "\\end{multicols}", True),
            ("unknown.tex", "\\begin{oddbox}", "\\end{oddbox}", False)):
        latex = ("\\documentclass{article}\n\\usepackage{multicol}\n\\begin{document}\n" + begin + formula + end +
                 "\n\\end{document}\n")
        program = Program(fixture_file("text-environments", name, latex.encode()))
        try:
            if focused_window(name) is None:
                check(False, "a window shows " + name)
                continue
            settle()
            shot = screenshot(name[:-4])
            if objects:
                check_typed_formula(shot, "in a multi-column environment")
            else:
                red = sum(1 for row in colour_rows(shot)[60:820] for pixel in row[15:1150] if math_ink(pixel))
                check(red == 0 and raw_box_rows(shot) > 0,
                      "math in an environment of unknown content stays in its Raw TeX box (%d red pixels)" % red)
        finally:
            program.stop()

def typeset_unsafe_path():
    """Typeset > Preview of a document whose path TeX may not read (a blank) asks first; No runs nothing."""
    path = fixture_file("typeset unsafe", "a b.tex", b"\\documentclass{article}\n\\begin{document}\nBlank.\n"
                        b"\\end{document}\n")
    program = Program(path)
    try:
        if focused_window("a b.tex") is None:
            return
        settle()
        key("alt+y")
        key("Home")
        key("Return")
        shot = screenshot("typeset-unsafe-path")
        text, _ = ocr_words(shot)
        check("may not read" in text and "a b.tex" in text, "the unsafe path is asked about: " + text)
        key("Escape")
        # The program's own working file lies beside the document; a run would leave a log, a PDF or a work copy.
        made = [name for name in os.listdir(os.path.dirname(path))
                if name.startswith("kzr") or os.path.splitext(name)[1] in (".log", ".pdf", ".aux")]
        after, _ = ocr_words(screenshot("typeset-unsafe-refused"))
        check(not made and "may not read" not in after,
              "a refused unsafe path closes the question and runs nothing: %s (see %s)" % (made, shot))
    finally:
        program.stop()

@contextlib.contextmanager
def maple_chosen(extra=b"", engine=1):
    """Maple (or the engine given) chosen in the run's settings (with the extra lines of settings) for the time of the
    block: afterwards the settings are as they were, and the installation copy that a first start writes is gone (a
    later start without settings would import the engine from it). Yields a list that receives the settings' text as
    the block left it."""
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    install_copy = os.path.join(os.path.dirname(settings), "tesvik.ins")
    install_copy_made = not os.path.exists(install_copy)
    with open(settings, "wb") as f:
        f.write((kept or b"") + b"\n[tesvik/Computation]\nEngine=%d\n" % engine + extra)
    left = []
    try:
        yield left
    finally:
        left.append(open(settings, "rb").read().decode(errors="replace") if os.path.exists(settings) else "")
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)
        if install_copy_made and os.path.exists(install_copy):
            os.remove(install_copy)


def compute_settings_session():
    """Compute > Settings... in the real window with Maple running: the variables page gives the document display
    digits 4 of its own; the saved file carries them as the document's options, and the user's settings keep their
    own digits."""
    original = b"\\documentclass{article}\n\\begin{document}\nA third: $\\frac{1}{3}$.\n\\end{document}\n"
    path = fixture_file("compute-settings", "digits.tex", original)
    with maple_chosen() as left:
        program = Program(path)
        try:
            if focused_window("digits.tex") is None:
                check(False, "a window shows digits.tex")
                return
            settle()
            menu("ci")
            check(find_window("Document Computation Settings", 10, whole=True) is not None,
                  "Compute > Settings... opens the document's computation settings")
            settle()
            # The document's own values, then display digits and the threshold 4.
            key("alt+d")
            for field in ("alt+p", "alt+s"):
                key(field)
                key("ctrl+a")
                type_text("4")
            shot = screenshot("compute-settings")
            key("Return")
            check(find_window("Document Computation Settings", 1, whole=True) is None,
                  "OK closes the sheet (see %s)" % shot)
            saved = save_and_read(path, original)
            expected = original.replace(b"\\begin{document}", b"%tesvik-slot 41=0,4,4,0,0,0,0\n\\begin{document}")
            check(saved == expected, "the saved file holds the document's digits: %r" % saved)
        finally:
            program.stop()
    stored = left[0]
    computation = re.search(r"\[tesvik/Computation\]([^\[]*)", stored)
    check(computation is not None and "DisplayDigits=4" not in computation.group(1),
          "the user's display digits stay theirs: %r" % (computation.group(1) if computation else stored))
    check(re.search(r"\[tesvik/PropertySheets\][^\[]*DocCompSettings=0", stored) is not None,
          "the sheet's page is remembered")


def compute_menu_dialogs():
    """With Maple running, Compute > Statistics > Quantile... opens the quantile dialog in the real window: 1 is
    refused with the reason and the dialog stays; Cancel then leaves the document and the stored probability as
    they were."""
    original = b"\\documentclass{article}\n\\begin{document}\nData $x$.\n\\end{document}\n"
    path = fixture_file("compute-menu", "quantile.tex", original)
    with maple_chosen() as left:
        program = Program(path)
        try:
            if focused_window("quantile.tex") is None:
                return
            settle()
            key("alt+c", "t", "q")
            dialog = find_window("Quantile", 10, whole=True)
            check(dialog is not None, "Compute > Statistics > Quantile... opens the quantile dialog")
            if dialog is None:
                return
            run("xdotool", "windowfocus", "--sync", dialog)
            key("ctrl+a")
            type_text("1")
            key("Return")
            _, words = ocr_words(screenshot("compute-quantile-refused"))
            check({"probability", "strictly"} <= words, "a probability of 1 is refused with the reason: " +
                  " ".join(sorted(words)))
            key("Return")
            dialog = find_window("Quantile", 3, whole=True)
            check(dialog is not None, "the quantile dialog stays after the refusal")
            if dialog is not None:
                run("xdotool", "windowfocus", "--sync", dialog)
            key("Escape")
            screenshot("compute-quantile-cancelled")
            check(find_window("Quantile", 2, whole=True) is None, "Cancel closes the quantile dialog")
            check(read(path) == original, "the document is unchanged")
        finally:
            program.stop()
    stored = left[0]
    probability = re.search(r"\[tesvik/Quantile\][^\[]*?Probability=([^\n]*)", stored)
    check(probability is None or probability.group(1) == "",
          "Cancel stores no probability: %s" % (probability.group(1) if probability else "none"))


def raw_words_in_math():
    """A formula holding a style switch opens as math objects (drawn red), the switch among them: no Raw TeX box,
    neither of the switch nor of the whole formula."""
    name = "switch.tex"
    latex = ("\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
             "$x^{2}+\\frac{1}{n}\\displaystyle$ after a style switch.\n\\end{document}\n")
    program = Program(fixture_file("raw-words", name, latex.encode()))
    try:
        if focused_window(name) is None:
            check(False, "a window shows " + name)
            return
        settle()
        shot = screenshot("raw-words")
        check_typed_formula(shot, "before a style switch")
        check(raw_box_rows(shot) == 0, "the style switch draws no Raw TeX box")
    finally:
        program.stop()


def compute_simplify():
    """With Maple running, $x+x$ selected with real keys and Compute > Simplify: Giac's answer is typeset after the
    selection, and the saved file holds it and no other change."""
    original = b"\\documentclass{article}\n\\begin{document}\nSum $x+x$ here.\n\\end{document}\n"
    path = fixture_file("compute-simplify", "simplify.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("simplify.tex") is None:
                return
            settle()
            key("ctrl+Home")
            for _ in range(4):
                key("Right")
            for _ in range(3):
                key("shift+Right")
            key("alt+c", "s")
            shot = screenshot("compute-simplify")
            saved = save_and_read(path, original)
            check(saved == original.replace(b"$x+x$", b"$x+x=\\allowbreak 2x$"),
                  "Simplify inserts Giac's answer after the selection: %r (see %s)" % (saved, shot))
        finally:
            program.stop()


def compute_variables_panel():
    """With Maple running, Compute > Polynomials > Collect on $x^{2}y+xy+x$ and Compute > Solve > Exact on $x+y=3$
    open the variables panel with its math pane taking the keys: x typed there and OK insert the polynomial
    collected in x and the solution for x after the selections; the saved file holds them."""
    original = (b"\\documentclass{article}\n\\begin{document}\n$x^{2}y+xy+x$\n\n$x+y=3$\n"
                b"\\end{document}\n")
    path = fixture_file("compute-variables", "unknowns.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("unknowns.tex") is None:
                return
            settle()
            for keys, line in ((("alt+c", "p", "c"), ("ctrl+Home",)), (("alt+c", "o", "e"), ("ctrl+Home", "Down"))):
                key(*line)
                key("Home")
                key("shift+End")
                key(*keys)
                panel = find_window("Variables", 10, whole=True)
                check(panel is not None, "%s opens the variables panel" % "+".join(keys))
                if panel is None:
                    return
                settle()
                # The pane has the keys: what is typed goes there, not into the document.
                type_text("x")
                screenshot("compute-variables-" + keys[1])
                key("Return")
                check(find_window("Variables", 1, whole=True) is None, "OK closes the variables panel")
            saved = save_and_read(path, original)
            collected = re.search(rb"\$x\^\{2\}y\+xy\+x(.*?)\$", saved, re.S)
            check(collected is not None and b"\\left( y+1\\right)" in collected.group(1),
                  "Collect inserts the polynomial with the factor (y+1): %r" % saved)
            solved = re.search(rb"\$x\+y=3\$([^\n]*)", saved)
            # Giac prints a sum on the right of an equation in parentheses, which the answer keeps.
            check(solved is not None and re.search(rb"x=(\\left\( )?(-y\+3|3-y)", solved.group(1)) is not None,
                  "Solve Exact for x inserts x = 3 - y: %r" % saved)
        finally:
            program.stop()


def select_math(characters_before, objects, line=0):
    """From the start of the document's line (counted from 0), past the characters, then over the math with
    shift+Right, one step for each object, and for a superscript one step into it and one for each of its
    characters."""
    key("ctrl+Home")
    for _ in range(line):
        key("Down")
    key("Home")
    for _ in range(characters_before):
        key("Right")
    for _ in range(objects):
        key("shift+Right")


def raised_math_marks(shot):
    """The marks of math ink in the document's first line that stand wholly above its letters' middle: superscripts."""
    rows, top, bottom = document_ink_line(shot)
    if top is None:
        return []
    boxes = [box_of(mark) for mark in ink_marks(rows, math_ink, top, bottom, 20, 1200)]
    if not boxes:
        return []
    baseline = sorted(b[3] for b in boxes)[len(boxes) // 2]
    letter_top = sorted(b[1] for b in boxes if b[3] >= baseline - 1)[len(boxes) // 2 - 1 if len(boxes) > 1 else 0]
    return [b for b in boxes if b[3] < (letter_top + baseline) // 2]


def message_box(kind, seconds=10):
    """The program's message box of the kind ("Warning", "Information"), given the keyboard, and its words; None and
    "" when none shows."""
    box = find_window("tesvik " + kind, seconds, whole=True)
    if box is None:
        return None, ""
    run("xdotool", "windowfocus", "--sync", box)
    # On a loaded machine the box may be mapped before its words are painted: they are read again until they show.
    text = ""
    for _ in range(6):
        text = ocr_words(screenshot("box-" + kind.lower(), box))[0]
        if text.strip():
            break
        time.sleep(0.5)
    return box, text


def compute_evaluate(engine=1):
    """With Maple (or the engine given) chosen, $(x+1)^2$ selected with real keys (past the end of its superscript) and
    Compute > Evaluate: the engine starts on this first computation, Giac's answer (the engine's evaluation keeps the
    power) is typeset after the selection in the same formula, its superscript drawn raised and no markup shown, and
    the saved file is the original with the answer inserted; Undo gives the original back."""
    original = b"\\documentclass{article}\n\\begin{document}\nSquare $(x+1)^{2}$ here.\n\\end{document}\n"
    name = "compute-evaluate" + ("" if engine == 1 else "-%d" % engine)
    path = fixture_file(name, "square.tex", original)
    with maple_chosen(engine=engine):
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(7, 7)
            key("alt+c", "e")
            shot = screenshot(name)
            text, _ = ocr_words(shot)
            check(len(raised_math_marks(shot)) >= 2 and "allowbreak" not in text and "\\" not in text,
                  "the answer's superscript is drawn raised beside the question's, and no markup shows: %s (see %s)"
                  % (text, shot))
            saved = save_and_read(path, original)
            check(saved == original.replace(b"$(x+1)^{2}$", b"$(x+1)^{2}=\\allowbreak \\left( x+1\\right) ^{2}$"),
                  "Evaluate inserts Giac's answer after the selection: %r (see %s)" % (saved, shot))
            menu("eu")
            check(save_and_read(path, saved) == original, "Edit > Undo takes the answer out again")
        finally:
            program.stop()


def compute_solve_and_determinant():
    """With Maple chosen, math selected with real keys: Compute > Solve > Exact on $x^2=4$ inserts both solutions
    after the equation, Compute > Matrices > Determinant on a 2 by 2 matrix inserts -2 after it, Inverse on another
    its inverse, and nothing else of the file changes."""
    original = (b"\\documentclass{article}\n\\begin{document}\nSolve $x^{2}=4$ here.\n\n"
                b"Det $\\begin{pmatrix}1 & 2\\\\\n3 & 4\\end{pmatrix}$ there.\n\n"
                b"Invert $\\begin{pmatrix}1 & 2\\\\\n3 & 4\\end{pmatrix}$ here.\n\\end{document}\n")
    path = fixture_file("compute-solve", "solve.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("solve.tex") is None:
                return
            settle()
            # x, into its superscript, the 2, out of it, the equals sign and the 4.
            select_math(6, 6)
            key("alt+c", "o", "e")
            # The matrix in its parentheses is one object.
            select_math(4, 1, line=1)
            key("alt+c", "m", "d")
            select_math(7, 1, line=2)
            key("alt+c", "m", "i")
            shot = screenshot("compute-solve")
            saved = save_and_read(path, original)
            inverse = b"$\\left( \\begin{array}{cc}-2 &\n1 \\\\ \\frac{3}{2} &\n-\\frac{1}{2}\\end{array}\\right)\n$"
            expected = original.replace(b"$x^{2}=4$", b"$x^{2}=4$, solution: $\\left\\{ -2,2\\right\\} $").replace(
                b"\\end{pmatrix}$ there", b"\\end{pmatrix}$,\ndeterminant: $-2$ there").replace(
                b"\\end{pmatrix}$ here", b"\\end{pmatrix}$, inverse:\n" + inverse + b" here")
            check(saved == expected,
                  "Solve Exact inserts the two solutions, Determinant -2, Inverse the inverse: %r (see %s)"
                  % (saved, shot))
        finally:
            program.stop()


def compute_solve_single_roots():
    """With Maple chosen, Compute > Solve > Exact on formulas of a line each, selected whole with real keys, whose
    equations have a sum on the left and one root, a negative one: the root is inserted after its equation."""
    original = (b"\\documentclass{article}\n\\begin{document}\n$x+1=0$\n\n$2x+6=0$\n\n"
                b"$x^{2}+2x+1=0$\n\\end{document}\n")
    path = fixture_file("compute-solve-roots", "roots.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("roots.tex") is None:
                return
            settle()
            for line in range(3):
                key("ctrl+Home")
                for _ in range(line):
                    key("Down")
                key("Home")
                key("shift+End")
                key("alt+c", "o", "e")
            shot = screenshot("compute-solve-roots")
            saved = save_and_read(path, original)
            expected = original.replace(b"$x+1=0$", b"$x+1=0$, solution: $\\left\\{ -1\\right\\} $").replace(
                b"$2x+6=0$", b"$2x+6=0$, solution: $\\left\\{ -3\\right\\} $").replace(
                b"$x^{2}+2x+1=0$", b"$x^{2}+2x+1=0$, solution: $\\left\\{ -1\\right\\} $")
            check(saved == expected, "Solve Exact inserts the single roots: %r (see %s)" % (saved, shot))
        finally:
            program.stop()


def giac_answer(command):
    """Giac's own answer to a command in Maple syntax, asked of a Giac child of its own (the program's, beside it) over
    its pipe on descriptor 3: a command message, then text messages and an answer or an error, each a kind byte, the
    payload's length in four bytes (least significant first) and the payload. The answer's text; None for an error."""
    ours, theirs = socket.socketpair()
    child = subprocess.Popen(["sh", "-c", 'exec "$0" 0 3<&%d' % theirs.fileno(),
                              os.path.join(os.path.dirname(PROGRAM), "tesvik-giac")], pass_fds=[theirs.fileno()])
    theirs.close()
    data = command.encode()
    ours.sendall(b"C" + struct.pack("<I", len(data)) + data)
    received = b""
    try:
        while True:
            while len(received) < 5 or len(received) < 5 + struct.unpack("<I", received[1:5])[0]:
                more = ours.recv(65536)
                if not more:
                    return None
                received += more
            length = struct.unpack("<I", received[1:5])[0]
            kind, payload, received = received[:1], received[5:5 + length], received[5 + length:]
            if kind in (b"A", b"E"):
                return payload.decode() if kind == b"A" else None
    finally:
        ours.close()
        child.wait(timeout_seconds(10))


def exact_ode_solution(name, original, place_caret):
    """With Maple chosen and its extra commands in the menu, Compute > Differential Equations > Exact with the caret
    where place_caret leaves it, x given as the independent variable: the file as saved afterwards (None when the
    command could not run) and a screenshot of the answer."""
    path = fixture_file(name, "ode.tex", original)
    with maple_chosen(b"[tesvik/Maple]\nExtraCommands=1\n"):
        program = Program(path)
        try:
            if focused_window("ode.tex") is None:
                return None, None
            settle()
            place_caret()
            key("alt+c", "u", "e")
            panel = find_window("Variables", 10, whole=True)
            check(panel is not None, "Differential Equations > Exact asks for the independent variable")
            if panel is None:
                return None, None
            settle()
            type_text("x")
            key("Return")
            shot = screenshot(name)
            return save_and_read(path, original), shot
        finally:
            program.stop()


def check_giac_ode_solution(constant):
    """The solution inserted with the constant's number is Giac's own solution of y' = y."""
    own = giac_answer("desolve(diff(y(x),x)=y(x),y(x))")
    solution = re.fullmatch(r"c_(\d+)\*exp\(x\)", own or "")
    check(solution is not None and constant is not None and solution.group(1) == constant.decode(),
          "the answer is Giac's own, %s" % own)


def compute_solve_ode():
    """Differential Equations > Exact with the caret in $y'=y$ of a file: the answer inserted after the equation is
    Giac's own solution of y' = y, the exponential of x times Giac's constant, and the formula keeps its bytes."""
    original = b"\\documentclass{article}\n\\begin{document}\n$y'=y$\n\\end{document}\n"
    saved, shot = exact_ode_solution("compute-solve-ode", original, lambda: key("ctrl+Home", "Right"))
    inserted = re.fullmatch(rb"(.*\$y'=y\$), exact solution: \$c_\{(\d+)\}e\^\{x\}\$(.*)", saved or b"", re.S)
    check(inserted is not None and inserted.group(1) + inserted.group(3) == original,
          "Solve ODE Exact inserts the exponential of x times a constant after $y'=y$, which keeps its bytes: %r "
          "(see %s)" % (saved, shot))
    check_giac_ode_solution(inserted.group(2) if inserted else None)


NUMERIC_ODE_DOCUMENT = (b"\\documentclass{article}\n\\begin{document}\n$y'=y,y\\left( 0\\right) =1$\n\nPlot $y$ here.\n"
                        b"\\end{document}\n")


def compute_numeric_ode_plot():
    """Differential Equations > Numeric with the caret in $y'=y, y(0)=1$ (primes name no variable: the solution is in
    t): the answer after the equations names y, the unknown whose solution the engine now keeps; then Plot 2D > ODE
    on the y of the next paragraph draws that solution, e^t on 0..5: within 3 px of it at t = 2, 3 and 4 on the
    curve's own span."""
    path = fixture_file("compute-ode-numeric", "numeric.tex", NUMERIC_ODE_DOCUMENT)
    with maple_chosen(b"[tesvik/Maple]\nExtraCommands=1\n"):
        program = Program(path)
        try:
            if focused_window("numeric.tex") is None:
                return
            settle()
            key("ctrl+Home", "Right")
            key("alt+c", "u", "n")
            shot = screenshot("compute-ode-numeric")
            saved = save_and_read(path, NUMERIC_ODE_DOCUMENT) or b""
            answered = b"$y'=y,y\\left( 0\\right) =1$, numeric solution: $y$\n"
            check(saved == NUMERIC_ODE_DOCUMENT.replace(b"$y'=y,y\\left( 0\\right) =1$\n", answered),
                  "Solve ODE Numeric names the solved unknown after the equations and changes nothing else: %r (see %s)"
                  % (saved, shot))
            select_math(5, 1, line=1)
            key("alt+c", "2", "o")
            shot = screenshot("compute-ode-numeric-plot")
            curve = plot_curve(shot)
            if len(curve) < 100:
                check(False, "Plot 2D > ODE draws the solution (see %s)" % shot)
                return
            left, right = min(curve), max(curve)
            bottom, top = curve[left], curve[right]
            # The plot of a solution spans the ODE plots' default range, 0..5.
            low, high = 1, math.exp(5)
            misses = []
            for x in (2, 3, 4):
                column = round(left + x / 5 * (right - left))
                wanted = bottom - (math.exp(x) - low) / (high - low) * (bottom - top)
                near = [curve[c] for c in range(column - 1, column + 2) if c in curve]
                if not near or min(abs(y - wanted) for y in near) > 3:
                    misses.append((x, column, wanted, near))
            check(right - left > 100 and bottom - top > 60 and not misses,
                  "Plot 2D > ODE draws e^t across %d..%d, rows %d..%d; misses %s (see %s)"
                  % (left, right, top, bottom, misses, shot))
        finally:
            program.stop()


def compute_solve_typed_ode():
    """y'=y typed into math in a new paragraph after the document's text, the apostrophe typed right after y:
    Differential Equations > Exact on it inserts Giac's own solution as for a file's y'=y, and the typed equation is
    saved as y'=y."""
    original = b"\\documentclass{article}\n\\begin{document}\nStart here.\n\\end{document}\n"

    def type_equation():
        key("ctrl+End", "Return", "ctrl+m")
        type_text("y'=y")

    saved, shot = exact_ode_solution("compute-solve-typed-ode", original, type_equation)
    before, after = original.split(b"Start here.\n")
    typed = before + b"Start here.\n\n$y'=y$, exact solution: $c_{"
    inserted = re.fullmatch(re.escape(typed) + rb"(\d+)" + re.escape(b"}e^{x}$\n" + after), saved or b"")
    check(inserted is not None, "Solve ODE Exact on a typed y'=y, saved as y'=y, inserts the exponential of x times a "
          "constant after it: %r (see %s)" % (saved, shot))
    check_giac_ode_solution(inserted.group(1) if inserted else None)


def compute_stop():
    """With Maple chosen and started by a first Evaluate, an expansion of several seconds stopped with Escape 300 ms
    after it began: control comes back within a second with a message that it was stopped, nothing is inserted, and
    the Evaluate that follows works."""
    original = (b"\\documentclass{article}\n\\begin{document}\nSum $2+3$ here.\n\nBig $(x+y+z+w+1)^{50}$ one.\n\n"
                b"Then $4+4$ last.\n\\end{document}\n")
    path = fixture_file("compute-stop", "stop.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("stop.tex") is None:
                return
            settle()
            select_math(4, 3)
            key("alt+c", "e")
            select_math(4, 14, line=1)
            shot = screenshot("compute-stop-selected")
            run("xdotool", "key", "alt+c", "x")
            # A fixed pause, not a wait: the stop is sent 300 ms into a computation that runs on for seconds.
            time.sleep(0.3)
            stopped_at = time.time()
            run("xdotool", "key", "Escape")
            found = find_window("tesvik Information", 5, whole=True)
            took = time.time() - stopped_at
            box, text = message_box("Information", 1)
            check(box is not None and "stopped" in text,
                  "a message says the computation was stopped: %s (see %s)" % (text, shot))
            check(found is not None and took < timeout_seconds(1),
                  "control is back %.2f s after Escape (at most %g s)" % (took, timeout_seconds(1)))
            if box is not None:
                key("Return")
            focused_window("stop.tex")
            select_math(5, 3, line=2)
            key("alt+c", "e")
            shot = screenshot("compute-stop")
            saved = save_and_read(path, original)
            expected = original.replace(b"$2+3$", b"$2+3=\\allowbreak 5$").replace(b"$4+4$", b"$4+4=\\allowbreak 8$")
            check(saved == expected, "nothing of the stopped expansion is inserted and the next Evaluate works: %r "
                  "(see %s)" % (saved, shot))
        finally:
            program.stop()


def compute_stop_then_save(kill=False):
    """With Maple chosen, an Expand of several seconds as the program's first computation, stopped with Escape 300 ms
    after it began (or its engine killed then): a message says so and nothing is inserted; then File > Save from the
    keyboard saves at once, three times over, and the program goes on."""
    original = b"\\documentclass{article}\n\\begin{document}\nBig $(x+y+z+w+1)^{50}$ one.\n\\end{document}\n"
    path = fixture_file("compute-stop-save" + ("-killed" if kill else ""), "stopsave.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("stopsave.tex") is None:
                return
            settle()
            select_math(4, 14)
            run("xdotool", "key", "alt+c", "x")
            # The first computation starts the engine: its child is waited for, then the pause is fixed, not a wait,
            # since the stop is sent 300 ms into a computation that runs on for seconds.
            wait_for("the engine's child", lambda: subprocess.run(
                ["pgrep", "-P", str(program.process.pid), "tesvik-giac"], capture_output=True).returncode == 0, 10)
            time.sleep(0.3)
            if kill:
                children = subprocess.run(["pgrep", "-P", str(program.process.pid), "tesvik-giac"],
                                          capture_output=True, text=True).stdout.split()
                check(len(children) == 1, "the engine child runs: %s" % children)
                for child in children:
                    os.kill(int(child), signal.SIGKILL)
                box, text = message_box("Warning")
                check(box is not None, "a message says the engine failed: " + text)
            else:
                run("xdotool", "key", "Escape")
                box, text = message_box("Information")
                check(box is not None and "stopped" in text, "a message says the Expand was stopped: %s (see %s)"
                      % (text, screenshot("compute-stop-save")))
            if box is not None:
                key("Return")
            focused_window("stopsave.tex")
            for n in range(3):
                key("ctrl+End")
                type_text("Z")
                started = time.time()
                saved = save_and_read(path, read(path))
                took = time.time() - started
                check(program.running(), "the program runs after save %d" % (n + 1))
                if not program.running():
                    return
                wanted = original.replace(b" one.", b" one.%s" % (b"Z" * (n + 1)))
                check(saved == wanted and took < timeout_seconds(3),
                      "save %d after the stop writes the file in %.1f s (at most %g s), nothing of the Expand in it: %r"
                      % (n + 1, took, timeout_seconds(3), saved))
        finally:
            program.stop()


def compute_missing_kernel():
    """With Maple chosen and its kernel library missing from the kernel folder of the settings, Evaluate says which
    library cannot be loaded, in one message; the document is unchanged and can still be edited and saved."""
    original = b"\\documentclass{article}\n\\begin{document}\nSquare $(x+1)^{2}$ here.\n\\end{document}\n"
    path = fixture_file("compute-no-kernel", "nokernel.tex", original)
    folder = os.path.join(WORK, "no-kernel")
    os.makedirs(folder, exist_ok=True)
    with maple_chosen(b"[tesvik/Maple]\nKernelFolder=" + folder.encode() + b"\n"):
        program = Program(path)
        try:
            if focused_window("nokernel.tex") is None:
                return
            settle()
            select_math(7, 5)
            key("alt+c", "e")
            box, text = message_box("Warning")
            check(box is not None and "libtesvik-kernel.so" in text.replace(" ", "") and "cannot be loaded" in text,
                  "a message names the missing kernel library: " + text)
            if box is not None:
                key("Return")
            check(find_window("tesvik ", 2) is None, "one message tells the failure")
            check(program.running(), "the program goes on")
            focused_window("nokernel.tex")
            key("ctrl+Home")
            type_text("Z")
            saved = save_and_read(path, original)
            check(saved == original.replace(b"Square", b"ZSquare"),
                  "the document is unchanged by the failed computation and still edited: %r" % saved)
        finally:
            program.stop()


def link_history_and_restart():
    """A link clicked in a read-only paper opens the other paper at its section; Back returns to the link and Forward
    to the section. Quit and started without a file, both windows come back where they were, the File menu lists the
    two papers, the newest first, and no longer a listed paper deleted meanwhile; the rest of the list is as it was,
    and choosing the other paper from it opens it again."""
    head = b"\\documentclass{article}\n\\usepackage{hyperref}\n\\begin{document}\n"
    source = fixture_file("history", "source.tex", head + b"Alpha words open the source.\n\n"
                          b"See \\href{target.tex#sec2}{the target paper} for more.\n\nClosing words.\n\\end{document}\n")
    # The section lies below a screen of filler: the window shows it only when it stands at the marker.
    filler = b"".join(b"Filler paragraph %d of the target.\n\n" % n for n in range(1, 46))
    target = fixture_file("history", "target.tex", head + b"Bravo words open the target.\n\n" + filler +
                          b"\\section{Two}\\label{sec2}\nMarked words of the second section.\n\\end{document}\n")
    dropped = fixture_file("history", "dropped.tex", head + b"A paper to be deleted.\n\\end{document}\n")
    # The workspace keeps read-only documents, in which a plain click follows a link.
    for path in (source, target):
        os.chmod(path, 0o444)

    def shows(name, wanted, unwanted, title):
        words = ocr_words(screenshot(name))[1]
        return find_window(title, 5) is not None and wanted in words and unwanted not in words

    def listed(name):
        key("alt+f")
        text, _ = ocr_words(screenshot(name))
        key("Escape")
        # The entries name whole paths; a window's title names the file alone.
        return re.findall(r"/([\w-]+\.tex)", text)

    program = Program(dropped)
    try:
        focused_window("dropped.tex")
        settle()
    finally:
        program.stop()
    program = Program(source)
    try:
        if focused_window("source.tex") is None:
            return
        settle()
        link = shown_word("history-source", "target", (0, 0, 1280, 600))
        check(link is not None, "the link's words show")
        if link is None:
            return
        # The caret is taken to the link's line first: the history records where it stood when the window changed.
        key("Down")
        run("xdotool", "mousemove", str(link[0]), str(link[1]), "click", "1")
        if focused_window("target.tex") is None:
            return
        settle()
        check(shows("history-followed", "Marked", "Bravo", "target.tex"),
              "a click on the link opens target.tex at its section")
        # The history holds the caret at the link, the target where it opened and the target at the marker.
        menu("eb")
        check(shows("history-back-1", "Bravo", "Marked", "target.tex"),
              "the first Back shows target.tex where it opened")
        menu("eb")
        check(shows("history-back-2", "Alpha", "Bravo", "source.tex"), "the second Back shows source.tex")
        key("shift+End", "ctrl+c")
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout
        # The clipboard's text holds the link in the program's own markup.
        check(copied.startswith("See ") and "target.tex#sec2" in copied,
              "the caret stands at the link's line: " + repr(copied))
        key("Left")
        menu("ew")
        menu("ew")
        check(shows("history-forward", "Marked", "Bravo", "target.tex"),
              "Forward, twice, shows target.tex at its section again")
        before = tiled_places("history-tiled", ("Alpha", "Marked"))
        menu_before = listed("history-menu-before")
        check(menu_before[:3] == ["target.tex", "source.tex", "dropped.tex"],
              "the File menu lists target, source and dropped, the newest first: %s" % menu_before)
        exit_from_menu(program)
    finally:
        program.stop()
    os.remove(dropped)
    program = Program(None)
    try:
        if focused_window("target.tex") is None:
            return
        settle()
        after = word_places(screenshot("history-restored"), ("Alpha", "Marked"))
        check_same_places(after, before, "started without a file, both papers come back where they were")
        menu_after = listed("history-menu-after")
        check(menu_after == [name for name in menu_before if name != "dropped.tex"],
              "the deleted paper is no longer listed and the others keep their order: %s, before %s"
              % (menu_after, menu_before))
        menu("fc")
        check(find_window("target.tex", 2) is None, "File > Close closes target.tex")
        menu("f1")
        find_window("target.tex", 20)
        check(shows("history-reopened", "Bravo", "Marked", "target.tex"),
              "choosing target.tex, first in the File menu, opens it again at its start")
    finally:
        program.stop()


def compute_evaluate_mupad():
    """Evaluate of $(x+1)^2$ as with Maple, with MuPAD chosen: its server starts on this first computation, and the
    answer typeset and saved is the same."""
    compute_evaluate(engine=4)


def automation_gdbus():
    """A second program drives the editor over the session bus with gdbus, as a script would: it opens paper.tex,
    turns math on at the end, types 1+1 with InsertChar, evaluates, saves and closes; the saved file is the original
    with the formula and Giac's answer in math. Then an evaluation that the user stops answers the client an error
    with the stop's message (no box shows it), and a call made meanwhile waits for it."""
    original = b"\\documentclass{article}\n\\begin{document}\nSum here.\n\\end{document}\n"
    path = fixture_file("automation-gdbus", "paper.tex", original)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    kept = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def call(path_, method, *arguments):
        """gdbus's answer to the call: its text, e.g. "(objectpath '/Document/1',)"."""
        return run(*gdbus_call(path_), "--method", method, *arguments).strip()

    def object_of(answer):
        found = re.search(r"'(/[^']*)'", answer)
        return found.group(1) if found else "/"

    def get(path_, interface, name):
        return call(path_, "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor." + interface, name)

    with maple_chosen():
        program = Program(None)
        try:
            deadline = time.time() + timeout_seconds(30)
            while subprocess.run(["gdbus", "introspect", "--session", "--dest", "org.tesvik.Editor",
                                  "--object-path", "/Application"], capture_output=True).returncode != 0:
                if time.time() > deadline:
                    check(False, "the editor answers on the session bus")
                    return
                time.sleep(0.3)
            # Each gdbus call is a client of its own whose references go with it: the script reaches the paper
            # through objects that stay while their window stands.
            call("/Application", "org.tesvik.Editor.Application.FileOpen", path)
            view = object_of(get("/Application", "Application", "ActiveView"))
            document = object_of(get(view, "View", "Document"))
            check(document.startswith("/Document/") and view.startswith(document + "/View/"),
                  "the opened paper's window and document answer: %s %s" % (view, document))
            call(view, "org.tesvik.Editor.View.EndOfDocument")
            call(view, "org.freedesktop.DBus.Properties.Set", "org.tesvik.Editor.View", "MathMode", "<true>")
            for character in ("1", "+", "1"):
                call(view, "org.tesvik.Editor.View.InsertChar", "'%s'" % character)
            # False inserts the answer after the formula (true would put it in the formula's place).
            call(view, "org.tesvik.Editor.View.Evaluate", "<false>")
            call(document, "org.tesvik.Editor.Document.FileSave")
            call(document, "org.tesvik.Editor.Document.FileClose")
            saved = read(path)
            check(saved == original.replace(b"here.", b"here.$1+1=\\allowbreak 2$"),
                  "the saved file holds the typed formula with its answer 2 in math: %r" % saved)

            # A long computation that the user stops with Escape: the client's call answers the stop as an error,
            # and a call that came meanwhile waits for the computation's end, as a key press would.
            long_path = fixture_file("automation-gdbus", "long.tex", original)
            call("/Application", "org.tesvik.Editor.Application.FileOpen", long_path)
            view = object_of(get("/Application", "Application", "ActiveView"))
            document = object_of(get(view, "View", "Document"))
            call(view, "org.tesvik.Editor.View.EndOfDocument")
            call(view, "org.freedesktop.DBus.Properties.Set", "org.tesvik.Editor.View", "MathMode", "<true>")
            # A sum of factorials that takes seconds on any machine, and that Giac stops between its terms: each term
            # takes a quarter of a second on an idle core, so that the stop comes within the engine's grace of two
            # seconds on a loaded machine too (past it the engine is killed and started again, another message).
            long_sum = "+".join("%d!" % (1500000 - term) for term in range(32))
            for character in long_sum:
                call(view, "org.tesvik.Editor.View.InsertChar", "'%s'" % character)
            if focused_window("long.tex") is None:
                return
            gdbus = gdbus_call(view) + ["--method"]
            evaluate = subprocess.Popen(gdbus + ["org.tesvik.Editor.View.Evaluate", "<false>"],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            # Fixed pauses, not waits: the engine computes all the while, so the program does not settle, and what is
            # checked is that neither call is answered meanwhile.
            time.sleep(0.3)
            index = subprocess.Popen(gdbus + ["org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.View",
                                              "Index"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            time.sleep(0.5)
            check(evaluate.poll() is None and index.poll() is None,
                  "while the engine computes, the evaluation's call and the next one wait")
            run("xdotool", "key", "Escape")
            # The message that the computation stopped is the client's answer, not a box on the screen.
            _, error = evaluate.communicate(timeout=timeout_seconds(30))
            check("org.tesvik.Editor.Error.Stopped" in error and "nothing was inserted" in error,
                  "the stopped evaluation answers its error with the message's text: " + error)
            check(find_window("tesvik Information", 1, whole=True) is None, "no box shows the message")
            answer, _ = index.communicate(timeout=timeout_seconds(30))
            check(index.returncode == 0 and "(<0>,)" in answer, "the waiting call is answered after it: " + answer)
            call(document, "org.tesvik.Editor.Document.FileSave")
            check(read(long_path) == original.replace(b"here.", b"here.$%s$" % long_sum.encode()),
                  "nothing of the stopped evaluation is inserted: %r" % read(long_path))
            call(document, "org.tesvik.Editor.Document.FileClose")
        except subprocess.CalledProcessError as error:
            check(False, "a gdbus call failed: %s %s" % (error.cmd, error.stderr))
        finally:
            program.stop()
            if kept is None:
                del os.environ["DBUS_SESSION_BUS_ADDRESS"]
            else:
                os.environ["DBUS_SESSION_BUS_ADDRESS"] = kept
            bus.terminate()
            bus.wait()


def tex_field_inserted():
    """Insert > Fields > TeX Command Field: the content typed into the panel's pane and OK make a numbered field,
    which Save writes with the content as one paragraph record. Opened again, the field is a field: a double click on
    its face opens its panel, whose OK gives it back the content it showed, and the file saves as it was."""
    original = b"\\documentclass{article}\n\\begin{document}\nSee here.\n\\end{document}\n"
    path = fixture_file("tex-field", "field.tex", original)
    program = Program(path)
    try:
        if focused_window("field.tex") is None:
            return
        settle()
        key("End")
        if open_panel("iec", "Insert TeX Field", "Insert > Fields > TeX Command Field... opens its panel") is None:
            return
        # The content pane has the keyboard.
        type_text("abc")
        shot = screenshot("tex-field-panel")
        ok = word_centre(shot, "OK", (0, 0, 1280, 900))
        check(ok is not None, "the panel shows its OK button")
        if ok is None:
            return
        click(ok)
        check(find_window("Insert TeX Field", 1) is None, "OK closes the panel")
        saved = save_and_read(path, original)
        field = re.search(rb"See here\.\\NUMBEREDFIELD\{b\}\{\\PARA\{\d{3}<p[^>]*>abc\}\}\n", saved)
        check(field is not None, "the field is saved after the text with its content: %r" % saved)
        if field is None:
            return
    finally:
        program.stop()
    program = Program(path)
    try:
        if focused_window("field.tex") is None:
            return
        settle()
        face = shown_word("tex-field-reopened", "Numbered", (0, 100, 1280, 700))
        check(face is not None, "the reopened field shows its face")
        if face is None:
            return
        run("xdotool", "mousemove", str(face[0]), str(face[1]), "click", "--repeat", "2", "--delay", "80", "1")
        panel = find_window("TeX Field Properties", 10)
        check(panel is not None, "a double click on the reopened field opens its panel")
        if panel is None:
            return
        focus(panel)
        # OK gives the field what the panel shows: the content it read from the field, which the save writes again.
        ok = shown_word("tex-field-properties", "OK", (0, 0, 1280, 900))
        check(ok is not None, "the field's panel shows its OK button")
        if ok is None:
            return
        click(ok)
        check(find_window("TeX Field Properties", 1) is None, "OK closes the field's panel")
        # The double click selected the field: the letter typed and taken back goes after it.
        key("End")
        again = touch_and_save(path, saved)
        check(again == saved, "the reopened field saves as it was after OK in its panel: %r" % again)
    finally:
        program.stop()


def tag_function_key_session():
    """Format > Function Keys binds Shift+F5 to the theorem tag in the style file; the key then gives a paragraph that
    tag, which the saved file keeps, and after a restart the binding still works."""
    styles = os.path.join(WORK, "keystyles")
    shutil.rmtree(styles, ignore_errors=True)
    shutil.copytree(os.path.join(os.path.dirname(PROGRAM), "resources", "ENU", "styles"), styles)
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = open(settings, "rb").read() if os.path.exists(settings) else None
    with open(settings, "ab") as f:
        f.write(("\n[tesvik/Styles]\nStyleFolder=%s\n" % styles).encode())
    text = b"\\documentclass{article}\n\\begin{document}\n\nPrimes are infinite.\n\n\\end{document}\n"
    path = fixture_file("fkeys", "fkeys.tex", text)
    second = fixture_file("fkeys", "again.tex", text)
    try:
        program = Program(path)
        try:
            if focused_window("fkeys.tex") is None:
                return
            settle()
            menu("of")
            dialog = find_window("Function Keys", 10, whole=True)
            check(dialog is not None, "Format > Function Keys opens the dialog")
            if dialog is None:
                return
            run("xdotool", "windowfocus", "--sync", dialog)
            type_text("Theorem")
            key("alt+p")
            key("shift+F5")
            screenshot("fkeys-dialog", dialog)
            # The capture field takes every key, mnemonics too: Tab leaves it first.
            key("Tab")
            key("alt+s")
            bound = read(os.path.join(styles, "article.cst"))
            check(b"0x0404=theorem" in bound, "the binding is written into the style file")
            key("Escape")
            key("shift+F5")
            saved = save_and_read(path, text)
            check(b"\\begin{theorem}" in saved and b"Primes are infinite." in saved,
                  "Shift+F5 gives the paragraph the theorem tag in the saved file")
        finally:
            program.stop()
        program = Program(second)
        try:
            if focused_window("again.tex") is None:
                return
            settle()
            key("shift+F5")
            saved = save_and_read(second, text)
            check(b"\\begin{theorem}" in saved, "after a restart Shift+F5 still applies the tag")
        finally:
            program.stop()
    finally:
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


@contextlib.contextmanager
def user_settings(text):
    """The run's user settings hold the text (settings file lines) for the time of the block, and are as they were
    afterwards."""
    settings = os.path.join(WORK, "config", "tesvik", "settings.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    kept = read(settings) if os.path.exists(settings) else None
    with open(settings, "wb") as f:
        f.write((kept or b"") + b"\n" + text)
    try:
        yield
    finally:
        if kept is None:
            os.remove(settings)
        else:
            with open(settings, "wb") as f:
                f.write(kept)


PARAGRAPHS = b"A.\n\nB text.\n"


def enter_at_paragraph_start(vertical_space):
    """Enter with the caret before the first letter of a paragraph. With the vertical space class set to insert a
    strut without asking, the strut goes in before the split, and one Undo takes both back; without a usable class
    setting the question opens, and Cancel there changes nothing."""
    setting = b"" if vertical_space is None else b"[tesvik/Input]\nVerticalSpace=" + vertical_space + b"\n"
    name = "enter-%s.tex" % (vertical_space or b"none").decode().replace(",", "-")
    path = fixture_file("enter", name, PARAGRAPHS)
    with user_settings(setting):
        program = Program(path)
        try:
            if focused_window(name) is None:
                return
            settle()
            # The caret starts before "A."; Down takes it to the start of the next line, before "B".
            key("Down")
            key("Return")
            if vertical_space == b"29,,0,0,0,1,0":
                saved = save_and_read(path, PARAGRAPHS)
                screenshot("enter-strut")
                check(saved == b"A.\n\n\\strut \n\nB text.\n",
                      "Enter at a paragraph's start puts a strut paragraph before it: %r" % saved)
                menu("eu")
                undone = save_and_read(path, saved)
                check(undone == PARAGRAPHS, "one Undo takes the strut and the split back: %r" % undone)
                return
            question = find_window("Paragraph Split", 10)
            check(question is not None, "Enter at a paragraph's start asks how to insert the space (%s)" % name)
            if question is not None:
                screenshot("enter-question", question)
                run("xdotool", "windowfocus", "--sync", question)
                key("Escape")
            key("x")
            key("BackSpace")
            saved = save_and_read(path, PARAGRAPHS)
            check(saved == PARAGRAPHS, "Cancel in the question leaves the file as it was: %r" % saved)
        finally:
            program.stop()


def text_lines(shot, top=145, bottom=600, left=20, right=1200):
    """The lines of body text ink in the document window: (top, bottom, left, right) of each, from the top."""
    rows = colour_rows(shot)
    inked = [y for y in range(top, bottom) if any(text_ink(p) for p in rows[y][left:right])]
    lines = []
    for y in inked:
        if lines and y - lines[-1][1] <= 2:
            lines[-1][1] = y
        else:
            lines.append([y, y])
    boxes = []
    for first, last in lines:
        xs = [x for y in range(first, last + 1) for x in range(left, right) if text_ink(rows[y][x])]
        boxes.append((first, last, min(xs), max(xs)))
    return boxes


def right_drag_drop(choice):
    """"B" selected and dragged with the right button past the end of "A.": the drop menu offers Move Here, Copy
    Here and Cancel; the entry chosen moves, copies or leaves the document, and Undo gives the original back."""
    name = "drag-%s.tex" % choice.lower()
    path = fixture_file("drag", name, PARAGRAPHS)
    program = Program(path)
    try:
        if focused_window(name) is None:
            return
        settle()
        lines = text_lines(screenshot("drag-" + choice.lower() + "-before"))
        check(len(lines) == 2, "the two paragraphs show as two lines: %s" % lines)
        if len(lines) != 2:
            return
        key("Down")
        key("shift+Right")
        first, second = lines
        start = (second[2] + 3, (second[0] + second[1]) // 2)
        end = (first[3] + 10, (first[0] + first[1]) // 2)
        run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "3")
        for step in range(1, 6):
            x = start[0] + (end[0] - start[0]) * step // 5
            y = start[1] + (end[1] - start[1]) * step // 5
            run("xdotool", "mousemove", str(x), str(y))
            # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
            time.sleep(0.1)
        run("xdotool", "mouseup", "3")
        settle()
        shot = screenshot("drag-" + choice.lower() + "-menu")
        text, words = ocr_words(shot, selected=True)
        check({"Move", "Copy", "Cancel"} <= words, "the drop menu offers Move Here, Copy Here and Cancel: " + text)
        # The copy entry is the menu's default, highlighted: the keys go from there.
        key(*{"Move": ["Up"], "Copy": [], "Cancel": ["Down", "Down"]}[choice], "Return")
        saved = save_and_read(path, PARAGRAPHS)
        expected = {"Move": b"A.B\n\n text.\n", "Copy": b"A.B\n\nB text.\n", "Cancel": PARAGRAPHS}[choice]
        check(saved == expected, "%s Here saves %r: %r" % (choice, expected, saved))
        if choice != "Cancel":
            # Through the menu: Edit > Undo is offered while the dropped text stands selected.
            menu("eu")
            undone = save_and_read(path, saved)
            check(undone == PARAGRAPHS, "Edit > Undo after %s gives the original back: %r" % (choice, undone))
    finally:
        program.stop()


def fraction_bar(shot):
    """The screen point of the middle of the first fraction bar drawn in the mathematics' red; None without one."""
    colours = colour_rows(shot)
    bars = [(y, start, end) for y, start, end in horizontal_bars(gray_rows(shot), 12, 300)
            if math_ink(colours[y][(start + end) // 2])]
    return ((bars[0][1] + bars[0][2]) // 2, bars[0][0]) if bars else None


def fraction_properties():
    """A double click on a fraction asks for its properties: the fraction's dialog opens, and Cancel there changes
    nothing. The context menu on the fraction names that entry for what it does."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\[\n\\frac{a+b}{c}\n\\]\n\\end{document}\n"
    path = fixture_file("fraction", "fraction.tex", original)
    program = Program(path)
    try:
        if focused_window("fraction.tex") is None:
            return
        settle()
        bar = fraction_bar(screenshot("fraction-shown"))
        check(bar is not None, "the fraction's bar is drawn")
        if bar is None:
            return
        run("xdotool", "mousemove", str(bar[0]), str(bar[1]), "click", "--repeat", "2", "--delay", "80", "1")
        # The properties request names no caption: the dialog takes the title's first part.
        dialog = find_window("Fraction", 10, whole=True)
        check(dialog is not None, "a double click on the fraction opens its properties")
        if dialog is not None:
            screenshot("fraction-properties", dialog)
            run("xdotool", "windowfocus", "--sync", dialog)
            key("Escape")
        run("xdotool", "mousemove", str(bar[0]), str(bar[1]), "click", "3")
        settle()
        text, words = ocr_words(screenshot("fraction-context-menu"), selected=True)
        key("Escape")
        check("Properties" in words and "Redo" not in words,
              "the context menu on the fraction offers Properties, not Redo: " + text)
        saved = save_and_read(path, original)
        check(saved == original, "the dialog cancelled and the menu closed leave the file as it was")
    finally:
        program.stop()


def table_alignment():
    """Insert > Objects > Table... makes a table of two rows and three columns, typed into cell by cell; the table
    sheet's alignment page sets every column right, one Undo gives the centred columns back."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\end{document}\n"
    path = fixture_file("table", "table.tex", original)
    program = Program(path)
    try:
        if focused_window("table.tex") is None:
            return
        settle()
        key("End")
        menu("iot")
        dialog = find_window("Table", 10, whole=True)
        check(dialog is not None, "Insert > Objects > Table... asks for the table's size")
        if dialog is None:
            return
        run("xdotool", "windowfocus", "--sync", dialog)
        # The rows field has the focus with its text selected.
        type_text("2")
        key("alt+c")
        type_text("3")
        screenshot("table-size", dialog)
        key("Return")
        for cell in ("a", "b", "c", "d", "e", "f"):
            type_text(cell)
            key("Tab")
        centred = save_and_read(path, original)
        screenshot("table-typed")
        check(b"{ccc}" in centred and re.search(rb"a\s*&\s*b\s*&\s*c", centred) is not None,
              "the new table's columns are centred and hold the typed cells: %r" % centred)
        # The caret after the table: its properties are the whole table's.
        key("ctrl+End")
        menu("itp")
        sheet = find_window("Table Properties", 10)
        check(sheet is not None, "Insert > Table > Properties... opens the table sheet")
        if sheet is None:
            return
        run("xdotool", "windowfocus", "--sync", sheet)
        key("alt+r")
        screenshot("table-sheet", sheet)
        key("Return")
        right = save_and_read(path, centred)
        check(right == centred.replace(b"{ccc}", b"{rrr}"), "the alignment page's right sets every column right: %r"
              % right)
        menu("eu")
        undone = save_and_read(path, right)
        check(undone == centred, "Edit > Undo gives the centred columns back: %r" % undone)
    finally:
        program.stop()


def unit_square_metre():
    """The unit chooser inserts a square metre with its superscript 2."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\end{document}\n"
    path = fixture_file("unit", "unit.tex", original)
    program = Program(path)
    try:
        if focused_window("unit.tex") is None:
            return
        settle()
        key("ctrl+End")
        menu("iop")
        chooser = find_window("Unit Names", 10, whole=True)
        check(chooser is not None, "Insert > Objects > Function Panel shows the unit chooser")
        if chooser is None:
            return
        run("xdotool", "windowfocus", "--sync", chooser)
        key("alt+c", "End", "Up", "alt+u", "Home")
        screenshot("unit-chooser", chooser)
        key("alt+i")
        # The chooser stays open beside the document: the document's window takes the keyboard back for File > Save.
        if focused_window("unit.tex") is None:
            return
        united = save_and_read(path, original)
        check(re.search(rb"m\}?\^\{?2", united) is not None and united.count(b"\\end{document}") == 1,
              "the square metre chosen is inserted with its superscript 2: %r" % united)
    finally:
        program.stop()


def fraction_thick_bar():
    """A double click on a fraction, the thick bar chosen by its mnemonic and OK: the saved file holds the changed
    fraction, and Edit > Undo gives the file back."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\[\n\\frac{a+b}{c}\n\\]\n\\end{document}\n"
    path = fixture_file("fraction", "thick.tex", original)
    program = Program(path)
    try:
        if focused_window("thick.tex") is None:
            return
        settle()
        bar = fraction_bar(screenshot("thick-shown"))
        check(bar is not None, "the fraction's bar is drawn")
        if bar is None:
            return
        run("xdotool", "mousemove", str(bar[0]), str(bar[1]), "click", "--repeat", "2", "--delay", "80", "1")
        dialog = find_window("Fraction", 10, whole=True)
        check(dialog is not None, "a double click on the fraction opens its properties")
        if dialog is None:
            return
        run("xdotool", "windowfocus", "--sync", dialog)
        key("alt+h")
        screenshot("thick-chosen", dialog)
        key("Return")
        screenshot("thick-after")
        # The closed dialog leaves the keyboard to no window.
        focused_window("thick.tex")
        thick = original.replace(b"\\frac{a+b}{c}", b"\\genfrac{}{}{1pt}{}{a+b}{c}")
        changed = save_and_read(path, original)
        check(changed == thick, "OK with the thick bar saves the changed fraction: %r" % changed)
        menu("eu")
        undone = save_and_read(path, changed)
        check(undone == original, "Edit > Undo gives the fraction back: %r" % undone)
    finally:
        program.stop()


# A figure as the program writes it: a floating picture frame with a caption and a label, between two paragraphs.
FRAME_LINE = (
    "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red.png}{\\special{language "
    "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;"
    "original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";"
    "filename 'red.png';}}\n")
FRAME_DOCUMENT = ("\\documentclass{article}\n\\begin{document}\nA red square follows.\n\n" + FRAME_LINE +
                  "\nSee Figure~\\ref{fig:red}.\n\\end{document}\n")


def frame_figure():
    """A document with a figure opens with the frame showing its picture and its caption under it; a
    word typed before it is saved with the frame as it was and the frames' definitions added once; opened again and
    saved after an edit that is taken back, the file stays byte for byte what it was."""
    path = fixture_file("frames", "figure.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("figure.tex") is None:
            return
        settle()
        shot = screenshot("frame-figure")
        text, words = ocr_words(shot)
        # Read from the paragraph before it: the caption under the picture, then the next paragraph (the frame stands
        # centred on a line of its own, so the reading may take the paragraphs on its left first).
        after = text[text.find("follows"):]
        places = [after.find(word) for word in ("square", "See")]
        check({"square", "follows"} <= words and -1 not in places and places == sorted(places),
              "the figure's caption stands under it: " + text)
        # The picture, 40 x 30 pixels, fills the frame of 2 by 1.5 inches inside its margins.
        box, _ = colour_box(shot, (255, 0, 0))
        check(box is not None and box[2] - box[0] > 150 and box[3] - box[1] > 110,
              "the figure shows its picture across the frame: %s" % (box,))
        type_text("Zq ")
        saved = save_and_read(path, FRAME_DOCUMENT.encode()).decode(errors="replace")
        check("\nZq A red square follows.\n" in saved and ("\n" + FRAME_LINE) in saved,
              "the typed word is saved and the frame as it was read")
        check(saved.count("%tesvik-frames\n") == 1 and "\\usepackage{graphicx}" in saved,
              "the frames' definitions are added once")
    finally:
        program.stop()
    reopened_saves_the_same(path, "figure.tex", saved, "the figure saved again is byte for byte the same")


def frame_sheet():
    """A double click on a picture frame opens its properties sheet; a new caption typed on the caption page and, on
    the picture page with the aspect ratio kept, a width of 5cm taken with OK are saved in the frame (the height in
    proportion); Ctrl+Z gives the frame back byte for byte, and opened again the file is saved the same."""
    path = fixture_file("frame-sheet", "sheet.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("sheet.tex") is None:
            return
        settle()
        box, _ = colour_box(screenshot("frame-sheet"), (255, 0, 0))
        check(box is not None, "the frame shows its picture")
        if box is None:
            return
        run("xdotool", "mousemove", str((box[0] + box[2]) // 2), str((box[1] + box[3]) // 2), "click", "--repeat",
            "2", "--delay", "80", "1")
        sheet = find_window("Picture Properties", seconds=10)
        check(sheet is not None, "a double click on the picture frame opens its properties sheet")
        if sheet is None:
            return
        settle()
        # The caption page is the second: its pane takes the new caption over the old one.
        key("ctrl+Tab")
        place = re.search(r"Position: (\d+),(\d+)", run("xdotool", "getwindowgeometry", sheet))
        if place:
            run("xdotool", "mousemove", str(int(place.group(1)) + 260), str(int(place.group(2)) + 200), "click", "1")
            settle()
            key("End")
            for _ in range(len("A red square")):
                key("BackSpace")
            type_text("New caption")
        # The picture page is the third; its keep-aspect box and its width field by their mnemonics.
        key("ctrl+Tab")
        key("alt+k")
        key("alt+d")
        key("ctrl+a")
        type_text("5cm")
        screenshot("frame-sheet-picture-page")
        key("Return")
        check(find_window("Picture Properties", seconds=1) is None, "OK closes the sheet")
        saved = save_and_read(path, FRAME_DOCUMENT.encode()).decode(errors="replace")
        sizes = re.search(r"\\FRAME\{[^}]*\}\{([0-9.]+)in\}\{([0-9.]+)in\}", saved)
        width, height = (float(sizes.group(1)), float(sizes.group(2))) if sizes else (0, 0)
        check(abs(width * 25.4 - 50) < 0.05 and abs(height / width - 0.75) < 0.01,
              "the frame is saved 50 mm wide with the height in proportion: %s" % (sizes and sizes.group(0)))
        check("\\Qcb{New caption}}" in saved and "\\Qcb{A red square}" not in saved,
              "the caption typed in the sheet is saved: %s" % saved[saved.find("\\FRAME{"):][:120])
        # The sheet's answer is one undo step: the frame as it was, byte for byte.
        key("ctrl+z")
        undone = save_and_read(path, saved.encode()).decode(errors="replace")
        body = FRAME_DOCUMENT[FRAME_DOCUMENT.index("\\begin{document}"):]
        check(undone.endswith(body), "Ctrl+Z gives the frame back as it was: %s" %
              undone[undone.find("\\FRAME{"):][:120])
        saved = undone
    finally:
        program.stop()
    reopened_saves_the_same(path, "sheet.tex", saved,
                            "opened again, the resized frame is saved byte for byte the same")


OTHER_FILE = '-a "b" c.odg'
OTHER_FRAME_DOCUMENT = FRAME_DOCUMENT.replace("red.png", OTHER_FILE).replace("A red square", "Slides")


def frame_other_file():
    """A frame of another program's file shows its name; a double click opens it with the desktop's opener, run
    once with the file's URL as its only argument."""
    path = fixture_file("frame-file", "other.tex", OTHER_FRAME_DOCUMENT.encode())
    folder = os.path.dirname(path)
    with open(os.path.join(folder, OTHER_FILE), "wb") as other:
        other.write(b"PK\x03\x04")
    # The opener found first on the program's path records its arguments, one a line.
    bin_folder, record = recording_opener(folder)
    old_path = os.environ["PATH"]
    os.environ["PATH"] = bin_folder + ":" + old_path
    try:
        program = Program(path)
    finally:
        os.environ["PATH"] = old_path
    try:
        if focused_window("other.tex") is None:
            return
        settle()
        shot = screenshot("frame-file")
        text, words = ocr_words(shot)
        check("c.odg" in text, "the frame shows the file's name: " + text)
        # The name stands inside the frame, under the icon.
        name = word_centre(shot, "c.odg", (0, 100, 1280, 700))
        check(name is not None, "the file's name is found in the frame")
        if name is None:
            return
        run("xdotool", "mousemove", str(name[0]), str(name[1]), "click", "--repeat", "2", "--delay", "80", "1")
        opened_lines(record, 1, 5)
        opened = read(record).decode(errors="replace") if os.path.exists(record) else ""
        url = "file://" + urllib.parse.quote(os.path.join(folder, OTHER_FILE))
        check(opened == url + "\n", "a double click runs the opener once with the file's URL: %r" % opened)
        check(find_window("Picture Properties", seconds=1) is None, "no properties sheet opens for the file")
    finally:
        program.stop()


def frame_picture_rewritten():
    """A picture that another program saves by renaming a new file over it is redrawn within two seconds, without
    input."""
    path = fixture_file("frame-rewrite", "rewrite.tex", FRAME_DOCUMENT.encode())
    folder = os.path.dirname(path)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(folder, "red.png"))
    program = Program(path)
    try:
        if focused_window("rewrite.tex") is None:
            return
        time.sleep(1.5)
        box, _ = colour_box(screenshot("frame-rewrite-red"), (255, 0, 0))
        check(box is not None, "the frame shows its red picture")
        run("convert", "-size", "40x30", "xc:blue", "png:" + os.path.join(folder, "saving.png"))
        os.rename(os.path.join(folder, "saving.png"), os.path.join(folder, "red.png"))
        time.sleep(2)
        shot = screenshot("frame-rewrite-blue")
        blue, _ = colour_box(shot, (0, 0, 255))
        red, _ = colour_box(shot, (255, 0, 0))
        check(blue is not None and red is None, "the picture renamed over is drawn within 2 s: %s" % (blue,))
    finally:
        program.stop()


def frame_pasted_elsewhere():
    """A document with a floating picture frame: Select All and Copy; a new document, Paste, and Save As into another
    folder, answering Yes to whether the pictures travel; the first document's folder deleted, the new file opened
    again draws the picture. Copied again and its folder deleted before the paste, the frame still pastes whole and
    Save As brings the picture along without asking."""
    first = fixture_file("clip-first", "first.tex", FRAME_DOCUMENT.encode())
    first_folder = os.path.dirname(first)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(first_folder, "red.png"))
    second_folder, third_folder = os.path.join(WORK, "clip-second"), os.path.join(WORK, "clip-third")
    for folder in (second_folder, third_folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    targets = [os.path.join(second_folder, "pasted.tex"), os.path.join(third_folder, "again.tex")]

    def paste_and_save_as(target, asked):
        menu("fn")
        # The kinds of document and their shells: the first of each, a blank standard document.
        settle()
        key("Return")
        if find_window("Document", 20) is None:
            check(False, "File > New opens a document")
            return False
        settle()
        key("ctrl+v")
        menu("fa")
        type_text(target)
        key("Return")
        box, text = message_box("Warning", 10 if asked else 3)
        if asked:
            check(box is not None and "outside the folder" in text, "Save As asks whether the pictures travel: " + text)
        else:
            check(box is None, "Save As of the program's own copy asks nothing: " + text)
        if box is not None:
            key("Return")
        return wait_for(target + " written", lambda: os.path.exists(target), 15) is not None

    program = Program(first)
    try:
        if focused_window("first.tex") is None:
            return
        settle()
        menu("ea")
        key("ctrl+c")
        saved = paste_and_save_as(targets[0], True)
        check(saved, "Save As writes the pasted document")
        if saved:
            text = read(targets[0]).decode(errors="replace")
            check("filename 'red.png';" in text and os.path.exists(os.path.join(second_folder, "red.png")),
                  "the picture lies beside the new file, which names it there: " + text)
        check(os.path.exists(os.path.join(first_folder, "red.png")), "the user's picture stays where it was")
        # Copied again, the first document's folder gone before the paste.
        check(close_active_window("clip-closing-pasted"), "the pasted document's window has a close button")
        if focused_window("first.tex") is None:
            return
        menu("ea")
        key("ctrl+c")
        shutil.rmtree(first_folder)
        # The frame's file is watched: its picture gone, the first document says so once; the message is answered
        # and the document's window takes the keyboard back.
        text = ""
        for turn in range(8):
            time.sleep(0.5)
            text = ocr_words(screenshot("clip-picture-gone-%d" % turn))[0]
            if "does not exist" in text:
                break
        check("red.png" in text, "the message names the picture that went away: " + text)
        message_box("Warning", 2)
        key("Return")
        if focused_window("first.tex") is None:
            return
        saved = paste_and_save_as(targets[1], False)
        check(saved and "filename 'red.png';" in read(targets[1]).decode(errors="replace") and
              os.path.exists(os.path.join(third_folder, "red.png")),
              "the frame copied before its folder went away pastes with its picture, saved beside the new file")
    finally:
        program.stop()
    shutil.rmtree(first_folder, ignore_errors=True)
    for number, target in enumerate(targets):
        if not os.path.exists(target):
            continue
        program = Program(target)
        try:
            if focused_window(os.path.basename(target)) is None:
                continue
            settle()
            box, count = colour_box(screenshot("pasted-reopened-%d" % number), (255, 0, 0))
            check(box is not None and box[2] - box[0] > 150 and box[3] - box[1] > 110,
                  "%s opened again draws the picture: %s" % (os.path.basename(target), box))
        finally:
            program.stop()


def menu_keys_after_save_as():
    """The words deleted and the document saved through File > Save As with the menu's letters, then Ctrl+Z: the
    words come back, and Alt+F with S saves them into the file saved as (the closed dialog leaves the window
    active, so that the menu bar's letters work)."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words here.\n\\end{document}\n"
    path = fixture_file("menu-keys", "menu-keys.tex", original)
    target = os.path.join(WORK, "menu-keys-saved", "saved-as.tex")
    shutil.rmtree(os.path.dirname(target), ignore_errors=True)
    os.makedirs(os.path.dirname(target))
    program = Program(path)
    try:
        if focused_window("menu-keys.tex") is None:
            return
        settle()
        menu("ea")
        key("Delete")
        menu("fa")
        type_text(target)
        key("Return")
        wait_for(target + " written", lambda: os.path.exists(target), 15)
        settle()
        saved = read(target) if os.path.exists(target) else b""
        check(saved and b"Some words" not in saved, "Save As writes the document without the words: %r" % saved)
        key("ctrl+z")
        again = save_and_read(target, saved) if saved else b""
        check(b"Some words here." in again, "after Save As and Ctrl+Z, Alt+F and S save the words back: %r" % again)
        check(program.running(), "the program goes on")
    finally:
        program.stop()


def frame_deleted_not_asked():
    """A document with a figure, everything selected and deleted, then Save As into another folder: nothing is asked
    about the deleted figure's picture and the file holds no frame; the deletion undone, Save As into a third folder
    asks whether the picture travels and the file names it beside itself."""
    path = fixture_file("deleted-first", "deleted.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    folders = [os.path.join(WORK, "deleted-second"), os.path.join(WORK, "deleted-third")]
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)

    def save_as(target):
        """File > Save As to the target; the words of the warning shown, None when none shows."""
        menu("fa")
        type_text(target)
        key("Return")
        box, text = message_box("Warning", 5)
        if box is not None:
            key("Return")
        wait_for(target + " written", lambda: os.path.exists(target), 15)
        settle()
        return None if box is None else text

    program = Program(path)
    try:
        if focused_window("deleted.tex") is None:
            return
        settle()
        menu("ea")
        key("Delete")
        target = os.path.join(folders[0], "second.tex")
        asked = save_as(target)
        check(asked is None, "Save As asks nothing about the deleted figure's picture: %s" % asked)
        saved = read(target).decode(errors="replace") if os.path.exists(target) else ""
        check(os.path.exists(target) and "\\FRAME{" not in saved and "red.png" not in saved,
              "the file saved holds no frame: " + saved)
        check(not os.path.exists(os.path.join(folders[0], "red.png")), "the deleted figure's picture is not copied")
        key("ctrl+z")
        screenshot("frame-deleted-undone")
        target = os.path.join(folders[1], "third.tex")
        asked = save_as(target)
        check(asked is not None and "outside the folder" in asked,
              "with the deletion undone Save As asks whether the picture travels: %s" % asked)
        saved = read(target).decode(errors="replace") if os.path.exists(target) else ""
        check("filename 'red.png';" in saved and os.path.exists(os.path.join(folders[1], "red.png")),
              "the figure brought back is saved naming its picture beside the file: " + saved)
    finally:
        program.stop()


def changed_squares(before, after, area):
    """The small marks of pixels that differ between two screenshots inside the area (left, top, right, bottom):
    squares of 3 to 14 pixels a side, as boxes."""
    old, new = colour_rows(before), colour_rows(after)
    left, top, right, bottom = area
    diff = [[old[y][x] != new[y][x] if left <= x < right and top <= y < bottom else False
             for x in range(len(new[0]))] for y in range(len(new))]
    marks = ink_marks(diff, lambda changed: changed, top, bottom, left, right)
    boxes = [box_of(mark) for mark in marks]
    return [b for b in boxes if 3 <= b[2] - b[0] <= 14 and 3 <= b[3] - b[1] <= 14]


def frame_height_in(saved):
    """The height of the figure's frame in the saved text, in points (the frame keeps its unit, inches)."""
    found = re.search(r"\\FRAME\{ftbpFU\}\{([0-9.]+)in\}\{([0-9.]+)in\}", saved)
    return (float(found.group(1)) * 72.27, float(found.group(2)) * 72.27) if found else (None, None)


def frame_handles():
    """A click on a picture frame shows its eight grab handles around it; Escape during a drag leaves its size; the
    bottom-middle handle dragged 10pt down makes the frame 10pt taller, its width and the text above unchanged, and
    the saved file holds the new height, which the frame has when the file is opened again; a click outside takes
    the handles away and the frame is drawn clean."""
    path = fixture_file("frame-handles", "handles.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    new_box = away = None
    try:
        if focused_window("handles.tex") is None:
            return
        settle()
        clean = screenshot("frame-handles-clean")
        box, _ = colour_box(clean, (255, 0, 0))
        check(box is not None, "the figure's picture shows")
        if box is None:
            return
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        click(middle)
        shown = screenshot("frame-handles-shown")
        area = (box[0] - 30, box[1] - 30, box[2] + 30, box[3] + 30)
        squares = changed_squares(clean, shown, area)
        check(len(squares) == 8, "a click on the frame shows 8 grab handles: %s" % squares)
        if len(squares) != 8:
            return
        # The handles by place: the bottom-middle one has the largest y of the three in the middle column.
        centre = lambda b: ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2)
        middle_column = [b for b in squares if abs(centre(b)[0] - middle[0]) < 6]
        check(len(middle_column) == 2 and all(abs(centre(b)[1] - middle[1]) > (box[3] - box[1]) // 2
                                              for b in middle_column),
              "the handles stand at the corners and edge middles, outside the picture: %s" % squares)
        grab = centre(max(middle_column, key=lambda b: b[3]))
        # The frame is 2in wide inside its 1pt margins: the screen's pixels per point.
        per_point = (box[2] - box[0]) / (144.54 - 2)
        down = round(10 * per_point)
        # Escape during a drag: the frame keeps its size.
        run("xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
        for step in range(1, 6):
            run("xdotool", "mousemove", str(grab[0]), str(grab[1] + 6 * step))
            # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
            time.sleep(0.05)
        # Sent as it is, with no wait after it: the button is still held, so the program does not go idle.
        run("xdotool", "key", "--delay", "80", "Escape")
        run("xdotool", "mouseup", "1")
        settle()
        run("xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
        for step in range(1, 6):
            run("xdotool", "mousemove", str(grab[0]), str(grab[1] + down * step // 5))
            # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")
        settle()
        resized = screenshot("frame-handles-resized")
        new_box, _ = colour_box(resized, (255, 0, 0))
        check(new_box is not None and new_box[0] == box[0] and new_box[2] == box[2] and
              abs((new_box[3] - new_box[1]) - (box[3] - box[1]) - down) <= 2,
              "the picture grows %d pixels taller, its width kept: %s -> %s" % (down, box, new_box))
        # The document's first line, above the frame, left of it.
        rows_before, rows_after = colour_rows(clean), colour_rows(resized)
        above = lambda rows: [row[40:box[0] - 20] for row in rows[145:box[1] - 10]]
        check(above(rows_before) == above(rows_after) and any(min(p) < 128 for row in above(rows_after) for p in row),
              "the text above the frame stays in place")
        saved = save_and_read(path, FRAME_DOCUMENT.encode()).decode(errors="replace")
        width, height = frame_height_in(saved)
        check(width is not None and abs(width - 144.54) < 0.01 and abs(height - (108.405 + 10)) < 1,
              "the saved frame is 10pt taller, as wide as it was: %s x %s" % (width, height))
        check("\\begin{document}\nA red square follows.\n\n\\FRAME{ftbpFU}{2in}{" in saved,
              "the text before the frame is saved as it was")
        # Below the last line of the document.
        click((box[0] - 300 if box[0] > 350 else box[2] + 200, new_box[3] + 120 if new_box else box[3] + 120))
        away = screenshot("frame-handles-away")
        after_box, _ = colour_box(away, (255, 0, 0))
        grown_area = (box[0] - 30, box[1] - 30, box[2] + 30, new_box[3] + 30) if new_box else area
        check(after_box == new_box and len(changed_squares(resized, away, grown_area)) == 8,
              "a click outside takes the 8 handles away: %s" % (after_box,))
    finally:
        program.stop()
    if away is None:
        return
    program = Program(path)
    try:
        if focused_window("handles.tex") is None:
            return
        settle()
        reopened = screenshot("frame-handles-reopened")
        again, _ = colour_box(reopened, (255, 0, 0))
        check(again is not None and new_box is not None and
              abs((again[3] - again[1]) - (new_box[3] - new_box[1])) <= 1,
              "opened again the frame has the new size: %s" % (again,))
        leftover = changed_squares(away, reopened, grown_area)
        check(leftover == [], "the frame was drawn clean when the handles went: %s" % leftover)
    finally:
        program.stop()


def frame_resize_undone():
    """A picture frame made taller with its bottom handle is one undo step: Ctrl+Z gives back its size, and the file
    saved then is byte for byte the file saved before the drag."""
    path = fixture_file("frame-undo", "undo.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("undo.tex") is None:
            return
        settle()
        # The first save adds the frames' definitions: the file to come back to is the one saved before the drag.
        type_text("x")
        key("BackSpace")
        before = save_and_read(path, FRAME_DOCUMENT.encode())
        clean = screenshot("frame-undo-clean")
        box, _ = colour_box(clean, (255, 0, 0))
        check(box is not None, "the figure's picture shows")
        if box is None:
            return
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        click(middle)
        squares = changed_squares(clean, screenshot("frame-undo-shown"), (box[0] - 30, box[1] - 30, box[2] + 30,
                                                                           box[3] + 30))
        centre = lambda b: ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2)
        below = [b for b in squares if abs(centre(b)[0] - middle[0]) < 6 and centre(b)[1] > middle[1]]
        check(len(below) == 1, "the bottom-middle handle shows: %s" % squares)
        if len(below) != 1:
            return
        grab = centre(below[0])
        run("xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
        for step in range(1, 6):
            run("xdotool", "mousemove", str(grab[0]), str(grab[1] + 6 * step))
            # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")
        settle()
        taller, _ = colour_box(screenshot("frame-undo-taller"), (255, 0, 0))
        check(taller is not None and taller[3] - taller[1] > box[3] - box[1] + 20,
              "the drag makes the picture taller: %s -> %s" % (box, taller))
        key("ctrl+z")
        undone, _ = colour_box(screenshot("frame-undo-undone"), (255, 0, 0))
        check(undone == box, "Ctrl+Z gives the frame its size back: %s -> %s" % (box, undone))
        saved = save_and_read(path, before)
        check(saved == before, "saved after the undo, the file is byte for byte as before the drag: %r" %
              saved.decode(errors="replace"))
    finally:
        program.stop()


PLOT_DOCUMENT = b"\\documentclass{article}\n\\begin{document}\nThe square $x^{2}$ here.\n\\end{document}\n"


def plot_curve(shot):
    """The widest mark of coloured ink in the document's area (below the window's title bar): the plotted curve, as
    the mean row of its pixels in each of its columns."""
    rows = colour_rows(shot)
    coloured = lambda p: max(p) - min(p) > 90 and max(p) > 120
    marks = ink_marks(rows, coloured, 145, len(rows) - 90, 14, len(rows[0]) - 30)
    if not marks:
        return {}
    curve = max(marks, key=lambda m: box_of(m)[2] - box_of(m)[0])
    columns = {}
    for x, y in curve:
        columns.setdefault(x, []).append(y)
    return {x: sum(ys) / len(ys) for x, ys in columns.items()}


def check_parabola(shot, what, end=5):
    """The curve of x^2 on -end..end: at 0.4, 0.6 and 0.8 of the way from its middle to either end its pixels lie
    within 3 px of the parabola through its lowest point (x = 0, y = 0) and its ends (x = -end and end)."""
    curve = plot_curve(shot)
    if len(curve) < 100:
        check(False, "%s: a curve is drawn (see %s)" % (what, shot))
        return None
    left, right = min(curve), max(curve)
    bottom = max(curve.values())
    top = (curve[left] + curve[right]) / 2
    misses = []
    for x in (f * end for f in (-0.8, -0.6, -0.4, 0.4, 0.6, 0.8)):
        column = round(left + (x + end) / (2 * end) * (right - left))
        wanted = bottom - x * x / (end * end) * (bottom - top)
        near = [curve[c] for c in range(column - 1, column + 2) if c in curve]
        if not near or min(abs(y - wanted) for y in near) > 3:
            misses.append((x, column, wanted, near))
    check(right - left > 100 and bottom - top > 60 and not misses,
          "%s: the curve lies on x^2 across %d..%d, rows %d..%d; misses %s (see %s)"
          % (what, left, right, top, bottom, misses, shot))
    return left, right, top, bottom


def page_ink_height(pdf):
    """The height in pixels, at 72 dpi, of the tallest unbroken band of inked rows on the PDF's first page: a line of
    text is a dozen rows, a plot's axis runs the height of its frame."""
    stem = pdf[:-4] + "-page"
    run("pdftoppm", "-r", "72", "-gray", "-singlefile", "-f", "1", "-l", "1", pdf, stem)
    tallest = band = 0
    for row in gray_rows(stem + ".pgm"):
        band = band + 1 if min(row) < 160 else 0
        tallest = max(tallest, band)
    return tallest


def plot_rectangular():
    """With Maple running, $x^{2}$ selected with real keys and Compute > Plot 2D > Rectangular: a plot frame after the
    math shows Giac's curve of x^2; the saved file holds the frame with the plot's block and no other change; opened
    again the same curve is drawn, and the file saved again is byte for byte the same."""
    path = fixture_file("plots", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            shot = screenshot("plot-rectangular")
            first = check_parabola(shot, "Compute > Plot 2D > Rectangular")
            saved = save_and_read(path, PLOT_DOCUMENT).decode(errors="replace")
            # The frames' definitions join the preamble as with any frame.
            frames = re.search(r"%tesvik-frames\n.*%end tesvik-frames\n", saved, re.S)
            head, _, rest = saved.replace(frames.group(0) if frames else "", "").partition("$x^{2}$")
            check(frames is not None and head == "\\documentclass{article}\n\\begin{document}\nThe square " and
                  rest.startswith("\\FRAME{") and rest.endswith(" here.\n\\end{document}\n"),
                  "the frame is saved after the math and nothing else changed: %r" % saved)
            block = rest[rest.find("\\special{"):]
            for part in ('language "Lumetra";type "MAPLEPLOT";', "plottype 4;", "function \\TEXUX{$x^{2}$};"):
                check(part in block, "the saved block holds %s: %r" % (part, block))
            folder = os.path.dirname(path)
            typeset = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-no-shell-escape", "-output-directory",
                                      folder, path], capture_output=True, cwd=folder)
            check(typeset.returncode == 0 and os.path.exists(os.path.join(folder, "square.pdf")),
                  "pdflatex typesets the saved document: %s" % typeset.stdout[-400:])
            check("tempfilename '" in block, "the saved block names the plot's snapshot: %r" % block)
            height = page_ink_height(os.path.join(folder, "square.pdf"))
            check(height > 80, "pdflatex sets the snapshot in the frame: a band of ink %d px high on the page" % height)
        finally:
            program.stop()
    # Opened again without an engine the snapshot stands for the plot, and with Maple the plot is made again, each
    # where the plot stood; the reopened plot is saved as it was read.
    for engine, wait, name, what, pixels in ((0, 3, "plot-snapshot", "the snapshot without an engine", 3),
                                             (1, 6, "plot-reopened", "the reopened plot", 2)):
        with maple_chosen(engine=engine):
            program = Program(path)
            try:
                if focused_window("square.tex") is None:
                    return
                settle()
                drawn = check_parabola(screenshot(name), what)
                check(first is None or drawn is None or all(abs(a - b) <= pixels for a, b in zip(first, drawn)),
                      "%s stands where the plot stood: %s, %s" % (what, first, drawn))
                if engine:
                    check(touch_and_save(path, saved.encode()).decode(errors="replace") == saved,
                          "the reopened plot is saved byte for byte as it was read")
            finally:
                program.stop()


def plot_copied_as_picture():
    """With Maple running, the plot of $x^{2}$ made, the frame selected and Edit > Copy: another program reads a PNG of
    the plot from the clipboard, the frame's size and with the curve's coloured ink in it."""
    path = fixture_file("plots-copy", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            # The frame stands after the math, before " here.".
            key("End")
            for _ in range(len(" here.")):
                key("Left")
            key("shift+Left")
            shot = screenshot("plot-copy-selected")
            key("ctrl+c")
            copied = clipboard("image/png")
            png = os.path.join(WORK, "plot-copied.png")
            with open(png, "wb") as f:
                f.write(copied)
            ok = copied.startswith(b"\x89PNG")
            check(ok, "Copy of a selected plot frame offers a PNG (see %s)" % shot)
            if not ok:
                return
            rows = colour_rows(png)
            coloured = sum(1 for row in rows for p in row if max(p) - min(p) > 90 and max(p) > 120)
            check(len(rows) > 100 and len(rows[0]) > 100 and coloured > 100,
                  "the copied picture is the plot: %dx%d with %d coloured pixels (see %s)"
                  % (len(rows[0]) if rows else 0, len(rows), coloured, png))
            # While the engine holds the plot its drawing comes as SVG too: measured in millimetres, on the screen's
            # square pixels with the PNG's aspect, and drawn with the curve's ink.
            svg = clipboard("image/svg+xml").decode(errors="replace")
            size = re.search(r'<svg[^>]*\swidth="([0-9.]+)mm"[^>]*\sheight="([0-9.]+)mm"', svg)
            check(size is not None, "the copy offers the plot's drawing as SVG in millimetres: %r" % svg[:300])
            if size is None or not rows:
                return
            wide, high = float(size.group(1)), float(size.group(2))
            check(abs(wide / high - len(rows[0]) / len(rows)) < 0.03,
                  "the drawing has the frame's aspect: %.2f x %.2f mm for %d x %d pixels" % (wide, high, len(rows[0]),
                                                                                            len(rows)))
            drawing = os.path.join(WORK, "plot-copied.svg")
            with open(drawing, "w") as f:
                f.write(svg)
            # The curve: a line drawn with a coloured pen.
            pens = [tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))
                    for c in re.findall(r'stroke="#([0-9a-fA-F]{6})"', svg)]
            coloured = [p for p in pens if max(p) - min(p) > 90 and max(p) > 120]
            check(coloured and re.search(r"<(path|polyline)\b", svg) is not None,
                  "the SVG draws the curve with a coloured pen: pens %s (see %s)" % (sorted(set(pens)), drawing))
        finally:
            program.stop()


def plot_paste_item():
    """With Maple running and the plot of $x^{2}$ made: another program's "$x+9$" pasted onto the selected frame adds
    the line y = x + 9 to the plot, drawn with the curve and saved as a second item; Ctrl+Z gives the file back byte
    for byte."""
    path = fixture_file("plots-paste", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            key("End")
            for _ in range(len(" here.")):
                key("Left")
            key("shift+Left")
            before = screenshot("plot-paste-before")
            curve = plot_curve(before)
            check(len(curve) > 100, "the plot of x^2 is drawn (see %s)" % before)
            if len(curve) <= 100:
                return
            # The plot's area: the curve's columns and rows.
            area = (min(curve) - 10, int(min(curve.values())) - 10, max(curve) + 10, int(max(curve.values())) + 10)
            saved = save_and_read(path, PLOT_DOCUMENT)
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"$x+9$", stdout=subprocess.DEVNULL,
                           timeout=timeout_seconds(10))
            key("ctrl+v")
            after = screenshot("plot-paste-after")
            check(not ocr_words(after)[0].count("error"), "no message follows the paste (see %s)" % after)

            def coloured(shot):
                rows = colour_rows(shot)
                return sum(1 for y in range(area[1], area[3]) for x in range(area[0], area[2])
                           if max(rows[y][x]) - min(rows[y][x]) > 90 and max(rows[y][x]) > 120)
            grown = coloured(after) - coloured(before)
            check(grown > 100, "the pasted item is drawn in the plot: %d more coloured pixels (see %s)"
                  % (grown, after))
            pasted = save_and_read(path, saved).decode(errors="replace")
            check("function \\TEXUX{$x^{2}$};" in pasted and "function \\TEXUX{$x+9$};" in pasted and
                  pasted.count("\\special{language") == 1, "the plot is saved with the pasted item: %r" % pasted)
            key("ctrl+z")
            undone = save_and_read(path, pasted.encode())
            check(undone == saved, "after Ctrl+Z the file is byte for byte as before the paste: %r"
                  % undone.decode(errors="replace"))
            # A constant keeps the plot's variable x and is drawn as the horizontal line y = 9 across the plot.
            key("ctrl+End")
            for _ in range(len(" here.")):
                key("Left")
            key("shift+Left")
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"$9$", stdout=subprocess.DEVNULL,
                           timeout=timeout_seconds(10))
            key("ctrl+v")
            constant = screenshot("plot-paste-constant")
            words = ocr_words(constant)[0]
            check(not words.count("error") and not words.count("Argument"),
                  "no message follows the paste of 9 (see %s)" % constant)
            rows = colour_rows(constant)
            width = area[2] - area[0]
            lines = [y for y in range(area[1], area[3])
                     if sum(1 for x in range(area[0], area[2])
                            if max(rows[y][x]) - min(rows[y][x]) > 90 and max(rows[y][x]) > 120) > width * 0.7]
            check(bool(lines), "the constant is drawn as a horizontal line across the plot (see %s)" % constant)
            with_constant = save_and_read(path, saved).decode(errors="replace")
            block = with_constant[with_constant.find("\\special{"):]
            check("function \\TEXUX{$9$};" in block and "xis \\TEXUX{x};" in block,
                  "the plot is saved with the constant and its variable: %r" % block)
            key("ctrl+z")
            undone = save_and_read(path, with_constant.encode())
            check(undone == saved, "after Ctrl+Z the file is byte for byte as before the paste of 9")
        finally:
            program.stop()


def changed_buttons(before, after):
    """The marks of pixels that differ between two screenshots that are the size of a tool button (13 to 50 pixels a
    side, zoomed), as boxes."""
    old, new = colour_rows(before), colour_rows(after)
    diff = [[a != b for a, b in zip(row_old, row_new)] for row_old, row_new in zip(old, new)]
    marks = ink_marks(diff, lambda changed: changed, 0, len(new), 0, len(new[0]))
    boxes = [box_of(mark) for mark in marks]
    return [b for b in boxes if 13 <= b[2] - b[0] <= 50 and 13 <= b[3] - b[1] <= 50]


def plot_tool_buttons(before, after):
    """The buttons a click on a plot frame shows: a column of pan, zoom in, zoom out and point buttons in its top
    right corner and the button that hides the controls in its bottom right corner, all right-aligned; the column's
    four, top to bottom, or None."""
    # The handles change too: they are narrower than a button.
    marks = changed_buttons(before, after)
    widest = max([b[2] - b[0] for b in marks] or [0])
    buttons = sorted([b for b in marks if b[2] - b[0] >= 0.8 * widest], key=lambda b: b[1])
    column = buttons[:4]
    ok = (len(buttons) == 5 and all(abs(b[2] - buttons[0][2]) <= 1 for b in buttons) and
          buttons[4][1] - column[3][3] > 2 * (column[3][3] - column[3][1]))
    check(ok, "a click shows a column of four tool buttons and the hide button below them: %s" % buttons)
    return column if ok else None


def plot_point_tool():
    """With Maple running and x^2 plotted: a click on the plot shows its tool palette; its point button shows the
    plot points window, and a click on the curve's point for x = 2 shows coordinates within 2 per cent of (2, 4)."""
    path = fixture_file("plot-point", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            # Zoomed to 250 per cent a pixel of the plot is a fiftieth of its y unit: a click can be that close.
            menu("vz")
            if find_window("Zoom", 10, whole=True) is None:
                return
            settle()
            key("ctrl+a")
            type_text("250")
            key("Return")
            select_math(11, 3)
            key("alt+c", "2", "r")
            plotted = screenshot("plot-point-plotted")
            ends = check_parabola(plotted, "the plot of x^2")
            if ends is None:
                return
            curve = plot_curve(plotted)
            left, right = ends[0], ends[1]
            column = round(left + (2 + 5) / 10 * (right - left))
            near = [c for c in range(column - 1, column + 2) if c in curve]
            check(bool(near), "the curve passes the column of x = 2")
            if not near:
                return
            point = (column, round(curve[near[len(near) // 2]]))
            # A click in the plot's upper part: lower down the pointer lies over the next line's position.
            click((left + 50, ends[2] + 30))
            tools = screenshot("plot-point-tools")
            buttons = plot_tool_buttons(plotted, tools)
            if buttons is None:
                return
            # Pan, zoom in, zoom out, then the point tool.
            button = ((buttons[3][0] + buttons[3][2]) // 2, (buttons[3][1] + buttons[3][3]) // 2)
            click(button)
            window = find_window("Plot Coordinates", 10)
            check(window is not None, "the point tool shows the plot points window")
            if window is None:
                return
            # Away from the plot, which the window may cover.
            run("xdotool", "windowmove", "--sync", window, "900", "450")
            settle()
            click(point)
            text, _ = ocr_words(screenshot("plot-point-coordinates", window))
            numbers = [float(n) for n in re.findall(r"-?[0-9]+\.[0-9]+", text)]
            check(len(numbers) >= 2 and abs(numbers[0] - 2) <= 0.04 and abs(numbers[1] - 4) <= 0.08,
                  "the click on the curve at x = 2 shows (2, 4) within 2 per cent: %s" % text)
        finally:
            program.stop()


def plot_zoomed():
    """With Maple running and x^2 plotted: the zoom-in button, then a box dragged over the middle half of the plot's
    width, narrows its x view to about -2.5..2.5 (the saved block's view bounds), the curve is drawn again wider than
    the box, and Ctrl+Z gives the plot's block back."""
    path = fixture_file("plot-zoom", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            plotted = screenshot("plot-zoom-plotted")
            ends = check_parabola(plotted, "the plot of x^2")
            if ends is None:
                return
            before = save_and_read(path, PLOT_DOCUMENT)
            left, right, top, bottom = ends
            # On the frame's right half, low: the frame stands on a line of its own, whose end is the next line's
            # start.
            click((round(left + 0.9 * (right - left)), round(top + 0.9 * (bottom - top))))
            buttons = plot_tool_buttons(plotted, screenshot("plot-zoom-tools"))
            if buttons is None:
                return
            click(((buttons[1][0] + buttons[1][2]) // 2, (buttons[1][1] + buttons[1][3]) // 2))
            start = (round(left + 0.25 * (right - left)), round(top + 0.2 * (bottom - top)))
            end = (round(left + 0.75 * (right - left)), round(top + 0.8 * (bottom - top)))
            run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
            for step in range(1, 9):
                run("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * step // 8),
                    str(start[1] + (end[1] - start[1]) * step // 8))
                # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
                time.sleep(0.05)
            run("xdotool", "mouseup", "1")
            settle()
            zoomed = screenshot("plot-zoom-zoomed")
            curve = plot_curve(zoomed)
            check(len(curve) > 100 and max(curve) - min(curve) > (end[0] - start[0]) * 1.5,
                  "the zoomed curve is drawn across the plot again: %d..%d (see %s)"
                  % (min(curve or [0]), max(curve or [0]), zoomed))
            saved = save_and_read(path, before).decode(errors="replace")
            low = re.search(r'xviewmin "?([-0-9.e]+)', saved)
            high = re.search(r'xviewmax "?([-0-9.e]+)', saved)
            check(low is not None and high is not None and abs(float(low.group(1)) + 2.5) < 0.3 and
                  abs(float(high.group(1)) - 2.5) < 0.3, "the x view is the box's: %r" % saved[saved.find("\\special{"):])
            key("ctrl+z")
            check(save_and_read(path, saved.encode()) == before, "Ctrl+Z gives the plot's block back")
        finally:
            program.stop()


def plot_turned():
    """With Maple running and x^2 plotted in 3D: a click on the plot shows its rotate button above the button that
    hides the controls; with the rotation chosen, a drag to the left across half the surface's width turns the saved
    block's azimuth (theta) by 20 to 70 degrees and leaves its polar angle (phi), and Ctrl+Z gives the block back."""
    path = fixture_file("plot-turn", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "3", "r")
            plotted = screenshot("plot-turn-plotted")
            before = save_and_read(path, PLOT_DOCUMENT)
            angles = lambda text: dict(re.findall(rb"(phi|theta) (-?[0-9]+);", text))
            first = angles(before)
            check(set(first) == {b"phi", b"theta"}, "the plot in space is saved with its angles: %r" % first)
            rows = colour_rows(plotted)
            # The surface is blue; the math before it is red.
            coloured = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
                        if p[2] - max(p[0], p[1]) > 90 and y > 145]
            check(len(coloured) > 100, "the surface is drawn (see %s)" % plotted)
            if len(coloured) <= 100:
                return
            left, right = min(x for x, _ in coloured), max(x for x, _ in coloured)
            top, bottom = min(y for _, y in coloured), max(y for _, y in coloured)
            # Left of the surface's middle, so that the drag to the left stays over the plot.
            grab = ((left + right) // 2 - 30, (top + bottom) // 2)
            settle()
            click(grab)
            marks = changed_buttons(plotted, screenshot("plot-turn-tools"))
            widest = max([b[2] - b[0] for b in marks] or [0])
            buttons = sorted([b for b in marks if b[2] - b[0] >= 0.8 * widest], key=lambda b: b[1])
            check(len(buttons) == 2 and abs(buttons[0][2] - buttons[1][2]) <= 1,
                  "a click shows the rotate button above the hide button: %s" % buttons)
            if len(buttons) != 2:
                return
            click(((buttons[0][0] + buttons[0][2]) // 2, (buttons[0][1] + buttons[0][3]) // 2))
            width = right - left
            run("xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
            for step in range(1, 9):
                run("xdotool", "mousemove", str(grab[0] - width * step // 16), str(grab[1]))
                # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
                time.sleep(0.05)
            run("xdotool", "mouseup", "1")
            settle()
            screenshot("plot-turn-turned")
            saved = save_and_read(path, before)
            turned = angles(saved)
            check(turned.get(b"phi") == first.get(b"phi") and b"theta" in turned and b"theta" in first and
                  20 <= int(turned[b"theta"]) - int(first[b"theta"]) <= 70,
                  "the drag turns the azimuth only: %r, %r" % (first, turned))
            key("ctrl+z")
            check(save_and_read(path, saved) == before, "Ctrl+Z gives the plot's block back")
        finally:
            program.stop()


def plot_with_mupad():
    """With MuPAD chosen, $x^{2}$ selected and Compute > Plot 2D > Rectangular: the same curve as with Maple."""
    path = fixture_file("plots-mupad", "square.tex", PLOT_DOCUMENT)
    with maple_chosen(engine=4):
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            check_parabola(screenshot("plot-mupad"), "Compute > Plot 2D > Rectangular with MuPAD")
        finally:
            program.stop()


def warnings_shown(seconds):
    """The program's warning boxes that show within the seconds, each answered with Return; their words."""
    texts = []
    box, text = message_box("Warning", seconds)
    while box is not None:
        texts.append(text)
        key("Return")
        box, text = message_box("Warning", 2)
    return texts


# A plot frame whose bounds run backwards, as a document may hold it.
BACKWARD_PLOT = (b"\\documentclass{article}\n\\begin{document}\nBackward\n\n\\FRAME{dtbpF}{3in}{2in}{0pt}{}{}{}"
                 b"{\\special{language \"Lumetra\";type \"MAPLEPLOT\";width 3in;height 2in;depth 0pt;"
                 b"display \"USEDEF\";plot_snapshots FALSE;xmin \"5\";xmax \"-5\";plottype  4;"
                 b"function \\TEXUX{$x$};}}\n\nhere.\n\\end{document}\n")


def plot_bad_input():
    """With Maple chosen: $f(x)$ with f undefined plotted says once that no plot is made and draws no curve;
    a document holding a block with xmin 5 and xmax -5 opens without a crash and with at most one message (Giac
    draws the range either way), and is saved with its bounds as they were read."""
    document = b"\\documentclass{article}\n\\begin{document}\nUndefined $f(x)$ here.\n\\end{document}\n"
    path = fixture_file("plots-undefined", "undefined.tex", document)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("undefined.tex") is None:
                return
            settle()
            select_math(10, 4)
            key("alt+c", "2", "r")
            texts = warnings_shown(15)
            # The engine finds f a second variable before it would plot: that is the one message.
            check(len(texts) == 1 and ("no plot" in texts[0] or "more variables" in texts[0]),
                  "one message says no plot is made of f(x): %s" % texts)
            check(program.running(), "the program runs after the failed plot")
            # Of coloured ink only the selected formula, far narrower than a curve across the frame.
            check(len(plot_curve(screenshot("plot-undefined"))) < 60, "the failed plot's frame is empty")
        finally:
            program.stop()
    path = fixture_file("plots-backward", "backward.tex", BACKWARD_PLOT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("backward.tex") is None:
                return
            texts = warnings_shown(12)
            check(program.running() and len(texts) <= 1,
                  "the backward bounds are drawn or said once, and the program runs: %s (see %s)"
                  % (texts, screenshot("plot-backward")))
            saved = touch_and_save(path, BACKWARD_PLOT)
            check(b'xmin "5";xmax "-5";' in saved and b"function \\TEXUX{$x$};" in saved,
                  "the backward block is saved with its bounds as read: %r" % saved[saved.find(b"\\begin{document}"):])
        finally:
            program.stop()


def plot_engine_killed():
    """With Maple chosen, the engine child held still while Compute > Plot 2D > Rectangular waits for it and then
    killed: a message says the engine failed, the program and its document go on, and the next plot is drawn."""
    path = fixture_file("plots-killed", "square.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("square.tex") is None:
                return
            settle()
            # The engine starts with the first computation: an evaluation of the formula, taken back.
            select_math(11, 3)
            key("alt+c", "e")
            key("ctrl+z")
            children = subprocess.run(["pgrep", "-P", str(program.process.pid), "tesvik-giac"],
                                      capture_output=True, text=True).stdout.split()
            check(len(children) == 1, "the engine child runs: %s" % children)
            if len(children) != 1:
                return
            os.kill(int(children[0]), signal.SIGSTOP)
            select_math(11, 3)
            run("xdotool", "key", "alt+c", "2", "r")
            settle()
            os.kill(int(children[0]), signal.SIGKILL)
            texts = warnings_shown(15)
            check(texts and program.running(), "a message says the engine failed and the program runs: %s" % texts)
            focused_window("square.tex")
            key("ctrl+End")
            type_text("Z")
            saved = save_and_read(path, PLOT_DOCUMENT)
            check(b" here.Z\n" in saved, "the document is saved: %r" % saved[saved.find(b"\\begin{document}"):])
            select_math(11, 3)
            key("alt+c", "2", "r")
            check(warnings_shown(1) == [], "the next plot says nothing")
            check_parabola(screenshot("plot-after-kill"), "the plot after the engine was killed")
        finally:
            program.stop()


def plot_properties_intervals():
    """A double click on the plot of x^2 opens its properties; on the items page the intervals dialog takes the x
    range -3 to 3 and OK redraws the plot over -3..3, which the saved block holds. Cancel after a change leaves the
    saved file byte for byte as it was."""
    path = fixture_file("plots", "intervals.tex", PLOT_DOCUMENT)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("intervals.tex") is None:
                return
            settle()
            select_math(11, 3)
            key("alt+c", "2", "r")
            plotted = save_and_read(path, PLOT_DOCUMENT)
            curve = plot_curve(screenshot("plot-before-properties"))
            check(bool(curve), "a plot is drawn to double click")
            if not curve:
                return
            middle = (min(curve) + max(curve)) // 2
            where = (middle, round(curve.get(middle, min(curve.values()))) - 20)
            run("xdotool", "mousemove", str(where[0]), str(where[1]), "click", "--repeat", "2", "--delay", "80", "1")
            sheet = find_window("Plot Properties", seconds=10)
            check(sheet is not None, "the double click opens the plot's properties")
            if sheet is None:
                return
            focus(sheet)
            key("ctrl+Tab", "ctrl+Tab")
            # The items page gives the keyboard to its expression pane, which hands Alt and a letter to the menu
            # bar: the intervals button is clicked.
            button = shown_word("plot-items-page", "Intervals", (0, 0, 1280, 900))
            check(button is not None, "the items page shows its intervals button")
            if button is None:
                return
            click(button)
            dialog = find_window("Plot Intervals", seconds=10)
            check(dialog is not None, "the intervals button opens the intervals dialog")
            if dialog is None:
                return
            focus(dialog)
            key("ctrl+a", "minus", "3")
            key("Tab", "ctrl+a")
            type_text("3")
            key("Return")
            key("Return")
            check_parabola(screenshot("plot-after-intervals"), "the plot after the intervals changed", end=3)
            saved = save_and_read(path, plotted).decode(errors="replace")
            block = saved[saved.find("\\special{"):]
            for part in ('xmin "-3";', 'xmax "3";'):
                check(part in block, "the saved block holds %s: %r" % (part, block))

            run("xdotool", "mousemove", str(where[0]), str(where[1]), "click", "--repeat", "2", "--delay", "80", "1")
            check(find_window("Plot Properties", seconds=10) is not None, "the properties open again")
            key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
            key("alt+o")
            key("Escape")
            check(touch_and_save(path, saved.encode()).decode(errors="replace") == saved,
                  "Cancel after a change leaves the saved file byte for byte as it was")
        finally:
            program.stop()


def plot_into_own_sheet(what):
    """Plots the formula x^2 with Compute > Plot 2D > Rectangular and gives the keyboard to the properties sheet the
    new plot opens by itself; whether it opened."""
    select_math(11, 3)
    key("alt+c", "2", "r")
    sheet = find_window("Plot Properties", seconds=10)
    check(sheet is not None, what)
    if sheet is not None:
        run("xdotool", "windowfocus", "--sync", sheet)
    return sheet is not None


def plot_sheet_at_once():
    """With the general plot default that opens a new plot's sheet at once, Compute > Plot 2D > Rectangular on $x^{2}$
    opens the plot's properties by itself. Cancel takes the new plot out again: nothing is drawn and the saved file is
    byte for byte as before the command. Plotted again and answered with OK, the plot stays, drawn, and is saved."""
    path = fixture_file("plots-sheet", "sheet.tex", PLOT_DOCUMENT)
    with maple_chosen(b"[tesvik/PlotDefaults]\nPlotGeneral=0,0,1\n"):
        program = Program(path)
        try:
            if focused_window("sheet.tex") is None:
                return
            settle()
            original = touch_and_save(path, PLOT_DOCUMENT)
            if not plot_into_own_sheet("the new plot's properties open by themselves"):
                return
            key("Escape")
            check(find_window("Plot Properties", seconds=1) is None, "Escape cancels the sheet")
            # The red math is the only coloured ink left: no curve a hundred pixels wide.
            check(len(plot_curve(screenshot("plot-sheet-cancelled"))) < 100, "after Cancel no plot is drawn")
            focused_window("sheet.tex")
            cancelled = touch_and_save(path, original)
            check(cancelled == original, "after Cancel the saved file is byte for byte as before the plot command: %r"
                  % cancelled.decode(errors="replace"))

            if not plot_into_own_sheet("the properties open by themselves again"):
                return
            key("Return")
            check(find_window("Plot Properties", seconds=1) is None, "Return answers the sheet with OK")
            check_parabola(screenshot("plot-sheet-ok"), "the plot kept with OK")
            focused_window("sheet.tex")
            # The plot stands selected, as after a double click: the letter goes at the end.
            key("ctrl+End")
            saved = touch_and_save(path, original).decode(errors="replace")
            block = saved[saved.find("\\special{"):]
            check(saved.count("\\FRAME{") == 1 and "function \\TEXUX{$x^{2}$};" in block,
                  "the saved file holds the plot kept: %r" % saved)
        finally:
            program.stop()


def colour_box(path, wanted):
    """The bounding box (left, top, right, bottom) of the screenshot's pixels close to the colour, and their count;
    None and 0 without any."""
    rows = colour_rows(path)
    near = lambda p: all(abs(a - b) < 40 for a, b in zip(p, wanted))
    points = [(x, y) for y, row in enumerate(rows) for x, value in enumerate(row) if near(value)]
    if not points:
        return None, 0
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), len(points)


def make_picture(path, kind, width, height, colour):
    """A picture file of one colour: PNG and JPEG by ImageMagick, an SVG drawing and a PDF page written here."""
    red, green, blue = colour
    hex_colour = "#%02x%02x%02x" % colour
    if kind in ("png", "jpg"):
        run("convert", "-size", "%dx%d" % (width, height), "xc:" + hex_colour, kind + ":" + path)
    elif kind == "svg":
        with open(path, "w") as f:
            f.write("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'><rect width='%d' height='%d' "
                    "fill='%s'/></svg>" % (width, height, width, height, hex_colour))
    else:
        # One page filled with the colour, 3/4 of a point per pixel: it shows at the pixels' size at 96 per inch.
        points = (width * 3 / 4, height * 3 / 4)
        content = b"%.3f %.3f %.3f rg 0 0 %.2f %.2f re f" % (red / 255, green / 255, blue / 255, *points)
        objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents 4 0 R >>" % points,
                   b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)]
        data = b"%PDF-1.4\n"
        offsets = []
        for number, body in enumerate(objects, 1):
            offsets.append(len(data))
            data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
        start = len(data)
        data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
        data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
        data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, start)
        with open(path, "wb") as f:
            f.write(data)


def imported_pictures():
    """File > Import Picture of a PNG, a JPEG, an SVG drawing and a PDF page: the frame shows the picture's pixels at
    its size; saved, the file names the picture; opened again, the picture is drawn again and a save after an edit
    taken back writes the file byte for byte."""
    pictures = [("png", 400, 300, (220, 30, 30)), ("jpg", 320, 200, (30, 30, 220)), ("svg", 240, 160, (30, 200, 30)),
                ("pdf", 288, 192, (200, 30, 200))]
    for kind, width, height, colour in pictures:
        name = "import-%s.tex" % kind
        path = fixture_file("import-" + kind, name, b"\\documentclass{article}\n\\begin{document}\nA picture.\n"
                                                    b"\\end{document}\n")
        picture = os.path.join(os.path.dirname(path), "shown." + kind)
        make_picture(picture, kind, width, height, colour)
        program = Program(path)
        try:
            if focused_window(name) is None:
                continue
            settle()
            key("ctrl+End")
            menu("fm")
            type_text(picture)
            key("Return")
            box, count = colour_box(screenshot("import-" + kind), colour)
            shown = box and (box[2] - box[0], box[3] - box[1])
            check(shown is not None and abs(shown[0] - width) <= 3 and abs(shown[1] - height) <= 3 and
                  count >= 0.95 * width * height,
                  "the imported %s shows at its size, %dx%d: %s" % (kind, width, height, shown))
            if focused_window(name) is None:
                continue
            saved = save_and_read(path, b"").decode(errors="replace")
            # Beside the document, the picture is named relative to its folder.
            check(("filename 'shown.%s'" % kind) in saved and "\\FRAME{" in saved,
                  "the saved %s frame names the file: %s" % (kind, saved))
        finally:
            program.stop()
        program = Program(path)
        try:
            if focused_window(name) is None:
                continue
            settle()
            box, count = colour_box(screenshot("reopened-" + kind), colour)
            shown = box and (box[2] - box[0], box[3] - box[1])
            check(shown is not None and abs(shown[0] - width) <= 3 and abs(shown[1] - height) <= 3,
                  "opened again, the %s is drawn again: %s" % (kind, shown))
            again = touch_and_save(path, saved.encode()).decode(errors="replace")
            check(again == saved, "the %s document saved again is byte for byte the same" % kind)
        finally:
            program.stop()


def cropped_picture():
    """A saved frame whose crop window is the right half of its picture (red on the left, blue on the right) opens
    showing the blue half across the frame and nothing of the red; an edit taken back saves the frame as it was read."""
    line = FRAME_LINE.replace("red.png", "halves.png").replace('cropleft \"0\"', 'cropleft \"0.5\"')
    document = ("\\documentclass{article}\n\\begin{document}\nThe right half follows.\n\n" + line +
                "\\end{document}\n").encode()
    path = fixture_file("cropped", "cropped.tex", document)
    run("convert", "-size", "100x100", "xc:#dc1e1e", "-size", "100x100", "xc:#1e1edc", "+append",
        "png:" + os.path.join(os.path.dirname(path), "halves.png"))
    program = Program(path)
    try:
        if focused_window("cropped.tex") is None:
            return
        settle()
        shot = screenshot("cropped-picture")
        blue, _ = colour_box(shot, (30, 30, 220))
        _, red = colour_box(shot, (220, 30, 30))
        check(blue is not None and blue[2] - blue[0] > 150 and blue[3] - blue[1] > 110,
              "the right half fills the frame of 2 by 1.5 inches: %s" % (blue,))
        check(red == 0, "nothing of the cropped left half is drawn (%d pixels)" % red)
        saved = touch_and_save(path, document).decode(errors="replace")
        check(("\n" + line) in saved, "the cropped frame is saved as it was read: %s" % saved)
    finally:
        program.stop()


def picture_panned():
    """A click on a picture frame shows the pan button in its corner with the handles; with the pan chosen on it,
    dragging the picture 40 pixels to the right shifts the crop window (the saved block's crop entries change), the
    frame keeps its size, and Ctrl+Z gives the crop back."""
    document = ("\\documentclass{article}\n\\begin{document}\nA red square follows.\n\n" + FRAME_LINE +
                "\\end{document}\n").encode()
    path = fixture_file("picture-pan", "pan.tex", document)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("pan.tex") is None:
            return
        settle()
        type_text("x")
        key("BackSpace")
        before = save_and_read(path, document)
        clean = screenshot("picture-pan-clean")
        box, _ = colour_box(clean, (255, 0, 0))
        check(box is not None, "the picture shows")
        if box is None:
            return
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        click(middle)
        buttons = sorted(changed_buttons(clean, screenshot("picture-pan-tools")), key=lambda b: b[1])
        check(len(buttons) == 2 and abs(buttons[0][2] - box[2]) <= 3 and abs(buttons[0][1] - box[1]) <= 3 and
              abs(buttons[1][2] - box[2]) <= 3 and abs(buttons[1][3] - box[3]) <= 3,
              "the pan button shows in the picture's top right corner and the hide button in its bottom right "
              "corner: %s, %s" % (buttons, box))
        if len(buttons) != 2:
            return
        click(((buttons[0][0] + buttons[0][2]) // 2, (buttons[0][1] + buttons[0][3]) // 2))
        run("xdotool", "mousemove", str(middle[0]), str(middle[1]), "mousedown", "1")
        for step in range(1, 9):
            run("xdotool", "mousemove", str(middle[0] + 5 * step), str(middle[1]))
            # Paced, not waited on: while a button is held the view scrolls on a timer, never idle.
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")
        settle()
        screenshot("picture-pan-panned")
        saved = save_and_read(path, before).decode(errors="replace")
        crop = re.search(r'cropleft "([^"]*)";croptop "([^"]*)";cropright "([^"]*)";cropbottom "([^"]*)"', saved)
        check(crop is not None and crop.group(1) != "0" and crop.group(3) != "1" and crop.group(2) == "1" and
              crop.group(4) == "0", "the pan moves the crop window sideways only: %s" % ((crop.groups() if crop else saved),))
        check("\\FRAME{ftbpFU}{2in}{1.5in}{0pt}" in saved, "the frame keeps its size: %r" % saved)
        key("ctrl+z")
        check(save_and_read(path, saved.encode()) == before, "Ctrl+Z gives the crop window back")
    finally:
        program.stop()


def frame_copied_alone():
    """A figure selected alone and copied offers other programs its picture and pastes in the program as the figure
    (its placement, caption and file), not as a new picture file made from that image."""
    document = ("\\documentclass{article}\n\\begin{document}\n" + FRAME_LINE + "\nSee the figure.\n\\end{document}\n")
    path = fixture_file("frame-alone", "alone.tex", document.encode())
    folder = os.path.dirname(path)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(folder, "red.png"))
    program = Program(path)
    try:
        if focused_window("alone.tex") is None:
            return
        settle()

        def copy_and_paste(how, figures, previous):
            """The figure selected as said and copied offers its PNG; pasted at the end it is a whole figure more."""
            key("ctrl+c")
            copied = clipboard("image/png")
            check(copied.startswith(b"\x89PNG"), "the figure %s copies its picture (%d bytes)" % (how, len(copied)))
            if focused_window("alone.tex") is None:
                return previous
            key("ctrl+End")
            key("ctrl+v")
            saved = save_and_read(path, previous).decode(errors="replace")
            body = saved[saved.find("\\begin{document}"):]
            check(saved.count("{\\Qcb{A red square}}") == figures and saved.count("filename 'red.png';") == figures,
                  "the figure %s pastes with its caption and file: %s" % (how, body))
            return saved.encode()

        key("ctrl+Home")
        key("shift+Right")
        saved = copy_and_paste("selected with the keys", 2, document.encode())
        pictures = sorted(name for name in os.listdir(folder) if name.endswith(".png"))
        check(pictures == ["red.png"], "no picture file is made for the paste: %s" % pictures)
        box, _ = colour_box(screenshot("frame-alone-clicked"), (255, 0, 0))
        if box is None:
            check(False, "the figure's picture shows")
            return
        click(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2))
        copy_and_paste("selected by a click on it", 3, saved)
    finally:
        program.stop()


def clipboard_pictures():
    """A PNG put on the clipboard by another program is pasted as a picture frame showing its pixels; saved, the
    document names a file beside it that holds those very bytes; the frame selected and copied gives another program
    that PNG, the document unchanged. Bytes that are no picture under "image/png" paste nothing and leave no file
    behind, with a message saying so."""
    document = b"\\documentclass{article}\n\\begin{document}\nA pasted picture.\n\\end{document}\n"
    path = fixture_file("clipboard-pictures", "pasted.tex", document)
    folder = os.path.dirname(path)
    given = os.path.join(WORK, "clipboard-given.png")
    run("convert", "-size", "300x200", "xc:#c828a0", "png:" + given)

    def offer(data, target):
        # xclip keeps serving the bytes from the background until another program takes the clipboard.
        subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-i"], input=data,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout_seconds(10))

    program = Program(path)
    try:
        if focused_window("pasted.tex") is None:
            return
        settle()
        offer(read(given), "image/png")
        key("ctrl+End")
        key("ctrl+v")
        box, count = colour_box(screenshot("clipboard-pasted"), (200, 40, 160))
        shown = box and (box[2] - box[0], box[3] - box[1])
        check(shown is not None and abs(shown[0] - 300) <= 3 and abs(shown[1] - 200) <= 3 and count >= 0.95 * 60000,
              "the pasted PNG shows its pixels at its size: %s" % (shown,))
        saved = save_and_read(path, document).decode(errors="replace")
        named = re.findall(r"filename '([^']*)'", saved[saved.find("\\begin{document}"):])
        file = named and os.path.join(folder, named[0])
        check(len(named) == 1 and os.path.dirname(file) == folder and os.path.isfile(file) and
              read(file) == read(given), "the saved frame names a file beside the document holding the pasted "
                                         "picture: %s" % named)
        # The frame just pasted, selected alone and copied: another program reads its pixels; nothing changed.
        key("shift+Left")
        key("ctrl+c")
        copied = clipboard("image/png")
        check(copied == read(given), "the copied picture frame offers its PNG (%d bytes)" % len(copied))
        # Save has nothing to write: the menu stays open on its disabled item.
        key("alt+f")
        key("s")
        key("Escape")
        key("Escape")
        check(read(path).decode(errors="replace") == saved, "the document is unchanged by the copy")
        if focused_window("pasted.tex") is None:
            return
        key("End")
        before = sorted(os.listdir(folder))
        offer(b"\x89PNG but not a picture at all", "image/png")
        key("ctrl+v")
        text, _ = ocr_words(screenshot("clipboard-garbage"))
        check("damaged" in text or "could not" in text, "pasting bytes that are no picture says so: " + text)
        key("Return")
        check(sorted(os.listdir(folder)) == before, "no file is left behind: %s" % sorted(os.listdir(folder)))
        if focused_window("pasted.tex") is None:
            return
        again = touch_and_save(path, saved.encode()).decode(errors="replace")
        check(again.count("\\FRAME{") == 1, "nothing was inserted for the bytes that are no picture: " + again)
    finally:
        program.stop()


def broken_pictures():
    """A document whose frames name a truncated PNG, a text file named .png and a missing file opens with one message
    naming each, the frames drawn as their names; the program goes on and saves the document unchanged."""
    folder = os.path.join(WORK, "broken")
    os.makedirs(folder, exist_ok=True)
    whole = os.path.join(folder, "whole.png")
    run("convert", "-size", "200x100", "xc:#dc1e1e", "png:" + whole)
    with open(whole, "rb") as f:
        data = f.read()
    with open(os.path.join(folder, "cut.png"), "wb") as f:
        f.write(data[:len(data) // 2])
    with open(os.path.join(folder, "words.png"), "w") as f:
        f.write("Not a picture at all.\n")
    frames = "".join(FRAME_LINE.replace("red.png", name) for name in ("cut.png", "words.png", "gone.png"))
    document = ("\\documentclass{article}\n\\begin{document}\nBroken ones follow.\n\n" + frames +
                "\\end{document}\n").encode()
    path = fixture_file("broken", "broken.tex", document)
    program = Program(path)
    try:
        settle()
        # Each message is answered as it shows, the first ones before the window shows; the texts name the files.
        told = ""
        for turn in range(8):
            text, _ = ocr_words(screenshot("broken-message-%d" % turn))
            if "frame shows" not in text and "does not exist" not in text and "not found" not in text:
                break
            told += " " + text
            key("Return")
        check("cut.png" in told and "words.png" in told and "gone.png" in told,
              "messages name the truncated, the false and the missing picture: " + told)
        check(program.running(), "the program goes on after the broken pictures")
        if focused_window("broken.tex") is None:
            return
        settle()
        shown, words = ocr_words(screenshot("broken-frames"))
        check("cut" in words and "words" in words and "gone" in words, "each frame shows its name: " + shown)
        box, count = colour_box(screenshot("broken-frames-colour"), (220, 30, 30))
        check(count == 0, "nothing of the truncated picture is drawn (%d pixels)" % count)
        saved = touch_and_save(path, document)
        check(saved.count(b"\\FRAME{") == 3 and b"filename 'cut.png'" in saved and b"filename 'gone.png'" in saved,
              "the frames are saved as they were read")
    finally:
        program.stop()


def picture_faces():
    """An external call whose face is a picture file, one whose picture is named relative to the document, and a
    picture form field: the window draws each picture at its size (the calls' 60pt by 30pt and 30pt by 15pt, the
    field's own 100 by 50 pixels); a call naming a missing file shows its name. An edit taken back saves the file
    byte for byte."""
    folder = os.path.join(WORK, "faces")
    os.makedirs(os.path.join(folder, "figs"), exist_ok=True)
    face = os.path.join(folder, "face.png")
    field = os.path.join(folder, "field.png")
    make_picture(face, "png", 40, 20, (30, 30, 220))
    make_picture(field, "png", 100, 50, (220, 30, 30))
    make_picture(os.path.join(folder, "figs", "near.png"), "png", 10, 10, (30, 200, 30))
    text = ("\\documentclass{article}\n\\begin{document}\nPress \\EXTCALL{echo}{\\PICTURE{file:%s}{60pt}{30pt}{0pt}}"
            "{}{a.txt}{}{} now.\n\nField \\FORMFIELD{<INPUT TYPE=\"image\" NAME=\"p\" SRC=\"%s\">} here.\n\n"
            "Near \\EXTCALL{echo}{\\PICTURE{file:figs/near.png}{30pt}{15pt}{0pt}}{}{a.txt}{}{} by.\n\n"
            "Gone \\EXTCALL{echo}{\\PICTURE{file:%s/missing.png}}{}{a.txt}{}{} too.\n\\end{document}\n"
            % (face, field, folder))
    path = fixture_file("faces", "faces.tex", text.encode())
    program = Program(path)
    try:
        if focused_window("faces.tex") is None:
            return
        settle()
        shot = screenshot("picture-faces")
        box, count = colour_box(shot, (30, 30, 220))
        shown = box and (box[2] - box[0], box[3] - box[1])
        check(shown is not None and abs(shown[0] - 80) <= 3 and abs(shown[1] - 40) <= 3,
              "the call's picture is drawn at 60pt by 30pt: %s" % (shown,))
        box, count = colour_box(shot, (220, 30, 30))
        shown = box and (box[2] - box[0], box[3] - box[1])
        check(shown is not None and abs(shown[0] - 100) <= 3 and abs(shown[1] - 50) <= 3,
              "the field's picture is drawn at its own size: %s" % (shown,))
        box, count = colour_box(shot, (30, 200, 30))
        shown = box and (box[2] - box[0], box[3] - box[1])
        check(shown is not None and abs(shown[0] - 40) <= 3 and abs(shown[1] - 20) <= 3,
              "the picture named relative to the document is found beside it: %s" % (shown,))
        words = ocr_words(shot)[0]
        check("missing" in words and "faces" in words, "a missing picture shows its name: " + words)
        type_text("x")
        key("BackSpace")
        saved = save_and_read(path, text.encode())
        check(saved == text.encode(), "saved after an edit taken back, the file is byte for byte the same: %r" % saved)
    finally:
        program.stop()


def recording_opener(folder):
    """A desktop opener found first on the program's path that writes each argument it gets, one a line, to a file;
    the file's path. The PATH is the caller's to set around the program's start."""
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    record = os.path.join(folder, "opened.txt")
    opener = os.path.join(bin_folder, "xdg-open")
    with open(opener, "w") as script:
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n" % record)
    os.chmod(opener, 0o755)
    return bin_folder, record


def opened_lines(record, count, seconds=10):
    """The record's lines once it holds `count` of them (what it holds after the wait otherwise)."""
    wait_for("%d lines in %s" % (count, record), lambda: os.path.exists(record) and
             len(read(record).decode(errors="replace").splitlines()) >= count, seconds, 0.1)
    return read(record).decode(errors="replace").splitlines() if os.path.exists(record) else []


def help_menu_manual():
    """Help > Contents, Index and Getting Started hand the desktop an existing page of the installed manual each;
    Help > Topic Index lists the topics of "index.dat", looks up the selected word, and an entry of its topic chosen
    and OK hand the desktop that page at its anchor."""
    manual = os.path.join(os.path.dirname(PROGRAM), "manual")
    document = b"\\documentclass{article}\n\\begin{document}\nTables and matrices.\n\\end{document}\n"
    path = fixture_file("help-manual", "help.tex", document)
    bin_folder, record = recording_opener(os.path.dirname(path))
    old_path = os.environ["PATH"]
    os.environ["PATH"] = bin_folder + ":" + old_path
    try:
        program = Program(path)
    finally:
        os.environ["PATH"] = old_path
    try:
        if focused_window("help.tex") is None:
            return
        settle()
        pages = [("hc", "index.html"), ("hi", "topics.html"), ("hg", "getting-started.html")]
        for number, (letters, page) in enumerate(pages, 1):
            menu(letters)
            lines = opened_lines(record, number)
            url = "file://" + urllib.parse.quote(os.path.join(manual, page))
            check(len(lines) == number and lines[-1] == url,
                  "Help > %s hands the desktop %s: %r" % (letters[1], url, lines))
            check(os.path.isfile(os.path.join(manual, page)), "the manual's page %s is installed" % page)
        # The word "Tables" selected is the index's first search.
        key("ctrl+Home")
        for _ in range(len("Tables")):
            key("shift+Right")
        menu("hd")
        dialog = find_window("Topic Index", 10)
        check(dialog is not None, "Help > Topic Index opens its dialog")
        if dialog is None:
            return
        focus(dialog)
        shot = screenshot("help-topic-index", dialog)
        text, words = ocr_words(shot)
        # The chosen topic's highlighted row reads badly, and the last ones lie below the list's fold.
        check({"Computing", "Files", "Mathematics", "Plots"} <= words,
              "the dialog lists the topics of index.dat: " + text)
        check({"Matrices", "properties"} <= words, "the selected word finds its topic and shows its entries: " + text)
        # To the entry list, its third entry (Table properties), and OK.
        key("Tab", "Tab", "Down", "Down", "Down")
        key("Return")
        lines = opened_lines(record, len(pages) + 1)
        url = "file://" + urllib.parse.quote(os.path.join(manual, "tables.html")) + "#table-properties"
        check(len(lines) == len(pages) + 1 and lines[-1] == url,
              "OK hands the desktop the chosen topic's page at its anchor %s: %r" % (url, lines))
        check(find_window("Topic Index", 2) is None, "the dialog closes")
    finally:
        program.stop()


def properties_and_request_panel():
    """Edit > Properties with the fraction selected opens the fraction's dialog, and with nothing selected opens
    nothing. Tools > Request Panel opens a window of its own with one editable pane; what is typed there and taken
    with OK is saved as the document's front matter, before its body."""
    original = b"\\documentclass{article}\n\\begin{document}\nSome words.\n\\[\n\\frac{a+b}{c}\n\\]\n\\end{document}\n"
    path = fixture_file("properties", "properties.tex", original)
    program = Program(path)
    try:
        if focused_window("properties.tex") is None:
            return
        settle()
        bar = fraction_bar(screenshot("properties-shown"))
        check(bar is not None, "the fraction's bar is drawn")
        if bar is None:
            return
        # The caret right before the fraction, past the display line's opening space, then the fraction selected with
        # the keyboard.
        run("xdotool", "mousemove", str(bar[0]), str(bar[1]), "click", "1")
        key("Home")
        key("Right")
        key("shift+Right")
        screenshot("properties-selected")
        menu("er")
        dialog = find_window("Fraction", 10, whole=True)
        check(dialog is not None, "Edit > Properties with the fraction selected opens the fraction's dialog")
        if dialog is not None:
            screenshot("properties-dialog", dialog)
            run("xdotool", "windowfocus", "--sync", dialog)
            key("Escape")
        if focused_window("properties.tex") is None:
            return
        key("ctrl+Home")
        menu("er")
        check(find_window("Fraction", 3, whole=True) is None, "with nothing selected Edit > Properties opens nothing")
        key("Escape")
        if focused_window("properties.tex") is None:
            return
        menu("tr")
        panel = find_window("Request Panel", 10)
        check(panel is not None, "Tools > Request Panel opens a window of its own")
        if panel is None:
            return
        focus(panel)
        type_text("Summary here")
        key("Return")
        type_text("and more")
        screenshot("request-panel", panel)
        check(find_window("Request Panel", 1) is not None, "Enter breaks a paragraph of the pane")
        # Tab leaves the pane for OK.
        key("Tab")
        key("space")
        deadline = time.time() + timeout_seconds(10)
        while time.time() < deadline and find_window("Request Panel", 1) is not None:
            time.sleep(0.2)
        check(find_window("Request Panel", 1) is None, "OK closes the panel")
        if focused_window("properties.tex") is None:
            return
        saved = save_and_read(path, original).decode(errors="replace")
        check("\\begin{document}\nSummary here\n\nand more\n\nSome words.\n\\[\n\\frac{a+b}{c}" in saved,
              "the panel's text is saved as the document's front matter, before its body: " + saved)
    finally:
        program.stop()


def imported_dib():
    """File > Import Picture of a device-independent bitmap at 192 dots per inch: the imaging kit reads it and the
    frame shows it at half its pixels, the size its resolution gives at the screen's 96 per inch."""
    name = "import-dib.tex"
    path = fixture_file("import-dib", name, b"\\documentclass{article}\n\\begin{document}\nA picture.\n"
                                            b"\\end{document}\n")
    picture = os.path.join(os.path.dirname(path), "shown.dib")
    colour = (220, 30, 30)
    run("convert", "-size", "200x100", "xc:#dc1e1e", "-units", "PixelsPerInch", "-density", "192", "bmp3:" + picture)
    program = Program(path)
    try:
        if focused_window(name) is None:
            return
        settle()
        key("ctrl+End")
        menu("fm")
        type_text(picture)
        key("Return")
        box, count = colour_box(screenshot("import-dib"), colour)
        shown = box and (box[2] - box[0], box[3] - box[1])
        check(shown is not None and abs(shown[0] - 100) <= 3 and abs(shown[1] - 50) <= 3 and count >= 0.9 * 5000,
              "the imported .dib shows at the size its resolution gives, 100x50: %s" % (shown,))
    finally:
        program.stop()

class DBusError(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("message", ctypes.c_char_p), ("dummy", ctypes.c_uint),
                ("padding", ctypes.c_void_p)]


class BusClient:
    """A client of its own on the session bus through libdbus: unlike a `gdbus call`, whose objects go with its
    process, it holds the objects it is given until it closes. Calls take strings and booleans and answer
    (value, None), the value a string or object path (the first result, inside a VARIANT too), or (None, error name
    and message)."""

    STRING, BOOLEAN, OBJECT_PATH, VARIANT, INVALID = ord("s"), ord("b"), ord("o"), ord("v"), 0

    def __init__(self):
        self.lib = ctypes.CDLL("libdbus-1.so.3")
        self.lib.dbus_bus_get_private.restype = ctypes.c_void_p
        self.lib.dbus_message_new_method_call.restype = ctypes.c_void_p
        self.lib.dbus_connection_send_with_reply_and_block.restype = ctypes.c_void_p
        self.lib.dbus_message_iter_get_arg_type.restype = ctypes.c_int
        error = DBusError()
        self.lib.dbus_error_init(ctypes.byref(error))
        # The session bus, DBUS_BUS_SESSION.
        self.connection = ctypes.c_void_p(self.lib.dbus_bus_get_private(0, ctypes.byref(error)))

    def call(self, path, interface, member, *arguments, timeout=30000):
        message = ctypes.c_void_p(self.lib.dbus_message_new_method_call(
            b"org.tesvik.Editor", path.encode(), interface.encode(), member.encode()))
        kept = []
        for argument in arguments:
            if isinstance(argument, bool):
                value = ctypes.c_uint(1 if argument else 0)
                self.lib.dbus_message_append_args(message, self.BOOLEAN, ctypes.byref(value), self.INVALID)
            else:
                value = ctypes.c_char_p(argument.encode())
                self.lib.dbus_message_append_args(message, self.STRING, ctypes.byref(value), self.INVALID)
            kept.append(value)
        error = DBusError()
        self.lib.dbus_error_init(ctypes.byref(error))
        reply = ctypes.c_void_p(self.lib.dbus_connection_send_with_reply_and_block(
            self.connection, message, timeout, ctypes.byref(error)))
        self.lib.dbus_message_unref(message)
        if not reply.value:
            answer = (None, "%s: %s" % (error.name.decode(), error.message.decode()))
            self.lib.dbus_error_free(ctypes.byref(error))
            return answer
        iterator = ctypes.create_string_buffer(128)
        value = None
        if self.lib.dbus_message_iter_init(reply, iterator):
            kind = self.lib.dbus_message_iter_get_arg_type(iterator)
            if kind == self.VARIANT:
                inner = ctypes.create_string_buffer(128)
                self.lib.dbus_message_iter_recurse(iterator, inner)
                iterator, kind = inner, self.lib.dbus_message_iter_get_arg_type(inner)
            if kind in (self.STRING, self.OBJECT_PATH):
                text = ctypes.c_char_p()
                self.lib.dbus_message_iter_get_basic(iterator, ctypes.byref(text))
                value = text.value.decode()
        self.lib.dbus_message_unref(reply)
        return value, None

    def close(self):
        self.lib.dbus_connection_close(self.connection)
        self.lib.dbus_connection_unref(self.connection)


@contextlib.contextmanager
def private_session_bus():
    """A session bus of the session's own, named in the environment while it runs."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    kept = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    try:
        yield
    finally:
        if kept is None:
            del os.environ["DBUS_SESSION_BUS_ADDRESS"]
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = kept
        bus.terminate()
        bus.wait()


# What the sanitizers print when they find a fault: any of it fails the session that was running.
SANITIZER_REPORT = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: \w+Sanitizer")
PANEL_DOCUMENT = b"\\documentclass{article}\n\\begin{document}\nThe square $x^{2}$ here.\n\n$x+y=3$\n\\end{document}\n"


def program_log_size():
    log = os.path.join(WORK, "program.log")
    return os.path.getsize(log) if os.path.exists(log) else 0


def no_sanitizer_report(since, what):
    """The program's output since the offset holds no sanitizer report."""
    with open(os.path.join(WORK, "program.log"), "rb") as f:
        f.seek(since)
        output = f.read().decode(errors="replace")
    found = SANITIZER_REPORT.search(output)
    check(found is None, what + ": no sanitizer report" +
          ("" if found is None else ": " + output[max(0, found.start() - 200):found.start() + 1500]))


def ended_with(program, seconds):
    """The program's exit status once it ended within the seconds; None while it runs on."""
    try:
        return program.process.wait(seconds)
    except subprocess.TimeoutExpired:
        return None


def open_find():
    menu("ef")
    return find_window("Find", 10, whole=True)


def open_replace():
    menu("ee")
    return find_window("Replace", 10, whole=True)


def open_frame_sheet():
    box, _ = colour_box(screenshot("panel-frame"), (255, 0, 0))
    if box is None:
        return None
    run("xdotool", "mousemove", str((box[0] + box[2]) // 2), str((box[1] + box[3]) // 2), "click", "--repeat", "2",
        "--delay", "80", "1")
    return find_window("Picture Properties", 10)


def open_plot_sheet():
    select_math(11, 3)
    key("alt+c", "2", "r")
    return find_window("Plot Properties", 20)


def open_variables_panel():
    key("ctrl+Home", "Down", "Home", "shift+End")
    key("alt+c", "o", "e")
    return find_window("Variables", 20, whole=True)


# Each modeless panel and framed sheet: its name, the document it opens over, the settings it needs (or None), its
# opener and the title its window shows.
PANELS = [
    ("find", PANEL_DOCUMENT, None, open_find),
    ("replace", PANEL_DOCUMENT, None, open_replace),
    ("page setup", PANEL_DOCUMENT, None, lambda: open_page_setup("panel")),
    ("frame sheet", FRAME_DOCUMENT.encode(), None, open_frame_sheet),
    ("plot sheet", PANEL_DOCUMENT, b"[tesvik/PlotDefaults]\nPlotGeneral=0,0,1\n", open_plot_sheet),
    ("variables panel", PANEL_DOCUMENT, b"", open_variables_panel),
]


def visible_windows():
    """The X windows on the screen."""
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], capture_output=True,
                              text=True).stdout.split())


def automation_unattended():
    """A script's call that fails answers its error at once and shows nothing: Documents.Open of a missing file
    answers OpenFailed naming the file within 5 s, another client's FullName read meanwhile is answered within 1 s,
    and no window appears. The user's own open of the same file still shows its message."""
    folder = os.path.join(WORK, "automation-unattended")
    os.makedirs(folder)
    missing = os.path.join(folder, "missing.tex")
    with private_session_bus():
        program = Program(None)
        try:
            deadline = time.time() + timeout_seconds(30)
            while gdbus("/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application",
                        "Name") is None:
                if time.time() > deadline:
                    check(False, "the editor answers on the session bus")
                    return
                time.sleep(0.3)
            client = BusClient()
            documents, error = client.call("/Application", "org.freedesktop.DBus.Properties", "Get",
                                           "org.tesvik.Editor.Application", "Documents")
            check(documents is not None and documents.startswith("/Documents/"),
                  "the client holds a Documents collection: %s %s" % (documents, error))
            if documents is None:
                return
            windows = visible_windows()
            answers = {}

            def open_missing():
                started = time.time()
                answers["open"] = client.call(documents, "org.tesvik.Editor.Documents", "Open", missing, "")
                answers["seconds"] = time.time() - started

            opening = threading.Thread(target=open_missing)
            opening.start()
            settle()
            started = time.time()
            name = gdbus("/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application",
                         "FullName")
            read_seconds = time.time() - started
            check(name is not None and read_seconds < timeout_seconds(1),
                  "another client's FullName read is answered within %g s: %s in %.2f s"
                  % (timeout_seconds(1), name, read_seconds))
            opening.join(30)
            path, error = answers.get("open", (None, "no answer"))
            check(path is None and error.startswith("org.tesvik.Editor.Error.OpenFailed") and missing in error
                  and answers.get("seconds", 99) < timeout_seconds(5),
                  "Open of a missing file answers an error naming it within %g s: %s %s"
                  % (timeout_seconds(5), error, answers))
            settle()
            check(visible_windows() == windows, "no window appears")
            client.close()
            # The user's own command still shows its message: a second start hands the file to this program.
            second = Program(missing)
            box, text = message_box("Warning", 20)
            check(box is not None and "missing.tex" in text, "the user's open shows its message: " + text)
            if box is not None:
                key("Return")
            second.stop()
        finally:
            program.stop()


def refuse_saving(panel, before):
    """A changed document (a plot inserted) is asked about when it closes, in a window that was not there `before`:
    No, it goes unsaved. Waits until the question is answered or the panel went without one."""
    deadline = time.time() + timeout_seconds(15)
    while time.time() < deadline:
        shown = visible_windows()
        question = shown - before
        if question:
            focus(question.pop())
            key("alt+n")
            return
        if panel not in shown:
            return
        time.sleep(0.2)


def closed_under_panel(name, document, settings, opener, ending):
    """The panel opened over a document that then goes: closed with File > Close (the program runs on, the panel is
    gone with its document), or the program ended by a session-end signal (status 0), which tears everything down as
    File > Exit does (the menu offers no Exit while a panel is open). No sanitizer report comes meanwhile."""
    # A file of its own for each ending: a signal leaves a changed document's recovery copy, which the next start
    # of the same file would offer.
    path = fixture_file("panels", "%s-%s.tex" % (name.replace(" ", "-"), ending), document)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    since = program_log_size()
    chosen = maple_chosen(settings) if settings is not None else contextlib.nullcontext()
    with chosen:
        program = Program(path)
        try:
            if focused_window(os.path.basename(path)) is None:
                return
            # The program built with the sanitizers takes its time before its menus follow the document.
            settle()
            panel = opener()
            check(panel is not None, "the %s opens" % name)
            if panel is None:
                return
            focus(panel)
            what = "%s open, %s" % (name, ending)
            if ending == "close":
                before = visible_windows()
                menu("fc")
                refuse_saving(panel, before)
                # A fixed spell, not a wait: what is checked is that the program still runs after it.
                time.sleep(3)
                check(program.running(), what + ": the program runs on 3 s later: %s" % program.process.poll())
                check(panel not in visible_windows(), what + ": the panel went with its document (see %s)" %
                      screenshot("panel-closed-" + name.replace(" ", "-")))
            else:
                program.process.send_signal(signal.SIGTERM if ending == "SIGTERM" else signal.SIGHUP)
                status = ended_with(program, 10)
                check(status == 0, what + ": the program ends with status 0 within 10 s: %s" % status)
        finally:
            program.stop()
    no_sanitizer_report(since, "%s open, %s" % (name, ending))


def session_end_with_find(signal_name):
    """With " zqxw" typed and Find open, a session-end signal ends the program with status 0 within 10 s, after the
    changed document got its recovery copy holding the typed word."""
    path = fixture_file("session-end", signal_name + ".tex", PANEL_DOCUMENT)
    recovery = path[:-4] + ".dmp"
    since = program_log_size()
    program = Program(path)
    try:
        if focused_window(os.path.basename(path)) is None:
            return
        settle()
        key("End")
        type_text(" zqxw")
        panel = open_find()
        check(panel is not None, "Find opens over the changed document")
        if panel is None:
            return
        program.process.send_signal(getattr(signal, signal_name))
        status = ended_with(program, 10)
        check(status == 0, "%s with Find open ends the program with status 0 within 10 s: %s" % (signal_name, status))
        check(os.path.exists(recovery) and b"zqxw" in read(recovery),
              "%s leaves the recovery copy holding the typed word" % signal_name)
    finally:
        program.stop()
    no_sanitizer_report(since, signal_name + " with Find open")


def panels_closed_under():
    started = time.time()
    for name, document, settings, opener in PANELS:
        for ending in ("close", "SIGTERM"):
            closed_under_panel(name, document, settings, opener, ending)
    print("the panels' sessions took %.0f s" % (time.time() - started), flush=True)


LENGTH_POINTS = {"pt": 1.0, "in": 72.27, "bp": 72.27 / 72, "cm": 72.27 / 2.54, "mm": 72.27 / 25.4, "pc": 12.0}


def length_points(text):
    """A TeX length ("1.25in") in points; None for anything else."""
    found = re.fullmatch(r"\s*([0-9.]+)\s*(pt|in|bp|cm|mm|pc)\s*", text)
    return float(found.group(1)) * LENGTH_POINTS[found.group(2)] if found else None


def new_frame_sizes(saved):
    """The first \\FRAME's width and height and its block's original-width and original-height, in points."""
    frame = re.search(r"\\FRAME\{[^}]*\}\{([^}]*)\}\{([^}]*)\}", saved)
    original = re.search(r"original-width ([^;]*);original-height ([^;]*);", saved)
    if not frame or not original:
        return None
    return tuple(length_points(text) for text in (frame.group(1), frame.group(2), original.group(1),
                                                    original.group(2)))


def typeset_pages(path, name):
    """The saved document typeset by pdflatex in its folder into a work folder of its own: the PDF's path, or None
    (and the log's end printed) when it fails."""
    out = os.path.join(WORK, name)
    os.makedirs(out, exist_ok=True)
    done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                           "-output-directory=" + out, os.path.basename(path)], cwd=os.path.dirname(path),
                          capture_output=True, text=True, timeout=120)
    pdf = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    if done.returncode != 0 or not os.path.isfile(pdf):
        print(done.stdout[-1500:])
        return None
    return pdf


def check_typeset_picture(path, name, pixels, colour, what):
    """pdflatex typesets the saved document with one image of the pixels' size and an area of the colour on its
    first page (at 72 dpi, at least 80 per cent of the frame's area)."""
    saved = read(path).decode(errors="replace")
    sizes = new_frame_sizes(saved)
    pdf = typeset_pages(path, name + "-typeset")
    check(pdf is not None, "pdflatex typesets the document with the %s" % what)
    if pdf is None or sizes is None:
        return
    listed = run("pdfimages", "-list", pdf).splitlines()[2:]
    images = [(int(line.split()[3]), int(line.split()[4])) for line in listed if line.split()]
    check(images == [pixels], "the page holds one image of %dx%d pixels: %s" % (pixels + (images,)))
    run("pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", pdf, os.path.join(WORK, name + "-page"))
    page = [f for f in os.listdir(WORK) if f.startswith(name + "-page") and f.endswith(".png")]
    _, count = colour_box(os.path.join(WORK, page[0]), colour) if page else (None, 0)
    check(count >= 0.8 * sizes[0] * sizes[1] * (72 / 72.27) ** 2,
          "the typeset page shows the %s's colour over its frame (%d pixels)" % (what, count))


RED_PICTURE_DOCUMENT = b"\\documentclass{article}\n\\begin{document}\nA picture.\n\\end{document}\n"


def new_frame_saved(how):
    """File > Import Picture of a 120x90 red PNG, or Ctrl+V of that PNG from the clipboard, into "A picture.": the
    saved frame is 4:3 with nonzero sizes, its picture's own size recorded, and pdflatex typesets one 120x90 image
    with a red area on the page."""
    name = "new-frame-" + how
    path = fixture_file(name, name + ".tex", RED_PICTURE_DOCUMENT)
    picture = os.path.join(os.path.dirname(path), "red.png")
    run("convert", "-size", "120x90", "xc:#ff0000", "png:" + picture)
    program = Program(path)
    try:
        if focused_window(name + ".tex") is None:
            return
        settle()
        key("ctrl+End")
        if how == "import":
            menu("fm")
            type_text(picture)
            key("Return")
        else:
            subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", picture],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            key("ctrl+v")
        box, _ = colour_box(screenshot(name), (255, 0, 0))
        check(box is not None, "the %s picture shows" % how)
        if focused_window(name + ".tex") is None:
            return
        saved = save_and_read(path, RED_PICTURE_DOCUMENT).decode(errors="replace")
        sizes = new_frame_sizes(saved)
        check(sizes is not None and all(size and size > 0 for size in sizes) and
              abs(sizes[0] / sizes[1] - 4 / 3) < 0.0133 and abs(sizes[2] / sizes[3] - 4 / 3) < 0.0133,
              "the %s frame is saved 4:3 with its picture's own size: %s" % (how, sizes))
        if how == "paste":
            named = re.findall(r"filename '([^']*)'", saved[saved.find("\\begin{document}"):])
            check(len(named) == 1 and os.path.basename(named[0]) == name + "-1.png" and
                  read(os.path.join(os.path.dirname(path), name + "-1.png")) == read(picture),
                  "the pasted picture is kept beside the document, named after it: %s" % named)
            # Bytes that are no picture: the message speaks of the clipboard's picture, naming no file.
            subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i"], input=b"\x89PNG no picture",
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            key("ctrl+v")
            texts = warnings_shown(5)
            check(len(texts) == 1 and "clipboard" in texts[0] and ".png" not in texts[0],
                  "pasting bytes that are no picture says so of the picture on the clipboard: %s" % texts)
    finally:
        program.stop()
    check_typeset_picture(path, name, (120, 90), (255, 0, 0), how + "ed picture")


def write_bomb_png(path, side):
    """A one-bit grey PNG of side by side pixels, every row white: a few hundred kilobytes that decode to gigabytes."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    row = b"\x00" + b"\xff" * ((side + 7) // 8)
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)) +
                chunk(b"IDAT", data) + chunk(b"IEND", b""))


def picture_bomb_refused():
    """File > Import Picture of a PNG of 30000x30000 pixels: one message naming bomb.png says it is too large,
    nothing is inserted, and the document saved after an edit taken back is byte for byte as it was."""
    path = fixture_file("bomb", "bomb.tex", RED_PICTURE_DOCUMENT)
    picture = os.path.join(os.path.dirname(path), "bomb.png")
    write_bomb_png(picture, 30000)
    program = Program(path)
    try:
        if focused_window("bomb.tex") is None:
            return
        settle()
        key("ctrl+End")
        menu("fm")
        type_text(picture)
        key("Return")
        texts = warnings_shown(10)
        check(len(texts) == 1 and "bomb.png" in texts[0] and "too large" in texts[0],
              "one message names bomb.png as too large: %s" % texts)
        check(program.running(), "the program goes on after the bomb")
        if focused_window("bomb.tex") is None:
            return
        saved = touch_and_save(path, RED_PICTURE_DOCUMENT)
        check(saved == RED_PICTURE_DOCUMENT, "nothing was inserted: the document is saved as it was: %r" % saved)
    finally:
        program.stop()


def one_bit_picture_green():
    """A 400x300 PNG of one colour in a one-bit colour map, as ImageMagick writes it, shown in a frame 2in wide: the
    frame's picture is drawn green, not as noise."""
    folder = os.path.join(WORK, "one-bit")
    os.makedirs(folder, exist_ok=True)
    picture = os.path.join(folder, "green.png")
    run("convert", "-size", "400x300", "xc:#00a000", "-type", "palette", "-define", "png:bit-depth=1", "-define",
        "png:color-type=3", picture)
    header = read(picture)[16:26]
    check(struct.unpack(">IIBB", header) == (400, 300, 1, 3), "the fixture is a 1-bit colour-map PNG: %r" % header)
    document = ("\\documentclass{article}\n\\begin{document}\nA green picture follows.\n\n" +
                FRAME_LINE.replace("red.png", "green.png") + "\n\\end{document}\n").encode()
    path = fixture_file("one-bit", "green.tex", document)
    program = Program(path)
    try:
        if focused_window("green.tex") is None:
            return
        settle()
        shot = screenshot("one-bit-green")
        box, count = colour_box(shot, (0, 160, 0))
        # The frame is 2in by 1.5in inside 1pt margins at 96 pixels to the inch.
        area = (192 - 3) * (144 - 3)
        check(box is not None and count >= 0.95 * area,
              "the one-bit picture is drawn green over its frame: %d of %d pixels, %s" % (count, area, box))
    finally:
        program.stop()


def frame_escape_deselects():
    """A click on a picture frame shows its handles; Escape takes them away: the window is as before the click."""
    path = fixture_file("frame-escape", "escape.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("escape.tex") is None:
            return
        settle()
        key("ctrl+End")
        clean = screenshot("frame-escape-clean")
        box, _ = colour_box(clean, (255, 0, 0))
        check(box is not None, "the figure's picture shows")
        if box is None:
            return
        area = (box[0] - 30, box[1] - 30, box[2] + 30, box[3] + 30)
        click(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2))
        squares = changed_squares(clean, screenshot("frame-escape-selected"), area)
        check(len(squares) == 8, "a click on the frame shows its 8 handles: %s" % squares)
        key("Escape")
        after = screenshot("frame-escape-after")
        left = changed_squares(clean, after, area)
        rows_clean, rows_after = colour_rows(clean), colour_rows(after)
        differ = sum(1 for y in range(area[1], area[3]) for x in range(area[0], area[2])
                     if rows_clean[y][x] != rows_after[y][x])
        check(left == [] and differ == 0, "Escape takes the handles away: %s, %d pixels differ" % (left, differ))
    finally:
        program.stop()


def preview_draws_pictures():
    """File > Print Preview of a document with a red figure: the page shows the picture's red, as the window does."""
    path = fixture_file("preview-picture", "figure.tex", FRAME_DOCUMENT.encode())
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    program = Program(path)
    try:
        if focused_window("figure.tex") is None:
            return
        settle()
        menu("fv")
        box, count = colour_box(screenshot("preview-picture"), (255, 0, 0))
        check(box is not None and count > 500, "the preview draws the figure's picture: %d red pixels" % count)
        key("Escape")
    finally:
        program.stop()


def import_dialog_start():
    """File > Import Picture opens in the document's folder with every picture kind shown: the dialog lists a PNG
    and a JPEG beside the document, and a name typed alone imports the picture of that folder."""
    path = fixture_file("import-start", "start.tex", RED_PICTURE_DOCUMENT)
    folder = os.path.dirname(path)
    run("convert", "-size", "120x90", "xc:#ff0000", "png:" + os.path.join(folder, "apple.png"))
    run("convert", "-size", "60x40", "xc:#0000ff", "jpg:" + os.path.join(folder, "berry.jpg"))
    program = Program(path)
    try:
        if focused_window("start.tex") is None:
            return
        settle()
        key("ctrl+End")
        menu("fm")
        dialog = find_window("Import Picture", 10)
        check(dialog is not None, "File > Import Picture opens its dialog")
        if dialog is None:
            return
        settle()
        text, words = ocr_words(screenshot("import-start-dialog"))
        # OCR reads the list's small type loosely ("berry,jpg"): the names' stems are enough.
        check("apple" in text and "berry" in text,
              "the dialog lists the document folder's PNG and JPEG: " + text)
        type_text("apple.png")
        key("Return")
        box, _ = colour_box(screenshot("import-start-done"), (255, 0, 0))
        check(box is not None, "a name typed alone imports the picture beside the document")
    finally:
        program.stop()


SINE_DOCUMENT = b"\\documentclass{article}\n\\begin{document}\nThe sine $\\sin x$ here.\n\\end{document}\n"


def mupad_plot_in_frame():
    """With MuPAD chosen, $\\sin x$ selected and Compute > Plot 2D > Rectangular: the plot is drawn inside its frame
    (3in by 2in), scaled to it."""
    path = fixture_file("plot-mupad-frame", "sine.tex", SINE_DOCUMENT)
    with maple_chosen(engine=4):
        program = Program(path)
        try:
            if focused_window("sine.tex") is None:
                return
            settle()
            select_math(9, 2)
            key("alt+c", "2", "r")
            curve = plot_curve(screenshot("mupad-frame-after"))
            width = curve and max(curve) - min(curve) + 1
            height = curve and max(curve.values()) - min(curve.values())
            # The curve of sin on -5..5 spans the plot area across, inside the frame's 288 by 192 pixels.
            check(len(curve) > 150 and width <= 288 and height <= 192,
                  "the MuPAD plot's curve lies inside its 288x192 frame: %s x %s" % (width, height))
        finally:
            program.stop()


PAPER = (
    b"\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n"
    b"A paper with pictures.\n\n"
    b"\\begin{figure}[htbp]\n  \\centering\n  \\includegraphics[width=0.4\\textwidth]{red}\n"
    b"  \\caption{A red square}\\label{fig:red}\n\\end{figure}\n\n"
    b"\\begin{center}\n  \\includegraphics{figs/blue.png}\n\\end{center}\n\n"
    b"In line \\includegraphics[height=1cm]{red.png}, math $f(x) = a x + b$, $2 x$, $\\det A =\\allowbreak -2$\n"
    b"and $\\frac{a}{b}$.\n"
    b"\\end{document}\n"
)


def paper_pictures():
    """A paper written by hand opens whole: its figure and its centred picture drawn in their colours, its formulas
    without a Raw TeX box; a word typed at its end and saved changes that line alone. A file defining a key twice
    opens to its window with no message box, the note in the status line."""
    path = fixture_file("paper", "paper.tex", PAPER)
    folder = os.path.dirname(path)
    os.makedirs(os.path.join(folder, "figs"), exist_ok=True)
    make_picture(os.path.join(folder, "red.png"), "png", 120, 90, (255, 0, 0))
    make_picture(os.path.join(folder, "figs", "blue.png"), "png", 80, 80, (0, 0, 255))
    program = Program(path)
    try:
        if focused_window("paper.tex") is None:
            return
        settle()
        shot = screenshot("paper-pictures")
        red, red_count = colour_box(shot, (255, 0, 0))
        blue, blue_count = colour_box(shot, (0, 0, 255))
        check(red is not None and red_count > 120 * 90, "the figure's red picture is drawn: %s" % (red,))
        check(blue is not None and blue_count > 80 * 80, "the centred blue picture is drawn: %s" % (blue,))
        check(raw_box_rows(shot) == 0, "no part of the paper is a Raw TeX box")
        key("ctrl+End")
        type_text(" Done")
        saved = save_and_read(path, PAPER)
        check(saved == PAPER.replace(b"{b}$.\n", b"{b}$. Done\n"),
              "the typed word alone is saved: " + repr(saved))
    finally:
        program.stop()
    twice = b"\\documentclass{article}\n\\begin{document}\n\\section{One}\\label{sec:a}\nText.\n\n" \
            b"\\section{Two}\\label{sec:a}\nMore.\n\\end{document}\n"
    path = fixture_file("twice", "twice.tex", twice)
    program = Program(path)
    try:
        check(find_window("twice.tex") is not None, "the file with a key defined twice opens to its window")
        box, _ = message_box("Information", 3)
        check(box is None, "no message box is shown for the key defined twice")
        _, words = ocr_words(screenshot("twice-status"))
        check("twice" in words, "the status line tells of the key defined twice")
    finally:
        program.stop()


def imported_picture_moved():
    """File > Import Picture of a picture in a folder beside the document: saved, the frame names it relative to the
    document's folder and by no other path; the folder moved elsewhere and opened there, the picture is drawn."""
    path = fixture_file("import-moved", "moved.tex", b"\\documentclass{article}\n\\begin{document}\nA picture.\n"
                                                     b"\\end{document}\n")
    folder = os.path.dirname(path)
    os.makedirs(os.path.join(folder, "figs"), exist_ok=True)
    make_picture(os.path.join(folder, "figs", "blue.png"), "png", 80, 80, (0, 0, 255))
    program = Program(path)
    try:
        if focused_window("moved.tex") is None:
            return
        settle()
        key("ctrl+End")
        menu("fm")
        type_text(os.path.join(folder, "figs", "blue.png"))
        key("Return")
        if focused_window("moved.tex") is None:
            return
        saved = save_and_read(path, b"").decode(errors="replace")
        check("filename 'figs/blue.png'" in saved and WORK not in saved and "/tmp" not in saved,
              "the imported picture is saved relative to the document's folder alone: " + saved)
    finally:
        program.stop()
    moved = os.path.join(WORK, "elsewhere", "import-moved")
    os.makedirs(os.path.dirname(moved), exist_ok=True)
    shutil.move(folder, moved)
    program = Program(os.path.join(moved, "moved.tex"))
    try:
        if focused_window("moved.tex") is None:
            return
        settle()
        box, count = colour_box(screenshot("import-moved"), (0, 0, 255))
        check(box is not None and count >= 0.9 * 80 * 80, "moved elsewhere, the picture is drawn: %s" % (box,))
    finally:
        program.stop()


def inline_picture_words():
    """A paragraph holding an in-line picture: once the picture is drawn, so are the words before and after it on
    its line (the redraw of the decoded picture's rectangle wiped the rest of the line)."""
    path = fixture_file("inline-picture", "inline.tex",
                        b"\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n"
                        b"Inline \\includegraphics[height=1cm]{red.png} picture.\n\\end{document}\n")
    make_picture(os.path.join(os.path.dirname(path), "red.png"), "png", 120, 90, (255, 0, 0))
    program = Program(path)
    try:
        if focused_window("inline.tex") is None:
            return

        def drawn():
            shot = screenshot("inline-picture")
            box, count = colour_box(shot, (255, 0, 0))
            return (shot, box) if box is not None and count > 40 * 30 else None

        found = wait_for("the in-line picture drawn", drawn, 10)
        check(found is not None, "the in-line picture is drawn")
        if found is None:
            return
        shot, (left, top, right, bottom) = found
        # Dark ink on the picture's rows left of it, in more columns than the caret's: the word before it.
        rows = colour_rows(shot)
        ink = {x for y in range(top, min(bottom + 4, len(rows))) for x in range(max(0, left - 60), left - 2)
               if max(rows[y][x]) < 160}
        check(len(ink) > 8, "the word before the picture is drawn: ink in %d columns left of it" % len(ink))
        _, words = ocr_words(shot)
        check("Inline" in words and any(word.startswith("picture") for word in words),
              "OCR reads the words before and after the picture: %s" % sorted(words))
    finally:
        program.stop()


CURVE_DOCUMENT = b"\\documentclass{article}\n\\begin{document}\nA curve here.\n\\end{document}\n"


def plot_refused_inserts_nothing():
    """With Maple chosen and its extra commands in the menu, `cos t` typed in math and Compute > Plot 2D > Parametric:
    the engine refuses the expression, one message says so, no frame is inserted and the document is left unmodified:
    File > Save has nothing to write and the file is byte for byte as before the command."""
    path = fixture_file("plot-refused", "refused.tex", CURVE_DOCUMENT)
    with maple_chosen(b"[tesvik/Maple]\nExtraCommands=1\n"):
        program = Program(path)
        try:
            if focused_window("refused.tex") is None:
                return
            key("ctrl+Home", "End", "Left")
            key("ctrl+m")
            type_text("cos")
            key("shift+space")
            type_text("t")
            before = save_and_read(path, CURVE_DOCUMENT)
            check(before == CURVE_DOCUMENT.replace(b"here.", b"here$cos\\;t$."), "the typed math is saved: %r" % before)
            key("shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left")
            key("alt+c", "2", "a")
            texts = warnings_shown(20)
            check(len(texts) == 1 and "more variables" in texts[0], "one message tells of the refused plot: %s" % texts)
            if focused_window("refused.tex") is None:
                return
            shot = screenshot("plot-refused")
            check(len(plot_curve(shot)) < 60, "no plot is drawn (see %s)" % shot)
            written = os.stat(path).st_mtime_ns
            menu("fs")
            rewritten = wait_for(path + " written again", lambda: os.stat(path).st_mtime_ns != written, 5)
            saved = read(path)
            check(rewritten is None and saved == before,
                  "the document is unmodified: File > Save writes nothing and the file is as before the plot: %r"
                  % saved[saved.find(b"\\begin{document}"):])
            # Closes the File menu should Save, with nothing to save, have left it open.
            key("Escape")
            check(not warnings_shown(2), "no message comes again")
        finally:
            program.stop()


def framed_curve(image, region):
    """In the region (left, top, right, bottom) of an image: the plot frame's border, the longest dark horizontal
    strokes of one extent that stand farthest apart, as (left, top, right, bottom) or None; the columns of the red
    curve's pixels inside it; and how many of them lie outside it from its top down (the formula's red letters stand
    above it)."""
    left, top, right, bottom = region
    crop = image[:-4] + "-region.png"
    run("convert", image, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", crop)
    rows = colour_rows(crop)
    # Strokes whose ends lie within 3 pixels of each other's share an extent: [start, end, rows].
    strokes = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if sum(row[x]) >= 3 * 230:
                x += 1
                continue
            start = x
            while x < len(row) and sum(row[x]) < 3 * 230:
                x += 1
            if x - start < 60:
                continue
            same = [s for s in strokes if abs(s[0] - start) <= 3 and abs(s[1] - x) <= 3]
            if same:
                same[0][2].append(y)
            else:
                strokes.append([start, x, [y]])
    spans = [(end - start, max(ys) - min(ys), start, end, ys) for start, end, ys in strokes if max(ys) - min(ys) >= 30]
    if not spans:
        return None, set(), 0
    _, _, start, end, ys = max(spans)
    border = (start, min(ys), end - 1, max(ys))
    red = lambda p: p[0] > 150 and p[0] - max(p[1], p[2]) > 40
    inside, outside = set(), 0
    for y in range(border[1] - 2, len(rows)):
        for x, pixel in enumerate(rows[y]):
            if red(pixel):
                if border[0] <= x <= border[2] and border[1] <= y <= border[3]:
                    inside.add(x)
                else:
                    outside += 1
    return tuple(a + b for a, b in zip(border, (left, top, left, top))), inside, outside


def check_framed_curve(image, region, what):
    """The plot's curve in `image` lies inside its 3in by 2in frame and spans most of its width: drawn there, scaled
    to the frame."""
    border, inside, outside = framed_curve(image, region)
    if border is None:
        check(False, "%s: the plot's frame is drawn (see %s)" % (what, image))
        return
    width, height = border[2] - border[0], border[3] - border[1]
    span = max(inside) - min(inside) + 1 if inside else 0
    check(abs(width / height - 1.5) < 0.1 and span > 0.6 * width and outside == 0,
          "%s: the curve spans %d of the %dx%d frame's columns, %d red pixels outside it (see %s)"
          % (what, span, width, height, outside, image))


def white_page(shot):
    """The preview's first page on the screen, inset by a few pixels from its outline: the white across the middle
    row, and up and down its margin."""
    rows = gray_rows(shot)
    row = rows[500]
    left = next(x for x in range(20, len(row)) if row[x] == 255)
    right = next(x for x in range(left, len(row)) if row[x] != 255)
    column = [r[left + 3] for r in rows]
    top = next(y for y in range(500, 0, -1) if column[y] != 255) + 1
    bottom = next(y for y in range(500, len(column)) if column[y] != 255)
    return left + 3, top + 3, right - 3, bottom - 3


def mupad_plot_printed_in_frame():
    """With MuPAD chosen, $\\sin x$ plotted: File > Print Preview shows the curve inside its frame, scaled to it, and
    File > Print into a PDF file prints it so."""
    path = fixture_file("plot-mupad-print", "sine.tex", SINE_DOCUMENT)
    printed = os.path.join(WORK, "home", "print.pdf")
    if os.path.exists(printed):
        os.remove(printed)
    with maple_chosen(engine=4):
        program = Program(path)
        try:
            if focused_window("sine.tex") is None:
                return
            settle()
            select_math(9, 2)
            key("alt+c", "2", "r")
            if not wait_for("the plot's curve", lambda: len(plot_curve(screenshot("mupad-print-plot"))) > 150, 15):
                check(False, "the plot is drawn in the window")
                return
            menu("fv")
            # The preview's grey surround beside its page, where the document's window was white.
            shown = wait_for("the preview's page", lambda: gray_rows(screenshot("mupad-preview"))[500][900] < 200, 10)
            check(shown is not None, "File > Print Preview shows the page")
            if shown:
                shot = screenshot("mupad-preview")
                check_framed_curve(shot, white_page(shot), "the preview")
            key("Escape")
            if focused_window("sine.tex") is None:
                return
            menu("fp")
            dialog = find_window("Print", 10)
            check(dialog is not None, "File > Print opens its dialog")
            if dialog is None:
                return
            focus(dialog)
            key("Return")
            written = wait_for(printed, lambda: os.path.exists(printed) and os.path.getsize(printed) > 1000, 20)
            check(written is not None, "the document is printed into %s" % printed)
            if written:
                settle()
                page = os.path.join(WORK, "mupad-printed")
                run("pdftoppm", "-r", "72", "-png", "-singlefile", "-f", "1", "-l", "1", printed, page)
                size = run("identify", "-format", "%w %h", page + ".png").split()
                check_framed_curve(page + ".png", (0, 0, int(size[0]), int(size[1])), "the printed page")
        finally:
            program.stop()


def compute_solve_display_system():
    """With Maple chosen, the caret put in an align* system of two lines (x+y=3, x-y=1) with real keys, Compute >
    Solve > Exact asks for the variables: x,y typed there and OK insert Giac's solution x = 2, y = 1 after the display.
    A system without a solution (x+y=1, x+y=2) gets the answer that none was found. With the caret in plain text
    Solve > Exact shows a box saying why nothing is computed, and a client's SolveExact answers that reason as an
    error. The saved file is the original with the two answers."""
    original = (b"\\documentclass{article}\n\\begin{document}\nSolve\n\\begin{align*}\nx+y&=3\\\\\nx-y&=1\n"
                b"\\end{align*}\nand\n\\begin{align*}\nx+y&=1\\\\\nx+y&=2\n\\end{align*}\nhere.\n"
                b"\\end{document}\n")
    path = fixture_file("compute-display-system", "system.tex", original)

    def solve_for(what):
        key("alt+c", "o", "e")
        panel = find_window("Variables", 20, whole=True)
        check(panel is not None, "Solve > Exact on %s asks for the variables" % what)
        if panel is None:
            return
        # The pane takes the keys once its window has the focus.
        focus(panel)
        type_text("x,y")
        key("Return")
        check(wait_for("the variables panel closed", lambda: panel not in visible_windows(), 20) is not None,
              "OK closes the variables panel")

    with private_session_bus(), maple_chosen():
        program = Program(path)
        try:
            if focused_window("system.tex") is None:
                return
            view = wait_for("the document's view", lambda: re.search(r"'(/Document/[^']*)'", gdbus(
                "/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application",
                "ActiveView") or ""), 30)
            # Into the first display, then the end of the document and up into the second.
            key("ctrl+Home", "Down")
            solve_for("the first system")
            key("ctrl+End", "Up")
            solve_for("the system without a solution")
            shot = screenshot("compute-display-system")
            # In plain text there is nothing to compute: the box says so, and so does the client's error.
            key("ctrl+Home")
            key("alt+c", "o", "e")
            box, text = message_box("Warning", 20)
            check(box is not None and "no mathematics here" in text,
                  "Solve > Exact in plain text shows why nothing is computed: %r" % text)
            if box is not None:
                key("Return")
            if view is not None:
                answer = subprocess.run(gdbus_call(view.group(1)) + ["--method", "org.tesvik.Editor.View.SolveExact",
                                                                    "<'x,y'>"], capture_output=True, text=True)
                check(answer.returncode != 0 and "CommandFailed" in answer.stderr and
                      "no mathematics here" in answer.stderr,
                      "a client's SolveExact in plain text answers the reason as an error: %s" % answer.stderr)
            saved = save_and_read(path, original)
            # The paragraphs that took an answer write their displays in the objects' form.
            expected = (b"\\documentclass{article}\n\\begin{document}\nSolve\n\\begin{align*}\nx+y& =3 \\\\\n"
                        b"x-y& =1\n\\end{align*},\nsolution:\n$\\left\\{\nx=2,y=1\\right\\}\n$\nand\n"
                        b"\\begin{align*}\nx+y& =1 \\\\\nx+y& =2\n\\end{align*},\nno solution\nfound.\nhere.\n"
                        b"\\end{document}\n")
            check(saved == expected, "the first system's solution x = 2, y = 1 and the second's answer that it has "
                  "none follow their displays: %r (see %s)" % (saved, shot))
        finally:
            program.stop()


def exit_after_panel(name, document, settings, opener):
    """The panel opened over a document, then the program ended with File > Exit. While the panel is open the program
    does not end: the menu offers no Exit (its letter does nothing) and a client's Application.Quit answers an error.
    Once Escape has closed the panel, File > Exit ends the program with status 0, a changed document's question
    answered No. No sanitizer report comes meanwhile, nor from the exit's leak check."""
    path = fixture_file("panels", "%s-exit.tex" % name.replace(" ", "-"), document)
    run("convert", "-size", "40x30", "xc:red", "png:" + os.path.join(os.path.dirname(path), "red.png"))
    since = program_log_size()
    chosen = maple_chosen(settings) if settings is not None else contextlib.nullcontext()
    with private_session_bus(), chosen:
        program = Program(path)
        try:
            if focused_window(os.path.basename(path)) is None:
                return
            # The menus follow the document once it is the active one.
            wait_for("the document active", lambda: "/Document/" in (gdbus(
                "/Application", "org.freedesktop.DBus.Properties.Get", "org.tesvik.Editor.Application",
                "ActiveDocument") or ""), 30)
            panel = opener()
            check(panel is not None, "the %s opens" % name)
            if panel is None:
                return
            focus(panel)
            what = "%s open, exit" % name
            menu("fx")
            check(ended_with(program, 2) is None, what + ": File > Exit is not offered while the panel is open")
            key("Escape")
            quit_call = subprocess.run(gdbus_call("/Application") + ["--method", "org.tesvik.Editor.Application.Quit"],
                                       capture_output=True, text=True)
            check(quit_call.returncode != 0 and "CommandFailed" in quit_call.stderr and program.running(),
                  what + ": Application.Quit answers an error and the program runs on: %s" % quit_call.stderr.strip())
            focus(panel)
            key("Escape")
            check(wait_for("the panel closed", lambda: panel not in visible_windows(), 10) is not None,
                  what + ": Escape closes the panel")
            before = visible_windows()
            menu("fx")
            # A changed document (a plot inserted) is asked about: No, it goes unsaved.
            question = wait_for("the exit's question or the program's end",
                                lambda: visible_windows() - before or not program.running(), 15)
            if isinstance(question, set):
                focus(question.pop())
                key("alt+n")
            status = ended_with(program, timeout_seconds(20))
            check(status == 0, what + ": File > Exit then ends the program with status 0: %s" % status)
        finally:
            program.stop()
    no_sanitizer_report(since, "%s open, exit" % name)


def panels_then_exit():
    started = time.time()
    for name, document, settings, opener in PANELS:
        exit_after_panel(name, document, settings, opener)
    print("the panels' exit sessions took %.0f s" % (time.time() - started), flush=True)


def formula_drawn(shot_name):
    """A screenshot once the active document's first line shows ink in the colour of math; None (waited for) when
    it does not within the time allowed."""
    def drawn():
        shot = screenshot(shot_name)
        rows, top, bottom = document_ink_line(shot)
        return top is not None and any(math_ink(pixel) for row in rows[top:bottom] for pixel in row) and shot
    return wait_for("a formula drawn", drawn, 10, 0.5)


def style_switch_alias():
    """A formula holding a style switch made with "\\let" opens drawn in the colour of math with no Raw TeX box; a
    word typed after it and saved changes that line alone, the switch kept as written."""
    original = (b"\\documentclass{article}\n\\let\\ds\\displaystyle\n\\begin{document}\n"
                b"Half $x = \\ds\\frac{1}{2}$ here.\n\\end{document}\n")
    path = fixture_file("style-switch", "switch-alias.tex", original)
    program = Program(path)
    try:
        if focused_window("switch-alias.tex") is None:
            return
        shot = formula_drawn("style-switch-alias")
        check(shot is not None, "the formula is drawn in its colour")
        if shot is None:
            return
        check(raw_box_rows(shot) == 0, "the style switch made with \\let draws no Raw TeX box")
        key("ctrl+End")
        type_text(" Done")
        saved = save_and_read(path, original)
        check(saved == original.replace(b"here.\n", b"here. Done\n"), "the typed word alone is saved: %r" % saved)
    finally:
        program.stop()


def style_switch_computed():
    """With Maple running, $\\displaystyle x+x$ selected with real keys and Compute > Simplify: the style switch is no
    part of what is computed, Giac's answer follows the selection and the switch is saved as written."""
    original = b"\\documentclass{article}\n\\begin{document}\nSum $\\displaystyle x+x$ here.\n\\end{document}\n"
    path = fixture_file("style-switch-computed", "switch-simplify.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("switch-simplify.tex") is None or formula_drawn("style-switch-computed") is None:
                return
            # The whole formula, its switch too, selected: the answer goes into it after an equals sign.
            key("ctrl+Home")
            for _ in range(4):
                key("Right")
            for _ in range(4):
                key("shift+Right")
            key("alt+c", "s")
            expected = original.replace(b"x+x$", b"x+x=\\allowbreak 2x$")
            saved = wait_for("the answer saved", lambda: (lambda saved: saved != original and saved)(
                save_and_read(path, original)), 10, 1)
            check(saved == expected, "Simplify of a formula holding a style switch answers 2x: %r" % saved)
        finally:
            program.stop()


def unreachable_address_handed_over():
    """An http address that cannot be reached, handed over to the running program, gets a warning that names it: from
    a sender that leaves only while the warning shows, as a slow second start does, and from a second start. The
    program goes on after each, its document still open, and opens the next document handed over."""
    path = fixture_file("hand-over", "first.tex", FIXTURE.encode())
    address = "http://127.0.0.1:9/unreachable.tex"
    program = Program(path)
    try:
        if focused_window("first.tex") is None:
            return
        settle()
        # The hand-over's own framing: a big-endian length, then the argument.
        sender = socket.socket(socket.AF_UNIX)
        sender.connect(os.path.join(WORK, "runtime", "tesvik350-%d" % os.getuid()))
        sender.sendall(struct.pack(">I", len(address)) + address.encode())
        box, text = message_box("Warning", 20)
        check(box is not None and address in text, "a warning names the address handed over: " + text)
        sender.close()
        settle()
        key("Return")
        time.sleep(timeout_seconds(3))
        check(program.running(), "the program goes on after a sender left while its warning showed")
        if not program.running():
            return
        start_second(address)
        box, text = message_box("Warning", 20)
        check(box is not None and address in text, "a warning names the address a second start handed over: " + text)
        key("Return")
        settle()
        check(program.running(), "the program goes on after the second start's warning")
        check(find_window("first.tex", 5) is not None, "first.tex is still open")
        start_second(fixture_file("hand-over", "next.tex", SLANT_FIXTURE.encode()))
        check(find_window("next.tex", 20) is not None, "a document handed over next opens")
    finally:
        program.stop()


def compute_panel_undo():
    """With Maple chosen, Compute > Solve > Exact on $x+y=3$, x typed in the variables panel and OK: the document's
    view takes the commands again at once, so Edit > Undo (with no click in the document) takes the answer back and
    the saved file is the original."""
    original = b"\\documentclass{article}\n\\begin{document}\n$x+y=3$\n\\end{document}\n"
    path = fixture_file("compute-panel-undo", "undo.tex", original)
    with maple_chosen():
        program = Program(path)
        try:
            if focused_window("undo.tex") is None:
                return
            settle()
            key("ctrl+Home", "Home", "shift+End")
            key("alt+c", "o", "e")
            panel = find_window("Variables", 20, whole=True)
            check(panel is not None, "Solve > Exact asks for the variables")
            if panel is None:
                return
            focus(panel)
            type_text("x")
            key("Return")
            check(wait_for("the variables panel closed", lambda: panel not in visible_windows(), 20) is not None,
                  "OK closes the variables panel")
            # The engine's answer is in once the program has settled.
            settle()
            menu("eu")
            # A disabled Undo leaves the menu open: Escape closes it, so that the save below still runs.
            key("Escape")
            saved = save_and_read(path, original)
            check(saved == original, "Edit > Undo right after the panel's OK takes the answer back: %r" % saved)
        finally:
            program.stop()


GROUPS = {
    "math": [
        math_session,
        constructs_session,
        math_windows,
        math_alphabets,
        math_alphabet_letters,
        typed_math,
        symbol_panels,
        fraction_properties,
        fraction_thick_bar,
        properties_and_request_panel,
    ],
    "paragraphs": [
        lambda: enter_at_paragraph_start(b"29,,0,0,0,1,0"),
        lambda: enter_at_paragraph_start(None),
        lambda: enter_at_paragraph_start(b"garbage"),
        lambda: right_drag_drop("Move"),
        lambda: right_drag_drop("Copy"),
        lambda: right_drag_drop("Cancel"),
    ],
    "editing": [
        edit_session,
        menu_session,
        menu_mnemonics_and_panes,
        read_only_session,
        find_session,
        replace_session,
        replace_by_display_session,
        table_alignment,
        unit_square_metre,
        zoom_dialog,
        go_to_paragraph,
        saved_edits,
        tool_bars_session,
    ],
    "files": [
        automation_over_the_bus,
        lambda: refused_file("picture.tex",
                             lambda path: run("convert", "-size", "64x64", "xc:steelblue", "png:" + path)),
        lambda: refused_file("x.tex", os.makedirs),
        # Named by its whole path, as a file manager gives it: a missing file and a link to itself.
        lambda: refused_file("missing.tex", lambda path: None),
        lambda: refused_file("loop.tex", lambda path: os.symlink(path, path)),
        opening_by_type,
        print_preview,
        page_setup_session,
        recent_documents,
        external_call,
        external_call_inserted,
        object_dialogs_offered,
        workspace_session,
        link_history_and_restart,
        pictures_and_files,
        picture_export,
        text_environment_math,
        raw_words_in_math,
        style_switch_alias,
        menu_keys_after_save_as,
        unreachable_address_handed_over,
    ],
    "frames": [
        frame_figure,
        frame_sheet,
        frame_pasted_elsewhere,
        frame_deleted_not_asked,
        frame_handles,
        frame_resize_undone,
        picture_panned,
        imported_pictures,
        broken_pictures,
        cropped_picture,
        clipboard_pictures,
        frame_copied_alone,
        frame_other_file,
        frame_picture_rewritten,
        picture_faces,
        paper_pictures,
        imported_picture_moved,
        imported_dib,
        inline_picture_words,
    ],
    "tags": [
        tag_function_key_session,
        tex_field_inserted,
    ],
    "tools": [
        auto_substitution,
        typeset_preview,
        spell_check_session,
        open_from_list,
        typesetting_choices,
        citation_session,
        class_and_preamble_dialogs,
        typeset_unsafe_path,
        help_menu_manual,
    ],
    "compute": [
        compute_settings_session,
        compute_menu_dialogs,
        compute_simplify,
        style_switch_computed,
        compute_variables_panel,
        compute_evaluate,
        compute_solve_and_determinant,
        compute_solve_single_roots,
        compute_solve_ode,
        compute_solve_typed_ode,
        compute_numeric_ode_plot,
        compute_stop,
        compute_stop_then_save,
        lambda: compute_stop_then_save(kill=True),
        compute_missing_kernel,
        compute_evaluate_mupad,
        engine_choice_session,
        compute_solve_display_system,
        compute_panel_undo,
    ],
    "automation": [
        automation_gdbus,
        automation_unattended,
    ],
    "plots": [
        plot_rectangular,
        plot_with_mupad,
        plot_copied_as_picture,
        plot_paste_item,
        plot_bad_input,
        plot_engine_killed,
        plot_properties_intervals,
        plot_sheet_at_once,
        plot_point_tool,
        plot_zoomed,
        plot_turned,
        plot_refused_inserts_nothing,
    ],
    "pictures": [
        lambda: new_frame_saved("import"),
        lambda: new_frame_saved("paste"),
        one_bit_picture_green,
        picture_bomb_refused,
        frame_escape_deselects,
        preview_draws_pictures,
        import_dialog_start,
        mupad_plot_in_frame,
        mupad_plot_printed_in_frame,
    ],
    "sanitizer": [
        panels_closed_under,
        lambda: session_end_with_find("SIGTERM"),
        lambda: session_end_with_find("SIGHUP"),
        panels_then_exit,
    ],
}

def main():
    groups = sys.argv[3:] or list(GROUPS)
    unknown = [name for name in groups if name not in GROUPS]
    if unknown:
        print("no such group: " + " ".join(unknown) + "; groups: " + " ".join(GROUPS))
        return 2
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    with Display():
        for name in groups:
            for session in GROUPS[name]:
                session()
    if failures:
        print("%d check(s) failed; screenshots in %s" % (len(failures), WORK))
        return 1
    print("all checks passed; screenshots in " + WORK)
    return 0


if __name__ == "__main__":
    sys.exit(main())
