#include "pdf/graphics/ckl_fontmapper.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <new>
#include <utility>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ikl_systemfontinfo.h"
#include "pdf/graphics/internal/kl_fontconfig.h"

namespace ckl_fontmapper_detail {

// Style bits.
constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleHeavy = 4;

// Pitch-and-family bits.
constexpr int kPitchFixed = 1;
constexpr int kPitchRoman = 0x10;
constexpr int kPitchScript = 0x40;

enum StyleWord {
  kWordBold = 0,
  kWordItalic = 1,
  kWordBoldItalic = 2,
  kWordReg = 3,
  kWordRegular = 4
};

// Tried from the last entry down, compared case-sensitively.
constexpr const char* kStyleWords[5] = {"Bold", "Italic", "BoldItalic", "Reg", "Regular"};

struct AltName {
  const char* name;
  const char* alternative;
};
constexpr AltName kAltNames[] = {{"BankGothicBT-Medium", "BankGothic Md BT"}};

// A built-in program: the face it is read from, checked by file name.
struct BuiltinProgram {
  const char* family;
  const char* file;
};
constexpr BuiltinProgram kSymbolProgram = {"Standard Symbols PS", "StandardSymbolsPS.otf"};
constexpr BuiltinProgram kDingbatsProgram = {"D050000L", "D050000L.otf"};
// The sans and serif substitutes, each with its fallback.
constexpr BuiltinProgram kSansPrograms[] = {{"Liberation Sans", "LiberationSans-Regular.ttf"},
                                            {"DejaVu Sans", "DejaVuSans.ttf"}};
constexpr BuiltinProgram kSerifPrograms[] = {{"Liberation Serif", "LiberationSerif-Regular.ttf"},
                                             {"DejaVu Serif", "DejaVuSerif.ttf"}};

bool ReadProgram(const BuiltinProgram& program, std::vector<uint8_t>& data) {
  std::string path = KL_FindFontFile(program.family, program.file);
  if (path.empty()) return false;
  KL_FontFile file(path);
  return file.IsOpen() && file.ReadAll(data) && !data.empty();
}

bool EndsWith(const CKL_ByteString& text, const char* suffix) {
  int length = static_cast<int>(strlen(suffix));
  return text.GetLength() >= length && text.Right(length) == suffix;
}

bool StartsWith(const CKL_ByteString& text, const char* prefix) {
  int length = static_cast<int>(strlen(prefix));
  return text.GetLength() >= length && text.Left(length) == prefix;
}

int StyleWeight(int style_bits) {
  if (style_bits & kStyleHeavy) return 900;
  if (style_bits & kStyleBold) return 700;
  return 400;
}

// Deletes a system font handle when it goes out of scope.
class HandleHolder {
 public:
  HandleHolder(IKL_SystemFontInfo* info, KL_FONTHANDLE handle) : info_(info), handle_(handle) {}
  ~HandleHolder() {
    if (handle_) info_->DeleteFont(handle_);
  }
  HandleHolder(const HandleHolder&) = delete;
  HandleHolder& operator=(const HandleHolder&) = delete;
  KL_FONTHANDLE get() const { return handle_; }
  void reset(KL_FONTHANDLE handle) {
    if (handle_) info_->DeleteFont(handle_);
    handle_ = handle;
  }

 private:
  IKL_SystemFontInfo* info_;
  KL_FONTHANDLE handle_;
};

}  // namespace ckl_fontmapper_detail

void CKL_FontMapper::FaceDeleter::operator()(FT_Face face) const { KL_DoneFace(face); }

CKL_FontMapper::CKL_FontMapper(CKL_FontMgr* mgr) : mgr_(mgr) {}

CKL_FontMapper::~CKL_FontMapper() {
  if (font_info_) font_info_->Release();
  // Faces go before the programs they read.
  for (FacePtr& face : standard_faces_) face.reset();
  mm_sans_.reset();
  mm_serif_.reset();
  KL_DeleteCriticalSection(&lock_);
}

