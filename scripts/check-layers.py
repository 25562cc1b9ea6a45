#!/usr/bin/env python3
"""Fails when a source includes a folder above its own floor.

FLOORS is the one table of the tree: every top folder (and the few
sub-folders whose order inside a floor matters) with its floor, bottom
first. A source may include its own folder, its floor and the floors below
it, never one above; two top folders never include each other. A few
folders have a rule of their own on top: the PDF core includes nothing of
platform/, pdf/devices only the platform folders PLATFORM_ALLOWED names
(its tests also those of PLATFORM_ALLOWED_IN_TESTS), the XFA folders only
the folders RESTRICTED names, and a plug-in only the plug-in ABI. Run from
anywhere: paths are taken relative to the repository, or to the folder given
as the first argument.
"""
import collections
import pathlib
import re
import sys

# (folder, floor). Fractions order the folders inside one floor where a
# lower one must not reach a higher one of the same floor.
FLOORS = [
    ("base", 1.0),
    ("pdf/graphics", 1.2),
    ("pdf/codecs", 1.3),
    ("pdf/document", 1.4),
    ("pdf/page", 1.5),
    ("pdf/interactive", 1.6),
    ("platform", 1.65),
    ("pdf/devices", 1.7),
    ("pdf", 1.7),
    ("js/engine", 1.8),
    ("js", 2),
    ("widgets", 2),
    ("xfa", 2),
    ("app/core", 3),
    ("app/hft", 3),
    ("app/chrome", 4),
    ("app/objects", 5),
    ("annot", 6),
    ("markup", 7),
    ("forms", 7),
    ("tools", 7),
    ("print", 7),
    ("media", 7),
    ("security", 7),
    ("dialogs", 7),
    ("scripting", 7),
    ("transitions", 7),
    ("epub", 7),
    ("bookstore", 7),
    ("shell", 8),
    ("bench", 9),
    ("plugins", 9),
]

# Folders with a rule of their own: the only folders each may include (its
# own among them).
RESTRICTED = {
    # The e-book engine is a library of its own, loaded at run time: it
    # includes nothing of the tree.
    "platform/ebook": ["platform/ebook"],
    "xfa/foundation": ["base", "pdf/graphics", "platform/gdi", "xfa/foundation"],
    "xfa/widgets": ["base", "pdf/graphics", "pdf/codecs", "pdf/devices", "platform/gdi",
                    "platform/system", "platform/testing", "xfa/foundation", "xfa/widgets"],
    "xfa/model": ["base", "pdf/graphics", "pdf/document", "pdf/page", "pdf/interactive",
                  "platform/gdi", "platform/system", "xfa/foundation",
                  "xfa/formcalc", "xfa/widgets", "xfa/model"],
    # The model reaches the scripting runtime only through the script
    # services it declares.
    "xfa/script": ["base", "xfa/foundation", "xfa/formcalc", "xfa/model", "xfa/script"],
    # The binding classes sit on the scripting runtime; nothing below them
    # includes them.
    "xfa/bindings": ["base", "xfa/foundation", "xfa/formcalc", "xfa/model", "xfa/script",
                     "xfa/bindings"],
}
# A plug-in reaches the host through the host function tables alone (and
# stands on the base library and the platform layer it shares with the
# program); its tests may use the tree below them.
PLUGIN_ALLOWED = ["base", "platform", "app/hft/reader_plugin_abi.h"]

# The core's folders, which include nothing of the platform layer.
PLATFORM_FREE = ["pdf/graphics", "pdf/codecs", "pdf/document", "pdf/page", "pdf/interactive"]
PLATFORM_ALLOWED = {"pdf/devices": ["platform/system/", "platform/gdi/", "platform/com/"]}
PLATFORM_ALLOWED_IN_TESTS = {"pdf/devices": ["platform/win/", "platform/testing/"]}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc"}


def entry_of(path):
    """The deepest FLOORS entry that contains path, or None."""
    best = None
    for folder, floor in FLOORS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, floor)
    return best


def under(path, folders):
    return any(path == f or path.startswith(f + "/") for f in folders)


def is_test(relative):
    return "/tests/" in relative or "/fuzz/" in relative


def faults_of(relative, number, included, own, target):
    """The faults of one include line of a source in folder own."""
    faults = []
    where = f"{relative}:{number}"
    if target[1] > own[1]:
        faults.append(f"{where}: {own[0]} (floor {own[1]:g}) includes {included} "
                      f"from {target[0]} (floor {target[1]:g}) above it")
    for folder, allowed in RESTRICTED.items():
        if under(relative, [folder]) and not under(included, allowed):
            faults.append(f"{where}: {folder} includes {included}; "
                          f"it may include only {', '.join(allowed)}")
    if under(relative, ["plugins"]) and not is_test(relative):
        top = "/".join(relative.split("/")[:2])
        if not under(included, [top] + PLUGIN_ALLOWED):
            faults.append(f"{where}: the plug-in includes {included}; "
                          f"it may include only its own folder and {', '.join(PLUGIN_ALLOWED)}")
    if included.startswith("platform/"):
        if under(relative, PLATFORM_FREE):
            faults.append(f"{where}: {own[0]} includes {included}: "
                          "the PDF core includes nothing of platform/")
        for folder, prefixes in PLATFORM_ALLOWED.items():
            if under(relative, [folder]):
                allowed = list(prefixes)
                if relative.startswith(folder + "/tests/"):
                    allowed += PLATFORM_ALLOWED_IN_TESTS.get(folder, [])
                if not any(included.startswith(p) for p in allowed):
                    faults.append(f"{where}: {folder} includes {included}: "
                                  f"only {', '.join(allowed)} of platform/")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else __file__).resolve()
    if root.is_file():
        root = root.parent.parent
    faults = []
    tops = collections.defaultdict(set)  # top folder -> top folders it includes
    sources = []
    for top in sorted({folder.split("/")[0] for folder, _ in FLOORS}):
        if (root / top).is_dir():
            sources += sorted((root / top).rglob("*"))
    for source in sources:
        if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        own = entry_of(relative)
        if own is None:
            continue  # build trees and other folders outside the table
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            target = entry_of(included)
            if target is None:
                continue  # a folder's own header by its bare name, or a system one
            faults += faults_of(relative, number, included, own, target)
            if not is_test(relative):
                tops[relative.split("/")[0]].add(included.split("/")[0])
    for a in sorted(tops):
        for b in sorted(tops[a]):
            if a < b and a in tops.get(b, ()):
                faults.append(f"{a}/ and {b}/ include each other")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s); floors bottom to top: " +
              ", ".join(f"{f} {n:g}" for f, n in FLOORS))
        return 1
    print(f"floors hold over {len(FLOORS)} folders; no two top folders include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
