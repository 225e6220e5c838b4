#!/usr/bin/env python3
"""prelude_compile.py [--syntax-only] COMPILER ARGUMENTS...: clang's compile of one source alone, over a precompiled
prelude of outside headers whenever that cannot change the verdict.

A build that compiles every source alone is the check that each compiles on its own, so it cannot precompile what the
sources include for them the usual way: a precompiled header is read before the source, and a source that forgot an
include would compile over it. Most of a unit's time is the standard library's, Qt's and GoogleTest's headers all the
same. This launcher keeps the check exact and spares most of that time:

- it asks the preprocessor which headers the source reaches on its own (a twentieth of a compile);
- of the preludes below, it takes the largest whose headers the source reaches all by itself, and only if nothing but
  includes stands before the source's last include (no code or macro that an earlier prelude would precede);
- the source then compiles over that prelude, precompiled once per set of flags in the build folder (preludes/):
  every declaration the prelude brings, the source brings too, and the outside headers do not depend on the order
  they come in, so it compiles exactly when it compiles alone. The project's own headers are never in a prelude.
A source given a header of the project to include first (`-include`, the build's proof that the header compiles on
its own) gets a prelude whose headers that header reaches by itself, and only if nothing but includes stands before
the header's last include: then the header, which comes right after the prelude, compiles exactly when it compiles
alone, and the source after it too. The header check proves the other headers, each over what it reaches itself.
Where several sources begin with the same header (a test fixture, a header that several sources implement), that
header is precompiled too, once, over the prelude: the same start of each of them, so nothing changes but the time.
Without a prelude that fits, or should the compile over one fail, the source is compiled alone: that verdict stands.
With --syntax-only the source is checked to its syntax (the header check's units) and the object left empty.
"""
import fcntl
import hashlib
import json
import os
import re
import subprocess
import sys

STANDARD = ["memory", "string", "vector", "map", "functional"]
QT_CORE = ["QtCore/qstring.h", "QtCore/qobject.h"]
QT_WIDGETS = ["QtWidgets/qwidget.h"]
GTEST = ["gtest/gtest.h"]
# Largest first: the first whose headers the source reaches all by itself serves. The smaller ones serve the sources
# below the shell, most of which reach a few of the standard headers only.
PRELUDES = [
    ("widgets-gtest", STANDARD + QT_CORE + QT_WIDGETS + GTEST),
    ("widgets", STANDARD + QT_CORE + QT_WIDGETS),
    ("core-gtest", STANDARD + QT_CORE + GTEST),
    ("core", STANDARD + QT_CORE),
    ("standard-gtest", STANDARD + GTEST),
    ("standard", STANDARD),
    ("sequences", ["memory", "string", "vector"]),
    ("strings", ["memory", "string"]),
    ("text", ["string"]),
]
FOLDER = "preludes"
SHARED_FIRST_HEADERS = "shared_first_headers.txt"


def split_command(arguments):
    """The compile's flags that a prelude must share (no output, dependency file, source or forced include, and no
    include root: a prelude holds outside headers only), its output and its source."""
    flags, output, source = [], None, None
    skip_next = False
    for index, argument in enumerate(arguments):
        if skip_next:
            skip_next = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ", "-include"):
            if argument == "-o":
                output = arguments[index + 1]
            skip_next = True
            continue
        if argument in ("-c", "-MD", "-MMD", "-fsyntax-only") or argument.startswith("-I"):
            continue
        if not argument.startswith("-") and re.search(r"\.(cpp|cxx|cc)$", argument):
            source = argument
            continue
        flags.append(argument)
    return flags, output, source


