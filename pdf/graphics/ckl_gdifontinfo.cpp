#include "pdf/graphics/ckl_gdifontinfo.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/internal/kl_fontconfig.h"
#include "pdf/graphics/kl_systemfaces.h"

namespace ckl_gdifontinfo_detail {

// What a handle stands for: one face of one file.
struct SystemFont {
  std::string file;
  int face_index = 0;
  CKL_ByteString family;
  int weight = 0;
  bool italic = false;
  int charset = 0;
  // The file, opened by the first read and kept while the handle lives: a
  // substitution reads it several times through one handle.
  std::unique_ptr<KL_FontFile> opened;
};

// Borrowed: the handle's open file, valid while the handle lives; null
// when it cannot be opened (the next call tries again).
const KL_FontFile* OpenFile(SystemFont& font) {
  if (!font.opened) {
    std::unique_ptr<KL_FontFile> file(new (std::nothrow) KL_FontFile(font.file));
    if (!file || !file->IsOpen()) return nullptr;
    font.opened = std::move(file);
  }
  return font.opened.get();
}

struct StandardRow {
  const char* name;
  const char* face;
  bool bold;
  bool italic;
};

// The standard 14 (less Symbol and ZapfDingbats) by the faces that carry
// their metrics here.
constexpr StandardRow kStandardFaces[] = {
    {"Courier", "Nimbus Mono PS", false, false},
    {"Courier-Bold", "Nimbus Mono PS", true, false},
    {"Courier-BoldOblique", "Nimbus Mono PS", true, true},
    {"Courier-Oblique", "Nimbus Mono PS", false, true},
    {"Helvetica", "Nimbus Sans", false, false},
    {"Helvetica-Bold", "Nimbus Sans", true, false},
    {"Helvetica-BoldOblique", "Nimbus Sans", true, true},
    {"Helvetica-Oblique", "Nimbus Sans", false, true},
    {"Times-Roman", "Nimbus Roman", false, false},
    {"Times-Bold", "Nimbus Roman", true, false},
    {"Times-BoldItalic", "Nimbus Roman", true, true},
    {"Times-Italic", "Nimbus Roman", false, true},
};

struct FaceAlias {
  const char* windows_face;
  const char* face;
};

// The Windows CJK faces the substitution rules name, by the faces that
// stand in for them.
constexpr FaceAlias kCjkFaces[] = {
    {"FangSong", "Noto Serif CJK SC"},    {"Gulim", "Noto Sans CJK KR"},
    {"KaiTi", "Noto Serif CJK SC"},       {"MingLiU", "Noto Serif CJK TC"},
    {"MS Gothic", "Noto Sans CJK JP"},    {"MS Mincho", "Noto Serif CJK JP"},
    {"MS PGothic", "Noto Sans CJK JP"},   {"MS PMincho", "Noto Serif CJK JP"},
    {"MS UI Gothic", "Noto Sans CJK JP"}, {"PMingLiU", "Noto Serif CJK TC"},
    {"SimHei", "Noto Sans CJK SC"},       {"SimSun", "Noto Serif CJK SC"},
};

// Sorted for a case-insensitive binary search.
constexpr FaceAlias kJapaneseAliases[] = {
    {"Heiseimin-W3", "MS Mincho"},
    {"Jun101-Light", "MS Gothic"},
};

// Each text in its Windows code page (Shift-JIS or GBK) and in UTF-8.
struct CjkText {
  const char* code_page;
  const char* utf8;
};
constexpr CjkText kGothicText = {"\x83\x53\x83\x56\x83\x62\x83\x4E",
                                 "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"};
constexpr CjkText kPGothicText = {"\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E",
                                  "\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"};
constexpr CjkText kMinchoText = {"\x96\xBE\x92\xA9", "\xE6\x98\x8E\xE6\x9C\x9D"};
constexpr CjkText kPMinchoText = {"\x82\x6F\x96\xBE\x92\xA9",
                                  "\xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D"};
constexpr CjkText kKaiText = {"\xBF\xAC", "\xE6\xA5\xB7"};
constexpr CjkText kFangSongText = {"\xB7\xC2\xCB\xCE", "\xE4\xBB\xBF\xE5\xAE\x8B"};
constexpr CjkText kSongText = {"\xCB\xCE", "\xE5\xAE\x8B"};
constexpr CjkText kHeiText = {"\xBA\xDA", "\xE9\xBB\x91"};

bool Contains(const CKL_ByteString& name, const char* text) { return name.Find(text) >= 0; }

bool Contains(const CKL_ByteString& name, const CjkText& text) {
  return name.Find(text.code_page) >= 0 || name.Find(text.utf8) >= 0;
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb || ca == 0) return ca - cb;
  }
}

