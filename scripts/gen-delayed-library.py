#!/usr/bin/env python3
"""Writes the stubs through which a program calls a shared library it links
delayed (see base/kl_delayedlibrary.h): one stub for each function the
library exports, which jumps to the function once it is resolved and asks
KL_ResolveDelayedFunction for it on the first call.

Usage: gen-delayed-library.py NM LIBRARY SONAME TAG OUTPUT.cpp

NM is the nm program, LIBRARY the built library, SONAME the name it is
opened by, TAG a C identifier naming this library's record in the output.
The output is rewritten only when it changes.

The stubs are weak and hidden: a definition of the program's own keeps its
place, and nothing the program loads later binds to a stub. Each is in a
section of its own, so that a program linked with --gc-sections keeps only
those it calls. The common path saves the argument registers (the integer
ones, %rax for variadic calls and %xmm0-%xmm7) around the resolver, so the
function receives its call as made.
"""
import subprocess
import sys


def exported_functions(nm, library):
    listing = subprocess.run([nm, "-D", "--defined-only", library], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        # Strong functions only: weak ones are inline functions and template
        # instances the program has a copy of itself (or takes from the C++
        # run-time library), and data cannot wait for a first call.
        if len(fields) == 3 and fields[1] == "T" and fields[2] not in ("_init", "_fini"):
            names.add(fields[2].split("@")[0])
    return sorted(names)


def stubs(names, soname, tag):
    slots = f"kl_delayed_slots_{tag}"
    record = f"kl_delayed_{tag}"
    resolve = f"kl_delayed_resolve_{tag}"
    out = [f"// Made by scripts/gen-delayed-library.py from {soname}; do not edit.",
           '#include "base/kl_delayedlibrary.h"', "", "namespace {", "",
           # One text of the names and their offsets in it: a table of
           # pointers would be written by the loader at every start.
           "constexpr char kNames[] ="]
    out += [f'    "{name}\\0"' for name in names]
    out += ["    ;", "", "constexpr std::uint32_t kNameOffsets[] = {"]
    offsets, at = [], 0
    for name in names:
        offsets.append(at)
        at += len(name) + 1
    out += [f"    {offset}," for offset in offsets]
    out += ["};", "", "}  // namespace", "", 'extern "C" {',
            f'__attribute__((visibility("hidden"))) void* {slots}[{len(names)}];',
            f'__attribute__((visibility("hidden"))) KL_DelayedLibrary {record} = {{',
            f'    "{soname}", kNames, kNameOffsets, {slots}, {len(names)}, nullptr}};',
            "}", "", 'asm(R"(']
    out += [f"\t.pushsection .text.{resolve},\"ax\",@progbits",
            "\t.p2align 4",
            f"\t.type {resolve},@function",
            f"{resolve}:",
            # Call frame information, so that a backtrace taken inside the
            # library's loading (a debugger, a crash report) gets past it.
            "\t.cfi_startproc",
            "\tpush %rbp",
            "\t.cfi_def_cfa_offset 16",
            "\t.cfi_offset %rbp,-16",
            "\tmov %rsp,%rbp",
            "\t.cfi_def_cfa_register %rbp"]
    saved = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax"]
    out += [f"\tpush %{reg}" for reg in saved]
    # 8 + 7 pushes leave %rsp 16-aligned after 136 more bytes.
    out += ["\tsub $136,%rsp"]
    out += [f"\tmovaps %xmm{i},{16 * i}(%rsp)" for i in range(8)]
    out += [f"\tlea {record}(%rip),%rdi",
            "\tmov %r11,%rsi",
            "\tcall KL_ResolveDelayedFunction@PLT",
            "\tmov %rax,%r11"]
    out += [f"\tmovaps {16 * i}(%rsp),%xmm{i}" for i in range(8)]
    out += [f"\tmov {-8 * (i + 1)}(%rbp),%{reg}" for i, reg in enumerate(saved)]
    out += ["\tleave", "\t.cfi_def_cfa %rsp,8", "\tjmp *%r11", "\t.cfi_endproc",
            f"\t.size {resolve},.-{resolve}", "\t.popsection"]
    for index, name in enumerate(names):
        out += [f"\t.pushsection .text.{resolve}.{index},\"ax\",@progbits",
                "\t.p2align 4",
                f'\t.weak "{name}"',
                f'\t.hidden "{name}"',
                f'\t.type "{name}",@function',
                f'"{name}":',
                f"\tmov {slots}+{8 * index}(%rip),%r11",
                "\ttest %r11,%r11",
                "\tjz 1f",
                "\tjmp *%r11",
                f"1:\tmov ${index},%r11d",
                f"\tjmp {resolve}",
                f'\t.size "{name}",.-"{name}"',
                "\t.popsection"]
    out += [')");', ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    nm, library, soname, tag, output = sys.argv[1:]
    text = stubs(exported_functions(nm, library), soname, tag)
    try:
        with open(output, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
