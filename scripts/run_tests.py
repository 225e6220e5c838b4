#!/usr/bin/env python3
"""Runs every GoogleTest program of a build tree, each as few processes as the cores allow, and prints the figures.

Usage: run_tests.py BUILD_DIR [--jobs N] [--window | --window-only] [PROGRAM...]

A process per test case (as ctest runs them) spends much of its time starting the program and, under the sanitizers,
the sanitizers' run time; so each program runs whole, or split into GoogleTest shards where a program holds a large
part of all the tests and cores would otherwise wait for it; named PROGRAMs alone run, when given. The programs run
in the build folder, the Qt ones on the offscreen platform. A failing process's output is shown whole. With --window
the window's end-to-end tests (one per group of sessions) run last, side by side, as ctest lists them: each has an X
server and work folder of its own, and spends most of its time waiting for the program; --window-only runs them
alone. The last line counts the test cases: "tests: N passed, N failed, N skipped".

Every timeout, the processes' here and the window sessions' own, is a base value times TESVIK_TIMEOUT_FACTOR, taken
from the environment when set there and otherwise from the load on the cores this run may use: on a busy machine the
same work takes longer, and a test that waits on a condition must not fail for that alone."""

import argparse
import concurrent.futures
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

# A process that runs longer than this (times the timeout factor) has hung: it is ended and counted as failed.
PROCESS_SECONDS = 1500

TIMEOUT_FACTOR = "TESVIK_TIMEOUT_FACTOR"
# The load alone never raises the factor beyond this, which bounds how long a hung process keeps a run waiting.
MOST_FACTOR = 10

# LeakSanitizer's own thread, which stops the others to look for leaks at exit, now and then crashes: the tests all
# passed and no leak was reported, the check just never ran. Such a process's cases run once more, in two processes,
# and fail if the check crashes again.
LEAK_CHECK_CRASH = "LeakSanitizer has encountered a fatal error"


def test_programs(build):
    programs = []
    for folder, folders, files in os.walk(build):
        if os.path.relpath(folder, build).count(os.sep) >= 2:
            folders[:] = []
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith("_tests") and os.access(path, os.X_OK) and os.path.isfile(path):
                programs.append(path)
    return sorted(programs)


def timeout_factor():
    """The factor of every timeout: TESVIK_TIMEOUT_FACTOR when set, otherwise the machine's recent load per core this
    run may use (taskset limits them), at least 1."""
    if os.environ.get(TIMEOUT_FACTOR):
        return float(os.environ[TIMEOUT_FACTOR])
    load = max(os.getloadavg()[:2])
    return min(MOST_FACTOR, max(1.0, round(load / len(os.sched_getaffinity(0)), 1)))


def run_limited(command, seconds, **options):
    """The command's exit code and output (stderr with stdout); one that runs longer than `seconds` is ended, with
    every process it started, and answers -1 with a line saying so."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
                               **options)
    try:
        output, _ = process.communicate(timeout=seconds)
        return process.returncode, output.decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return -1, output.decode(errors="replace") + "\nended after %d seconds\n" % seconds


def window_tests(build):
    """The window groups' tests as ctest lists them: (name, command, seconds allowed before the factor)."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", "-R", "^window_"],
                             capture_output=True, text=True, check=True).stdout
    tests = []
    for test in json.loads(listing).get("tests", []):
        properties = {entry["name"]: entry["value"] for entry in test.get("properties", [])}
        tests.append((test["name"], test["command"], properties.get("TIMEOUT", PROCESS_SECONDS)))
    return tests


def run_window_test(test, environment, factor):
    name, command, seconds = test
    start = time.monotonic()
    code, output = run_limited(command, seconds * factor, env=environment)
    return name, time.monotonic() - start, code, output


def run_window_tests(build, environment, factor):
    """Every window group side by side; the number that passed and failed."""
    tests = window_tests(build)
    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(tests))) as pool:
        futures = [pool.submit(run_window_test, test, environment, factor) for test in tests]
        for future in concurrent.futures.as_completed(futures):
            name, seconds, code, output = future.result()
            print("%-28s %6.1f s" % (name, seconds), flush=True)
            if code == 0:
                passed += 1
            else:
                failed += 1
                print(output, flush=True)
    return passed, failed


def case_count(program, environment):
    listing = subprocess.run([program, "--gtest_list_tests"], env=environment, capture_output=True, text=True,
                             check=True).stdout
    return sum(1 for line in listing.splitlines() if line.startswith("  ") and not line.startswith("   "))


def shards_of(counts, jobs):
    """How many shards each program runs in: about 2 * jobs processes in all, a program's share by its cases."""
    total = sum(counts.values()) or 1
    return {program: max(1, round(count * 2 * jobs / total)) for program, count in counts.items()}


