#!/usr/bin/env python3
"""Turns the host function table file into the plug-ins' declarations of the
entries and the host's registration tables.

  gen-hft-tables.py --table app/hft/hft_entries.txt
                    --counts app/hft/hft_tables.cpp
                    --header app/hft/reader_plugin_abi.h
                    [--abi-dir DIR] [--out-dir DIR] [--check] [--summary]

--abi-dir writes "app/hft/reader_plugin_abi_entries.h" below DIR: the table's
C lines, and per category its number, its indexes and its entries' pointer
types, which the hand-written --header includes for plug-ins (a folder of
its own, so that plug-ins see nothing else of the host). --out-dir writes
below DIR/app/hft, per family "hft_table_FAMILY.h"
(the entries' declarations), per library "hft_builders_LIBRARY.cpp" (per
category a builder that registers its entries in index order, and the
library's install function) and
"hft_counts.h" (rows, reserved rows and the registering library per
category). --check only checks: the table, and that the hand-written header
includes the generated one once and declares no entry itself. --summary
prints "N categories, I indexes, E entries": the category table's categories
and entry counts, and the rows of the table that take an entry. The table is
checked first: a fault is reported with the file, the line and the row, and
the exit status is 1.
"""
import argparse
import os
import re
import sys

# The indexes a category keeps empty; categories 127 to 141 have no rows.
RESERVED = {(20, 77), (20, 81), (20, 82), (20, 85), (20, 86), (142, 6), (143, 5), (143, 6),
            (143, 7), (143, 10)}
RESERVED_CATEGORIES = range(127, 142)

PROTOTYPE = re.compile(r"^(?P<result>.+?)\s*\b(?P<name>HFT_[A-Za-z0-9]+_[A-Za-z0-9_]+)\s*"
                       r"\((?P<params>.*)\)$")


class TableError(Exception):
    pass


class Row:
    def __init__(self, line_no, text, category, cat_name, index, family, result=None, name=None,
                 params=None, call=None):
        self.line_no = line_no
        self.text = text
        self.category = category
        self.cat_name = cat_name
        self.index = index
        self.family = family
        self.result = result
        self.name = name
        self.params = params
        # The function the entry is a call of ("= CALL" after the prototype), or None
        # when the family's source defines the entry.
        self.call = call

    @property
    def reserved(self):
        return self.family == "reserved"

    @property
    def op(self):
        return self.name[len("HFT_" + self.cat_name + "_"):]


class Table:
    def __init__(self):
        self.libraries = {}  # library -> install function
        self.families = {}  # family -> library
        self.c_lines = []
        self.rows = []
        self.forwards = {}  # category name -> (implementing class, its header)
        self.calls = {}  # family -> the headers declaring its rows' calls


def fail(path, row_or_line, message):
    if isinstance(row_or_line, Row):
        raise TableError("%s:%d: %s: %s" % (path, row_or_line.line_no, message,
                                            row_or_line.text))
    raise TableError("%s:%d: %s" % (path, row_or_line, message))