void CKL_FontMapper::SetSystemFontInfo(IKL_SystemFontInfo* info) {
  if (!info) return;
  if (font_info_) font_info_->Release();
  font_info_ = info;
}

void CKL_FontMapper::LoadFontList() {
  KL_ScopedLock lock(&lock_);
  if (!font_info_ || list_loaded_) return;
  font_info_->EnumFontList(this);
  list_loaded_ = true;
}

void CKL_FontMapper::PrefetchFontList() {
  KL_ScopedLock lock(&lock_);
  if (font_info_ && !list_loaded_) font_info_->PrefetchFontList();
}

void CKL_FontMapper::AddInstalledFont(const CKL_ByteString& name, int charset) {
  if (!font_info_) return;
  try {
    bool listed = false;
    for (int known : charsets_) listed = listed || known == charset;
    if (!listed) {
      charsets_.push_back(charset);
      charset_faces_.push_back(name);
    }
    if (name == last_added_) return;
    bool localized = false;
    for (int i = 0; i < name.GetLength(); ++i) localized = localized || name[i] > 0x80;
    if (localized) {
      // A localised family is also listed under its PostScript name.
      KL_FONTHANDLE handle = font_info_->GetFont(name);
      if (!handle) {
        bool exact = false;
        handle = font_info_->MapFont(0, false, 1, 0, name, exact);
      }
      if (!handle) return;
      ckl_fontmapper_detail::HandleHolder holder(font_info_, handle);
      KL_UINT32 size = font_info_->GetFontData(handle, 0x6E616D65, nullptr, 0);
      if (size > 0) {
        std::vector<uint8_t> table(size);
        KL_UINT32 read = font_info_->GetFontData(handle, 0x6E616D65, table.data(), size);
        CKL_ByteString ps_name = KL_GetNameTableString(table.data(), read, 6);
        if (!ps_name.IsEmpty()) AppendInstalled(" " + ps_name);
      }
    }
    AppendInstalled(name);
    last_added_ = name;
  } catch (const std::bad_alloc&) {
    // The list stays as it was before this face.
  }
}

void CKL_FontMapper::AppendInstalled(const CKL_ByteString& entry) {
  // Both lists grow together or neither does.
  installed_.reserve(installed_.size() + 1);
  normalized_installed_.reserve(normalized_installed_.size() + 1);
  CKL_ByteString normalized = KL_NormalizeFaceName(entry);
  installed_.push_back(entry);
  normalized_installed_.push_back(std::move(normalized));
}

CKL_ByteString CKL_FontMapper::FindInstalledFont(const CKL_ByteString& normalized_name) {
  LoadFontList();
  for (size_t i = installed_.size(); i-- > 0;) {
    if (normalized_installed_[i] != normalized_name) continue;
    if (installed_[i].GetLength() > 0 && installed_[i][0] == ' ') {
      return i + 1 < installed_.size() ? installed_[i + 1] : CKL_ByteString();
    }
    return installed_[i];
  }
  return CKL_ByteString();
}

CKL_ByteString CKL_FontMapper::FindInstalledFontByPrefix(const CKL_ByteStringView& prefix) {
  CKL_ByteString wanted(prefix);
  for (size_t i = 0; i < installed_.size(); ++i) {
    const CKL_ByteString& entry = installed_[i];
    if (entry.GetLength() > 0 && entry[0] == ' ') {
      if (ckl_fontmapper_detail::StartsWith(entry.Mid(1), wanted) && i + 1 < installed_.size()) {
        return installed_[i + 1];
      }
    } else if (ckl_fontmapper_detail::StartsWith(entry, wanted)) {
      return entry;
    }
  }
  return CKL_ByteString();
}

