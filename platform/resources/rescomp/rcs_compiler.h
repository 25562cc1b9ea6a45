// Compiles a resource script into the unpacked resources of a pack.
//
// The script (UTF-8, no preprocessor) is a subset of the Windows resource
// language; each resource may be written "id KIND ..." or "KIND id ...",
// and BEGIN/END and { } are the same:
//   ID NAME = number                      names usable wherever a number is
//   STRINGTABLE { id "text" ... }         blocks of 16 (block = id / 16 + 1)
//   id DIALOG x, y, w, h                  and DIALOGEX x, y, w, h[, help id]
//     STYLE / EXSTYLE expr, CAPTION "t", FONT size, "face"[, weight, italic,
//     charset], MENU id|"name", CLASS id|"name", then { controls }:
//     CONTROL "text"|id, id, "class"|BUTTON..., style, x, y, w, h[, ex[, help]]
//     LTEXT RTEXT CTEXT PUSHBUTTON DEFPUSHBUTTON CHECKBOX AUTOCHECKBOX
//     RADIOBUTTON AUTORADIOBUTTON GROUPBOX ICON "text", id, x, y, w, h[, ...]
//     EDITTEXT COMBOBOX LISTBOX SCROLLBAR id, x, y, w, h[, style[, ex[, help]]]
//   id MENU { POPUP "t"[, options] { ... } MENUITEM "t", id[, options]
//             MENUITEM SEPARATOR }    options CHECKED GRAYED INACTIVE
//             MENUBARBREAK MENUBREAK HELP; MENUEX items take
//             "t"[, id[, type[, state[, help id]]]]
//   id ACCELERATORS { "k"|"^K"|number, id[, VIRTKEY ASCII NOINVERT SHIFT
//             CONTROL ALT] }
//   TOOLBAR id w, h { BUTTON id | SEPARATOR }
//   BITMAP id "x.png"   RCDATA id "file"   DATA id TYPE "XML" "file"
//   ICON id [IMAGE n] "16.png" "32.png" ...
//   CURSOR id [IMAGE n] "x.png" HOTSPOT x, y
//   id VERSIONINFO [FILEVERSION a, b, c, d] [PRODUCTVERSION ...]
//     [FILEFLAGSMASK|FILEFLAGS|FILEOS|FILETYPE|FILESUBTYPE expr]
//     { BLOCK "name" { ... } VALUE "name", "text"|VERSION_TEXT|n, n ... }
//   id DLGINIT { control, message, "text" ... }   (UTF-8 with a terminator)
// Style expressions are "a | b | NOT c" over the layer's constant names or
// numbers; a short-form control's style adds to (NOT: removes from) its
// default style. File names are relative to the script's folder.
#ifndef PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_
#define PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct CompiledResource {
  uint32_t id = 0;
  uint32_t type = 0;
  std::vector<uint8_t> bytes;  // unpacked
};

struct CompiledScript {
  std::vector<CompiledResource> resources;           // directory order
  std::vector<std::pair<std::string, int64_t>> ids;  // ID declarations in order
  std::vector<std::string> files;                    // every file the script names
};

struct CompileOptions {
  uint16_t version[4] = {0, 0, 0, 0};  // --version a.b.c.d
  // --include: folders searched, in order, for a file that is not beside
  // the script (files the build generates).
  std::vector<std::string> include_folders;
};

// Reads and compiles the script. On failure *error is
// "<file>:<line>:<column>: <message>".
bool CompileScript(const std::string& path, const CompileOptions& options, CompiledScript* out,
                   std::string* error);

}  // namespace rescomp

#endif  // PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_