def read_counts(path):
    """hft_detail::kEntryCounts of the category table, in category order."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"kEntryCounts\[[^\]]*\]\s*=\s*\{([^}]*)\}", text)
    if not match:
        raise TableError("%s: no kEntryCounts table" % path)
    return [int(v) for v in re.findall(r"-?\d+", match.group(1))]


def parse_table(path):
    table = Table()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for line_no, raw in enumerate(lines, 1):
        line = raw.rstrip()
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line == "@c" or line.startswith("@c "):
            table.c_lines.append(line[3:])
            continue
        if line.startswith("@library "):
            words = line.split()
            if len(words) != 3:
                fail(path, line_no, "@library takes a library and its install function")
            table.libraries[words[1]] = words[2]
            continue
        if line.startswith("@family "):
            words = line.split()
            if len(words) != 3 or words[2] not in table.libraries:
                fail(path, line_no, "@family takes a family and a library declared before")
            table.families[words[1]] = words[2]
            continue
        if line.startswith("@forward "):
            words = line.split()
            if len(words) != 4 or not words[3].endswith(".h"):
                fail(path, line_no, "@forward takes a category name, a class and its header")
            table.forwards[words[1]] = (words[2], words[3])
            continue
        if line.startswith("@steps "):
            words = line.split()
            if len(words) != 3 or not words[2].endswith(".h") or words[1] not in table.families:
                fail(path, line_no, "@steps takes a family declared before and a header")
            table.calls.setdefault(words[1], []).append(words[2])
            continue
        words = line.split(None, 4)
        if len(words) < 4 or not words[0].isdigit() or not re.fullmatch(r"-?\d+", words[2]):
            fail(path, line_no, "not a row (CATEGORY NAME INDEX FAMILY PROTOTYPE)")
        category, cat_name, index, family = int(words[0]), words[1], int(words[2]), words[3]
        if family == "reserved":
            if len(words) > 4:
                fail(path, line_no, "a reserved row has no prototype")
            table.rows.append(Row(line_no, line, category, cat_name, index, family))
            continue
        if family not in table.families:
            fail(path, line_no, "family %s is not declared" % family)
        prototype, _, call = words[4].partition(" = ") if len(words) == 5 else ("", "", "")
        match = PROTOTYPE.match(prototype.strip())
        if not match:
            fail(path, line_no, "no prototype RESULT HFT_NAME_Op(PARAMETERS)")
        if _ and (not call.strip() or family not in table.calls):
            fail(path, line_no, "a row's call needs a function and a @steps line of its family: " +
                 line)
        table.rows.append(Row(line_no, line, category, cat_name, index, family,
                              match.group("result").strip(), match.group("name"),
                              match.group("params").strip(), call.strip() or None))
    return table


def check_table(path, table, counts):
    by_category = {}
    for row in table.rows:
        by_category.setdefault(row.category, []).append(row)
    known = {row.cat_name for row in table.rows}
    for cat_name in table.forwards:
        if cat_name not in known:
            raise TableError("%s: @forward names category %s, which has no rows" % (path, cat_name))
    for row in table.rows:
        if row.call and row.cat_name in table.forwards:
            fail(path, row, "a row of a forwarded category names its call")
    names = {}
    for category, rows in sorted(by_category.items()):
        if category < 0 or category >= len(counts):
            fail(path, rows[0], "category %d is not a fixed category" % category)
        if category in RESERVED_CATEGORIES:
            fail(path, rows[0], "category %d is reserved whole and has no rows" % category)
        cat_names = {r.cat_name for r in rows}
        if len(cat_names) != 1:
            fail(path, rows[-1], "category %d has more than one name" % category)
        for position, row in enumerate(rows):
            if row.index != position:
                if row.index < position:
                    fail(path, row, "index %d of category %d is doubled" % (row.index, category))
                fail(path, row, "index %d of category %d is missing before this row" %
                     (position, category))
        if len(rows) != counts[category]:
            fail(path, rows[-1], "category %d has %d rows, its entry count is %d" %
                 (category, len(rows), counts[category]))
        for row in rows:
            if row.reserved:
                if (category, row.index) not in RESERVED:
                    fail(path, row, "index %d/%d is not a reserved index" % (category, row.index))
                continue
            if (category, row.index) in RESERVED:
                fail(path, row, "index %d/%d is reserved and takes no entry" %
                     (category, row.index))
            prefix = "HFT_" + row.cat_name + "_"
            if not row.name.startswith(prefix) or not re.fullmatch(r"[A-Za-z0-9_]+", row.op) \
                    or not row.op:
                fail(path, row, "entry name %s is not %s<Op>" % (row.name, prefix))
            if row.name in names:
                fail(path, row, "entry name %s repeats the row of line %d" %
                     (row.name, names[row.name].line_no))
            names[row.name] = row
    return by_category


def parameter_names(row):
    """The names of a row's parameters, in order ("void" has none)."""
    if row.params in ("", "void"):
        return []
    names = []
    for param in row.params.split(","):
        match = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*$", param.strip())
        if not match or param.strip() == match.group(1) or "(" in param:
            raise TableError("row %s: a forwarded or called entry needs named plain parameters" %
                             row.name)
        names.append(match.group(1))
    return names


def call_definition(row, function):
    """The entry's definition that calls function with the entry's arguments."""
    call = "%s(%s)" % (function, ", ".join(parameter_names(row)))
    body = call if row.result == "void" else "return " + call
    return "%s %s(%s) { %s; }" % (row.result, row.name, row.params, body)


def forward_definitions(row, impl):
    """The entry's definition that calls the member of its class named by the entry's op."""
    return call_definition(row, "%s::%s" % (impl, row.op))


