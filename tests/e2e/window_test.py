#!/usr/bin/env python3
"""The program as a person uses it: started on an X display of its own with a LaTeX file, edited with real key
events, saved from the File menu; the screenshots are read by OCR and the saved file is compared byte for byte.

Usage: window_test.py PROGRAM WORK_FOLDER. Needs Xvfb, xdotool, ImageMagick and tesseract. The screenshots stay in
the work folder."""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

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


class Display:
    """An Xvfb server on the first free display number."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.name = ":" + answer.readline().strip()
        os.environ["DISPLAY"] = self.name
        return self

    def __exit__(self, *unused):
        self.server.terminate()
        self.server.wait()


class Program:
    """The program started on a file with a home, settings and runtime folder of its own."""

    def __init__(self, path):
        environment = dict(os.environ)
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                             ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CACHE_HOME", "cache")):
            environment[name] = os.path.join(WORK, folder)
            os.makedirs(environment[name], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(WORK, "program.log"), "a")
        self.process = subprocess.Popen([PROGRAM, path], env=environment, stdout=self.log, stderr=self.log)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def find_window(title, seconds=30, whole=False):
    """The X window whose title starts with the text (is the text, with `whole`; xdotool ignores case), once it
    shows."""
    pattern = "^" + re.escape(title) + ("$" if whole else "")
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def screenshot(name):
    path = os.path.join(WORK, name + ".png")
    run("import", "-window", "root", path)
    return path


def ocr_words(path):
    # Tesseract reads the screen's small type well only enlarged.
    large = path[:-4] + "-large.png"
    run("convert", path, "-colorspace", "Gray", "-resize", "200%", large)
    # One thread: tesseract's worker threads spin while they wait, and on a busy machine they stall each other.
    text = " ".join(run("tesseract", large, "-", "--psm", "3", env=dict(os.environ, OMP_THREAD_LIMIT="1")).split())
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


def key(*keys):
    run("xdotool", "key", "--delay", "80", *keys)
    time.sleep(0.3)


def type_text(text):
    run("xdotool", "type", "--delay", "80", text)
    time.sleep(0.3)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def save_and_read(path, previous):
    """File > Save through the menu's mnemonics; the file once it has been written again."""
    before = os.stat(path).st_mtime_ns
    key("alt+f")
    key("s")
    # The save replaces the file by a complete new one: once it has changed it holds all it will.
    deadline = time.time() + 15
    while time.time() < deadline:
        if os.stat(path).st_mtime_ns != before or read(path) != previous:
            return read(path)
        time.sleep(0.05)
    return read(path)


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
        deadline = time.time() + 30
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


def find_session():
    """Edit > Find: the pattern typed into the dialog's pane is found and selected in the document, which takes no
    input while the dialog is open and all of it again once the dialog is closed."""
    folder = os.path.join(WORK, "find")
    os.makedirs(folder)
    path = os.path.join(folder, "find.tex")
    original = b"\\documentclass{article}\n\\begin{document}\nalpha beta gamma\n\\end{document}\n"
    with open(path, "wb") as f:
        f.write(original)
    program = Program(path)
    try:
        window = find_window("find.tex")
        check(window is not None, "a window shows find.tex")
        if window is None:
            return
        run("xdotool", "windowfocus", "--sync", window)
        key("alt+e")
        key("f")
        dialog = find_window("Find", 10, whole=True)
        check(dialog is not None, "Edit > Find opens the find dialog")
        if dialog is None:
            return
        time.sleep(0.5)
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
        time.sleep(0.5)
        check(run("xdotool", "getwindowfocus").strip() == dialog, "a click into the document leaves the dialog active")
        screenshot("find-found")
        key("Escape")
        time.sleep(0.5)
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
        deadline = time.time() + 30
        while True:
            shot = screenshot("refused-" + name)
            text, _ = ocr_words(shot)
            if "cannot be opened" in text or time.time() > deadline:
                break
            time.sleep(0.5)
        check(name in text and "cannot be opened" in text, "a message names " + name + " and says why")
        check(find_window(name, 1) is None, "no window for " + name + " stays open")
        key("Return")
        time.sleep(1)
        check(program.running(), "the program goes on after refusing " + name)
        check(sorted(os.listdir(folder)) == before, "nothing is written beside " + name)
        check(content is None or read(path) == content, name + " is unchanged")
    finally:
        program.stop()


# Files that a save once damaged: each opened, "Zq " typed where the caret stands (the start of the first
# paragraph) and saved must come back as it was with the typed word alone: (name, file, the text the word goes before).
SAVED_EDITS = (
    ("class-lines.tex", "\\documentclass[%\n  a4paper%\n]{article}\n\\usepackage{amsmath}\n\\usepackage[T1]{fontenc}\n"
     "\\begin{document}\nFirst paragraph\nof words.\n\nSecond paragraph.\n\\end{document}\n", "First paragraph"),
    ("mark.tex", "\ufeff\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\nSome text.\n"
     "\\end{document}\n", "Some text"),
    ("fragment.tex", "\\section{Results}\nThe fragment's text\nover two lines.\n\nMore text.\n", "Results"),
    ("class-line.tex", "\\documentclass{article}\n", "\\documentclass"),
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
            expected = original.replace(before.encode(), b"Zq " + before.encode(), 1)
            check(saved == expected, name + " saved with the typed word alone")
            if saved != expected:
                print(saved.decode(errors="replace"))
        finally:
            program.stop()


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    with Display():
        edit_session()
        find_session()
        saved_edits()
        refused_file("picture.tex", lambda path: run("convert", "-size", "64x64", "xc:steelblue", "png:" + path))
        refused_file("x.tex", os.makedirs)
        # Named by its whole path, as a file manager gives it: a missing file and a link to itself.
        refused_file("missing.tex", lambda path: None)
        refused_file("loop.tex", lambda path: os.symlink(path, path))
    if failures:
        print("%d check(s) failed; screenshots in %s" % (len(failures), WORK))
        return 1
    print("all checks passed; screenshots in " + WORK)
    return 0


if __name__ == "__main__":
    sys.exit(main())
