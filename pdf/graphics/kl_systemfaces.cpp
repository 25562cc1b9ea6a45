#include "pdf/graphics/kl_systemfaces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "pdf/graphics/internal/kl_fontconfig.h"

namespace kl_systemfaces_detail {

struct CharsetLanguage {
  int charset;
  const char* language;
};

// The fontconfig language whose coverage stands for each Windows charset.
constexpr CharsetLanguage kCharsetLanguages[] = {
    {128, "ja"}, {129, "ko"}, {130, "ko"}, {134, "zh-cn"}, {136, "zh-tw"}, {222, "th"}, {161, "el"},
    {204, "ru"}, {177, "he"}, {178, "ar"}, {162, "tr"},    {186, "lt"},    {163, "vi"}, {238, "cs"},
};

std::string PatternString(FcPattern* pattern, const char* object, int id = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, id, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

std::string EnglishFamilyOf(FcPattern* pattern) {
  for (int id = 0;; ++id) {
    std::string family = PatternString(pattern, FC_FAMILY, id);
    if (family.empty()) break;
    if (PatternString(pattern, FC_FAMILYLANG, id) == "en") return family;
  }
  return PatternString(pattern, FC_FAMILY, 0);
}

bool OnlySymbolCmap(const KL_FontFile& file, int face_index) {
  uint64_t member = 0, offset = 0, length = 0;
  if (!file.MemberOffset(face_index, member)) return false;
  if (!file.FindTable(member, 0x636D6170, offset, length) || length < 4) return false;
  uint8_t header[4];
  if (!file.Read(offset, header, 4)) return false;
  const unsigned count = (unsigned{header[2]} << 8) | header[3];
  if (length < 4 + 8 * uint64_t{count}) return false;
  std::vector<uint8_t> records(8 * size_t{count});
  if (!file.Read(offset + 4, records.data(), records.size())) return false;
  bool symbol = false;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned platform = (unsigned{records[8 * i]} << 8) | records[8 * i + 1];
    const unsigned encoding = (unsigned{records[8 * i + 2]} << 8) | records[8 * i + 3];
    if (platform == 3 && encoding == 0) {
      symbol = true;
    } else if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      return false;
    }
  }
  return symbol;
}

// fontconfig weights to Windows weights (100 thin ... 900 black).
int WindowsWeight(int fc_weight) {
  if (fc_weight >= FC_WEIGHT_BLACK) return 900;
  if (fc_weight >= FC_WEIGHT_EXTRABOLD) return 800;
  if (fc_weight >= FC_WEIGHT_BOLD) return 700;
  if (fc_weight >= FC_WEIGHT_DEMIBOLD) return 600;
  if (fc_weight >= FC_WEIGHT_MEDIUM) return 500;
  if (fc_weight >= FC_WEIGHT_REGULAR) return 400;
  if (fc_weight >= FC_WEIGHT_LIGHT) return 300;
  if (fc_weight >= FC_WEIGHT_EXTRALIGHT) return 200;
  return 100;
}

std::vector<KL_SystemFace> ListFaces() {
  std::vector<KL_SystemFace> faces;
  FcConfig* config = KL_GetFontconfig();
  if (!config) return faces;
  FcPattern* pattern = FcPatternCreate();
  if (pattern) FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_LANG,
                                          FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
  std::map<std::string, bool> sfnt_files;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    const std::string path = PatternString(font, FC_FILE);
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Named instances of variable fonts repeat their face.
    if (path.empty() || (index >> 16) != 0) continue;
    auto known = sfnt_files.find(path);
    if (known == sfnt_files.end()) {
      KL_FontFile probe(path);
      known =
          sfnt_files.emplace(path, probe.IsOpen() && KL_IsSfntSignature(probe.Signature())).first;
    }
    if (!known->second) continue;
    const std::string family = EnglishFamilyOf(font);
    if (family.empty() || family[0] == '@') continue;
    KL_SystemFace face;
    face.family = family.c_str();
    face.file = path;
    face.face_index = index & 0xFFFF;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    face.weight = WindowsWeight(weight);
    face.italic = slant != FC_SLANT_ROMAN;
    face.fixed_pitch = spacing == FC_MONO;
    face.serif = family.find("Serif") != std::string::npos ||
                 family.find("Roman") != std::string::npos ||
                 (family.find("Mincho") != std::string::npos);
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch) {
      for (size_t bit = 0; bit < std::size(kCharsetLanguages); ++bit) {
        const auto* language = reinterpret_cast<const FcChar8*>(kCharsetLanguages[bit].language);
        if (FcLangSetHasLang(languages, language) == FcLangEqual) face.languages |= 1u << bit;
      }
    }
    KL_FontFile file(path);
    face.symbol_cmap = OnlySymbolCmap(file, face.face_index);
    faces.push_back(std::move(face));
  }
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  std::sort(faces.begin(), faces.end(), [](const KL_SystemFace& a, const KL_SystemFace& b) {
    const int by_family = a.family.Compare(b.family);
    if (by_family != 0) return by_family < 0;
    if (a.file != b.file) return a.file < b.file;
    return a.face_index < b.face_index;
  });
  return faces;
}

}  // namespace kl_systemfaces_detail

const std::vector<KL_SystemFace>& KL_GetSystemFaces() {
  static std::once_flag once;
  static std::vector<KL_SystemFace>* faces = nullptr;
  std::call_once(
      once, [] { faces = new std::vector<KL_SystemFace>(kl_systemfaces_detail::ListFaces()); });
  return *faces;
}

bool KL_SystemFaceCoversCharset(const KL_SystemFace& face, int charset) {
  if (charset == 0 || charset == 1 || charset == 255) return true;
  if (charset == 2) return face.symbol_cmap;
  const auto& table = kl_systemfaces_detail::kCharsetLanguages;
  for (size_t bit = 0; bit < std::size(table); ++bit) {
    if (table[bit].charset == charset) return (face.languages & (1u << bit)) != 0;
  }
  return false;
}

CKL_ByteString KL_MatchSystemFamily(const char* name) {
  FcConfig* config = KL_GetFontconfig();
  if (!config || !name) return CKL_ByteString();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return CKL_ByteString();
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  CKL_ByteString family;
  if (match) {
    family = kl_systemfaces_detail::EnglishFamilyOf(match).c_str();
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}
