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
    ("annot/modules/a.cpp", "app/objects/application/creader_app.h", True),
    ("app/objects/a.cpp", "dialogs/creader_dialog.h", False),
    ("xfa/model/a.cpp", "xfa/script/cxfa_elementscriptnode.h", False),
    ("xfa/script/a.cpp", "xfa/model/dom/cxfa_node.h", True),
    ("xfa/script/a.cpp", "xfa/widgets/library/cywl_app.h", False),
    ("app/core/config/a.cpp", "app/chrome/creader_resourcepack.h", False),
    ("annot/a.cpp", "markup/base/creader_markupannot.h", False),
    ("markup/base/a.cpp", "shell/frame/cmainframe.h", False),
    ("dialogs/a.cpp", "annot/modules/reader_modulelookups.h", True),
    ("shell/frame/a.cpp", "dialogs/creader_colorpickerpopup.h", True),
    ("js/engine/a.cpp", "js/api/cjs_color.h", False),
    ("js/api/a.cpp", "widgets/cpwl_color.h", True),
    ("platform/com/tests/a_test.cpp", "pdf/codecs/ckl_codecmodules.h", True),
    ("base/a.cpp", "platform/system/win_types.h", False),
    ("plugins/tanvikstore/a.cpp", "app/hft/reader_plugin_abi.h", True),
    ("plugins/tanvikstore/a.cpp", "base/ckl_string.h", True),
    ("plugins/tanvikstore/a.cpp", "platform/framework/fw_app.h", True),
    ("plugins/tanvikstore/a.cpp", "app/core/config/reader_ebookfolder.h", False),
    ("plugins/tanvikstore/a.cpp", "app/hft/hft_server.h", False),
    ("plugins/tanvikstore/tests/a_test.cpp", "app/core/config/reader_ebookfolder.h", True),
]

# Trees of several files: (files with their include, should pass).
TREES = [
    # Peers on one floor include each other one way only.
    ([("tools/a.cpp", "forms/b.h"), ("forms/b.cpp", "tools/a.h")], False),
    ([("tools/a.cpp", "forms/b.h"), ("forms/b.cpp", "annot/c.h")], True),
    # Tests are outside that rule (they may use a peer's fakes).
    ([("tools/a.cpp", "forms/b.h"), ("forms/tests/b_test.cpp", "tools/a.h")], True),
]


def run(*files):
    with tempfile.TemporaryDirectory() as root:
        for file, include in files:
            path = pathlib.Path(root) / file
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(f'#include "{include}"\n')
        return subprocess.run([sys.executable, str(SCRIPT), root],
                              capture_output=True).returncode == 0


def main():
    failures = 0
    for file, include, should_pass in CASES:
        if run((file, include)) != should_pass:
            print(f"{file} including {include}: expected {'pass' if should_pass else 'failure'}")
            failures += 1
    for files, should_pass in TREES:
        if run(*files) != should_pass:
            print(f"{files}: expected {'pass' if should_pass else 'failure'}")
            failures += 1
    total = len(CASES) + len(TREES)
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