const char* LanguageOfCharset(int charset) {
  switch (charset) {
    case 128:
      return "ja";
    case 129:
      return "ko";
    case 134:
      return "zh-cn";
    case 136:
      return "zh-tw";
    default:
      return nullptr;
  }
}

const FcChar8* Text(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

std::string GetString(FcPattern* pattern, const char* object, int id = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, id, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The family in English when the face lists one, else its first family.
std::string EnglishFamily(FcPattern* pattern) {
  for (int id = 0;; ++id) {
    std::string family = GetString(pattern, FC_FAMILY, id);
    if (family.empty()) break;
    if (GetString(pattern, FC_FAMILYLANG, id) == "en") return family;
  }
  return GetString(pattern, FC_FAMILY, 0);
}

bool HasLanguage(FcPattern* pattern, const char* language) {
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, Text(language)) == FcLangEqual;
}

// A face whose cmap has a Windows symbol subtable and no Unicode one.
bool HasOnlySymbolCmap(const KL_FontFile& file, int face_index) {
  uint64_t member = 0, offset = 0, length = 0;
  if (!file.MemberOffset(face_index, member)) return false;
  if (!file.FindTable(member, 0x636D6170, offset, length) || length < 4) return false;
  uint8_t header[4];
  if (!file.Read(offset, header, 4)) return false;
  unsigned count = (unsigned{header[2]} << 8) | header[3];
  if (length < 4 + 8 * uint64_t{count}) return false;
  std::vector<uint8_t> records(8 * size_t{count});
  if (!file.Read(offset + 4, records.data(), records.size())) return false;
  bool symbol = false;
  for (unsigned i = 0; i < count; ++i) {
    unsigned platform = (unsigned{records[8 * i]} << 8) | records[8 * i + 1];
    unsigned encoding = (unsigned{records[8 * i + 2]} << 8) | records[8 * i + 3];
    if (platform == 3 && encoding == 0) {
      symbol = true;
    } else if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      return false;
    }
  }
  return symbol;
}

// The charsets a face reports: the CJK languages it covers, 2 for a face
// with only a symbol cmap, 0 for any other (also when file is null: it
// could not be opened).
std::vector<int> CharsetsOf(FcPattern* pattern, const KL_FontFile* file, int face_index) {
  std::vector<int> charsets;
  for (int charset : {128, 129, 134, 136}) {
    if (HasLanguage(pattern, LanguageOfCharset(charset))) charsets.push_back(charset);
  }
  if (!charsets.empty()) return charsets;
  charsets.push_back(file && HasOnlySymbolCmap(*file, face_index) ? 2 : 0);
  return charsets;
}

bool IsSfntFace(const std::string& path) {
  KL_FontFile file(path);
  return file.IsOpen() && KL_IsSfntSignature(file.Signature());
}

// The families the configuration's rules bind to the request as strongly as
// the request itself (its metric-compatible stand-ins), after substitution;
// generic fallbacks are bound weakly.
std::vector<std::string> StronglyBoundFamilies(FcPattern* substituted) {
  std::vector<std::string> families;
  for (int id = 0;; ++id) {
    FcValue value;
    FcValueBinding binding;
    if (FcPatternGetWithBinding(substituted, FC_FAMILY, id, &value, &binding) != FcResultMatch) {
      break;
    }
    if (value.type == FcTypeString && binding != FcValueBindingWeak) {
      families.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
  }
  return families;
}

}  // namespace ckl_gdifontinfo_detail

using ckl_gdifontinfo_detail::SystemFont;

IKL_SystemFontInfo* KL_CreateGdiFontInfo() { return new CKL_GdiFontInfo; }

void CKL_GdiFontInfo::Release() { delete this; }

