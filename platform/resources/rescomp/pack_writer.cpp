#include "platform/resources/rescomp/pack_writer.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "base/kl_runlength.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"

namespace rescomp {

namespace writer_detail {

// The alignment of the payload block and of stored payloads in it: that of
// the allocator's blocks, which inflated payloads get.
constexpr size_t kStoredAlign = 16;
// Payloads up to this size are stored whatever deflate would save.
constexpr size_t kStoredUpTo = 4096;

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%X", v);
  return buffer;
}

std::string Text(const std::u16string& s) {
  std::string out = "\"";
  for (char16_t c : s) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof(buffer), "\\x%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

std::string Name(const plat::NameOrOrdinal& n) {
  if (n.is_ordinal) return "#" + std::to_string(n.ordinal);
  return Text(n.text);
}

void DumpMenu(std::ostringstream& o, const std::vector<plat::MenuItem>& items, bool extended,
              int depth) {
  for (const plat::MenuItem& m : items) {
    o << std::string(4 + depth * 2, ' ') << (m.popup ? "POPUP " : "MENUITEM ") << Text(m.text);
    if (extended) {
      o << " id " << m.id << " type " << Hex(m.type) << " state " << Hex(m.state);
      if (m.popup) o << " help " << m.help_id;
    } else {
      o << " flags " << Hex(m.flags);
      if (!m.popup) o << " id " << m.id;
    }
    o << "\n";
    DumpMenu(o, m.children, extended, depth + 1);
  }
}

void DumpEntry(std::ostringstream& o, const plat::ResourcePack::Entry& e,
               const std::span<const uint8_t>& p) {
  switch (e.type) {
    case 2: {
      if (p.size() >= 40) {
        uint32_t w, h;
        uint16_t bpp;
        std::memcpy(&w, p.data() + 4, 4);
        std::memcpy(&h, p.data() + 8, 4);
        std::memcpy(&bpp, p.data() + 14, 2);
        o << "  DIB " << w << " x " << h << " " << bpp << " bpp\n";
      }
      return;
    }
    case 4: {
      plat::MenuTemplate m;
      if (!plat::ParseMenuTemplate(p, &m)) break;
      o << "  " << (m.extended ? "MENUEX" : "MENU") << "\n";
      DumpMenu(o, m.items, m.extended, 0);
      return;
    }
    case 5: {
      plat::DialogTemplate d;
      if (!plat::ParseDialogTemplate(p, &d)) break;
      o << "  " << (d.extended ? "DIALOGEX" : "DIALOG") << " " << d.x << ", " << d.y << ", " << d.cx
        << ", " << d.cy << " style " << Hex(d.style) << " exstyle " << Hex(d.ex_style) << " help "
        << d.help_id << "\n  caption " << Text(d.title) << " menu " << Name(d.menu) << " class "
        << Name(d.window_class) << "\n";
      if (d.has_font) {
        o << "  font " << d.point_size << " " << Text(d.typeface) << " weight " << d.weight
          << " italic " << int{d.italic} << " charset " << int{d.charset} << "\n";
      }
      for (const plat::DialogItem& i : d.items) {
        o << "    control " << Name(i.title) << " id " << i.id << " class " << Name(i.window_class)
          << " style " << Hex(i.style) << " exstyle " << Hex(i.ex_style) << " at " << i.x << ", "
          << i.y << ", " << i.cx << ", " << i.cy << " help " << i.help_id << "\n";
      }
      return;
    }
    case 6: {
      std::vector<std::u16string> strings;
      if (!plat::ParseStringBlock(p, &strings)) break;
      for (size_t i = 0; i < strings.size(); ++i) {
        if (!strings[i].empty())
          o << "  string " << (e.id - 1) * 16 + i << " " << Text(strings[i]) << "\n";
      }
      return;
    }
    case 9: {
      std::vector<plat::Accelerator> table;
      if (!plat::ParseAccelerators(p, &table)) break;
      for (const plat::Accelerator& a : table) {
        o << "  key " << Hex(a.key) << " id " << a.id << " flags " << Hex(a.flags) << "\n";
      }
      return;
    }
    case 1: {
      plat::CursorImage c;
      if (!plat::ParseCursorImage(p, &c)) break;
      o << "  hotspot " << c.hot_x << ", " << c.hot_y << " image " << c.image.size() << " bytes\n";
      return;
    }
    case 12:
    case 14: {
      plat::IconGroup g;
      if (!plat::ParseIconGroup(p, e.type == 12, &g)) break;
      for (const plat::GroupEntry& ge : g.entries) {
        o << "  image " << ge.image_id << " " << ge.width << " x " << ge.height << " "
          << ge.bit_count << " bpp " << ge.bytes_in_res << " bytes\n";
      }
      return;
    }
    case 16: {
      plat::VersionBlock v;
      if (!plat::ParseVersionBlock(p, &v)) break;
      const plat::FixedFileInfo& f = v.fixed;
      o << "  file " << (f.file_version_ms >> 16) << "." << (f.file_version_ms & 0xFFFF) << "."
        << (f.file_version_ls >> 16) << "." << (f.file_version_ls & 0xFFFF) << " product "
        << (f.product_version_ms >> 16) << "." << (f.product_version_ms & 0xFFFF) << "."
        << (f.product_version_ls >> 16) << "." << (f.product_version_ls & 0xFFFF) << " os "
        << Hex(f.os) << " type " << f.type << "\n";
      for (const auto& t : v.texts) {
        o << "  value " << Text(t.table) << " " << Text(t.name) << " " << Text(t.value) << "\n";
      }
      for (const auto& [lang, cp] : v.translations)
        o << "  translation " << Hex(lang) << " " << cp << "\n";
      return;
    }
    case 240: {
      std::vector<plat::DialogInitEntry> entries;
      if (!plat::ParseDialogInit(p, &entries)) break;
      for (const auto& d : entries) {
        o << "  control " << d.control << " message " << Hex(d.message) << " " << d.data.size()
          << " bytes\n";
      }
      return;
    }
    case 241: {
      plat::ToolbarTemplate t;
      if (!plat::ParseToolbar(p, &t)) break;
      o << "  toolbar " << t.width << " x " << t.height << " version " << t.version << ":";
      for (uint16_t id : t.ids) o << " " << id;
      o << "\n";
      return;
    }
    default:
      o << "  " << p.size() << " bytes\n";
      return;
  }
  o << "  (does not parse)\n";
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level);
  out.resize(size);
  return out;
}

}  // namespace writer_detail

