#!/usr/bin/env python3
"""Makes the pictures of the user's manual (docs/manual/images/) from the real program on an X display of its own,
with the window test's sessions and helpers: each picture is what a person sees after the keys named beside it.

Usage: manual_pictures.py PROGRAM WORK_FOLDER IMAGE_FOLDER (`make manual-pictures`). Needs what the window test
needs (Xvfb, xdotool, ImageMagick)."""

import os
import shutil
import sys
import time

PROGRAM, WORK, IMAGES = (os.path.abspath(argument) for argument in sys.argv[1:4])
# The window test reads its program and work folder from its command line.
sys.argv = [sys.argv[0], PROGRAM, WORK]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import window_test as w  # noqa: E402

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "ENU", "samples", "sample.tex")
COMPUTE_DOCUMENT = (b"\\documentclass{article}\n\\begin{document}\n\\section{Computing}\n"
                    b"Select the sum and choose Compute, Simplify: $x+x$\n\n"
                    b"The square $x^{2}$ as a plot.\n\\end{document}\n")


def keep(shot, name, crop=None):
    """The screenshot as the manual's picture `name`, cut to the rectangle (x, y, width, height) when one is given."""
    target = os.path.join(IMAGES, name + ".png")
    if crop:
        w.run("convert", shot, "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage", target)
    else:
        shutil.copyfile(shot, target)
    print("made " + target, flush=True)


def window_picture():
    """The sample document as `make run` opens it."""
    path = w.fixture_file("manual-window", "sample.tex", w.read(SAMPLE))
    program = w.Program(path)
    try:
        if w.focused_window("sample.tex") is None:
            return
        time.sleep(2)
        keep(w.screenshot("manual-window"), "window", (0, 0, 1280, 640))
    finally:
        program.stop()


def compute_pictures():
    """Compute > Simplify on $x+x$, then Compute > Plot 2D > Rectangular on $x^{2}$, with the Maple engine."""
    path = w.fixture_file("manual-compute", "computing.tex", COMPUTE_DOCUMENT)
    with w.maple_chosen():
        program = w.Program(path)
        try:
            if w.focused_window("computing.tex") is None:
                return
            time.sleep(3)
            # Line 1 (after the heading): past the sentence and the colon's blank, over x, + and x.
            w.select_math(len("Select the sum and choose Compute, Simplify: "), 3, line=1)
            w.key("alt+c", "s")
            time.sleep(4)
            keep(w.screenshot("manual-simplify"), "simplify", (0, 0, 1280, 420))
            w.select_math(len("The square "), 3, line=2)
            w.key("alt+c", "2", "r")
            time.sleep(8)
            keep(w.screenshot("manual-plot"), "plot", (0, 0, 1280, 900))
        finally:
            program.stop()


def topic_index_picture():
    """Help > Topic Index with the topics of "index.dat", the topic Tables typed and its third entry chosen."""
    path = w.fixture_file("manual-topics", "sample.tex", w.read(SAMPLE))
    program = w.Program(path)
    try:
        if w.focused_window("sample.tex") is None:
            return
        time.sleep(2)
        w.menu("hd")
        dialog = w.find_window("Topic Index", 10)
        if dialog is None:
            w.check(False, "Help > Topic Index opens its dialog")
            return
        w.focus(dialog)
        w.type_text("Tables")
        w.key("Tab", "Tab", "Down", "Down", "Down")
        keep(w.screenshot("manual-topic-index", dialog), "topic-index")
        w.key("Escape")
    finally:
        program.stop()


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    os.makedirs(IMAGES, exist_ok=True)
    with w.Display():
        for picture in (window_picture, compute_pictures, topic_index_picture):
            picture()
    if w.failures:
        print("%d picture(s) not made: %s" % (len(w.failures), "; ".join(w.failures)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