// CreateFont's answers by request: weight, italic, charset, fixed pitch
// (the only bit of the pitch and family a match reads) and face name.
struct CKL_GdiFontInfo::Matches {
  using Key = std::tuple<int, bool, int, bool, std::string>;
  // A face's fields, the family held in a string of its own: handles go to
  // every thread, and the byte strings' shared buffers count their users
  // without atomics.
  struct Answer {
    bool ready = false;
    bool found = false;
    std::string file;
    int face_index = 0;
    std::string family;
    int weight = 0;
    bool italic = false;
    int charset = 0;
    bool matched_name = false;
  };
  std::mutex mutex;
  std::condition_variable answered;
  // Shared: a waiter keeps its answer while a failed one leaves the map.
  std::map<Key, std::shared_ptr<Answer>> answers;
  // Set by the destructor: the warm-up thread stops.
  bool stopping = false;
};

CKL_GdiFontInfo::CKL_GdiFontInfo() : matches_(std::make_unique<Matches>()) {}

CKL_GdiFontInfo::~CKL_GdiFontInfo() {
  if (prefetch_.joinable()) prefetch_.join();
  if (warm_.joinable()) {
    {
      std::lock_guard guard(matches_->mutex);
      matches_->stopping = true;
    }
    warm_.join();
  }
}

// Only fontconfig and the font files are read here, never the mapper or a
// member, so the reading may run on a thread of its own.
std::vector<CKL_GdiFontInfo::ListedFace> CKL_GdiFontInfo::ReadFaces() {
  using namespace ckl_gdifontinfo_detail;
  std::vector<ListedFace> entries;
  FcConfig* config = KL_GetFontconfig();
  if (!config) return entries;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_LANG, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;

  // The faces by file, so that each file is opened once for all its faces.
  struct Face {
    std::string path;
    int index;
    FcPattern* font;
  };
  std::vector<Face> faces;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    std::string path = GetString(font, FC_FILE);
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Named instances of variable fonts repeat their face.
    if (path.empty() || (index >> 16) != 0) continue;
    faces.push_back({std::move(path), index, font});
  }
  std::stable_sort(faces.begin(), faces.end(),
                   [](const Face& a, const Face& b) { return a.path < b.path; });
  std::unique_ptr<KL_FontFile> file;
  bool sfnt = false;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Face& face = faces[i];
    if (i == 0 || face.path != faces[i - 1].path) {
      file = std::make_unique<KL_FontFile>(face.path);
      sfnt = file->IsOpen() && KL_IsSfntSignature(file->Signature());
    }
    if (!sfnt) continue;
    std::string family = EnglishFamily(face.font);
    if (family.empty() || family[0] == '@') continue;
    entries.push_back({family, face.path, CharsetsOf(face.font, file.get(), face.index & 0xFFFF)});
  }
  file.reset();
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);

  std::sort(entries.begin(), entries.end(), [](const ListedFace& a, const ListedFace& b) {
    return a.family != b.family ? a.family < b.family : a.file < b.file;
  });
  return entries;
}

void CKL_GdiFontInfo::PrefetchFontList() {
  if (prefetch_.joinable() || !prefetched_.empty()) return;
  if (!warm_.joinable()) {
    try {
      warm_ = std::thread([this] {
        using ckl_gdifontinfo_detail::kStandardFaces;
        // The request MapFont makes first for each standard name, Courier
        // of fixed pitch; a source being destroyed stops at the next row.
        try {
          for (const auto& row : kStandardFaces) {
            {
              std::lock_guard guard(matches_->mutex);
              if (matches_->stopping) return;
            }
            DeleteFont(CreateFont(row.bold ? 700 : 400, row.italic, 1,
                                  std::strncmp(row.name, "Courier", 7) == 0 ? 1 : 0,
                                  CKL_ByteString(row.face), nullptr));
          }
        } catch (...) {
          // Out of memory: the rest are matched when first asked for.
        }
      });
    } catch (...) {
      // Without a thread each face is matched when it is first asked for.
    }
  }
  try {
    prefetch_ = std::thread([this] {
      try {
        prefetched_ = ReadFaces();
      } catch (...) {
        // Out of memory: EnumFontList reads the list again itself.
        prefetched_.clear();
      }
    });
  } catch (...) {
    // Without a thread the list is read when it is first needed.
  }
}

