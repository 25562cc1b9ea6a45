#include "platform/resources/rescomp/rcs_compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/resources/rescomp/rcs_lexer.h"
#include "platform/resources/rescomp/res_image.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/win_constants.h"

namespace rescomp {

namespace compiler_detail {

// Values the version statements use beside the layer's tables.
constexpr std::pair<const char*, int64_t> kVersionNames[] = {
    {"VS_FFI_FILEFLAGSMASK", 0x3F},
    {"VS_FF_DEBUG", 0x1},
    {"VS_FF_PRERELEASE", 0x2},
    {"VS_FF_PATCHED", 0x4},
    {"VS_FF_PRIVATEBUILD", 0x8},
    {"VS_FF_SPECIALBUILD", 0x20},
    {"VOS_UNKNOWN", 0},
    {"VOS_NT", 0x40000},
    {"VOS__WINDOWS32", 0x4},
    {"VOS_NT_WINDOWS32", 0x40004},
    {"VFT_UNKNOWN", 0},
    {"VFT_APP", 1},
    {"VFT_DLL", 2},
    {"VFT2_UNKNOWN", 0},
};

// Accelerator options.
constexpr std::pair<const char*, uint16_t> kAccelFlags[] = {
    {"VIRTKEY", 0x01}, {"NOINVERT", 0x02}, {"SHIFT", 0x04},
    {"CONTROL", 0x08}, {"ALT", 0x10},      {"ASCII", 0x00},
};

// Standard menu item options.
constexpr std::pair<const char*, uint16_t> kMenuOptions[] = {
    {"CHECKED", 0x0008},      {"GRAYED", 0x0001},    {"INACTIVE", 0x0002},
    {"MENUBARBREAK", 0x0020}, {"MENUBREAK", 0x0040}, {"HELP", 0x4000},
};

// Short control forms: class ordinal and default style (WS_CHILD and
// WS_VISIBLE included), whether the form has a text.
struct ShortControl {
  const char* keyword;
  uint16_t class_ordinal;
  uint32_t style;
  bool has_text;
};
constexpr ShortControl kShortControls[] = {
    {"LTEXT", 0x82, 0x50020000, true},
    {"RTEXT", 0x82, 0x50020002, true},
    {"CTEXT", 0x82, 0x50020001, true},
    {"PUSHBUTTON", 0x80, 0x50010000, true},
    {"DEFPUSHBUTTON", 0x80, 0x50010001, true},
    {"CHECKBOX", 0x80, 0x50010002, true},
    {"AUTOCHECKBOX", 0x80, 0x50010003, true},
    {"RADIOBUTTON", 0x80, 0x50010004, true},
    {"AUTORADIOBUTTON", 0x80, 0x50010009, true},
    {"GROUPBOX", 0x80, 0x50000007, true},
    {"EDITTEXT", 0x81, 0x50810000, false},
    {"COMBOBOX", 0x85, 0x50010000, false},
    {"LISTBOX", 0x83, 0x50800001, false},
    {"SCROLLBAR", 0x84, 0x50000000, false},
    {"ICON", 0x82, 0x50000003, true},
};

constexpr std::pair<const char*, uint16_t> kClassNames[] = {
    {"button", 0x80},  {"edit", 0x81},      {"static", 0x82},
    {"listbox", 0x83}, {"scrollbar", 0x84}, {"combobox", 0x85},
};

constexpr uint32_t kWsChildVisible = 0x50000000;
constexpr uint32_t kDefaultDialogStyle = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kDsSetFont = 0x40;

// Little-endian output buffer.
struct Out {
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Str(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  void Align4() {
    while (b.size() % 4) b.push_back(0);
  }
  void Set16(size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

struct NameOrd {
  bool ordinal = false;
  uint16_t value = 0;
  std::u16string text;
};

void PutNameOrd(Out& o, const NameOrd& n) {
  if (n.ordinal) {
    o.U16(0xFFFF);
    o.U16(n.value);
  } else {
    o.Str(n.text);
  }
}

struct Control {
  uint32_t help_id = 0, ex_style = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrd cls, title;
};

struct MenuNode {
  uint32_t flags = 0, type = 0, state = 0, id = 0, help_id = 0;
  bool popup = false;
  std::u16string text;
  std::vector<MenuNode> children;
};

struct VersionValue {
  std::u16string key;
  bool text = true;
  std::u16string value;
  std::vector<uint16_t> words;
  std::vector<VersionValue> children;  // a BLOCK
  bool block = false;
};

std::u16string Utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class Compiler {
 public:
  Compiler(const std::string& path, const CompileOptions& options, CompiledScript* out)
      : path_(path), options_(options), out_(out) {
    const size_t slash = path.rfind('/');
    folder_ = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    file_name_ = path;
    const char* parts[] = {"VERSION_MAJOR", "VERSION_MINOR", "VERSION_PATCH", "VERSION_BUILD"};
    for (int i = 0; i < 4; ++i) version_names_[parts[i]] = options.version[i];
  }

  bool Run(std::string* error) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      *error = path_ + ": cannot read the script";
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string lex_error;
    if (!Tokenize(text.str(), &tokens_, &lex_error)) {
      *error = file_name_ + ":" + lex_error;
      return false;
    }
    while (!failed_ && Peek().kind != TokenKind::kEnd) Statement();
    if (!failed_) FinishStrings();
    if (!failed_ && out_->resources.size() > plat::ResourcePack::kMaxEntries) {
      Fail(Peek(), "more than 65,535 entries");
    }
    if (failed_) *error = error_;
    return !failed_;
  }

 private:
  // ---- tokens
  const Token& Peek(size_t ahead = 0) const {
    const size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[i];
  }
  const Token& Next() {
    const Token& t = Peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  bool IsName(const char* word, size_t ahead = 0) const {
    return Peek(ahead).kind == TokenKind::kName && Peek(ahead).text == word;
  }
  bool IsPunct(char c, size_t ahead = 0) const {
    return Peek(ahead).kind == TokenKind::kPunct && Peek(ahead).text[0] == c;
  }
  void Fail(const Token& at, const std::string& message) {
    if (failed_) return;
    failed_ = true;
    error_ = file_name_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
             message;
  }
  bool Expect(char c) {
    if (IsPunct(c)) {
      Next();
      return true;
    }
    Fail(Peek(), std::string("expected '") + c + "'");
    return false;
  }
  bool Comma() { return Expect(','); }
  bool OptionalComma() {
    if (IsPunct(',')) {
      Next();
      return true;
    }
    return false;
  }
  bool Open() {
    if (IsName("BEGIN")) {
      Next();
      return true;
    }
    return Expect('{');
  }
  bool AtClose() const { return IsName("END") || IsPunct('}'); }
  void Close() { Next(); }

  // A number or a declared name (also the layer's constant names).
  bool Value(int64_t* v, const Token** where = nullptr) {
    const Token& t = Peek();
    if (where) *where = &t;
    bool negative = false;
    if (IsPunct('-')) {
      Next();
      negative = true;
    }
    const Token& n = Next();
    if (n.kind == TokenKind::kNumber) {
      *v = negative ? -n.number : n.number;
      return true;
    }
    if (n.kind == TokenKind::kName) {
      if (auto it = names_.find(n.text); it != names_.end()) {
        *v = negative ? -it->second : it->second;
        return true;
      }
      if (auto it = version_names_.find(n.text); it != version_names_.end()) {
        *v = it->second;
        return true;
      }
      for (const auto& [name, value] : kVersionNames) {
        if (n.text == name) {
          *v = value;
          return true;
        }
      }
      if (plat::FindWinConstant(n.text, v)) {
        if (negative) *v = -*v;
        return true;
      }
      Fail(n, "undefined name " + n.text);
      return false;
    }
    Fail(n, "expected a number or a name");
    return false;
  }
  bool Word(int64_t* v, bool allow_minus_one = false) {
    const Token* at;
    if (!Value(v, &at)) return false;
    if (allow_minus_one && *v == -1) *v = 0xFFFF;
    if (*v < 0 || *v > 0xFFFF) {
      Fail(*at, "id out of 16-bit range");
      return false;
    }
    return true;
  }
  bool DWord(int64_t* v) {
    const Token* at;
    if (!Value(v, &at)) return false;
    if (*v < 0 || *v > 0xFFFFFFFF) {
      Fail(*at, "id out of 32-bit range");
      return false;
    }
    return true;
  }
  bool Short(int16_t* v) {
    int64_t x;
    const Token* at;
    if (!Value(&x, &at)) return false;
    if (x < -32768 || x > 32767) {
      Fail(*at, "value out of 16-bit range");
      return false;
    }
    *v = static_cast<int16_t>(x);
    return true;
  }
  // style := term ('|' term)*, term := [NOT] value. NOT clears bits of the
  // default, other terms add theirs.
  bool Style(uint32_t* style) {
    for (;;) {
      bool negate = false;
      if (IsName("NOT")) {
        Next();
        negate = true;
      }
      const Token& at = Peek();
      int64_t v;
      if (at.kind == TokenKind::kName && !names_.count(at.text) && !version_names_.count(at.text)) {
        bool known = plat::FindWinConstant(at.text, &v);
        for (const auto& [name, value] : kVersionNames) {
          if (at.text == name) {
            v = value;
            known = true;
          }
        }
        if (!known) {
          Fail(at, "unknown style name " + at.text);
          return false;
        }
        Next();
      } else if (!Value(&v)) {
        return false;
      }
      const auto bits = static_cast<uint32_t>(v);
      *style = negate ? *style & ~bits : *style | bits;
      if (!IsPunct('|')) return true;
      Next();
    }
  }
  bool String(std::u16string* s) {
    const Token& t = Next();
    if (t.kind != TokenKind::kString) {
      Fail(t, "expected a string");
      return false;
    }
    *s = t.string;
    return true;
  }
  bool ReadFile(const Token& at, const std::u16string& name, std::vector<uint8_t>* bytes) {
    const std::string relative(name.begin(), name.end());
    std::string file = folder_ + relative;
    for (size_t i = 0; i < options_.include_folders.size() && !std::ifstream(file).good(); ++i) {
      const std::string generated = options_.include_folders[i] + "/" + relative;
      if (std::ifstream(generated).good()) file = generated;
    }
    out_->files.push_back(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Fail(at, "missing file " + std::string(name.begin(), name.end()));
      return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  // Raw data may repeat an id: the entries keep their order and lookups
  // find the first (the program's pictures share one id among sizes).
  void Add(const Token& at, uint32_t id, uint32_t type, std::vector<uint8_t> bytes,
           bool repeats = false) {
    for (const CompiledResource& r : out_->resources) {
      if (repeats) break;
      if (r.id == id && r.type == type) {
        Fail(at, "id " + std::to_string(id) + " used twice for type " + std::to_string(type));
        return;
      }
    }
    out_->resources.push_back({id, type, std::move(bytes)});
  }

  // ---- statements
  void Statement() {
    const Token& first = Peek();
    if (IsName("ID")) {
      Next();
      const Token& name = Next();
      if (name.kind != TokenKind::kName) return Fail(name, "expected a name");
      if (names_.count(name.text)) return Fail(name, "name " + name.text + " declared twice");
      if (!Expect('=')) return;
      int64_t v;
      if (!Value(&v)) return;
      names_[name.text] = v;
      out_->ids.emplace_back(name.text, v);
      return;
    }
    if (IsName("STRINGTABLE")) {
      Next();
      return StringTable();
    }
    // "KEYWORD id" or "id KEYWORD".
    std::string keyword;
    int64_t id = 0;
    const Token* id_at = &first;
    const Token* number_at = &first;
    // Ids are 16-bit but for raw data, whose package entries take 32 bits.
    if (first.kind == TokenKind::kName && IsKeyword(first.text)) {
      keyword = Next().text;
      number_at = &Peek();
      if (!DWord(&id)) return;
    } else {
      if (!DWord(&id)) return;
      const Token& k = Next();
      if (k.kind != TokenKind::kName || !IsKeyword(k.text))
        return Fail(k, "expected a resource kind");
      keyword = k.text;
    }
    if (id > 0xFFFF && keyword != "RCDATA" && keyword != "DATA")
      return Fail(*number_at, "id out of 16-bit range");
    const auto rid = static_cast<uint32_t>(id);
    if (keyword == "DIALOG" || keyword == "DIALOGEX")
      return Dialog(*id_at, rid, keyword == "DIALOGEX");
    if (keyword == "MENU" || keyword == "MENUEX") return Menu(*id_at, rid, keyword == "MENUEX");
    if (keyword == "ACCELERATORS") return Accelerators(*id_at, rid);
    if (keyword == "TOOLBAR") return Toolbar(*id_at, rid);
    if (keyword == "BITMAP") return Bitmap(*id_at, rid);
    if (keyword == "RCDATA") return RawData(*id_at, rid, 10);
    if (keyword == "DATA") {
      if (!IsName("TYPE")) return Fail(Peek(), "expected TYPE");
      Next();
      const Token& t = Peek();
      std::u16string type;
      if (!String(&type)) return;
      const uint32_t code = plat::ResourcePack::NamedType(type);
      if (!code) return Fail(t, "unknown resource type name");
      return RawData(*id_at, rid, code);
    }
    if (keyword == "ICON") return IconOrCursor(*id_at, rid, false);
    if (keyword == "CURSOR") return IconOrCursor(*id_at, rid, true);
    if (keyword == "VERSIONINFO") return Version(*id_at, rid);
    if (keyword == "DLGINIT") return DialogInit(*id_at, rid);
  }

  static bool IsKeyword(const std::string& s) {
    static const char* kKinds[] = {"DIALOG",  "DIALOGEX",    "MENU",   "MENUEX", "ACCELERATORS",
                                   "TOOLBAR", "BITMAP",      "RCDATA", "DATA",   "ICON",
                                   "CURSOR",  "VERSIONINFO", "DLGINIT"};
    for (const char* k : kKinds) {
      if (s == k) return true;
    }
    return false;
  }

  void StringTable() {
    if (!Open()) return;
    while (!failed_ && !AtClose()) {
      const Token& at = Peek();
      int64_t id;
      if (!Word(&id)) return;
      OptionalComma();
      std::u16string text;
      if (!String(&text)) return;
      if (strings_.count(static_cast<uint32_t>(id))) {
        return Fail(at, "string id " + std::to_string(id) + " used twice");
      }
      strings_[static_cast<uint32_t>(id)] = text;
      if (!string_at_) string_at_ = &at;
    }
    Close();
  }

  void FinishStrings() {
    std::map<uint32_t, std::array<std::u16string, 16>> texts;
    for (const auto& [id, text] : strings_) texts[id / 16 + 1][id % 16] = text;
    for (const auto& [block, list] : texts) {
      Out o;
      for (const std::u16string& s : list) {
        o.U16(static_cast<uint32_t>(s.size()));
        for (char16_t c : s) o.U16(c);
      }
      Add(*string_at_, block, 6, std::move(o.b));
    }
  }

  void Dialog(const Token& at, uint32_t id, bool extended) {
    int16_t x, y, cx, cy;
    if (!Short(&x) || !Comma() || !Short(&y) || !Comma() || !Short(&cx) || !Comma() || !Short(&cy))
      return;
    int64_t help = 0;
    if (extended && OptionalComma() && !Value(&help)) return;
    uint32_t style = kDefaultDialogStyle, ex_style = 0;
    bool has_font = false, caption = false;
    std::u16string title, face;
    int64_t point = 0, weight = 0, italic = 0, charset = 1;
    NameOrd menu, cls;
    while (!failed_ && Peek().kind == TokenKind::kName && !IsName("BEGIN")) {
      const Token& option = Next();
      if (option.text == "STYLE") {
        style = 0;
        if (!Style(&style)) return;
      } else if (option.text == "EXSTYLE") {
        if (!Style(&ex_style)) return;
      } else if (option.text == "CAPTION") {
        if (!String(&title)) return;
        caption = true;
      } else if (option.text == "FONT") {
        has_font = true;
        if (!Value(&point) || !Comma() || !String(&face)) return;
        if (OptionalComma() && !Value(&weight)) return;
        if (OptionalComma() && !Value(&italic)) return;
        if (OptionalComma() && !Value(&charset)) return;
      } else if (option.text == "MENU" || option.text == "CLASS") {
        NameOrd& n = option.text == "MENU" ? menu : cls;
        if (Peek().kind == TokenKind::kString) {
          if (!String(&n.text)) return;
        } else {
          int64_t v;
          if (!Word(&v)) return;
          n.ordinal = true;
          n.value = static_cast<uint16_t>(v);
        }
      } else {
        return Fail(option, "unknown dialog option " + option.text);
      }
    }
    if (caption) style |= kWsCaption;
    if (has_font) style |= kDsSetFont;
    std::vector<Control> controls;
    if (!Open()) return;
    while (!failed_ && !AtClose()) {
      Control c;
      if (!ControlStatement(extended, &c)) return;
      controls.push_back(c);
    }
    Close();
    Out o;
    if (extended) {
      o.U16(1);
      o.U16(0xFFFF);
      o.U32(static_cast<uint32_t>(help));
      o.U32(ex_style);
      o.U32(style);
    } else {
      o.U32(style);
      o.U32(ex_style);
    }
    o.U16(static_cast<uint32_t>(controls.size()));
    for (int16_t v : {x, y, cx, cy}) o.U16(static_cast<uint16_t>(v));
    if (menu.ordinal || !menu.text.empty()) {
      PutNameOrd(o, menu);
    } else {
      o.U16(0);
    }
    if (cls.ordinal || !cls.text.empty()) {
      PutNameOrd(o, cls);
    } else {
      o.U16(0);
    }
    o.Str(title);
    if (has_font) {
      o.U16(static_cast<uint32_t>(point));
      if (extended) {
        o.U16(static_cast<uint32_t>(weight));
        o.U8(static_cast<uint8_t>(italic));
        o.U8(static_cast<uint8_t>(charset));
      }
      o.Str(face);
    }
    for (const Control& c : controls) {
      o.Align4();
      if (extended) {
        o.U32(c.help_id);
        o.U32(c.ex_style);
        o.U32(c.style);
      } else {
        o.U32(c.style);
        o.U32(c.ex_style);
      }
      for (int16_t v : {c.x, c.y, c.cx, c.cy}) o.U16(static_cast<uint16_t>(v));
      if (extended) {
        o.U32(c.id);
      } else {
        o.U16(c.id);
      }
      PutNameOrd(o, c.cls);
      PutNameOrd(o, c.title);
      o.U16(0);  // no creation data
    }
    Add(at, id, 5, std::move(o.b));
  }

  bool ControlTitle(NameOrd* title) {
    if (Peek().kind == TokenKind::kString) return String(&title->text);
    int64_t v;
    if (!Word(&v)) return false;
    title->ordinal = true;
    title->value = static_cast<uint16_t>(v);
    return true;
  }

  bool ControlStatement(bool extended, Control* c) {
    const Token& kw = Next();
    if (kw.kind != TokenKind::kName) {
      Fail(kw, "expected a control");
      return false;
    }
    int64_t id;
    if (kw.text == "CONTROL") {
      if (!ControlTitle(&c->title) || !Comma() || !Word(&id, true) || !Comma()) return false;
      if (Peek().kind == TokenKind::kString) {
        std::u16string name;
        String(&name);
        c->cls.text = name;
        std::string lower(name.begin(), name.end());
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (const auto& [n, ordinal] : kClassNames) {
          if (lower == n) {
            c->cls = NameOrd{true, ordinal, {}};
          }
        }
      } else {
        const Token& cls = Next();
        std::string lower = cls.text;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        bool known = false;
        for (const auto& [n, ordinal] : kClassNames) {
          if (lower == n) {
            c->cls = NameOrd{true, ordinal, {}};
            known = true;
          }
        }
        if (!known) {
          Fail(cls, "unknown control class " + cls.text);
          return false;
        }
      }
      c->style = kWsChildVisible;
      if (!Comma() || !Style(&c->style) || !Comma() || !Short(&c->x) || !Comma() || !Short(&c->y) ||
          !Comma() || !Short(&c->cx) || !Comma() || !Short(&c->cy)) {
        return false;
      }
      c->id = static_cast<uint32_t>(id);
      return Tail(extended, c, false);
    }
    const ShortControl* form = nullptr;
    for (const ShortControl& s : kShortControls) {
      if (kw.text == s.keyword) form = &s;
    }
    if (!form) {
      Fail(kw, "unknown control " + kw.text);
      return false;
    }
    c->cls = NameOrd{true, form->class_ordinal, {}};
    c->style = form->style;
    if (form->has_text && (!ControlTitle(&c->title) || !Comma())) return false;
    if (!Word(&id, true) || !Comma() || !Short(&c->x) || !Comma() || !Short(&c->y)) return false;
    c->id = static_cast<uint32_t>(id);
    const bool icon = std::strcmp(form->keyword, "ICON") == 0;
    if (icon && !IsPunct(',')) return true;
    if (!Comma() || !Short(&c->cx) || !Comma() || !Short(&c->cy)) return false;
    return Tail(extended, c, true);
  }

  // [, style [, exstyle [, helpid]]]
  bool Tail(bool extended, Control* c, bool with_style) {
    if (with_style) {
      if (!OptionalComma()) return true;
      if (!Style(&c->style)) return false;
    }
    if (!OptionalComma()) return true;
    if (!Style(&c->ex_style)) return false;
    if (extended && OptionalComma()) {
      int64_t help;
      if (!Value(&help)) return false;
      c->help_id = static_cast<uint32_t>(help);
    }
    return true;
  }

  bool MenuItems(bool extended, std::vector<MenuNode>* items, int depth) {
    if (depth > 32) {
      Fail(Peek(), "menus nested too deeply");
      return false;
    }
    if (!Open()) return false;
    while (!failed_ && !AtClose()) {
      const Token& kw = Next();
      MenuNode node;
      if (kw.text == "MENUITEM" && IsName("SEPARATOR")) {
        Next();
        if (extended) node.type = 0x800;
        items->push_back(node);
        continue;
      }
      if (kw.text != "MENUITEM" && kw.text != "POPUP") {
        Fail(kw, "expected MENUITEM or POPUP");
        return false;
      }
      node.popup = kw.text == "POPUP";
      if (!String(&node.text)) return false;
      if (extended) {
        int64_t v;
        uint32_t* fields[] = {&node.id, &node.type, &node.state, &node.help_id};
        const int count = node.popup ? 4 : 3;
        for (int i = 0; i < count && OptionalComma(); ++i) {
          if (i == 0 || i == 3) {
            if (!Value(&v)) return false;
            *fields[i] = static_cast<uint32_t>(v);
          } else if (!Style(fields[i])) {
            return false;
          }
        }
      } else {
        if (!node.popup) {
          int64_t id;
          if (!Comma() || !Word(&id)) return false;
          node.id = static_cast<uint32_t>(id);
        }
        while (OptionalComma() || (Peek().kind == TokenKind::kName && !IsName("MENUITEM") &&
                                   !IsName("POPUP") && !IsName("END") && !IsName("BEGIN"))) {
          const Token& option = Next();
          bool known = false;
          for (const auto& [name, flag] : kMenuOptions) {
            if (option.text == name) {
              node.flags |= flag;
              known = true;
            }
          }
          if (!known) {
            Fail(option, "unknown menu option " + option.text);
            return false;
          }
        }
        if (node.popup) node.flags |= 0x10;
      }
      if (node.popup && !MenuItems(extended, &node.children, depth + 1)) return false;
      items->push_back(std::move(node));
    }
    Close();
    return true;
  }

  static void WriteStandardMenu(Out& o, const std::vector<MenuNode>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuNode& n = items[i];
      o.U16(n.flags | (i + 1 == items.size() ? 0x80 : 0));
      if (!n.popup) o.U16(n.id);
      o.Str(n.text);
      if (n.popup) WriteStandardMenu(o, n.children);
    }
  }

  static void WriteExtendedMenu(Out& o, const std::vector<MenuNode>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuNode& n = items[i];
      o.U32(n.type);
      o.U32(n.state);
      o.U32(n.id);
      o.U16((n.popup ? 0x01 : 0) | (i + 1 == items.size() ? 0x80 : 0));
      o.Str(n.text);
      o.Align4();
      if (n.popup) {
        o.U32(n.help_id);
        WriteExtendedMenu(o, n.children);
      }
    }
  }

  void Menu(const Token& at, uint32_t id, bool extended) {
    std::vector<MenuNode> items;
    if (!MenuItems(extended, &items, 0)) return;
    Out o;
    if (extended) {
      o.U16(1);
      o.U16(4);
      o.U32(0);
      WriteExtendedMenu(o, items);
    } else {
      o.U16(0);
      o.U16(0);
      WriteStandardMenu(o, items);
    }
    Add(at, id, 4, std::move(o.b));
  }

  void Accelerators(const Token& at, uint32_t id) {
    if (!Open()) return;
    Out o;
    size_t last = SIZE_MAX;
    while (!failed_ && !AtClose()) {
      const Token& key_at = Peek();
      int64_t key = 0;
      bool from_string = false;
      std::u16string text;
      if (key_at.kind == TokenKind::kString) {
        String(&text);
        from_string = true;
        if (text.size() == 2 && text[0] == u'^') {
          key = (text[1] & ~0x20) - '@';
        } else if (text.size() == 1) {
          key = text[0];
        } else {
          return Fail(key_at, "an accelerator key is one character or ^X");
        }
      } else if (!Value(&key)) {
        return;
      }
      int64_t command;
      if (!Comma() || !Word(&command)) return;
      uint16_t flags = 0;
      while (OptionalComma()) {
        const Token& option = Next();
        bool known = false;
        for (const auto& [name, flag] : kAccelFlags) {
          if (option.text == name) {
            flags |= flag;
            known = true;
          }
        }
        if (!known) return Fail(option, "unknown accelerator option " + option.text);
      }
      if (from_string && (flags & 0x01) && key >= 'a' && key <= 'z') key -= 32;
      last = o.b.size();
      o.U16(flags);
      o.U16(static_cast<uint32_t>(key));
      o.U16(static_cast<uint32_t>(command));
      o.U16(0);
    }
    Close();
    if (last != SIZE_MAX) o.b[last] |= 0x80;
    Add(at, id, 9, std::move(o.b));
  }

  void Toolbar(const Token& at, uint32_t id) {
    int64_t w, h;
    if (!Word(&w) || !Comma() || !Word(&h) || !Open()) return;
    std::vector<uint16_t> ids;
    while (!failed_ && !AtClose()) {
      const Token& kw = Next();
      if (kw.text == "SEPARATOR") {
        ids.push_back(0);
      } else if (kw.text == "BUTTON") {
        int64_t b;
        if (!Word(&b)) return;
        ids.push_back(static_cast<uint16_t>(b));
      } else {
        return Fail(kw, "expected BUTTON or SEPARATOR");
      }
    }
    Close();
    Out o;
    o.U16(1);
    o.U16(static_cast<uint32_t>(w));
    o.U16(static_cast<uint32_t>(h));
    o.U16(static_cast<uint32_t>(ids.size()));
    for (uint16_t b : ids) o.U16(b);
    Add(at, id, 241, std::move(o.b));
  }

  void Bitmap(const Token& at, uint32_t id) {
    const Token& file_at = Peek();
    std::u16string name;
    std::vector<uint8_t> png, dib;
    if (!String(&name) || !ReadFile(file_at, name, &png)) return;
    std::string error;
    if (!PngToDib(png, &dib, &error)) return Fail(file_at, error);
    Add(at, id, 2, std::move(dib));
  }

  void RawData(const Token& at, uint32_t id, uint32_t type) {
    const Token& file_at = Peek();
    std::u16string name;
    std::vector<uint8_t> bytes;
    if (!String(&name) || !ReadFile(file_at, name, &bytes)) return;
    Add(at, id, type, std::move(bytes), true);
  }

  uint16_t FreeImageId(uint32_t type) {
    for (uint32_t candidate = 1; candidate <= 0xFFFF; ++candidate) {
      bool used = false;
      for (const CompiledResource& r : out_->resources)
        used = used || (r.type == type && r.id == candidate);
      if (!used) return static_cast<uint16_t>(candidate);
    }
    return 0;
  }

  void IconOrCursor(const Token& at, uint32_t id, bool cursor) {
    const uint32_t image_type = cursor ? 1 : 3;
    int64_t first = -1;
    if (IsName("IMAGE")) {
      Next();
      if (!Word(&first)) return;
    }
    std::vector<std::pair<const Token*, std::vector<uint8_t>>> images;
    while (!failed_ && Peek().kind == TokenKind::kString) {
      const Token& file_at = Peek();
      std::u16string name;
      std::vector<uint8_t> png;
      if (!String(&name) || !ReadFile(file_at, name, &png)) return;
      images.emplace_back(&file_at, std::move(png));
    }
    if (images.empty()) return Fail(Peek(), "expected a picture file");
    int64_t hot_x = 0, hot_y = 0;
    if (cursor) {
      if (!IsName("HOTSPOT")) return Fail(Peek(), "expected HOTSPOT");
      Next();
      if (!Word(&hot_x) || !Comma() || !Word(&hot_y)) return;
    }
    Out group;
    group.U16(0);
    group.U16(cursor ? 2 : 1);
    group.U16(static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size() && !failed_; ++i) {
      const auto& [file_at, png] = images[i];
      uint32_t w, h;
      if (!PngSize(png, &w, &h)) return Fail(*file_at, "not a PNG picture");
      const uint16_t image_id =
          first >= 0 ? static_cast<uint16_t>(first + i) : FreeImageId(image_type);
      if (first >= 0 && first + static_cast<int64_t>(i) > 0xFFFF)
        return Fail(*file_at, "id out of 16-bit range");
      std::vector<uint8_t> bytes;
      if (cursor) {
        Out o;
        o.U16(static_cast<uint32_t>(hot_x));
        o.U16(static_cast<uint32_t>(hot_y));
        bytes = std::move(o.b);
      }
      bytes.insert(bytes.end(), png.begin(), png.end());
      if (cursor) {
        group.U16(w);
        group.U16(h * 2);
      } else {
        group.U8(w >= 256 ? 0 : static_cast<uint8_t>(w));
        group.U8(h >= 256 ? 0 : static_cast<uint8_t>(h));
        group.U8(0);
        group.U8(0);
      }
      group.U16(1);
      group.U16(32);
      group.U32(static_cast<uint32_t>(bytes.size()));
      group.U16(image_id);
      Add(*file_at, image_id, image_type, std::move(bytes));
    }
    Add(at, id, cursor ? 12 : 14, std::move(group.b));
  }

  bool VersionNumbers(uint32_t* ms, uint32_t* ls) {
    int64_t v[4];
    for (int i = 0; i < 4; ++i) {
      if ((i > 0 && !Comma()) || !Word(&v[i])) return false;
    }
    *ms = static_cast<uint32_t>(v[0] << 16 | v[1]);
    *ls = static_cast<uint32_t>(v[2] << 16 | v[3]);
    return true;
  }

  bool VersionBlock(std::vector<VersionValue>* children, int depth) {
    if (depth > 4) {
      Fail(Peek(), "version blocks nested too deeply");
      return false;
    }
    if (!Open()) return false;
    while (!failed_ && !AtClose()) {
      const Token& kw = Next();
      VersionValue v;
      if (kw.text == "BLOCK") {
        v.block = true;
        if (!String(&v.key) || !VersionBlock(&v.children, depth + 1)) return false;
      } else if (kw.text == "VALUE") {
        if (!String(&v.key) || !Comma()) return false;
        if (Peek().kind == TokenKind::kString) {
          if (!String(&v.value)) return false;
        } else if (IsName("VERSION_TEXT")) {
          Next();
          v.value = Utf16(VersionText());
        } else {
          v.text = false;
          do {
            int64_t w;
            if (!Word(&w)) return false;
            v.words.push_back(static_cast<uint16_t>(w));
          } while (OptionalComma());
        }
      } else {
        Fail(kw, "expected BLOCK or VALUE");
        return false;
      }
      children->push_back(std::move(v));
    }
    Close();
    return true;
  }

  std::string VersionText() const {
    return std::to_string(options_.version[0]) + "." + std::to_string(options_.version[1]) + "." +
           std::to_string(options_.version[2]) + "." + std::to_string(options_.version[3]);
  }

  // Writes one node: wLength, wValueLength, wType, key, value, children.
  static void WriteVersionNode(Out& o, const std::u16string& key, uint16_t type,
                               uint16_t value_length, const std::vector<uint8_t>& value,
                               const std::vector<VersionValue>& children) {
    o.Align4();
    const size_t start = o.b.size();
    o.U16(0);
    o.U16(value_length);
    o.U16(type);
    o.Str(key);
    o.Align4();
    o.b.insert(o.b.end(), value.begin(), value.end());
    for (const VersionValue& child : children) WriteChild(o, child);
    o.Set16(start, static_cast<uint32_t>(o.b.size() - start));
  }

  static void WriteChild(Out& o, const VersionValue& v) {
    if (v.block) {
      WriteVersionNode(o, v.key, 1, 0, {}, v.children);
    } else if (v.text) {
      Out value;
      value.Str(v.value);
      WriteVersionNode(o, v.key, 1, static_cast<uint16_t>(v.value.size() + 1), value.b, {});
    } else {
      Out value;
      for (uint16_t w : v.words) value.U16(w);
      WriteVersionNode(o, v.key, 0, static_cast<uint16_t>(value.b.size()), value.b, {});
    }
  }

  void Version(const Token& at, uint32_t id) {
    uint32_t fixed[13] = {0xFEEF04BD, 0x00010000};
    fixed[2] = static_cast<uint32_t>(options_.version[0]) << 16 | options_.version[1];
    fixed[3] = static_cast<uint32_t>(options_.version[2]) << 16 | options_.version[3];
    fixed[4] = fixed[2];
    fixed[5] = fixed[3];
    fixed[6] = 0x3F;
    fixed[8] = 0x40004;
    fixed[9] = 1;
    while (!failed_ && Peek().kind == TokenKind::kName && !IsName("BEGIN")) {
      const Token& kw = Next();
      if (kw.text == "FILEVERSION") {
        if (!VersionNumbers(&fixed[2], &fixed[3])) return;
      } else if (kw.text == "PRODUCTVERSION") {
        if (!VersionNumbers(&fixed[4], &fixed[5])) return;
      } else {
        static const char* kFields[] = {"FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE",
                                        "FILESUBTYPE"};
        int field = -1;
        for (int i = 0; i < 5; ++i) {
          if (kw.text == kFields[i]) field = i;
        }
        if (field < 0) return Fail(kw, "unknown version statement " + kw.text);
        fixed[6 + field] = 0;
        if (!Style(&fixed[6 + field])) return;
      }
    }
    std::vector<VersionValue> children;
    if (!VersionBlock(&children, 0)) return;
    Out fixed_bytes;
    for (uint32_t v : fixed) fixed_bytes.U32(v);
    Out o;
    WriteVersionNode(o, u"VS_VERSION_INFO", 0, 52, fixed_bytes.b, children);
    Add(at, id, 16, std::move(o.b));
  }

  void DialogInit(const Token& at, uint32_t id) {
    if (!Open()) return;
    Out o;
    while (!failed_ && !AtClose()) {
      int64_t control, message;
      std::u16string text;
      if (!Word(&control, true) || !Comma() || !Word(&message) || !Comma() || !String(&text))
        return;
      // The controls' initial strings travel as UTF-8 with a terminator.
      std::string bytes;
      for (char16_t c : text) {
        if (c < 0x80) {
          bytes += static_cast<char>(c);
        } else if (c < 0x800) {
          bytes += static_cast<char>(0xC0 | (c >> 6));
          bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          bytes += static_cast<char>(0xE0 | (c >> 12));
          bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      o.U16(static_cast<uint32_t>(control));
      o.U16(static_cast<uint32_t>(message));
      o.U32(static_cast<uint32_t>(bytes.size() + 1));
      o.b.insert(o.b.end(), bytes.begin(), bytes.end());
      o.U8(0);
      OptionalComma();
    }
    Close();
    o.U16(0);
    Add(at, id, 240, std::move(o.b));
  }

  std::string path_;
  CompileOptions options_;
  CompiledScript* out_;
  std::string folder_;
  std::string file_name_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
  std::map<std::string, int64_t> names_;
  std::map<std::string, int64_t> version_names_;
  std::map<uint32_t, std::u16string> strings_;
  const Token* string_at_ = nullptr;
};

}  // namespace compiler_detail

bool CompileScript(const std::string& path, const CompileOptions& options, CompiledScript* out,
                   std::string* error) {
  *out = CompiledScript{};
  compiler_detail::Compiler compiler(path, options, out);
  return compiler.Run(error);
}

}  // namespace rescomp