def reached_headers(compiler, arguments, source, first):
    """Every file the source reaches alone, and every file its first header `first` (None for none) reaches by itself
    (the header and the files it includes), resolved as the compiler finds them."""
    command = [compiler]
    skip_next = False
    for index, argument in enumerate(arguments):
        if skip_next:
            skip_next = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ", "-include"):
            skip_next = True
            continue
        if argument in ("-c", "-MD", "-MMD", "-fsyntax-only") or argument == source:
            continue
        command.append(argument)
    # The preprocessor's tree of includes (-H, one line per file entered, dots for its depth) of a unit that includes
    # the first header, then the source: the first header's branch is what it reaches by itself.
    unit = "".join(f'#include "{os.path.abspath(path)}"\n' for path in (first, source) if path)
    result = subprocess.run(command + ["-x", "c++", "-E", "-H", "-o", os.devnull, "-w", "-"], input=unit,
                            capture_output=True, text=True)
    if result.returncode != 0:
        return None, None
    entries = [(len(m.group(1)), os.path.realpath(m.group(2)))
               for m in re.finditer(r"^(\.+) (.+)$", result.stderr, flags=re.M)]
    everything = {path for _, path in entries}
    if not first:
        return everything, None
    # The tree also lists the files the compiler reads for its flags (the sanitizers' lists), before the unit's own.
    header = os.path.realpath(first)
    start = next((index for index, entry in enumerate(entries) if entry == (1, header)), None)
    if start is None:
        return everything, None
    end = next((index for index in range(start + 1, len(entries)) if entries[index][0] == 1), len(entries))
    return everything, {path for _, path in entries[start:end]}


def first_header(arguments):
    """The project's header that the build includes before the source (its `-include`), or None."""
    return next((arguments[index + 1] for index, argument in enumerate(arguments[:-1]) if argument == "-include"), None)


def only_includes_before_last_include(source):
    """Whether nothing but includes (and comments) precedes the source's last include."""
    with open(source, encoding="utf-8", errors="replace") as file:
        text = file.read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    lines = [re.sub(r"//.*", "", line).strip() for line in text.splitlines()]
    includes = [index for index, line in enumerate(lines) if line.startswith("#include")]
    if not includes:
        return True
    return all(not line or line.startswith("#include") or line == "#pragma once" for line in lines[: includes[-1]])


def resolve(compiler, flags, header):
    """The file the compiler takes for `#include <header>` with these flags, or None."""
    result = subprocess.run([compiler] + flags + ["-x", "c++", "-M", "-MF", "-", "-w", "-"],
                            input=f"#include <{header}>\n", capture_output=True, text=True)
    if result.returncode != 0:
        return None
    paths = result.stdout.replace("\\\n", " ").split(":", 1)[-1].split()
    # The dependencies also name files the compiler reads for its flags (the sanitizers' lists).
    return next((os.path.realpath(path) for path in paths if path.endswith("/" + header)), None)


def prelude_headers(compiler, flags, folder, key):
    """The resolved headers of each prelude for this set of flags (None where one is missing), found once."""
    path = os.path.join(folder, key + ".json")
    if os.path.exists(path):
        with open(path) as file:
            return json.load(file)
    names = sorted({header for _, headers in PRELUDES for header in headers})
    found = {name: resolve(compiler, flags, name) for name in names}
    table = {prelude: ([found[h] for h in headers] if all(found[h] for h in headers) else None)
             for prelude, headers in PRELUDES}
    write_atomically(path, json.dumps(table).encode())
    return table