bool CKL_GdiFontInfo::EnumFontList(CKL_FontMapper* mapper) {
  mapper_ = mapper;
  std::vector<ListedFace> entries;
  if (prefetch_.joinable()) {
    prefetch_.join();
    entries = std::move(prefetched_);
    prefetched_.clear();
  }
  if (!mapper) return true;
  if (entries.empty()) entries = ReadFaces();
  for (size_t i = 0; i < entries.size();) {
    std::set<int> charsets;
    size_t next = i;
    for (; next < entries.size() && entries[next].family == entries[i].family; ++next) {
      charsets.insert(entries[next].charsets.begin(), entries[next].charsets.end());
    }
    CKL_ByteString name(entries[i].family.c_str());
    for (int charset : charsets) mapper->AddInstalledFont(name, charset);
    last_face_ = name;
    i = next;
  }
  return true;
}

KL_FONTHANDLE CKL_GdiFontInfo::CreateFont(int weight, bool italic, int charset, int pitch_family,
                                          const CKL_ByteString& face_name, bool* matched_name) {
  using ckl_gdifontinfo_detail::SystemFont;
  Matches& matches = *matches_;
  const Matches::Key key{
      weight, italic, charset, (pitch_family & 3) == 1,
      std::string(static_cast<const char*>(face_name), static_cast<size_t>(face_name.GetLength()))};
  std::unique_lock lock(matches.mutex);
  std::shared_ptr<Matches::Answer>& entry = matches.answers[key];
  const bool asking = !entry;
  if (asking) entry = std::make_shared<Matches::Answer>();
  const std::shared_ptr<Matches::Answer> answer = entry;
  if (asking) {
    lock.unlock();
    bool matched = false;
    std::unique_ptr<SystemFont> font;
    try {
      font.reset(static_cast<SystemFont*>(
          MatchFont(weight, italic, charset, pitch_family, face_name, &matched)));
    } catch (...) {
      lock.lock();
      // Out of memory: the waiters answer no font, and the request leaves
      // the map to be asked again next time instead of being waited for.
      answer->ready = true;
      matches.answers.erase(key);
      matches.answered.notify_all();
      throw;
    }
    lock.lock();
    if (font) {
      answer->found = true;
      answer->file = font->file;
      answer->face_index = font->face_index;
      answer->family.assign(static_cast<const char*>(font->family),
                            static_cast<size_t>(font->family.GetLength()));
      answer->weight = font->weight;
      answer->italic = font->italic;
      answer->charset = font->charset;
    }
    answer->matched_name = matched;
    answer->ready = true;
    matches.answered.notify_all();
  } else {
    matches.answered.wait(lock, [&] { return answer->ready; });
  }
  if (matched_name) *matched_name = answer->matched_name;
  if (!answer->found) return nullptr;
  std::unique_ptr<SystemFont> font(new (std::nothrow) SystemFont);
  if (!font) return nullptr;
  font->file = answer->file;
  font->face_index = answer->face_index;
  font->family = CKL_ByteString(answer->family.data(), static_cast<int>(answer->family.size()));
  font->weight = answer->weight;
  font->italic = answer->italic;
  font->charset = answer->charset;
  return font.release();
}

