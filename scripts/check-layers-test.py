#!/usr/bin/env python3
"""Checks that check-layers.py catches what it is there for.

Plants forbidden includes in small temporary trees and expects the script to
fail on each, and to pass on a tree that keeps the rules.
"""
import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parent / "check-layers.py"

CASES = [
    # (file, include, should pass)
    ("pdf/graphics/a.cpp", "platform/gdi/gdi_dc.h", False),
    ("pdf/page/a.cpp", "platform/system/win_types.h", False),
    ("pdf/graphics/a.cpp", "pdf/devices/ckl_gdiplusext.h", False),
    ("pdf/devices/a.cpp", "platform/win/win.h", False),
    ("pdf/devices/a.cpp", "platform/gdi/gdi_dc.h", True),
    ("pdf/devices/tests/a_test.cpp", "platform/win/win.h", True),
    ("pdf/devices/a.cpp", "pdf/graphics/ckl_bitmap.h", True),
    ("app/chrome/a.cpp", "app/objects/application/creader_app.h", False),
    ("app/objects/tools/a.cpp", "app/core/config/reader_language.h", True),
    ("app/objects/tools/a.cpp", "app/chrome/creader_resourcepack.h", True),
    ("annot/framework/modules/a.cpp", "app/objects/application/creader_app.h", True),
    ("app/objects/a.cpp", "app/dialogs/creader_dialog.h", False),
    ("xfa/model/a.cpp", "xfa/script/cxfa_elementscriptnode.h", False),
    ("xfa/script/a.cpp", "xfa/model/dom/cxfa_node.h", True),
    ("xfa/script/a.cpp", "xfa/widgets/library/cywl_app.h", False),
]


def run(file, include):
    with tempfile.TemporaryDirectory() as root:
        path = pathlib.Path(root) / file
        path.parent.mkdir(parents=True)
        path.write_text(f'#include "{include}"\n')
        return subprocess.run([sys.executable, str(SCRIPT), root],
                              capture_output=True).returncode == 0


def main():
    failures = 0
    for file, include, should_pass in CASES:
        if run(file, include) != should_pass:
            print(f"{file} including {include}: expected {'pass' if should_pass else 'failure'}")
            failures += 1
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