def category_family(rows):
    """The family of a category's entries."""
    return next(r.family for r in rows if not r.reserved)


def proc_type(row):
    return row.name + "_Proc"


ENTRIES_HEADER = "reader_plugin_abi_entries.h"
ENTRIES_INCLUDE = '#include "app/hft/%s"' % ENTRIES_HEADER
# What only the generated header declares: an entry's index or its type.
ENTRY_DECLARATION = re.compile(r"\bHFT_[A-Za-z0-9]+_[A-Za-z0-9_]+_(Index\s*=|Proc\s*\))")


def entries_header(table, by_category):
    """The plug-ins' declarations of the entries: the table's C lines, then per category its
    number, its indexes in an enum and a pointer type per entry."""
    out = ["/* Generated by scripts/gen-hft-tables.py from app/hft/hft_entries.txt: the",
           " * handles, records and entries of the host function tables. Included by",
           " * app/hft/reader_plugin_abi.h inside its C block, and by nothing else. */",
           "#ifndef APP_HFT_READER_PLUGIN_ABI_H_",
           '#error "include app/hft/reader_plugin_abi.h"',
           "#endif",
           "#ifndef APP_HFT_READER_PLUGIN_ABI_ENTRIES_H_",
           "#define APP_HFT_READER_PLUGIN_ABI_ENTRIES_H_",
           "/* clang-format off */"]
    out.append("/* Handles, callbacks and records. */")
    out.extend(table.c_lines)
    for category, rows in sorted(by_category.items()):
        name = rows[0].cat_name
        out.append("")
        out.append("/* Category %d, %s: %d entries. */" % (category, name, len(rows)))
        out.append("#define HFT_CATEGORY_%s %d" % (name, category))
        out.append("enum HFT_%s_Indexes {" % name)
        for row in rows:
            if row.reserved:
                out.append("  HFT_%s_Reserved%d_Index = %d," % (name, row.index, row.index))
            else:
                out.append("  %s_Index = %d," % (row.name, row.index))
        out.append("  HFT_%s_Count = %d" % (name, len(rows)))
        out.append("};")
        for row in rows:
            if not row.reserved:
                out.append("typedef %s (*%s)(%s);" % (row.result, proc_type(row), row.params))
    out.append("/* clang-format on */")
    out.append("#endif /* APP_HFT_READER_PLUGIN_ABI_ENTRIES_H_ */")
    return "\n".join(out) + "\n"


def check_header(path, text):
    """The hand-written header includes the generated one once and declares no entry itself."""
    if text.count(ENTRIES_INCLUDE) != 1:
        raise TableError("%s: includes %s not exactly once" % (path, ENTRIES_HEADER))
    for line_no, line in enumerate(text.split("\n"), 1):
        if ENTRY_DECLARATION.search(line):
            raise TableError("%s:%d: declares an entry the table declares: %s" %
                             (path, line_no, line.strip()))


def family_header(family, table, by_category):
    guard = "APP_HFT_HFT_TABLE_%s_H_" % family.upper()
    out = ["// Generated by scripts/gen-hft-tables.py from app/hft/hft_entries.txt.",
           "// The entries of family %s." % family,
           "#ifndef " + guard, "#define " + guard, "",
           '#include "app/hft/reader_plugin_abi.h"', ""]
    for category, rows in sorted(by_category.items()):
        if not any(r.family == family for r in rows):
            continue
        for row in rows:
            if not row.reserved and row.family != family:
                raise TableError("category %d mixes families %s and %s" %
                                 (category, family, row.family))
        for row in rows:
            if row.family == family:
                out.append("%s %s(%s);" % (row.result, row.name, row.params))
    out.append("")
    out.append("#endif  // " + guard)
    return "\n".join(out) + "\n"


def category_registrations(category, rows):
    """The builder's calls that register the category's entries in index order,
    each taken as its table's pointer type; reserved rows stay empty. (Plain
    calls: a std::tuple of the entries walked by std::apply took the compiler a
    third of the library's batch.)"""
    return ["  server->Register(%d, %d, reinterpret_cast<void*>(%s{&%s}));" %
            (category, row.index, proc_type(row), row.name) for row in rows if not row.reserved]


