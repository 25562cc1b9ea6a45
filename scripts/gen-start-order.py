#!/usr/bin/env python3
"""Writes the list of the reader's start for its link: the text sections
of the program's functions that run from exec to its first picture, which
the link puts together at the head of the text (kl_link_start_order in
cmake/PagoryStartOrder.cmake).

    scripts/gen-start-order.py BUILD > shell/startup/start_order.ld

BUILD is a Release build of the tree made with Ninja (its bin/kelstreader
and the objects and archives its link takes). The script runs the reader under callgrind on a one-page file
(bench/paging_pages.py) in a private Xvfb and home, ends it at the main
thread's first put of a picture, and lists every function of the program
that ran on any thread by then, in the order of its address in the reader
now. Needs valgrind, Xvfb, cc and objdump.

The reader's functions are compiled one section each, so a function whose
section is named here is read with the others of the start, in a handful
of pages, instead of one page fault each across the whole program. A name
the code no longer has matches nothing, and a function added since goes
with the rest of the text: run the script again when the start changes
much.
"""
import os
import re
import subprocess
import sys
import tempfile

# Ends the process at the main thread's first put: what ran by then is the
# start.
STOPPER = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>
typedef int (*put_fn)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
int XShmPutImage(void* d, unsigned long w, void* gc, void* im, int sx, int sy, int dx, int dy,
                 unsigned wd, unsigned ht, int ev) {
  if (gettid() == getpid()) _exit(0);
  put_fn real = (put_fn)dlsym(RTLD_NEXT, "XShmPutImage");
  return real(d, w, gc, im, sx, sy, dx, dy, wd, ht, ev);
}
"""


def run_callgrind(build, scratch):
    here = os.path.dirname(os.path.abspath(__file__))
    stopper = os.path.join(scratch, "stop.so")
    with open(os.path.join(scratch, "stop.c"), "w") as f:
        f.write(STOPPER)
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", stopper,
                    os.path.join(scratch, "stop.c"), "-ldl"], check=True)
    pdf = os.path.join(scratch, "file.pdf")
    subprocess.run([sys.executable, os.path.join(here, "..", "bench", "paging_pages.py"), pdf, "1"],
                   check=True, stdout=subprocess.DEVNULL)
    home = os.path.join(scratch, "home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
               XDG_DATA_HOME=home + "/.local/share", XDG_STATE_HOME=home + "/.local/state",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=os.path.join(scratch, "run"))
    env.pop("KELST_BACKEND", None)
    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
        os.makedirs(env[key], exist_ok=True)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-noreset",
                               "-screen", "0", "1280x1024x24"], pass_fds=(write_fd,),
                              stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        with os.fdopen(read_fd) as f:
            display = f.readline().strip()
        if not display:
            sys.exit("Xvfb did not start")
        env["DISPLAY"] = ":" + display
        reader = os.path.join(build, "bin", "kelstreader")
        out = os.path.join(scratch, "callgrind.out")
        # The first run writes the settings a user's later starts read.
        for _ in range(2):
            subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=no",
                            "--callgrind-out-file=" + out, reader, pdf],
                           env=dict(env, LD_PRELOAD=stopper), cwd=scratch, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    finally:
        server.terminate()
        server.wait()
    return reader, out


def started_functions(path, program):
    """The names of the functions of PROGRAM that have cost in a callgrind
    file (names and objects may be given once and then by number)."""
    names = {}
    found = set()
    obj = None
    spec = re.compile(r"^(ob|fn|cob|cfn)=(?:\((\d+)\))?\s*(.*)$")
    with open(path, errors="replace") as f:
        for line in f:
            m = spec.match(line.rstrip("\n"))
            if not m:
                continue
            key, number, name = m.groups()
            kind = "ob" if key in ("ob", "cob") else "fn"
            if number is not None:
                if name:
                    names[(kind, number)] = name
                name = names.get((kind, number), name)
            if key == "ob":
                obj = name
            elif key == "fn" and obj is not None and os.path.basename(obj) == program:
                found.add(re.sub(r"'\d+$", "", name))
    return found


def symbol_sections(build):
    """Maps each function symbol of the objects and archives the reader
    links to the name of the section it sits in (an alias or a clone shares
    its function's)."""
    command = subprocess.run(["ninja", "-C", build, "-t", "commands", "bin/kelstreader"],
                             check=True, capture_output=True, text=True).stdout.splitlines()[-1]
    inputs = []
    for word in command.split():
        if word.endswith((".a", ".o")) and not word.startswith("-"):
            path = os.path.join(build, word)
            if os.path.isfile(path) and path not in inputs:
                inputs.append(path)
    listing = subprocess.run(["objdump", "-t"] + inputs, check=True, capture_output=True,
                             text=True).stdout
    line_re = re.compile(r"^[0-9a-f]+ .{7} (\.text\S*)\s+[0-9a-f]+ (?:\.hidden )?(\S+)$")
    sections = {}
    for line in listing.splitlines():
        m = line_re.match(line)
        if m:
            sections.setdefault(m.group(2), m.group(1))
    return sections


def addresses(reader):
    listing = subprocess.run(["nm", "--defined-only", reader], check=True, capture_output=True,
                             text=True).stdout
    where = {}
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTWw":
            where.setdefault(parts[2], int(parts[0], 16))
    return where


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        reader, out = run_callgrind(build, scratch)
        functions = started_functions(out, "kelstreader")
    if len(functions) < 100:
        sys.exit("the reader ran only %d functions of its own: did it show its first page?"
                 % len(functions))
    sections = symbol_sections(build)
    where = addresses(reader)
    chosen = {}
    for name in sorted(functions, key=lambda n: (where.get(n, 1 << 64), n)):
        section = sections.get(name)
        # Code with no symbol in the reader's inputs (PLT slots, the
        # linker's stubs), in no section of its own, the cold parts of
        # functions and code that runs only at exit stay where the default
        # layout puts them.
        if section is None or section == ".text":
            continue
        if section.startswith((".text.unlikely", ".text.exit")):
            continue
        chosen.setdefault(section)
    print("%d functions ran, %d sections listed" % (len(functions), len(chosen)), file=sys.stderr)
    print("/* The text sections of the functions the reader runs from exec to its")
    print("   first picture, put at the head of its text (kl_link_start_order).")
    print("   Generated by scripts/gen-start-order.py from a Release build: run it")
    print("   again when the start changes much. A name that matches no section is")
    print("   no fault. */")
    for section in chosen:
        print("*(%s)" % section)

if __name__ == "__main__":
    main()