KL_FONTHANDLE CKL_GdiFontInfo::MatchFont(int weight, bool italic, int charset, int pitch_family,
                                         const CKL_ByteString& face_name, bool* matched_name) {
  using namespace ckl_gdifontinfo_detail;
  FcConfig* config = KL_GetFontconfig();
  if (!config) return nullptr;
  CKL_ByteString family = face_name;
  for (const FaceAlias& alias : kCjkFaces) {
    if (face_name.EqualNoCase(alias.windows_face)) family = alias.face;
  }

  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, Text(family));
  if (weight > 0) FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (const char* language = LanguageOfCharset(charset)) {
    FcPatternAddString(pattern, FC_LANG, Text(language));
  }
  if ((pitch_family & 3) == 1) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match && !IsSfntFace(GetString(match, FC_FILE))) {
    // Only SFNT faces serve; take the best of them.
    FcPatternDestroy(match);
    match = nullptr;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont && !match; ++i) {
      if (IsSfntFace(GetString(sorted->fonts[i], FC_FILE))) {
        match = FcFontRenderPrepare(config, pattern, sorted->fonts[i]);
      }
    }
    if (sorted) FcFontSetDestroy(sorted);
  }
  if (!match) {
    FcPatternDestroy(pattern);
    return nullptr;
  }

  std::unique_ptr<SystemFont> font(new (std::nothrow) SystemFont);
  if (!font) {
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return nullptr;
  }
  font->file = GetString(match, FC_FILE);
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  font->face_index = index & 0xFFFF;
  font->weight = weight;
  font->italic = italic;
  font->family = EnglishFamily(match).c_str();
  bool same = false;
  for (int id = 0; !same; ++id) {
    std::string candidate = GetString(match, FC_FAMILY, id);
    if (candidate.empty()) break;
    if (family.EqualNoCase(candidate.c_str())) {
      same = true;
      font->family = candidate.c_str();
    }
  }
  if (!same) {
    // The stand-ins bound to the family alone: rules keyed on the language
    // (the CJK packages bind their sans faces to every Chinese request)
    // must not make another face count as the one asked for.
    FcPattern* family_only = FcPatternCreate();
    if (family_only) {
      FcPatternAddString(family_only, FC_FAMILY, Text(family));
      FcConfigSubstitute(config, family_only, FcMatchPattern);
      for (const std::string& alias : StronglyBoundFamilies(family_only)) {
        if (font->family.EqualNoCase(alias.c_str())) same = true;
      }
      FcPatternDestroy(family_only);
    }
  }
  if (matched_name) *matched_name = same;

  if (charset == 1) {
    std::vector<int> charsets = CharsetsOf(match, OpenFile(*font), font->face_index);
    font->charset = HasLanguage(match, "en") ? 0 : charsets.front();
    if (charsets.front() == 2) font->charset = 2;
  } else {
    font->charset = charset;
  }
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  if (font->file.empty()) return nullptr;
  return font.release();
}

CKL_ByteString CKL_GdiFontInfo::JapaneseSubstitute(const CKL_ByteString& name, int weight,
                                                   int pitch_family) {
  using namespace ckl_gdifontinfo_detail;
  if (Contains(name, "Gothic") || Contains(name, kGothicText)) {
    if (Contains(name, "PGothic") || Contains(name, kPGothicText)) return "MS PGothic";
    if (Contains(name, "UI Gothic")) return "MS UI Gothic";
    if (Contains(name, "HGSGothicM") || Contains(name, "HGMaruGothicMPRO")) return "MS PGothic";
    return "MS Gothic";
  }
  if (Contains(name, "Mincho") || Contains(name, kMinchoText)) {
    if (Contains(name, "PMincho") || Contains(name, kPMinchoText)) return "MS PMincho";
    return "MS Mincho";
  }
  const FaceAlias* end = std::end(kJapaneseAliases);
  const FaceAlias* hit = std::lower_bound(std::begin(kJapaneseAliases), end, name,
                                          [](const FaceAlias& row, const CKL_ByteString& key) {
                                            return CompareNoCase(row.windows_face, key) < 0;
                                          });
  if (hit != end && CompareNoCase(hit->windows_face, name) == 0) return hit->face;
  return (pitch_family & 0x10) || weight <= 400 ? "MS PMincho" : "MS PGothic";
}

CKL_ByteString CKL_GdiFontInfo::ResolvePrefix(const char* prefix, CKL_ByteString& resolved) {
  if (resolved.IsEmpty()) {
    resolved = mapper_ ? mapper_->FindInstalledFontByPrefix(prefix) : CKL_ByteString(prefix);
    if (resolved.IsEmpty()) resolved = "SimSun";
  }
  return resolved;
}