FT_Face CKL_FontMapper::UseStandardFace(int index) {
  if (!standard_faces_[index]) {
    const auto& program = index == 12 ? ckl_fontmapper_detail::kSymbolProgram
                                      : ckl_fontmapper_detail::kDingbatsProgram;
    std::vector<uint8_t>& data = standard_data_[index];
    if (data.empty() && !ckl_fontmapper_detail::ReadProgram(program, data)) return nullptr;
    standard_faces_[index].reset(
        mgr_->OpenFace(data.data(), static_cast<KL_UINT32>(data.size()), 0));
  }
  return standard_faces_[index].get();
}

FT_Face CKL_FontMapper::UseMMFace(int std_index, int italic_angle, int weight, int pitch,
                                  CKL_SubstFont* subst) {
  using namespace ckl_fontmapper_detail;
  // Only Symbol and ZapfDingbats have built-in programs; a standard face of
  // the first twelve is never cached here.
  if (std_index < 12 && standard_faces_[std_index]) return standard_faces_[std_index].get();
  // The substitutes have no weight or width axes: bold comes from
  // emboldening and widths stay natural, so the multiple-master flag stays
  // clear.
  subst->italic_angle_ = italic_angle;
  if (weight) subst->weight_ = weight;
  bool serif = pitch & kPitchRoman;
  FacePtr& face = serif ? mm_serif_ : mm_sans_;
  std::vector<uint8_t>& data = serif ? mm_serif_data_ : mm_sans_data_;
  if (serif) {
    subst->weight_ = subst->weight_ * 4 / 5;
    subst->family_ = "Kelst Serif";
  } else {
    subst->family_ = "Kelst Sans";
  }
  if (!face) {
    if (data.empty()) {
      for (const BuiltinProgram& program : serif ? kSerifPrograms : kSansPrograms) {
        if (ReadProgram(program, data)) break;
      }
    }
    if (data.empty()) return nullptr;
    face.reset(mgr_->OpenFace(data.data(), static_cast<KL_UINT32>(data.size()), 0));
  }
  return face.get();
}

