"""Whole-process times of `pdfprobe` next to the peers on the same work,
the runs of the two taken in turn (ours, peer, ours, peer ...) so that a
drift of the machine's speed touches both alike:

  - every page of render_cases.py (generated here) at 72 and 150 dpi,
    `pdfprobe render --dpi D` next to `mutool draw -r D`;
  - each FILE given as a whole document: `pdfprobe render --pages all`
    next to `mutool draw` of all pages (PPM both), and
    `pdfprobe text --pages all` next to `pdftotext -layout`.

For each pair it prints the medians of processor time (user + system) and
of wall time, and the median of the pair-by-pair ratios ours / peer.

Usage: render_compare.py [--build DIR] [--runs N] [--dpi D ...] [--case NAME ...] [FILE ...]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command):
    """Runs command; returns (processor seconds, wall seconds)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


def compare(label, ours, peer, runs):
    timed(ours)  # warm-up: the files and libraries in the page cache
    timed(peer)
    pairs = []
    for _ in range(runs):
        pairs.append((timed(ours), timed(peer)))
    med = statistics.median
    a_cpu = med(p[0][0] for p in pairs)
    b_cpu = med(p[1][0] for p in pairs)
    a_wall = med(p[0][1] for p in pairs)
    b_wall = med(p[1][1] for p in pairs)
    cpu_ratio = med(p[0][0] / p[1][0] for p in pairs if p[1][0] > 0) if b_cpu > 0 else float("nan")
    wall_ratio = med(p[0][1] / p[1][1] for p in pairs if p[1][1] > 0)
    print("%-28s cpu %.3f / %.3f = %.2f   wall %.3f / %.3f = %.2f" %
          (label, a_cpu, b_cpu, cpu_ratio, a_wall, b_wall, wall_ratio), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--dpi", type=int, action="append")
    parser.add_argument("--case", action="append", help="only these pages of render_cases.py")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    probe = os.path.join(args.build, "bin", "pdfprobe")
    if not os.access(probe, os.X_OK):
        sys.exit("no %s: build the pdfprobe target first" % probe)
    if not shutil.which("mutool"):
        sys.exit("mutool (Debian mupdf-tools) is missing")
    dpis = args.dpi or [72, 150]
    with tempfile.TemporaryDirectory() as scratch:
        cases = os.path.join(scratch, "cases")
        subprocess.run([sys.executable, os.path.join(HERE, "render_cases.py"), cases], check=True)
        names = sorted(n[:-4] for n in os.listdir(cases) if n.endswith(".pdf"))
        for name in names:
            if args.case and name not in args.case:
                continue
            pdf = os.path.join(cases, name + ".pdf")
            for dpi in dpis:
                compare("%s %d dpi" % (name, dpi),
                        [probe, "render", "--dpi", str(dpi), pdf, os.path.join(scratch, "o.ppm")],
                        ["mutool", "draw", "-q", "-r", str(dpi), "-o",
                         os.path.join(scratch, "p.ppm"), pdf], args.runs)
        for pdf in args.files:
            base = os.path.basename(pdf)
            for dpi in dpis:
                compare("%s all pages %d dpi" % (base, dpi),
                        [probe, "render", "--dpi", str(dpi), "--pages", "all", pdf,
                         os.path.join(scratch, "o%d.ppm")],
                        ["mutool", "draw", "-q", "-r", str(dpi), "-o",
                         os.path.join(scratch, "p%d.ppm"), pdf], args.runs)
            if shutil.which("pdftotext"):
                out = os.path.join(scratch, "o.txt")
                compare("%s text" % base,
                        ["sh", "-c", 'exec "$0" text --pages all "$1" > "$2"', probe, pdf, out],
                        ["pdftotext", "-layout", pdf, os.path.join(scratch, "p.txt")], args.runs)


if __name__ == "__main__":
    main()