CKL_ByteString CKL_GdiFontInfo::ChineseSubstitute(const CKL_ByteString& name, int weight,
                                                  int pitch_family) {
  using namespace ckl_gdifontinfo_detail;
  if (Contains(name, "KaiTi") || Contains(name, kKaiText)) return ResolvePrefix("KaiTi", kaiti_);
  if (Contains(name, "FangSong") || Contains(name, kFangSongText)) {
    return ResolvePrefix("FangSong", fangsong_);
  }
  if (Contains(name, "SimSun") || Contains(name, kSongText)) return "SimSun";
  if (Contains(name, "SimHei") || Contains(name, kHeiText)) return "SimHei";
  return (pitch_family & 0x10) || weight <= 550 ? "SimSun" : "SimHei";
}

KL_FONTHANDLE CKL_GdiFontInfo::MapFont(int weight, bool italic, int charset, int pitch_family,
                                       const char* face_name, bool& exact) {
  using namespace ckl_gdifontinfo_detail;
  CKL_ByteString name(face_name ? face_name : "");
  for (const StandardRow& row : kStandardFaces) {
    if (name == row.name) {
      name = row.face;
      weight = row.bold ? 700 : 400;
      italic = row.italic;
      exact = true;
      break;
    }
  }
  if (charset == 0 || charset == 2) charset = 1;
  // The pitch override is what the face lookup receives; the substitution
  // rules read the caller's pitch and family, so their roman-bit tests
  // still see it.
  int lookup_pitch = pitch_family;
  if (charset == 128) {
    lookup_pitch = 0x10;
  } else if (charset == 129 || charset == 134 || charset == 136) {
    lookup_pitch = 0;
  }
  bool matched_name = false;
  KL_FONTHANDLE font = CreateFont(weight, italic, charset, lookup_pitch, name, &matched_name);
  if (font && matched_name) return font;
  DeleteFont(font);
  switch (charset) {
    case 1:
      return nullptr;
    case 128:
      name = JapaneseSubstitute(name, weight, pitch_family);
      break;
    case 129:
      name = "Gulim";
      break;
    case 134:
      name = ChineseSubstitute(name, weight, pitch_family);
      break;
    case 136:
      name = Contains(name, "MSung") ? "MingLiU" : "PMingLiU";
      break;
    default:
      break;
  }
  return CreateFont(weight, italic, charset, lookup_pitch, name, nullptr);
}

KL_UINT32 CKL_GdiFontInfo::GetFontData(KL_FONTHANDLE handle, KL_UINT32 table, uint8_t* buffer,
                                       KL_UINT32 size) {
  auto* font = static_cast<SystemFont*>(handle);
  if (!font) return 0;
  const KL_FontFile* opened = OpenFile(*font);
  if (!opened || opened->GetSize() > 0xFFFFFFFFu) return 0;
  const KL_FontFile& file = *opened;
  bool collection = file.Signature() == 0x74746366;
  uint64_t offset = 0, length = 0;
  if (table == 0x74746366) {
    if (!collection) return 0;
    length = file.GetSize();
  } else {
    uint64_t member = 0;
    if (!file.MemberOffset(font->face_index, member)) return 0;
    if (table == 0) {
      offset = member;
      length = file.GetSize() - member;
    } else if (!file.FindTable(member, table, offset, length)) {
      return 0;
    }
  }
  if (!buffer) return static_cast<KL_UINT32>(length);
  uint64_t count = std::min<uint64_t>(length, size);
  if (!file.Read(offset, buffer, count)) return 0;
  return static_cast<KL_UINT32>(count);
}

bool CKL_GdiFontInfo::GetFaceName(KL_FONTHANDLE handle, CKL_ByteString& name) {
  auto* font = static_cast<SystemFont*>(handle);
  if (!font) return false;
  name = font->family;
  return true;
}

bool CKL_GdiFontInfo::GetFontCharset(KL_FONTHANDLE handle, int& charset) {
  auto* font = static_cast<SystemFont*>(handle);
  if (!font) return false;
  charset = font->charset;
  return true;
}

void CKL_GdiFontInfo::DeleteFont(KL_FONTHANDLE handle) { delete static_cast<SystemFont*>(handle); }

CKL_ByteString KL_SystemFamilyForWindowsFace(const CKL_ByteString& face_name) {
  for (const ckl_gdifontinfo_detail::FaceAlias& alias : ckl_gdifontinfo_detail::kCjkFaces) {
    if (face_name.EqualNoCase(alias.windows_face)) return alias.face;
  }
  return face_name;
}