FT_Face CKL_FontMapper::FindSubstFont(const CKL_ByteString& name, bool is_truetype, KL_DWORD flags,
                                      int weight, int italic_angle, int code_page,
                                      CKL_SubstFont* subst) {
  using namespace ckl_fontmapper_detail;
  if (!(flags & kFlagUseWeight)) {
    weight = 400;
    italic_angle = 0;
  }
  CKL_ByteString key = name;
  key.Remove(' ');
  if (is_truetype) {
    if (name.GetLength() > 0 && name[0] == '@') key = name.Mid(1);
    KL_GetStandardFontIndex(key);
  }
  if (!is_truetype && key == "Symbol") {
    subst->family_ = "Kelst Symbol";
    subst->charset_ = 2;
    return UseStandardFace(12);
  }
  if (key == "ZapfDingbats") {
    subst->family_ = "Kelst Dingbats";
    subst->charset_ = 2;
    return UseStandardFace(13);
  }

  CKL_ByteString family = key;
  CKL_ByteString style;
  bool has_comma = false;
  bool hyphen_split = false;
  bool style_known = false;
  int comma = key.Find(',');
  if (comma >= 0) {
    family = key.Left(comma);
    KL_GetStandardFontIndex(family);
    style = key.Mid(comma + 1);
    has_comma = true;
  }

  int std_index = 12;
  for (int i = 0; i < 12; ++i) {
    if (family == KL_GetStandardFontName(i)) {
      std_index = i;
      break;
    }
  }
  int pitch = 0;
  int style_bits = 0;
  if (std_index < 12) {
    switch (std_index % 4) {
      case 1:
        style_bits |= kStyleBold;
        break;
      case 2:
        style_bits |= kStyleBold | kStyleItalic;
        break;
      case 3:
        style_bits |= kStyleItalic;
        break;
    }
    if (std_index < 4) pitch |= kPitchFixed;
    if (std_index >= 8) pitch |= kPitchRoman;
  } else {
    int hyphen = key.ReverseFind('-');
    if (!has_comma && hyphen >= 0) {
      family = key.Left(hyphen);
      style = key.Mid(hyphen + 1);
      hyphen_split = true;
    } else {
      for (int word = kWordRegular; word >= kWordBold; --word) {
        if (!EndsWith(family, kStyleWords[word])) continue;
        family = family.Left(family.GetLength() - static_cast<int>(strlen(kStyleWords[word])));
        if (word == kWordBold) style_bits |= kStyleBold;
        if (word == kWordItalic) style_bits |= kStyleItalic;
        if (word == kWordBoldItalic) style_bits |= kStyleBold | kStyleItalic;
        break;
      }
    }
    if (flags & kFlagSerif) pitch |= kPitchRoman;
    if (flags & kFlagScript) pitch |= kPitchScript;
    if (flags & kFlagFixedPitch) pitch |= kPitchFixed;
  }

  if (!style.IsEmpty()) {
    bool first = true;
    bool bold_token = false;
    int start = 0;
    while (start <= style.GetLength()) {
      int end = style.Find(',', start);
      if (end < 0) end = style.GetLength();
      CKL_ByteString token = style.Mid(start, end - start);
      start = end + 1;
      int word = -1;
      for (int w = kWordRegular; w >= kWordBold; --w) {
        if (StartsWith(token, kStyleWords[w])) {
          word = w;
          break;
        }
      }
      if (word < 0) {
        if (first) {
          family = key;
          std_index = 12;
          break;
        }
        continue;
      }
      first = false;
      style_known = true;
      if (word == kWordBold) {
        style_bits |= (style_bits & kStyleBold) ? kStyleHeavy : kStyleBold;
        bold_token = true;
      } else if (word == kWordBoldItalic) {
        style_bits |= kStyleItalic;
        style_bits |= (style_bits & kStyleBold) ? kStyleHeavy : kStyleBold;
        bold_token = true;
      } else if (word == kWordItalic) {
        if (!bold_token) {
          style_bits |= kStyleItalic;
        } else {
          family = key;
          std_index = 12;
        }
        break;
      }
    }
  }

  for (const AltName& alt : kAltNames) {
    if (family.EqualNoCase(alt.name)) family = alt.alternative;
  }

  int requested_weight = weight ? weight : 400;
  if (style_bits) weight = StyleWeight(style_bits);
  bool italic = style_bits & kStyleItalic;

  if (!font_info_) return UseMMFace(std_index, italic_angle, requested_weight, pitch, subst);

  int charset = 0;
  bool is_cjk = false;
  if (code_page) {
    charset = KL_CharsetFromCodePage(code_page);
    is_cjk = charset == 128 || charset == 129 || charset == 134 || charset == 136;
  } else {
    charset = std_index == 12 && (flags & kFlagSymbolic) ? 2 : 0;
  }

  CKL_ByteString installed = FindInstalledFont(KL_NormalizeFaceName(family));
  if (installed.IsEmpty() && family != key && !has_comma && !(hyphen_split && style_known)) {
    installed = FindInstalledFont(KL_NormalizeFaceName(key));
  }
  bool found = !installed.IsEmpty();

  if (found || std_index < 12) {
    italic_angle = 0;
    weight = StyleWeight(style_bits);
  } else if (is_cjk) {
    subst->subst_cjk_ = 1;
    subst->weight_cjk_ = style_bits ? weight : 400;
    subst->italic_cjk_ = italic;
  } else if (family == "MyriadPro") {
    pitch &= ~kPitchRoman;
  } else {
    italic = italic_angle != 0;
    weight = requested_weight;
  }

  if (found || std_index < 12) {
    subst->flags_ |= CKL_SubstFont::kFlagExactMatch;
    if (found) family = installed;
    if (style_bits && std_index < 12 && std_index % 4 == 0) {
      bool bold = style_bits & kStyleBold;
      int offset = bold && italic ? 2 : bold ? 1 : 3;
      family = KL_GetStandardFontName(std_index + offset);
    }
  } else if (flags & kFlagItalic) {
    italic = true;
  }

  bool exact = found;
  HandleHolder handle(font_info_,
                      font_info_->MapFont(weight, italic, charset, pitch, family, exact));
  if (exact) subst->flags_ |= CKL_SubstFont::kFlagExactMatch;

  if (!handle.get()) {
    if (is_cjk) {
      weight = requested_weight;
      italic = italic_angle != 0;
    }
    if (found) {
      handle.reset(font_info_->GetFont(installed));
      if (!handle.get()) return UseMMFace(std_index, italic_angle, weight, pitch, subst);
    } else if (charset == 2) {
      subst->flags_ |= CKL_SubstFont::kFlagNonSymbol;
      return FindSubstFont(family, is_truetype, flags & ~kFlagSymbolic, weight, italic_angle, 0,
                           subst);
    } else if (charset != 0) {
      for (size_t i = 0; i < charsets_.size() && !handle.get(); ++i) {
        if (charsets_[i] == charset) handle.reset(font_info_->GetFont(charset_faces_[i]));
      }
      if (!handle.get()) return nullptr;
    } else {
      return UseMMFace(std_index, italic_angle, weight, pitch, subst);
    }
  }

  CKL_ByteString face_name;
  font_info_->GetFaceName(handle.get(), face_name);
  if (charset == 1) font_info_->GetFontCharset(handle.get(), charset);

  KL_UINT32 ttc_size = font_info_->GetFontData(handle.get(), 0x74746366, nullptr, 0);
  KL_UINT32 font_size = font_info_->GetFontData(handle.get(), 0, nullptr, 0);
  if (ttc_size == 0 && font_size == 0) return nullptr;

  FT_Face face = nullptr;
  uint8_t* data = nullptr;
  if (ttc_size) {
    uint8_t head[1024] = {};
    KL_UINT32 head_size =
        font_info_->GetFontData(handle.get(), 0x74746366, head, ttc_size < 1024 ? ttc_size : 1024);
    KL_UINT32 checksum = KL_TTCChecksum(head, head_size);
    KL_UINT32 font_offset = font_size <= ttc_size ? ttc_size - font_size : 0;
    face = mgr_->GetCachedTTCFace(ttc_size, checksum, font_offset, data);
    if (!face) {
      data = static_cast<uint8_t*>(KL_Alloc(ttc_size));
      if (!data) return nullptr;
      if (font_info_->GetFontData(handle.get(), 0x74746366, data, ttc_size) != ttc_size) {
        KL_Free(data, 0);
        return nullptr;
      }
      face = mgr_->AddCachedTTCFace(ttc_size, checksum, data, ttc_size, font_offset);
    }
  } else {
    face = mgr_->GetCachedFace(face_name, weight, italic, data);
    if (!face) {
      data = static_cast<uint8_t*>(KL_Alloc(font_size));
      if (!data) return nullptr;
      if (font_info_->GetFontData(handle.get(), 0, data, font_size) != font_size) {
        KL_Free(data, 0);
        return nullptr;
      }
      face = mgr_->AddCachedFace(face_name, weight, italic, data, font_size, 0);
    }
  }
  if (!face) return nullptr;

  subst->family_ = face_name;
  subst->charset_ = charset;
  bool face_bold, face_italic;
  {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    face_bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    face_italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
  }
  if (face_bold ? weight != 700 : weight != 400) subst->weight_ = weight;
  if (italic && !face_italic) {
    int angle = italic_angle;
    if (angle == 0) {
      angle = -12;
    } else if (std::abs(angle) < 5) {
      angle = 0;
    }
    subst->italic_angle_ = angle;
  }
  return face;
}
