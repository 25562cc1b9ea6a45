#!/usr/bin/python3
"""The CPU time of one uiprobe start to quit, which the tests pay some 1,700
times in a full run: the median user + system time of RUNS starts, and with
--baseline another build's uiprobe started in turn with it, its median and
the median of the pair-by-pair ratio.

  bench/uiprobe_start_bench.py [--build DIR] [--runs N] [--baseline UIPROBE]
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile


def cpu_ms(probe, folder, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([probe, "start", "--", "quit"], cwd=folder, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return 1000.0 * ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--baseline")
    args = parser.parse_args()
    probe = os.path.join(args.build, "bin", "uiprobe")
    for program in [probe] + ([args.baseline] if args.baseline else []):
        if not os.access(program, os.X_OK):
            sys.exit(f"no {program}: build the uiprobe target")
    # The session makes its own runtime folder when it has none.
    env = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
    load_before = os.getloadavg()
    reader, baseline = [], []
    with tempfile.TemporaryDirectory() as folder:
        # The reader's settings, logs and data stay in the scratch folder,
        # out of the user's, and every run finds the same ones.
        home = os.path.join(folder, "home")
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        cpu_ms(probe, folder, env)  # warm-up, not counted
        for _ in range(args.runs):
            reader.append(cpu_ms(probe, folder, env))
            if args.baseline:
                baseline.append(cpu_ms(args.baseline, folder, env))
    print(f"uiprobe start to quit    median {statistics.median(reader):7.1f} ms CPU")
    if baseline:
        ratios = [r / b for r, b in zip(reader, baseline) if b > 0]
        print(f"baseline start to quit   median {statistics.median(baseline):7.1f} ms CPU")
        print(f"ratio uiprobe/baseline   median {statistics.median(ratios):7.3f}")
    after = os.getloadavg()
    print("load average             before %.2f %.2f %.2f, after %.2f %.2f %.2f"
          % (load_before + after))


if __name__ == "__main__":
    main()