def write_atomically(path, data):
    temporary = f"{path}.{os.getpid()}"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def precompile(pch, text, command, stale=None):
    """`text` precompiled into `pch` by `command` (the compiler and its flags), made under a lock by the first compile
    that needs it; made again when it is still the one found stale (modified time `stale`): a header in it changed
    since. None when it cannot be made (the source compiled alone then says why)."""
    with open(pch + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if stale is not None and os.path.exists(pch) and os.path.getmtime(pch) == stale:
            os.remove(pch)
        if not os.path.exists(pch):
            header = pch[: -len(".pch")] + ".h"
            write_atomically(header, text.encode())
            temporary = f"{pch}.{os.getpid()}"
            made = subprocess.run(command + ["-x", "c++-header", header, "-o", temporary], capture_output=True)
            if made.returncode != 0:
                return None
            os.replace(temporary, pch)
    return pch


def shared_first_headers():
    """The headers that more than one source includes first (the build writes them at configuration)."""
    try:
        with open(SHARED_FIRST_HEADERS) as file:
            return {line.strip() for line in file}
    except FileNotFoundError:
        return set()


def compile_over(compiler, pch, arguments, syntax_only):
    command = [compiler, "-include-pch", pch] + arguments + (["-fsyntax-only"] if syntax_only else [])
    return subprocess.run(command, capture_output=True)


def compile_alone(compiler, arguments, syntax_only):
    if syntax_only:
        return subprocess.run([compiler] + arguments + ["-fsyntax-only"]).returncode
    return subprocess.run([compiler] + arguments).returncode


def main():
    arguments = sys.argv[1:]
    syntax_only = arguments[0] == "--syntax-only"
    if syntax_only:
        arguments = arguments[1:]
    compiler, arguments = arguments[0], arguments[1:]
    flags, output, source = split_command(arguments)

    status, pch = None, None
    first = first_header(arguments) if source else None
    subject = first or source
    if subject and only_includes_before_last_include(subject):
        reached, reached_by_first = reached_headers(compiler, arguments, source, first)
        if first:
            reached = reached_by_first
        folder = FOLDER
        os.makedirs(folder, exist_ok=True)
        # One set of preludes for each set of flags (and each version of the preludes' list).
        key = hashlib.sha1("\0".join([compiler] + flags + [repr(PRELUDES)]).encode()).hexdigest()[:16]
        table = prelude_headers(compiler, flags, folder, key)
        chosen = next((prelude for prelude, headers in table.items()
                       if reached is not None and headers and all(h in reached for h in headers)), None)
        layers = []
        if chosen:
            headers = dict(PRELUDES)[chosen]
            layers.append((os.path.join(folder, f"{key}-{chosen}.pch"),
                           "".join(f"#include <{h}>\n" for h in headers), [compiler] + flags))
            if first and os.path.realpath(first) in shared_first_headers():
                # Several sources begin with this header: the prelude and the header are the same start of each,
                # so that start is precompiled once, over the prelude's.
                includes = [argument for argument in arguments if argument.startswith("-I")]
                header = os.path.realpath(first)
                first_key = hashlib.sha1("\0".join([layers[0][0]] + includes + [header]).encode()).hexdigest()[:16]
                layers.append((os.path.join(folder, f"{first_key}-first.pch"), f'#include "{header}"\n',
                               [compiler, "-include-pch", layers[0][0]] + flags + includes))
        # Each layer over the one before: a layer that cannot be made leaves the source over the last one made.
        for path, text, command in layers:
            made = precompile(path, text, command)
            if made is None:
                break
            pch = made
        if pch:
            over_prelude = compile_over(compiler, pch, arguments, syntax_only)
            if over_prelude.returncode != 0 and re.search(rb"precompiled|PCH file", over_prelude.stderr):
                path, text, command = next(layer for layer in layers if layer[0] == pch)
                pch = precompile(path, text, command, stale=os.path.getmtime(pch))
                over_prelude = compile_over(compiler, pch, arguments, syntax_only) if pch else over_prelude
            if pch and over_prelude.returncode == 0:
                sys.stdout.buffer.write(over_prelude.stdout)
                sys.stderr.buffer.write(over_prelude.stderr)
                status = 0
    if status is None:
        status = compile_alone(compiler, arguments, syntax_only)
        if status == 0 and pch:
            # Never expected: it would mean the prelude changed what the source means.
            print(f"{source}: compiled alone, not over {pch}", file=sys.stderr)
    if status == 0 and syntax_only and output:
        open(output, "w").close()
    return status


if __name__ == "__main__":
    sys.exit(main())
