#include "platform/resources/resource_templates.h"

#include <cstring>

namespace plat {

namespace resource_templates_detail {

constexpr uint32_t kSetFont = 0x40;    // DS_SETFONT
constexpr uint32_t kShellFont = 0x48;  // DS_SHELLFONT
constexpr uint16_t kMenuPopup = 0x10;  // MF_POPUP
constexpr uint16_t kMenuEnd = 0x80;    // MF_END
constexpr int kMaxMenuDepth = 64;

// A bounds-checked cursor over the bytes; every read fails once past the end.
class Cursor {
 public:
  explicit Cursor(ResourceBytes bytes) : b_(bytes) {}
  size_t pos() const { return pos_; }
  size_t left() const { return b_.size() - pos_; }
  bool Skip(size_t n) {
    if (n > left()) return false;
    pos_ += n;
    return true;
  }
  bool Align4() {
    const size_t pad = (4 - pos_ % 4) % 4;
    // Trailing padding may be missing at the very end.
    if (pad > left()) {
      pos_ = b_.size();
      return true;
    }
    pos_ += pad;
    return true;
  }
  template <typename T>
  bool Read(T* v) {
    if (sizeof(T) > left()) return false;
    std::memcpy(v, b_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool ReadString(std::u16string* s) {
    s->clear();
    for (;;) {
      uint16_t c;
      if (!Read(&c)) return false;
      if (c == 0) return true;
      s->push_back(static_cast<char16_t>(c));
    }
  }
  bool ReadNameOrOrdinal(NameOrOrdinal* n) {
    uint16_t first;
    if (!Read(&first)) return false;
    *n = NameOrOrdinal{};
    if (first == 0) return true;
    if (first == 0xFFFF) {
      n->is_ordinal = true;
      return Read(&n->ordinal);
    }
    n->text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!ReadString(&rest)) return false;
    n->text += rest;
    return true;
  }
  bool ReadBytes(size_t n, std::vector<uint8_t>* out) {
    if (n > left()) return false;
    out->assign(b_.data() + pos_, b_.data() + pos_ + n);
    pos_ += n;
    return true;
  }

 private:
  ResourceBytes b_;
  size_t pos_ = 0;
};

bool ParseStandardMenu(Cursor& c, std::vector<MenuItem>* items, int depth) {
  if (depth > kMaxMenuDepth) return false;
  for (;;) {
    uint16_t flags;
    if (!c.Read(&flags)) return false;
    MenuItem item;
    item.popup = (flags & kMenuPopup) != 0;
    item.flags = flags & ~kMenuEnd;
    if (!item.popup) {
      uint16_t id;
      if (!c.Read(&id)) return false;
      item.id = id;
    }
    if (!c.ReadString(&item.text)) return false;
    if (item.popup && !ParseStandardMenu(c, &item.children, depth + 1)) return false;
    items->push_back(std::move(item));
    if (flags & kMenuEnd) return true;
  }
}

bool ParseExtendedMenu(Cursor& c, std::vector<MenuItem>* items, int depth) {
  if (depth > kMaxMenuDepth) return false;
  for (;;) {
    MenuItem item;
    uint16_t flags;
    if (!c.Read(&item.type) || !c.Read(&item.state) || !c.Read(&item.id) || !c.Read(&flags) ||
        !c.ReadString(&item.text) || !c.Align4()) {
      return false;
    }
    item.popup = (flags & 0x01) != 0;
    item.flags = flags & ~kMenuEnd;
    if (item.popup) {
      if (!c.Read(&item.help_id) || !ParseExtendedMenu(c, &item.children, depth + 1)) return false;
    }
    items->push_back(std::move(item));
    if (flags & kMenuEnd) return true;
  }
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Reads the node at `start` bounded by `end`.
bool ParseVersionNode(ResourceBytes bytes, size_t start, size_t end, int depth, VersionNode* node,
                      size_t* node_end) {
  if (depth > 8 || start + 6 > end) return false;
  uint16_t length, value_length, type;
  std::memcpy(&length, bytes.data() + start, 2);
  std::memcpy(&value_length, bytes.data() + start + 2, 2);
  std::memcpy(&type, bytes.data() + start + 4, 2);
  if (length < 6) return false;
  // A node longer than what is left is cut to it (a caller may hold only
  // the first bytes of a block).
  const size_t limit = start + length < end ? start + length : end;
  Cursor c(bytes.first(limit));
  c.Skip(start + 6);
  node->type = type;
  node->value_length = value_length;
  if (!c.ReadString(&node->key) || !c.Align4()) return false;
  node->value_offset = c.pos();
  const size_t value_bytes = type == 1 ? size_t{value_length} * 2 : value_length;
  node->value_size = value_bytes < c.left() ? value_bytes : c.left();
  c.Skip(node->value_size);
  c.Align4();
  size_t pos = c.pos();
  while (pos + 6 <= limit) {
    VersionNode child;
    size_t child_end;
    if (!ParseVersionNode(bytes, pos, limit, depth + 1, &child, &child_end)) {
      // A block cut short (the first bytes of a version resource) keeps the
      // children read before the cut.
      if (start + length > end) break;
      return false;
    }
    node->children.push_back(std::move(child));
    pos = (child_end + 3) & ~size_t{3};
  }
  *node_end = limit;
  return true;
}

std::u16string TextValue(ResourceBytes bytes, const VersionNode& node) {
  std::u16string s;
  for (size_t i = 0; i + 1 < node.value_size + 1 && i + 2 <= node.value_size; i += 2) {
    uint16_t ch;
    std::memcpy(&ch, bytes.data() + node.value_offset + i, 2);
    if (ch == 0) break;
    s.push_back(static_cast<char16_t>(ch));
  }
  return s;
}

}  // namespace resource_templates_detail

using resource_templates_detail::Cursor;

bool ParseDialogTemplate(ResourceBytes bytes, DialogTemplate* out) {
  *out = DialogTemplate{};
  Cursor c(bytes);
  uint16_t version = 0, signature = 0;
  if (bytes.size() >= 4) {
    std::memcpy(&version, bytes.data(), 2);
    std::memcpy(&signature, bytes.data() + 2, 2);
  }
  out->extended = version == 1 && signature == 0xFFFF;
  uint16_t count = 0;
  if (out->extended) {
    c.Skip(4);
    if (!c.Read(&out->help_id) || !c.Read(&out->ex_style) || !c.Read(&out->style)) return false;
  } else if (!c.Read(&out->style) || !c.Read(&out->ex_style)) {
    return false;
  }
  if (!c.Read(&count) || !c.Read(&out->x) || !c.Read(&out->y) || !c.Read(&out->cx) ||
      !c.Read(&out->cy) || !c.ReadNameOrOrdinal(&out->menu) ||
      !c.ReadNameOrOrdinal(&out->window_class) || !c.ReadString(&out->title)) {
    return false;
  }
  if ((out->style & resource_templates_detail::kSetFont) ||
      (out->style & resource_templates_detail::kShellFont) ==
          resource_templates_detail::kShellFont) {
    out->has_font = true;
    if (!c.Read(&out->point_size)) return false;
    if (out->extended &&
        (!c.Read(&out->weight) || !c.Read(&out->italic) || !c.Read(&out->charset))) {
      return false;
    }
    if (!c.ReadString(&out->typeface)) return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    DialogItem item;
    c.Align4();
    if (out->extended) {
      if (!c.Read(&item.help_id) || !c.Read(&item.ex_style) || !c.Read(&item.style)) return false;
    } else if (!c.Read(&item.style) || !c.Read(&item.ex_style)) {
      return false;
    }
    if (!c.Read(&item.x) || !c.Read(&item.y) || !c.Read(&item.cx) || !c.Read(&item.cy)) {
      return false;
    }
    if (out->extended) {
      if (!c.Read(&item.id)) return false;
    } else {
      uint16_t id;
      if (!c.Read(&id)) return false;
      item.id = id;
    }
    uint16_t extra;
    if (!c.ReadNameOrOrdinal(&item.window_class) || !c.ReadNameOrOrdinal(&item.title) ||
        !c.Read(&extra) || !c.ReadBytes(extra, &item.creation_data)) {
      return false;
    }
    out->items.push_back(std::move(item));
  }
  return true;
}

bool ParseMenuTemplate(ResourceBytes bytes, MenuTemplate* out) {
  *out = MenuTemplate{};
  Cursor c(bytes);
  uint16_t version, header;
  if (!c.Read(&version) || !c.Read(&header)) return false;
  if (version == 0) {
    if (!c.Skip(header)) return false;
    if (c.left() == 0) return true;
    return resource_templates_detail::ParseStandardMenu(c, &out->items, 0);
  }
  if (version != 1 || header < 4) return false;
  out->extended = true;
  if (!c.Read(&out->help_id) || !c.Skip(header - 4)) return false;
  if (c.left() == 0) return true;
  return resource_templates_detail::ParseExtendedMenu(c, &out->items, 0);
}

bool ParseAccelerators(ResourceBytes bytes, std::vector<Accelerator>* out) {
  out->clear();
  if (bytes.size() < 8) return false;
  Cursor c(bytes);
  while (c.left() >= 8) {
    Accelerator a;
    uint16_t pad;
    c.Read(&a.flags);
    c.Read(&a.key);
    c.Read(&a.id);
    c.Read(&pad);
    const bool last = (a.flags & 0x80) != 0;
    a.flags &= static_cast<uint16_t>(~0x80);
    out->push_back(a);
    if (last) break;
  }
  return true;
}

bool ParseToolbar(ResourceBytes bytes, ToolbarTemplate* out) {
  *out = ToolbarTemplate{};
  Cursor c(bytes);
  uint16_t count;
  if (!c.Read(&out->version) || !c.Read(&out->width) || !c.Read(&out->height) || !c.Read(&count)) {
    return false;
  }
  if (size_t{count} * 2 > c.left()) return false;
  out->ids.resize(count);
  for (uint16_t& id : out->ids) c.Read(&id);
  return true;
}

bool ParseIconGroup(ResourceBytes bytes, bool cursor, IconGroup* out) {
  *out = IconGroup{};
  Cursor c(bytes);
  uint16_t reserved, type, count;
  if (!c.Read(&reserved) || !c.Read(&type) || !c.Read(&count)) return false;
  if (reserved != 0 || type != (cursor ? 2 : 1)) return false;
  if (size_t{count} * 14 > c.left()) return false;
  out->cursor = cursor;
  for (uint16_t i = 0; i < count; ++i) {
    GroupEntry e;
    if (cursor) {
      c.Read(&e.width);
      c.Read(&e.height);
    } else {
      uint8_t w = 0, h = 0, reserved_byte = 0;
      c.Read(&w);
      c.Read(&h);
      c.Read(&e.color_count);
      c.Read(&reserved_byte);
      e.width = w;
      e.height = h;
    }
    c.Read(&e.planes);
    c.Read(&e.bit_count);
    c.Read(&e.bytes_in_res);
    c.Read(&e.image_id);
    out->entries.push_back(e);
  }
  return true;
}

bool ParseCursorImage(ResourceBytes bytes, CursorImage* out) {
  *out = CursorImage{};
  Cursor c(bytes);
  if (!c.Read(&out->hot_x) || !c.Read(&out->hot_y)) return false;
  out->image = bytes.subspan(4);
  return true;
}

bool ParseVersionBlock(ResourceBytes bytes, VersionBlock* out) {
  using namespace resource_templates_detail;
  *out = VersionBlock{};
  size_t end;
  if (!ParseVersionNode(bytes, 0, bytes.size(), 0, &out->root, &end)) return false;
  if (out->root.key != u"VS_VERSION_INFO" || out->root.value_length != 52 ||
      out->root.value_size != 52) {
    return false;
  }
  std::memcpy(&out->fixed, bytes.data() + out->root.value_offset, 52);
  if (out->fixed.signature != 0xFEEF04BD) return false;
  for (const VersionNode& child : out->root.children) {
    if (child.key == u"StringFileInfo") {
      for (const VersionNode& table : child.children) {
        for (const VersionNode& value : table.children) {
          out->texts.push_back({table.key, value.key, TextValue(bytes, value)});
        }
      }
    } else if (child.key == u"VarFileInfo") {
      for (const VersionNode& var : child.children) {
        if (var.key != u"Translation") continue;
        for (size_t i = 0; i + 4 <= var.value_size; i += 4) {
          uint16_t lang, cp;
          std::memcpy(&lang, bytes.data() + var.value_offset + i, 2);
          std::memcpy(&cp, bytes.data() + var.value_offset + i + 2, 2);
          out->translations.emplace_back(lang, cp);
        }
      }
    }
  }
  return true;
}

bool FindVersionValue(ResourceBytes bytes, std::u16string_view path, size_t* offset,
                      uint32_t* length) {
  using namespace resource_templates_detail;
  VersionBlock block;
  if (!ParseVersionBlock(bytes, &block)) return false;
  const VersionNode* node = &block.root;
  size_t pos = 0;
  while (pos < path.size() && (path[pos] == u'\\' || path[pos] == u'/')) ++pos;
  while (pos < path.size()) {
    size_t next = path.find(u'\\', pos);
    if (next == std::u16string_view::npos) next = path.size();
    const std::u16string_view key = path.substr(pos, next - pos);
    const VersionNode* found = nullptr;
    for (const VersionNode& child : node->children) {
      if (EqualNoCase(child.key, key)) {
        found = &child;
        break;
      }
    }
    if (!found) return false;
    node = found;
    pos = next;
    while (pos < path.size() && path[pos] == u'\\') ++pos;
  }
  *offset = node->value_offset;
  *length = node->type == 1 ? node->value_length : static_cast<uint32_t>(node->value_size);
  if (node == &block.root) *length = 52;
  return true;
}

bool ParseStringBlock(ResourceBytes bytes, std::vector<std::u16string>* out) {
  out->clear();
  Cursor c(bytes);
  for (int i = 0; i < 16; ++i) {
    uint16_t length;
    if (!c.Read(&length)) return false;
    std::u16string s(length, u'\0');
    for (char16_t& ch : s) {
      uint16_t unit;
      if (!c.Read(&unit)) return false;
      ch = static_cast<char16_t>(unit);
    }
    out->push_back(std::move(s));
  }
  return true;
}

bool ParseDialogInit(ResourceBytes bytes, std::vector<DialogInitEntry>* out) {
  out->clear();
  Cursor c(bytes);
  for (;;) {
    DialogInitEntry e;
    if (!c.Read(&e.control)) return false;
    if (e.control == 0) return true;
    uint32_t length;
    if (!c.Read(&e.message) || !c.Read(&length) || !c.ReadBytes(length, &e.data)) return false;
    out->push_back(std::move(e));
  }
}

}  // namespace plat
