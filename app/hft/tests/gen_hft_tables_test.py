#!/usr/bin/env python3
"""The generator refuses broken copies of the host function table and names
the row at fault; the real table passes, every category with its rows.

Usage: gen_hft_tables_test.py GENERATOR TABLE COUNTS HEADER
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run(generator, table, counts, header, out_dir):
    return subprocess.run([sys.executable, generator, "--table", table, "--counts", counts,
                           "--header", header, "--out-dir", out_dir],
                          capture_output=True, text=True)


def main(argv):
    generator, table, counts, header = argv[1:5]
    with open(table, encoding="utf-8") as f:
        lines = f.read().split("\n")
    row_at = next(i for i, line in enumerate(lines) if line.startswith("17 ByteString 5 "))
    next_row = lines[row_at + 1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        # The generator only reads the header; a copy keeps it safe anyway.
        header_copy = os.path.join(work, "abi.h")
        shutil.copy(header, header_copy)

        ok = run(generator, table, counts, header_copy, os.path.join(work, "out"))
        if ok.returncode != 0:
            failures.append("the real table is refused: " + ok.stderr)
        whole = subprocess.run([sys.executable, generator, "--table", table, "--counts", counts,
                                "--header", header_copy, "--summary"],
                               capture_output=True, text=True)
        if whole.stdout != "146 categories, 2259 indexes, 2074 entries\n":
            failures.append("the whole table: " + whole.stdout + whole.stderr)

        cases = {
            "removed row": (lines[:row_at] + lines[row_at + 1:], "missing", next_row),
            "doubled index": (lines[:row_at + 1] + [lines[row_at].replace(
                "HFT_ByteString_FromWideString", "HFT_ByteString_FromWideStringAgain")] +
                lines[row_at + 1:], "doubled", "HFT_ByteString_FromWideStringAgain"),
            "misspelt name": ([l.replace("HFT_ByteString_FromWideString",
                                         "HFT_BiteString_FromWideString") for l in lines],
                              "not HFT_ByteString_", "HFT_BiteString_FromWideString"),
            "repeated name": ([l.replace("HFT_ByteString_FromWideString", "HFT_ByteString_New")
                               for l in lines], "repeats", "17 ByteString 5 "),
            "reserved outside the list": ([l if not l.startswith("17 ByteString 48 ") else
                                           "17 ByteString 48 reserved" for l in lines],
                                          "not a reserved index", "17 ByteString 48 reserved"),
            "rows in a reserved category": (lines + ["130 Reserved 0 reserved"],
                                            "reserved whole", "130 Reserved 0"),
            # A row that names its call needs a @steps header for its family.
            "call without steps": ([l + " = hft_strings::Made" if l.startswith("17 ByteString 5 ")
                                    else l for l in lines],
                                   "@steps line", "hft_strings::Made"),
        }
        # The entries are declared by the table alone: a hand-written header
        # that declares one again, or does not include the generated
        # declarations, is refused.
        with open(header, encoding="utf-8") as f:
            header_text = f.read()
        include = '#include "app/hft/reader_plugin_abi_entries.h"'
        stray = "typedef void (*HFT_ByteString_Empty_Proc)(HFT_ByteString string);"
        header_cases = {
            "header declaring an entry": (header_text.replace(include, stray + "\n" + include),
                                          "declares an entry", stray),
            "header without the entries": (header_text.replace(include, ""),
                                           "not exactly once", "reader_plugin_abi_entries.h"),
        }
        # Each case: a broken table (or the real one) and a broken header (or
        # the copy), the refusal's words and what it must name.
        runs = [(name, "\n".join(broken), None, message, row)
                for name, (broken, message, row) in cases.items()]
        runs += [(name, None, text, message, line)
                 for name, (text, message, line) in header_cases.items()]
        for name, table_text, broken_header, message, needle in runs:
            stem = os.path.join(work, name.replace(" ", "_"))
            table_path, header_path = table, header_copy
            if table_text is not None:
                table_path = stem + ".txt"
                with open(table_path, "w", encoding="utf-8") as f:
                    f.write(table_text)
            if broken_header is not None:
                header_path = stem + ".h"
                with open(header_path, "w", encoding="utf-8") as f:
                    f.write(broken_header)
            result = run(generator, table_path, counts, header_path, os.path.join(work, "bad"))
            if result.returncode == 0:
                failures.append("%s: accepted" % name)
            elif message not in result.stderr or needle not in result.stderr:
                failures.append("%s: the refusal does not name its cause: %s" %
                                (name, result.stderr.strip()))
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
