#!/usr/bin/env python3
"""Fails when a source includes a folder above its own layer.

The layers run bottom to top; a folder may include its own layer and the
layers below it, never one above. Sources outside the listed folders are not
checked here. The PDF core includes nothing of platform/; pdf/devices, the
top of the PDF stack, includes only the platform folders PLATFORM_ALLOWED
names (its tests also those of PLATFORM_ALLOWED_IN_TESTS). Run from
anywhere: paths are taken relative to the repository, or to the folder given
as the first argument.
"""
import pathlib
import re
import sys

LAYERS = [
    "base",
    "pdf/graphics",
    "pdf/codecs",
    "pdf/document",
    "pdf/page",
    "pdf/interactive",
    "pdf/devices",
]

# Folders outside that order, each with the only folders it may include
# (its own among them).
RESTRICTED = {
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

# The application's folders above its core without windows: each may
# include the layers below it and its own.
APP_BELOW = ["base", "pdf", "platform", "js/engine", "xfa", "widgets", "js/api",
             "app/core/config", "app/core/images", "app/core/layout", "app/hft",
             "app/bookstore/log"]
RESTRICTED["app/chrome"] = APP_BELOW + ["app/chrome"]
RESTRICTED["app/objects"] = APP_BELOW + ["app/chrome", "app/objects"]
RESTRICTED["annot/framework"] = APP_BELOW + ["app/chrome", "app/objects", "annot/framework"]

# The core's folders, which include nothing of the platform layer.
PLATFORM_FREE = ["pdf/graphics", "pdf/codecs", "pdf/document", "pdf/page", "pdf/interactive"]
PLATFORM_ALLOWED = {"pdf/devices": ["platform/system/", "platform/gdi/", "platform/com/"]}
PLATFORM_ALLOWED_IN_TESTS = {"pdf/devices": ["platform/win/", "platform/testing/"]}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc"}


def layer_of(path):
    """Index of the deepest listed layer that contains path, or None."""
    best = None
    for index, folder in enumerate(LAYERS):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best]):
                best = index
    return best


def platform_fault(folder, relative, included):
    """Why folder may not include the platform header included, or None."""
    if not included.startswith("platform/"):
        return None
    if folder in PLATFORM_FREE:
        return f"{folder} includes {included}: the PDF core includes nothing of platform/"
    if folder in PLATFORM_ALLOWED:
        allowed = list(PLATFORM_ALLOWED[folder])
        if relative.startswith(folder + "/tests/"):
            allowed += PLATFORM_ALLOWED_IN_TESTS.get(folder, [])
        if not any(included.startswith(prefix) for prefix in allowed):
            return f"{folder} includes {included}: only {', '.join(allowed)} of platform/"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else __file__).resolve()
    if root.is_file():
        root = root.parent.parent
    faults = []
    for folder in LAYERS:
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            own = layer_of(relative)
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target = layer_of(included)
                if target is not None and target > own:
                    faults.append(f"{relative}:{number}: {LAYERS[own]} includes "
                                  f"{included} from the higher layer {LAYERS[target]}")
                fault = platform_fault(LAYERS[own], relative, included)
                if fault:
                    faults.append(f"{relative}:{number}: {fault}")
    for folder, allowed in RESTRICTED.items():
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if not (root / target.split("/")[0]).is_dir():
                    continue  # not a folder of the tree
                if not any(target.startswith(a + "/") for a in allowed):
                    faults.append(f"{relative}:{number}: {folder} includes {target}; "
                                  f"it may include only {', '.join(allowed)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} upward include(s); layers bottom to top: {' < '.join(LAYERS)}")
        return 1
    print("layers hold: " + " < ".join(LAYERS) + "; " +
          "; ".join(f"{f} includes only {', '.join(a)}" for f, a in RESTRICTED.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
