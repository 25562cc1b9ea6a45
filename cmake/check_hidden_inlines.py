#!/usr/bin/env python3
"""Checks that the shared libraries and programs FILES export no inline
member function of a class (kl_hide_inlines): each module has its own copy
of those, and an export costs every start a hash entry and longer lookups.
A target that stops taking the option would otherwise only show as a
slower start.

An inline member function is exported as a weak function whose mangled
name is nested in a class. A class is told from a namespace by what the
module's own symbol table holds of it: its type information or a
constructor or destructor. Members of class templates are not judged:
their out-of-line members are weak too, and rightly exported.

    check_hidden_inlines.py READELF FILE...
"""
import re
import subprocess
import sys

# Two-letter operator names (operator=, operator(), ...) end a nested name
# like an identifier.
OPERATOR = re.compile(r"[a-z][a-zA-Z]")
SUBSTITUTION = re.compile(r"S[0-9A-Z]*_|S[abdios]|St")


def nested_scopes(name):
    """Returns the scopes of a nested function name ('_ZN...E...') as the
    mangled prefixes of each enclosing scope, or None for a name that is
    not nested, names a template, or is not understood."""
    if not name.startswith("_ZN"):
        return None
    i = 3
    while i < len(name) and name[i] in "rVKRO":
        i += 1
    starts = []
    components = 0
    while i < len(name):
        c = name[i]
        if c == "E":
            break
        if c == "I":
            return None  # template arguments
        starts.append(i)
        m = re.match(r"\d+", name[i:])
        if m:
            length = int(m.group(0))
            i += len(m.group(0)) + length
        elif name.startswith(("C1", "C2", "C3", "D0", "D1", "D2"), i):
            i += 2
        elif name[i] == "B":  # an ABI tag of the component before
            m = re.match(r"B(\d+)", name[i:])
            if not m:
                return None
            starts.pop()
            i += len(m.group(0)) + int(m.group(1))
            continue
        elif SUBSTITUTION.match(name, i):
            i = SUBSTITUTION.match(name, i).end()
        elif OPERATOR.match(name, i) and not name.startswith(("cv", "li", "Ut", "Ul"), i):
            i += 2
        else:
            return None
        components += 1
    if i >= len(name) or components < 2:
        return None
    # Every component but the last is a scope: its mangled prefix, as a
    # constructor's or type information's name would spell it.
    body = name[3:starts[-1]]
    body = re.sub(r"^[rVKRO]+", "", body)
    return body


def symbols(readelf, path):
    listing = subprocess.run([readelf, "-sW", path], check=True, capture_output=True,
                             text=True).stdout
    table = None
    exported, known = [], set()
    for line in listing.splitlines():
        m = re.match(r"Symbol table '(\S+)'", line)
        if m:
            table = m.group(1)
            continue
        parts = line.split()
        if len(parts) < 8 or not parts[0].endswith(":") or parts[6] == "UND":
            continue
        kind, bind, name = parts[3], parts[4], parts[7].split("@")[0]
        if table == ".dynsym" and kind == "FUNC" and bind == "WEAK":
            exported.append(name)
        # A class's constructors and type information name it.
        m = re.match(r"_ZN[rVK]*(.+?)(?:C[123]|D[012])E", name)
        if m:
            known.add(m.group(1))
        m = re.match(r"_ZTI(?:N(.+)E|(\d+.+))$", name)
        if m:
            known.add(m.group(1) or m.group(2))
    return exported, known


def main():
    readelf = sys.argv[1]
    failed = []
    for path in sys.argv[2:]:
        exported, known = symbols(readelf, path)
        inline = sorted(n for n in exported if nested_scopes(n) in known)
        if inline:
            failed.append("%s exports %d inline member functions, among them %s"
                          % (path, len(inline), " ".join(inline[:8])))
    if failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