PackedPack PackResources(const CompiledScript& script) {
  using writer_detail::kStoredAlign;
  using writer_detail::kStoredUpTo;
  using writer_detail::Zlib;
  PackedPack packed;
  for (const CompiledResource& r : script.resources) {
    std::vector<uint8_t> payload;
    if (r.type == 2) {
      payload.resize(KL_RunLengthEncode(r.bytes.data(), r.bytes.size(), nullptr));
      KL_RunLengthEncode(r.bytes.data(), r.bytes.size(), payload.data());
    } else {
      payload = Zlib(r.bytes, Z_DEFAULT_COMPRESSION);
      // What deflate hardly shrinks (pictures already compressed), and what
      // is so small that setting up inflate costs more than the bytes (a
      // string block, a menu), is kept in stored blocks: still a zlib
      // stream, but the reader takes its bytes as they are.
      if (r.bytes.size() <= kStoredUpTo || payload.size() + r.bytes.size() / 8 >= r.bytes.size()) {
        payload = Zlib(r.bytes, Z_NO_COMPRESSION);
        // Bytes of one stored block start 7 bytes in (stream header and
        // block header); there they are 16-byte aligned, so the reader can
        // hand them out in place.
        const size_t gap = (kStoredAlign - (packed.data.size() + 7) % kStoredAlign) % kStoredAlign;
        packed.data.resize(packed.data.size() + gap);
      }
    }
    packed.directory.insert(packed.directory.end(),
                            {r.id, r.type, static_cast<uint32_t>(packed.data.size()),
                             static_cast<uint32_t>(payload.size())});
    packed.data.insert(packed.data.end(), payload.begin(), payload.end());
  }
  return packed;
}

