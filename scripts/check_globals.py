#!/usr/bin/env python3
"""Fails on a mutable namespace-scope variable or static data member defined in the objects given, naming it and the
source that defines it.

Usage: check_globals.py --source-root SRC --list LIST OBJECT...

The candidates are the object symbols that the objects define in writable data (.data, .bss and their thread-local
and per-symbol variants, not .data.rel.ro), less what the compiler makes itself (guard variables, vtables, typeinfo,
personality references, switch tables), the standard library's and Qt's, and function-local statics, which are no
namespace-scope variables. A constant object lands there too when its initialiser runs at start-up (a const
std::vector or std::string), so each candidate's definition is read in the sources its object was compiled from
(the ones a merged unit includes, or the headers under SRC for an inline variable): a definition that makes the
object itself const (const or constexpr, applied to the pointer itself for a pointer) passes.

LIST names the globals still to go, one a line as "name path" (path from SRC's parent, "#" starts a comment): they
pass, and a listed one that is no longer there fails, so that the list only shrinks."""

import argparse
import os
import re
import subprocess
import sys

# objdump -t: value, seven flag characters, section, tab, size, name.
SYMBOL_LINE = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (?:\.hidden |\.protected |\.internal )?(\S+)$")
WRITABLE_SECTION = re.compile(r"^(\.(t?data|t?bss)(\..*)?|\*COM\*)$")
# Mangled prefixes of what the compiler makes: guard variables, vtables, VTTs, typeinfo and its names, thread-local
# wrappers; function-local entities (_ZZ); the standard library's own.
GENERATED_PREFIXES = ("_ZGV", "_ZTV", "_ZTT", "_ZTI", "_ZTS", "_ZTH", "_ZTW", "_ZZ", "_ZSt", "_ZNSt", "_ZN9__gnu_cxx",
                      "_ZNKSt", "DW.ref.", "__")
QT_GENERATED = re.compile(r"qt_meta_|staticMetaObject")
ANONYMOUS = "(anonymous namespace)::"
# Words before a name that make the text an expression or a statement, not a declaration.
NOT_DECLARATION = {"return", "case", "throw", "delete", "goto", "else", "do", "co_return", "co_yield", "co_await",
                   "sizeof", "new", "operator", "typedef", "using", "friend", "enum", "public", "private",
                   "protected", "struct", "class", "union"}
# Words that may stand among a declaration's specifiers without being its type's.
SPECIFIERS = {"static", "inline", "extern", "thread_local", "constinit", "volatile", "mutable", "register"}


def writable_objects(objects):
    """(mangled, object) of every object symbol the objects define in writable data."""
    found, path = [], None
    listing = subprocess.run(["objdump", "-t"] + objects, check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        header = re.match(r"^(.+):\s+file format ", line)
        if header:
            path = header.group(1)
            continue
        match = SYMBOL_LINE.match(line)
        # A thread-local object's symbol has a type of its own, which objdump shows as no flag.
        if not match or not WRITABLE_SECTION.match(match.group(2)) or not (
                "O" in match.group(1) or match.group(2).startswith((".tdata", ".tbss")) and
                not re.search(r"[dDfF]", match.group(1))):
            continue
        mangled = match.group(3)
        if mangled.startswith(GENERATED_PREFIXES) or "." in mangled or QT_GENERATED.search(mangled):
            continue
        found.append((mangled, path))
    return found


def demangle(names):
    if not names:
        return []
    result = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True, capture_output=True, text=True)
    return result.stdout.splitlines()


def object_sources(path, source_root):
    """The sources an object was compiled from: those a merged unit includes, or the one its path names under the
    target's folder; all of SRC's when neither is known."""
    unit = path[:-2] if path.endswith(".o") else None
    if unit and unit.endswith(".cxx") and os.path.exists(unit):
        with open(unit, encoding="utf-8") as text:
            return re.findall(r'^#include "([^"]+)"', text.read(), re.M)
    match = re.search(r"/CMakeFiles/[^/]+\.dir/(.+)\.o$", path)
    if match and os.path.exists(os.path.join(source_root, match.group(1))):
        return [os.path.join(source_root, match.group(1))]
    return project_files(source_root, ".cpp")


