#include "platform/commdlg/font_faces.h"

#include <algorithm>
#include <map>

#include "platform/gdi/font_mapper.h"
#include "platform/system/win_constants.h"

namespace plat::commdlg {

namespace font_faces_detail {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Folded(std::u16string_view s) {
  std::u16string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0 && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
           (s[i + 3] & 0x3Fu);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      n = 2;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

// Folded name -> face, one entry per family with all its scripts.
using FaceMap = std::map<std::u16string, FontFace>;

int CollectOne(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto* faces = reinterpret_cast<FaceMap*>(param);
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
  const std::u16string name(font->lfFaceName);
  FontFace& face = (*faces)[Folded(name)];
  if (face.name.empty()) {
    face.name = name;
    face.pitch_and_family = font->lfPitchAndFamily;
    face.fixed_pitch = (font->lfPitchAndFamily & 0x3) == FIXED_PITCH;
    face.truetype = (type & TRUETYPE_FONTTYPE) != 0;
  }
  face.scripts.push_back({font->lfCharSet, std::u16string(elf->elfScript)});
  return 1;
}

bool Qualifies(const FontFace& f, DWORD flags, BYTE charset) {
  if ((flags & CF_NOVERTFONTS) && !f.name.empty() && f.name[0] == u'@') return false;
  if ((flags & (CF_TTONLY | CF_SCALABLEONLY)) && !f.truetype) return false;
  if ((flags & CF_FIXEDPITCHONLY) && !f.fixed_pitch) return false;
  auto has = [&](auto pred) { return std::any_of(f.scripts.begin(), f.scripts.end(), pred); };
  if ((flags & CF_SCRIPTSONLY) &&
      !has([](const FontScript& s) { return s.charset != SYMBOL_CHARSET; }))
    return false;
  if ((flags & CF_SELECTSCRIPT) && !has([&](const FontScript& s) { return s.charset == charset; }))
    return false;
  return true;
}

}  // namespace font_faces_detail

std::vector<FontFace> CollectFontFaces(HDC dc, DWORD flags, BYTE charset) {
  using namespace font_faces_detail;
  FaceMap installed;
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &all, CollectOne, reinterpret_cast<LPARAM>(&installed), 0);
  FaceMap offered = installed;
  size_t count = 0;
  const FontAlias* aliases = FontMapper::Aliases(&count);
  for (size_t i = 0; i < count; ++i) {
    auto family = installed.find(Folded(FromUtf8(aliases[i].family)));
    const std::u16string key = Folded(aliases[i].windows_name);
    if (family == installed.end() || offered.count(key)) continue;
    FontFace face = family->second;
    face.name = std::u16string(aliases[i].windows_name);
    face.alias = true;
    offered.emplace(key, std::move(face));
  }
  std::vector<FontFace> out;
  for (auto& [key, face] : offered)
    if (Qualifies(face, flags, charset)) out.push_back(std::move(face));
  return out;
}

int FindFontFace(const std::vector<FontFace>& faces, std::u16string_view name) {
  const std::u16string key = font_faces_detail::Folded(name);
  for (size_t i = 0; i < faces.size(); ++i)
    if (font_faces_detail::Folded(faces[i].name) == key) return static_cast<int>(i);
  return -1;
}

}  // namespace plat::commdlg