class Run:
    def __init__(self, program, index, total):
        self.program, self.index, self.total = program, index, total
        self.name = os.path.basename(program) + ("" if total == 1 else " %d/%d" % (index + 1, total))
        self.passed = self.failed = self.skipped = 0
        self.output = ""
        self.seconds = 0.0
        self.ok = False

    def __call__(self, build, environment, folder, seconds):
        self.ok, self.output, counts = self.run_once(build, environment, folder, seconds, self.index, self.total)
        if not self.ok and "[  FAILED  ]" not in self.output and LEAK_CHECK_CRASH in self.output:
            # The same cases once more, in two processes that each check for leaks at their exit: the crash comes
            # with a process's size (a whole editing_tests had it three times running on a busy machine, its
            # halves never), and a crash again fails the run.
            outputs = [self.output, "(the leak check crashed; ran again in two halves)"]
            self.ok, counts = True, [0, 0, 0]
            for index in (self.index, self.index + self.total):
                ok, output, half = self.run_once(build, environment, folder, seconds, index, 2 * self.total)
                self.ok = self.ok and ok
                outputs.append(output)
                counts = [a + b for a, b in zip(counts, half)]
            self.output = "\n".join(outputs)
            self.name += " (ran again in halves)"
        self.passed, self.failed, self.skipped = counts
        return self

    def run_once(self, build, environment, folder, seconds, index, total):
        """Runs shard `index` of `total`: whether it passed, its output and its counts of passed, failed and skipped
        cases (a process that fails outside a case counts one failure)."""
        passed = failed = skipped = 0
        environment = dict(environment)
        if total > 1:
            environment.update(GTEST_TOTAL_SHARDS=str(total), GTEST_SHARD_INDEX=str(index))
        report = os.path.join(folder, "%s-%d-%d.json" % (os.path.basename(self.program), index, total))
        start = time.monotonic()
        code, output = run_limited([self.program, "--gtest_brief=1", "--gtest_output=json:" + report],
                                   seconds, cwd=build, env=environment)
        self.seconds += time.monotonic() - start
        if os.path.exists(report):
            with open(report) as f:
                results = json.load(f)
            for suite in results.get("testsuites", []):
                for case in suite.get("testsuite", []):
                    if case.get("failures"):
                        failed += 1
                    elif case.get("result") == "SKIPPED":
                        skipped += 1
                    elif case.get("status") == "RUN":
                        passed += 1
        # A crash, a sanitizer's report or a failure outside a test case: the process fails as a whole.
        ok = code == 0 and failed == 0
        if not ok and failed == 0:
            failed = 1
        return ok, output, [passed, failed, skipped]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--window-only", action="store_true")
    parser.add_argument("programs", nargs="*")
    arguments = parser.parse_intermixed_args()
    build = os.path.abspath(arguments.build)
    factor = timeout_factor()
    print("timeouts times %g (%s; load %.1f on %d cores)" % (factor, TIMEOUT_FACTOR, max(os.getloadavg()[:2]),
                                                               len(os.sched_getaffinity(0))), flush=True)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    environment[TIMEOUT_FACTOR] = str(factor)
    # The window sessions' program runs on their X server, not on the offscreen platform.
    window_environment = dict(os.environ)
    window_environment[TIMEOUT_FACTOR] = str(factor)

    passed = failed = skipped = 0
    if not arguments.window_only:
        programs = test_programs(build)
        if arguments.programs:
            named = {os.path.basename(program): program for program in programs}
            missing = [name for name in arguments.programs if name not in named]
            if missing:
                print("not built in %s: %s" % (build, " ".join(missing)))
                return 1
            programs = [named[name] for name in arguments.programs]
        if not programs:
            print("no test programs in " + build)
            return 1
        counts = {program: case_count(program, environment) for program in programs}
        shards = shards_of(counts, arguments.jobs)
        # The largest shares first, so that no long process starts last.
        runs = sorted((Run(program, index, shards[program]) for program in programs
                       for index in range(shards[program])),
                      key=lambda run: counts[run.program] / run.total, reverse=True)
        failed_runs = []
        with tempfile.TemporaryDirectory() as folder, \
                concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
            futures = [pool.submit(run, build, environment, folder, PROCESS_SECONDS * factor) for run in runs]
            for future in concurrent.futures.as_completed(futures):
                run = future.result()
                print("%-28s %5d passed, %d failed, %d skipped  %6.1f s" %
                      (run.name, run.passed, run.failed, run.skipped, run.seconds), flush=True)
                if not run.ok:
                    failed_runs.append(run)
        for run in failed_runs:
            print("\n===== %s failed:\n%s" % (run.name, run.output), flush=True)
        passed = sum(run.passed for run in runs)
        failed = sum(run.failed for run in runs)
        skipped = sum(run.skipped for run in runs)
    if arguments.window or arguments.window_only:
        window_passed, window_failed = run_window_tests(build, window_environment, factor)
        passed += window_passed
        failed += window_failed
    print("tests: %d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