def builders_source(library, table, by_category):
    families = sorted(f for f, lib in table.families.items() if lib == library)
    out = ["// Generated by scripts/gen-hft-tables.py from app/hft/hft_entries.txt.",
           "// The category builders of library %s and its install function." % library,
           '#include "app/hft/hft_tables.h"', ""]
    for family in families:
        out.append('#include "app/hft/hft_table_%s.h"' % family)
    forwarded = [rows for _, rows in sorted(by_category.items())
                 if rows[0].cat_name in table.forwards
                 and table.families[category_family(rows)] == library]
    headers = {table.forwards[rows[0].cat_name][1] for rows in forwarded}
    for family in families:
        headers.update(table.calls.get(family, []))
    for header in sorted(headers):
        out.append('#include "%s"' % header)
    out.append("")
    for rows in forwarded:
        impl = table.forwards[rows[0].cat_name][0]
        out.append("// Category %d, %s: every entry is %s's member of its op's name." %
                   (rows[0].category, rows[0].cat_name, impl))
        for row in rows:
            if not row.reserved:
                out.append(forward_definitions(row, impl))
        out.append("")
    for category, rows in sorted(by_category.items()):
        called = [row for row in rows if row.call and table.families[row.family] == library]
        if called:
            out.append("// Category %d, %s: the entries that are a call of one shared step." %
                       (category, rows[0].cat_name))
            out.extend(call_definition(row, row.call) for row in called)
            out.append("")
    categories = [c for c, rows in sorted(by_category.items())
                  if table.families[category_family(rows)] == library]
    out.append("namespace hft_generated {")
    out.append("")
    for category in categories:
        out.append("void BuildCategory%d(CReader_HFTServer* server, int32_t) {" % category)
        out.extend(category_registrations(category, by_category[category]))
        out.append("}")
    out.append("")
    out.append("}  // namespace hft_generated")
    out.append("")
    out.append("void %s() {" % table.libraries[library])
    for category in categories:
        out.append("  HFT_SetCategoryBuilder(%d, hft_generated::BuildCategory%d);" %
                   (category, category))
    out.append("}")
    return "\n".join(out) + "\n"


def counts_header(table, by_category):
    out = ["// Generated by scripts/gen-hft-tables.py from app/hft/hft_entries.txt.",
           "// Per category of the table: its rows and how many are reserved.",
           "#ifndef APP_HFT_HFT_COUNTS_H_", "#define APP_HFT_HFT_COUNTS_H_", "",
           "#include <cstdint>", "", "struct HFT_GeneratedCount {",
           "  int32_t category;", "  int32_t rows;", "  int32_t reserved;",
           "  // The library whose install function registers the category.",
           "  const char* library;", "};", "",
           "inline constexpr HFT_GeneratedCount kHFTGeneratedCounts[] = {"]
    for category, rows in sorted(by_category.items()):
        out.append("    {%d, %d, %d, \"%s\"}," % (category, len(rows), sum(r.reserved for r in rows),
                                               table.families[category_family(rows)]))
    out.append("};")
    out.append("")
    out.append("#endif  // APP_HFT_HFT_COUNTS_H_")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def summary(counts, table):
    entries = sum(1 for row in table.rows if not row.reserved)
    return "%d categories, %d indexes, %d entries" % (len(counts), sum(counts), entries)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--counts", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--out-dir")
    parser.add_argument("--abi-dir")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--summary", action="store_true")
    args = parser.parse_args(argv)
    try:
        counts = read_counts(args.counts)
        table = parse_table(args.table)
        by_category = check_table(args.table, table, counts)
        with open(args.header, encoding="utf-8") as f:
            check_header(args.header, f.read())
        if args.summary:
            print(summary(counts, table))
        if args.out_dir and not args.check:
            folder = os.path.join(args.out_dir, "app", "hft")
            os.makedirs(folder, exist_ok=True)
            for family in sorted(table.families):
                write_if_changed(os.path.join(folder, "hft_table_%s.h" % family),
                                 family_header(family, table, by_category))
            for library in sorted(table.libraries):
                write_if_changed(os.path.join(folder, "hft_builders_%s.cpp" % library),
                                 builders_source(library, table, by_category))
            write_if_changed(os.path.join(folder, "hft_counts.h"), counts_header(table, by_category))
        if args.abi_dir and not args.check:
            folder = os.path.join(args.abi_dir, "app", "hft")
            os.makedirs(folder, exist_ok=True)
            write_if_changed(os.path.join(folder, ENTRIES_HEADER),
                             entries_header(table, by_category))
    except (TableError, OSError) as error:
        print("gen-hft-tables: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
