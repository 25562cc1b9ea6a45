#!/usr/bin/env python3
"""Writes the binding class tables of one class group as C++ data.

Reads a data file xfa/bindings/data/GROUP.txt and writes
xfa/bindings/gen/xfa_bindings_GROUP.h and .cpp (all committed; rerun after
editing the data). The rows:

  class NAME ELEMENT BASE TYPE [members=LITERAL] [handlers=LITERAL] [global]
  prop NAME NATIVE KIND [OPERAND]
  method NAME MAX KIND

ELEMENT and BASE are "-" for none. TYPE is the object type handed to the
runtime. members= is the class literal of the member thunks' error texts,
handlers= that of the dynamic handlers (both the class name by default);
global gives the class the global object's native object. Property kinds:
attribute ATTR, unreachable ATTR (an attribute the element does not carry; the
-unreachable twins of the other attribute kinds likewise),
content, value, integer (the content as an integer), boolean (read true
unless the content is "0", written as an integer), decimal (the content as
a unitless measurement's number), intattribute ATTR (the attribute as an
integer), instanceindex (the index among the instances of the
instance manager before it), boolattribute ATTR (read as a boolean, written as an integer),
readonly ATTR (the attribute's text, writes refused), readonly-intattribute
ATTR and readonly-boolattribute ATTR (the same as an integer or a
boolean), readonly-content (the content, writes refused),
refuse (fails both ways), special (a hand-written
XFA_SOM<Class>::som_<name>), native (an accessor of the runtime's native
table). Method kinds: stub, native,
special. NATIVE is the member's native literal ("som_default" for
"{default}").

Fails (exit 1, with the row's line number) on an unknown base, a name that
repeats within a class's own members, an element the schema data does not
know, an element class whose name is not "XFA_SOM" + the element name with
its first letter in upper case, and an attribute row naming an attribute
that the element's list in the schema data does not hold. The classes of
base.txt are known to every other group.

Usage: gen-xfa-bindings.py DATA OUTDIR [SCHEMA]
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCHEMA = ROOT / "xfa/model/schema/xfa_schema_data.txt"
PROPERTY_KINDS = {"attribute": "kAttribute", "unreachable": "kUnreachable", "content": "kContent",
                  "value": "kValue", "integer": "kInteger", "boolean": "kBoolean",
                  "decimal": "kDecimal", "intattribute": "kIntAttribute",
                  "intattribute-unreachable": "kIntAttribute",
                  "instanceindex": "kInstanceIndex", "boolattribute": "kBoolAttribute",
                  "readonly-intattribute": "kReadOnlyInt", "readonly-boolattribute": "kReadOnlyBool",
                  "readonly": "kReadOnly", "readonly-unreachable": "kReadOnly",
                  "readonly-content": "kReadOnlyContent", "refuse": "kRefuse",
                  "special": "kSpecial", "native": "kNative"}
# The kinds that name an attribute, and whether the element must carry it.
ATTRIBUTE_KINDS = {"attribute": True, "intattribute": True, "readonly": True,
                   "boolattribute": True, "readonly-intattribute": True,
                   "readonly-boolattribute": True, "unreachable": False,
                   "readonly-unreachable": False, "intattribute-unreachable": False}
METHOD_KINDS = {"stub": "kStub", "native": "kNative", "special": "kSpecial"}


class DataError(Exception):
    pass


def load_schema(path):
    elements = set()
    attributes = {}
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "element" and len(words) >= 3:
            elements.add(words[2])
        elif words[0] == "attributes" and len(words) >= 2:
            attributes[words[1]] = set(words[2:])
    return elements, attributes


def som_class_name(element):
    return "XFA_SOM" + element[0].upper() + element[1:]


def parse(path, known, schema):
    elements, attributes = schema
    classes = []
    current = None
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue

        def fail(message):
            raise DataError(f"{path}:{number}: {message}")

        if words[0] == "class":
            if len(words) < 5:
                fail("a class row is: class NAME ELEMENT BASE TYPE [options]")
            name, element, base, kind = words[1:5]
            if name in known:
                fail(f"class {name} is defined twice")
            if base != "-" and base not in known:
                fail(f"unknown base {base}")
            if element != "-":
                if element not in elements:
                    fail(f"element {element} is not in the schema data")
                if som_class_name(element) != name:
                    fail(f"the class of element {element} is {som_class_name(element)}, not {name}")
            current = {"name": name, "element": None if element == "-" else element,
                       "base": None if base == "-" else base, "type": int(kind),
                       "members": name, "handlers": name, "global": False,
                       "props": [], "methods": [], "names": set()}
            for option in words[5:]:
                if option.startswith("members="):
                    current["members"] = option[len("members="):]
                elif option.startswith("handlers="):
                    current["handlers"] = option[len("handlers="):]
                elif option == "global":
                    current["global"] = True
                else:
                    fail(f"unknown class option {option}")
            known[name] = current
            classes.append(current)
            continue
        if current is None:
            fail("a member row before the first class row")
        if words[0] == "prop":
            if len(words) < 4:
                fail("a property row is: prop NAME NATIVE KIND [OPERAND]")
            name, native, kind = words[1:4]
            if kind not in PROPERTY_KINDS:
                fail(f"unknown property kind {kind}")
            operand = words[4] if len(words) > 4 else None
            if kind in ATTRIBUTE_KINDS:
                if not operand:
                    fail(f"{kind} needs the attribute name")
                element = current["element"]
                if element is not None:
                    holds = operand in attributes.get(element, set())
                    if ATTRIBUTE_KINDS[kind] and not holds:
                        fail(f"element {element} has no attribute {operand}")
                    if not ATTRIBUTE_KINDS[kind] and holds:
                        fail(f"element {element} has the attribute {operand}: not unreachable")
            member = {"name": name, "native": native, "kind": kind, "operand": operand}
            list_name = "props"
        elif words[0] == "method":
            if len(words) != 4:
                fail("a method row is: method NAME MAX KIND")
            name, maximum, kind = words[1:4]
            if kind not in METHOD_KINDS:
                fail(f"unknown method kind {kind}")
            member = {"name": name, "native": "som_" + name, "kind": kind, "max": int(maximum)}
            list_name = "methods"
        else:
            fail(f"unknown row {words[0]}")
        if name in current["names"]:
            fail(f"{current['name']} defines {name} twice")
        current["names"].add(name)
        current[list_name].append(member)
    return classes


def ident(text):
    return "".join(c if c.isalnum() else "_" for c in text)


def short(name):
    return name[len("XFA_SOM"):] if name.startswith("XFA_SOM") else name


def member_text(name):
    return name.strip("{}")


def write_header(group, classes, out):
    guard = f"XFA_BINDINGS_GEN_XFA_BINDINGS_{group.upper()}_H_"
    lines = [f"// Generated by scripts/gen-xfa-bindings.py from xfa/bindings/data/{group}.txt;",
             "// do not edit.", f"#ifndef {guard}", f"#define {guard}", "",
             '#include "xfa/bindings/xfa_somglue.h"']
    if group != "base":
        lines.append('#include "xfa/bindings/gen/xfa_bindings_base.h"')
    lines.append("")
    for cls in classes:
        lines.append(f"extern const XFA_SOMClassDescriptor kXFA_SOMClass_{short(cls['name'])};")
    if classes:
        lines.append("")
    for cls in classes:
        lines.append(f"struct {cls['name']} {{")
        lines.append("  static int32_t Register(CXFA_ScriptRuntime* runtime, int32_t object_type,"
                     " void* extra);")
        lines.append("  static void CollectProperties(XFA_SOMPropertyList& list);")
        lines.append("  static void CollectMethods(XFA_SOMMethodList& list);")
        for prop in cls["props"]:
            if prop["kind"] == "special":
                lines.append(f"  static int32_t {prop['native']}(CXFA_SOMObject& self, "
                             "CXFA_ScriptRunner* runner,")
                lines.append("      CXFA_ScriptPropertyArg& arg, CKL_WideString& error);")
        for method in cls["methods"]:
            if method["kind"] == "special":
                lines.append(f"  static int32_t {method['native']}(CXFA_SOMObject& self, "
                             "CXFA_ScriptRunner* runner,")
                lines.append("      CXFA_ScriptArgList& args, CXFA_ScriptArg& result, "
                             "CKL_WideString& error);")
        lines.append("};")
        lines.append("")
    lines.append(f"// The classes of the group, in data file order.")
    lines.append(f"std::span<const XFA_SOMClassDescriptor* const> XFA_GetSOMBindings_{group}();")
    lines.append("// The members whose rows say native, in data file order.")
    lines.append(f"std::span<const XFA_SOMNativeRow> XFA_GetSOMNativeRows_{group}();")
    lines.append("")
    lines.append(f"#endif  // {guard}")
    out.write_text("\n".join(lines) + "\n")


def u(text):
    return f'u"{text}"' if text is not None else "nullptr"


def write_source(group, classes, out):
    ns = f"xfa_gen_{group}"
    lines = [f"// Generated by scripts/gen-xfa-bindings.py from xfa/bindings/data/{group}.txt;",
             "// do not edit.", f'#include "xfa/bindings/gen/xfa_bindings_{group}.h"', "",
             f"namespace {ns} {{", ""]
    for cls in classes:
        s = short(cls["name"])
        for prop in cls["props"]:
            rec = f"k{s}_p_{ident(prop['name'])}"
            special = f"&{cls['name']}::{prop['native']}" if prop["kind"] == "special" else "nullptr"
            native_class = u(cls["name"]) if prop["kind"] == "native" else "nullptr"
            lines.append(f"constexpr XFA_SOMPropertyRecord {rec}{{{u(cls['members'])}, "
                         f"{u(prop['native'])}, XFA_SOMPropertyKind::{PROPERTY_KINDS[prop['kind']]}, "
                         f"{u(prop['operand'])}, {special}, {native_class}, "
                         f"{u(member_text(prop['name']))}}};")
        for method in cls["methods"]:
            rec = f"k{s}_m_{ident(method['name'])}"
            special = (f"&{cls['name']}::{method['native']}" if method["kind"] == "special"
                       else "nullptr")
            native_class = u(cls["name"]) if method["kind"] == "native" else "nullptr"
            lines.append(f"constexpr XFA_SOMMethodRecord {rec}{{{u(cls['members'])}, "
                         f"{u(method['native'])}, XFA_SOMMethodKind::{METHOD_KINDS[method['kind']]}, "
                         f"{special}, {native_class}, {u(method['name'])}}};")
        if cls["props"]:
            lines.append(f"constexpr XFA_SOMPropertySpec k{s}_properties[] = {{")
            for prop in cls["props"]:
                rec = f"&k{s}_p_{ident(prop['name'])}"
                lines.append(f"    {{{u(prop['name'])}, &XFA_SOMGetterThunk<{rec}>, "
                             f"&XFA_SOMSetterThunk<{rec}>}},")
            lines.append("};")
        if cls["methods"]:
            lines.append(f"constexpr XFA_SOMMethodSpec k{s}_methods[] = {{")
            for method in cls["methods"]:
                rec = f"&k{s}_m_{ident(method['name'])}"
                lines.append(f"    {{{u(method['name'])}, &XFA_SOMMethodThunk<{rec}>, "
                             f"{method['max']}}},")
            lines.append("};")
        glob = "true" if cls["global"] else "false"
        lines.append(f"constexpr XFA_SOMHandlerRecord k{s}_handlers{{{u(cls['handlers'])}, {glob}, "
                     f"&kXFA_SOMClass_{s}}};")
        lines.append("")
    lines.append(f"}}  // namespace {ns}")
    lines.append("")
    for cls in classes:
        s = short(cls["name"])
        props = (f"{ns}::k{s}_properties" if cls["props"]
                 else "std::span<const XFA_SOMPropertySpec>()")
        methods = (f"{ns}::k{s}_methods" if cls["methods"]
                   else "std::span<const XFA_SOMMethodSpec>()")
        base = f"&kXFA_SOMClass_{short(cls['base'])}" if cls["base"] else "nullptr"
        h = f"&{ns}::k{s}_handlers"
        lines.append(f"const XFA_SOMClassDescriptor kXFA_SOMClass_{s} = {{")
        lines.append(f"    {props},")
        lines.append(f"    {methods},")
        lines.append(f"    {u(cls['name'])},")
        lines.append(f"    {base},")
        lines.append(f"    &XFA_SOMConstructCallback<{h}>,")
        lines.append("    &XFA_SOMDestroyCallback,")
        lines.append(f"    &XFA_SOMHasPropertyCallback<{h}>,")
        lines.append(f"    &XFA_SOMGetPropertyCallback<{h}>,")
        lines.append(f"    &XFA_SOMPutPropertyCallback<{h}>,")
        lines.append("    &XFA_SOMDynamicCallback,")
        lines.append(f"    &{cls['name']}::Register,")
        lines.append("};")
        lines.append(f"int32_t {cls['name']}::Register(CXFA_ScriptRuntime* runtime, "
                     "int32_t object_type, void* extra) {")
        lines.append(f"  return XFA_SOMRegisterClass(kXFA_SOMClass_{s}, runtime, object_type, extra);")
        lines.append("}")
        lines.append(f"void {cls['name']}::CollectProperties(XFA_SOMPropertyList& list) {{")
        lines.append(f"  XFA_SOMCollectProperties(kXFA_SOMClass_{s}, list);")
        lines.append("}")
        lines.append(f"void {cls['name']}::CollectMethods(XFA_SOMMethodList& list) {{")
        lines.append(f"  XFA_SOMCollectMethods(kXFA_SOMClass_{s}, list);")
        lines.append("}")
        lines.append("")
    if classes:
        lines.append(f"namespace {ns} {{")
        lines.append("const XFA_SOMClassDescriptor* const kClasses[] = {")
        for cls in classes:
            lines.append(f"    &kXFA_SOMClass_{short(cls['name'])},")
        lines.append("};")
        lines.append(f"}}  // namespace {ns}")
        lines.append("")
        body = f"  return {ns}::kClasses;"
    else:
        body = "  return {};"
    lines.append(f"std::span<const XFA_SOMClassDescriptor* const> XFA_GetSOMBindings_{group}() {{")
    lines.append(body)
    lines.append("}")
    rows = [(cls["name"], m["name"]) for cls in classes for m in cls["props"] + cls["methods"]
            if m["kind"] == "native"]
    lines.append("")
    if rows:
        lines.append(f"namespace {ns} {{")
        lines.append("constexpr XFA_SOMNativeRow kNativeRows[] = {")
        for cls_name, member in rows:
            lines.append(f"    {{{u(cls_name)}, {u(member)}}},")
        lines.append("};")
        lines.append(f"}}  // namespace {ns}")
        lines.append("")
        native_body = f"  return {ns}::kNativeRows;"
    else:
        native_body = "  return {};"
    lines.append(f"std::span<const XFA_SOMNativeRow> XFA_GetSOMNativeRows_{group}() {{")
    lines.append(native_body)
    lines.append("}")
    out.write_text("\n".join(lines) + "\n")


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    data = pathlib.Path(argv[1])
    outdir = pathlib.Path(argv[2])
    schema = load_schema(argv[3] if len(argv) == 4 else SCHEMA)
    group = data.stem
    known = {}
    try:
        if group != "base":
            parse(data.parent / "base.txt", known, schema)
        classes = parse(data, known, schema)
    except DataError as error:
        print(f"gen-xfa-bindings: {error}", file=sys.stderr)
        return 1
    outdir.mkdir(parents=True, exist_ok=True)
    write_header(group, classes, outdir / f"xfa_bindings_{group}.h")
    write_source(group, classes, outdir / f"xfa_bindings_{group}.cpp")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