std::string PackSource(const std::string& pack, const PackedPack& packed) {
  std::ostringstream o;
  o << "// Generated by rescomp from " << pack << ".rcs; do not edit.\n"
    << "#include <cstdint>\n\n#include \"" << pack << "_ids.h\"\n"
    << "#include \"platform/resources/resource_pack.h\"\n\n"
    << "namespace " << pack << "_pack_data {\n\n"
    << "constexpr uint32_t kDirectory[] = {";
  for (size_t i = 0; i < packed.directory.size(); ++i) {
    o << (i % 4 == 0 ? "\n    " : " ") << packed.directory[i] << "u,";
  }
  if (packed.directory.empty()) o << "0";
  o << "\n};\n\nconstexpr size_t kDirectoryWords = " << packed.directory.size() << ";\n\n"
    << "alignas(" << writer_detail::kStoredAlign << ") constexpr uint8_t kData[] = {";
  for (size_t i = 0; i < packed.data.size(); ++i) {
    o << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(packed.data[i]) << ",";
  }
  if (packed.data.empty()) o << "0";
  o << "\n};\n\nconstexpr size_t kDataSize = " << packed.data.size() << ";\n\n}  // namespace "
    << pack << "_pack_data\n\n"
    << "const plat::ResourcePack& " << pack << "_pack() {\n"
    << "  static const plat::ResourcePack pack(" << pack << "_pack_data::kDirectory, " << pack
    << "_pack_data::kDirectoryWords,\n                                         " << pack
    << "_pack_data::kData, " << pack << "_pack_data::kDataSize);\n"
    << "  return pack;\n}\n";
  return o.str();
}

std::string IdsHeader(const std::string& pack, const CompiledScript& script) {
  std::string guard = pack + "_IDS_H_";
  for (char& c : guard) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::ostringstream o;
  o << "// Generated by rescomp from " << pack << ".rcs; do not edit.\n"
    << "#ifndef " << guard << "\n#define " << guard << "\n\n"
    << "namespace plat {\nclass ResourcePack;\n}\n\n";
  for (const auto& [name, value] : script.ids)
    o << "inline constexpr int " << name << " = " << value << ";\n";
  o << "\n// The pack compiled from " << pack << ".rcs. Borrowed: lives as long as its library.\n"
    << "const plat::ResourcePack& " << pack << "_pack();\n\n#endif  // " << guard << "\n";
  return o.str();
}

std::string DumpPack(const PackedPack& packed) {
  plat::ResourcePack pack(packed.directory.data(), packed.directory.size(), packed.data.data(),
                          packed.data.size());
  std::ostringstream o;
  o << "directory " << pack.EntryCount() << " entries\n";
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    plat::ResourcePack::Entry e;
    pack.ReadEntry(i, &e);
    o << "  " << i + 1 << ": id " << e.id << " type " << e.type << " offset " << e.offset
      << " size " << e.size << "\n";
  }
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    plat::ResourcePack::Entry e;
    pack.ReadEntry(i, &e);
    o << "entry " << i + 1 << " id " << e.id << " type " << e.type << "\n";
    const std::span<const uint8_t>* payload = pack.Payload(static_cast<uint32_t>(i + 1));
    if (!payload) {
      o << "  no payload\n";
      continue;
    }
    writer_detail::DumpEntry(o, e, *payload);
  }
  return o.str();
}

}  // namespace rescomp
