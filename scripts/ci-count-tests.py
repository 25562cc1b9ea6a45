#!/usr/bin/env python3
"""Counts the CTest entries and the GoogleTest cases they run.

    scripts/ci-count-tests.py BUILD_DIR

Each entry's command is asked for its cases with --gtest_list_tests (its
--gtest_filter kept); the union per executable is compared with the
executable's whole list, so a case that two entries run, or that no entry
runs, shows up.
"""
import collections
import json
import subprocess
import sys


def list_cases(command):
    """The cases COMMAND would run, or None if it is not a GoogleTest program."""
    try:
        with open(command[0], "rb") as f:
            if f.read(4) != b"\x7fELF":
                return None
    except OSError:
        return None
    args = [a for a in command[1:] if a.startswith("--gtest_filter")]
    try:
        out = subprocess.run([command[0], *args, "--gtest_list_tests"],
                             capture_output=True, text=True, timeout=120).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    cases, suite = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        elif suite:
            cases.append(suite + line.split("#")[0].strip())
    return cases


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    info = json.loads(subprocess.run(["ctest", "--show-only=json-v1"], cwd=build,
                                     capture_output=True, text=True, check=True).stdout)
    tests = info.get("tests", [])
    runs = collections.Counter()
    exes = set()
    other = 0
    for t in tests:
        cmd = t.get("command") or []
        cases = list_cases(cmd) if cmd else None
        if cases is None:
            other += 1
            continue
        exes.add(cmd[0])
        for c in cases:
            runs[(cmd[0], c)] += 1
    whole = 0
    missing = 0
    for exe in exes:
        all_cases = list_cases([exe]) or []
        whole += len(all_cases)
        missing += sum(1 for c in all_cases if (exe, c) not in runs)
    twice = sum(1 for n in runs.values() if n > 1)
    print(f"CTest entries: {len(tests)} ({other} not GoogleTest programs)")
    print(f"GoogleTest cases: {whole} in {len(exes)} programs; entries run "
          f"{sum(runs.values())} ({twice} in more than one entry, {missing} in none)")


if __name__ == "__main__":
    main()
