#!/usr/bin/env python3
"""Writes a fuzz target's committed seeds into a corpus folder.

    scripts/fuzz-seeds.py TARGET OUT_DIR     one target's seeds, as files
    scripts/fuzz-seeds.py --list             the targets this table knows

Most targets' seeds are a folder named after the target (its name without
"_fuzzer" and its prefix, plus "_seeds"), which a run can take as it is.
SOURCES lists every target this script writes seeds for: those whose
seeds lie elsewhere (fixtures shared with other tests, rows of a text
file, the cases of a script suite, a folder whose name two folders share)
and, so that one table covers them too, some whose folder follows that
name. Other targets are refused. The places are those the replay tests
read, so a run starts from the inputs they use. A folder is copied whole;
a glob takes the files it matches; rows and cases become one file each.
"""
import glob
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def bar_rows(path):
    """Rows "START|SCRIPT": one byte START, then SCRIPT with \\n as a newline."""
    for line in open(path, encoding="utf-8").read().splitlines():
        start, _, script = line.partition("|")
        yield bytes([int(start) & 0xFF]) + script.replace("\\n", "\n").encode("utf-8")


def hex_rows(path):
    """Rows of hexadecimal, each up to its first space."""
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.strip():
            yield bytes.fromhex(line.split(" ")[0])


def som_rows(path):
    """Rows "FLAGS|START|EXPRESSION": FLAGS in hexadecimal as four bytes,
    little-endian, then one byte START, then EXPRESSION."""
    for line in open(path, encoding="utf-8").read().splitlines():
        flags, start, expression = line.split("|", 2)
        yield (int(flags, 16).to_bytes(4, "little") + bytes([int(start) & 0xFF])
               + expression.encode("utf-8"))


def formcalc_cases(path):
    """The scripts of a suite file's "; case:" sections."""
    script = []
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.startswith("; case: "):
            script = []
        elif line.startswith("; expect:") or line.startswith("; error:"):
            yield "".join(s + "\n" for s in script).encode("utf-8")
        else:
            script.append(line)


# TARGET: [(kind, pattern relative to the repository)]. "files" takes every
# file a glob matches (a folder: its files, recursively); the others read
# each matching file with the function named.
SOURCES = {
    # Not long.pdf, which the replay test also runs: with its 10,000-action
    # chain a run managed 7 inputs a second, 477 without it.
    "action_chain_fuzzer": [("files", "annot/tests/data/chains.pdf"),
                            ("files", "annot/tests/data/loop.pdf")],
    "annot_clipboard_fuzzer": [("files", "annot/tests/data/clipfuzz")],
    "chrome_respack_fuzzer": [("files", "app/chrome/tests/data/respack_seeds")],
    "formcalc_interp_fuzzer": [("files", "xfa/formcalc/tests/data/interp_seeds")],
    "formcalc_run_fuzzer": [("formcalc", "xfa/formcalc/tests/scripts/*.fc")],
    "gdi_dib_fuzzer": [("files", "platform/gdi/tests/data/dib_seeds")],
    "gdi_region_fuzzer": [("files", "platform/gdi/tests/data/region_seeds")],
    "gdi_text_fuzzer": [("files", "platform/gdi/tests/data/text_seeds")],
    "glyphview_fuzzer": [("files", "dialogs/tests/data/glyphview")],
    "js_heap_fuzzer": [("files", "js/engine/tests/data/heap_seeds")],
    "js_compile_fuzzer": [("files", "js/engine/tests/data/parser_seeds")],
    "js_run_fuzzer": [("files", "js/engine/tests/conformance/**/*.js")],
    "pack_fuzzer": [("files", "platform/resources/tests/data/pack_seeds")],
    "page_organizer_fuzzer": [("files", "app/objects/tests/data/organizer/*.pdf")],
    "pageobjectarchive_fuzzer": [("files", "pdf/page/tests/data/pageobjectarchive_seeds")],
    "picture_fuzzer": [("files", "xfa/formcalc/picture/tests/data/picture_seeds")],
    "plat_com_guid_fuzzer": [("files", "platform/com/tests/data/guid_seeds")],
    "plat_com_variant_fuzzer": [("files", "platform/com/tests/data/variant_seeds")],
    "plat_win_scroll_fuzzer": [("files", "platform/win/tests/data/scroll_seeds")],
    "richmedia_assets_fuzzer": [("files", "media/richmedia/tests/data/richmedia_seeds")],
    "rsablob_glue_fuzzer": [("files", "pdf/document/tests/data/rsablob_seeds")],
    "scripting_run_fuzzer": [("files", "js/api/tests/data/fuzz_seeds")],
    "submit_url_fuzzer": [("files", "app/objects/tests/data/submit_url")],
    "templates_fuzzer": [("files", "platform/resources/tests/data/templates_seeds")],
    "text_formdata_import_fuzzer": [("files", "forms/tests/data/formdatafuzz/text")],
    "xfdf_import_fuzzer": [("files", "forms/tests/data/formdatafuzz/xfdf")],
    "xml_formdata_import_fuzzer": [("files", "forms/tests/data/formdatafuzz/xml")],
    "xfa_bindings_fuzzer": [("bar", "xfa/bindings/tests/data/bindings.seeds.txt")],
    "xfa_dynamic_member_fuzzer": [("bar", "xfa/script/tests/data/dynamic_member.seeds.txt")],
    "xfa_layout_fuzzer": [("files", "xfa/model/tests/data/layout/*.xdp"),
                          ("files", "xfa/model/fuzz/layout_seeds")],
    "xfa_native_methods_fuzzer": [("hex", "xfa/script/tests/data/native_methods.seeds.txt")],
    "xfa_scriptnode_fuzzer": [("files", "xfa/script/tests/data/*.xdp")],
    "xfa_som_fuzzer": [("som", "xfa/script/tests/data/som.seeds.txt")],
    "xfa_tree_methods_fuzzer": [("hex", "xfa/script/tests/data/tree_methods.seeds.txt")],
}
READERS = {"bar": bar_rows, "hex": hex_rows, "som": som_rows, "formcalc": formcalc_cases}


def matches(pattern):
    path = os.path.join(ROOT, pattern)
    if os.path.isdir(path):
        path = os.path.join(path, "**", "*")
    return sorted(p for p in glob.glob(path, recursive=True) if os.path.isfile(p))


def write(target, out):
    os.makedirs(out, exist_ok=True)
    count = 0
    for kind, pattern in SOURCES[target]:
        found = matches(pattern)
        if not found:
            sys.exit(f"{target}: nothing matches {pattern}")
        for path in found:
            stem = os.path.relpath(path, ROOT).replace(os.sep, "_")
            if kind == "files":
                shutil.copyfile(path, os.path.join(out, stem))
                count += 1
                continue
            for i, data in enumerate(READERS[kind](path)):
                with open(os.path.join(out, f"{stem}.{i:03d}"), "wb") as f:
                    f.write(data)
                count += 1
    return count


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(sorted(SOURCES)))
        return 0
    if len(argv) != 3 or argv[1] not in SOURCES:
        sys.exit(__doc__)
    print(f"{argv[1]}: {write(argv[1], argv[2])} seeds in {argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