def project_files(source_root, extension):
    return sorted(os.path.join(folder, name) for folder, _, names in os.walk(source_root) for name in names
                  if name.endswith(extension))


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked (lengths kept)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
                         r'|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.S | re.M)
    return pattern.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def without_template_arguments(tokens):
    """The tokens with every balanced <...> removed; None when they do not balance."""
    kept, depth = [], 0
    for token in tokens:
        if token == "<":
            depth += 1
        elif token == ">":
            depth -= 1
            if depth < 0:
                return None
        elif depth == 0:
            kept.append(token)
    return kept if depth == 0 else None


def declared_const(prefix):
    """Whether the text before a declared name makes the object const; None when it is no declaration."""
    prefix = re.sub(r"\[\[.*?\]\]", " ", prefix)
    tokens = re.findall(r"\w+|::|&&|[^\w\s]", prefix)
    # The qualifier of a static data member's definition (C::s_name) belongs to the name.
    while len(tokens) >= 2 and tokens[-1] == "::" and re.match(r"\w+$", tokens[-2]):
        tokens = tokens[:-2]
    tokens = without_template_arguments(tokens)
    if not tokens or any(not re.match(r"\w+$", token) and token not in ("::", "*", "&", "&&") for token in tokens):
        return None
    words = [token for token in tokens if re.match(r"\w+$", token)]
    if any(word in NOT_DECLARATION for word in words) or not any(
            word not in SPECIFIERS and word not in ("const", "constexpr") for word in words):
        return None
    if "constexpr" in words:
        return True
    operators = [index for index, token in enumerate(tokens) if token in ("*", "&", "&&")]
    if operators and tokens[operators[-1]] == "*":
        return "const" in tokens[operators[-1] + 1:]
    return "const" in tokens


def definitions(name, files, texts):
    """(path, const) of each declaration of the name in the files, definitions before extern declarations."""
    found = []
    for path in files:
        if path not in texts:
            with open(path, encoding="utf-8", errors="replace") as source:
                texts[path] = code_only(source.read())
        text = texts[path]
        # The name declared as an object, or as a pointer to a function: "R (*name)(...)", "R (* const name)(...)".
        name_pattern = re.escape(name)
        pattern = r"(?<![\w.])(?:(\(\s*\*\s*(const\s+)?)" + name_pattern + r"\s*\)|" + name_pattern + \
            r"\s*(?:\[[^\]]*\]\s*)*[=;{(,])"
        for match in re.finditer(pattern, text):
            start = max(text.rfind(mark, 0, match.start()) for mark in ";{}")
            # A label (public:, private:) ends the text before a declaration too.
            labels = list(re.finditer(r"(?<!:):(?!:)", text[start + 1:match.start()]))
            prefix = text[start + 1:match.start()][labels[-1].end() if labels else 0:]
            const = declared_const(prefix)
            if const is not None and match.group(1):
                const = match.group(2) is not None
            if const is not None:
                found.append((re.search(r"\bextern\b", prefix) is not None, path, const))
    return [(path, const) for _, path, const in sorted(found, key=lambda entry: entry[0])]


def read_list(path):
    entries = set()
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) != 2:
                sys.exit(f"{path}:{number}: expected \"name path\"")
            entries.add(tuple(line))
    return entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("objects", nargs="+")
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.source_root)
    shown_from = os.path.dirname(root)

    candidates = writable_objects(arguments.objects)
    names = demangle([mangled for mangled, _ in candidates])
    texts, headers, mutable, unknown = {}, None, set(), set()
    for (mangled, path), full_name in zip(candidates, names):
        # clang tags a variable of a type with an ABI tag (std::string) as GCC tags only functions: not the source's name.
        shown = re.sub(r"\[abi:\w+\]", "", full_name.replace(ANONYMOUS, ""))
        bare = shown.split("::")[-1]
        found = definitions(bare, object_sources(path, root), texts)
        if not found:
            headers = headers if headers is not None else project_files(root, ".h")
            found = definitions(bare, headers, texts)
        if not found:
            unknown.add((shown, os.path.relpath(path)))
            continue
        source, const = found[0] if all(const for _, const in found) else next(
            entry for entry in found if not entry[1])
        if not const:
            mutable.add((shown, os.path.relpath(source, shown_from)))

    allowed = read_list(arguments.list)
    failures = [f"{source}: {name} is a mutable global"
                for name, source in sorted(mutable - allowed, key=lambda entry: entry[1])]
    failures += [f"{obj}: {name} is in writable data and its definition was not found" for name, obj in sorted(unknown)]
    failures += [f"{arguments.list}: {name} ({source}) is no longer a mutable global there: remove its line"
                 for name, source in sorted(allowed - mutable)]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
