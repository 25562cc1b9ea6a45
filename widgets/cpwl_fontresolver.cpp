#include "widgets/cpwl_fontresolver.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"
#include "widgets/cpwl_systemhandle.h"

namespace fontresolver_detail {

struct CodePageCharset {
  KL_INT32 code_page;
  KL_INT32 charset;
};

constexpr CodePageCharset kCodePageCharsets[] = {
    {874, PWL_CHARSET_THAI},        {932, PWL_CHARSET_SHIFTJIS}, {936, PWL_CHARSET_GB2312},
    {949, PWL_CHARSET_HANGUL},      {950, PWL_CHARSET_GB2312},   {1250, PWL_CHARSET_EASTEUROPE},
    {1251, PWL_CHARSET_RUSSIAN},    {1253, PWL_CHARSET_GREEK},   {1254, PWL_CHARSET_TURKISH},
    {1255, PWL_CHARSET_HEBREW},     {1256, PWL_CHARSET_ARABIC},  {1257, PWL_CHARSET_BALTIC},
    {1258, PWL_CHARSET_VIETNAMESE}, {1361, PWL_CHARSET_JOHAB},
};

struct CharsetFace {
  KL_INT32 charset;
  const char* face;
};

constexpr CharsetFace kDefaultFaces[] = {
    {PWL_CHARSET_ANSI, "Helvetica"},      {PWL_CHARSET_SHIFTJIS, "MS Gothic"},
    {PWL_CHARSET_HANGUL, "Batang"},       {PWL_CHARSET_GB2312, "SimSun"},
    {PWL_CHARSET_CHINESEBIG5, "MingLiU"}, {PWL_CHARSET_ARABIC, "Arial"},
    {PWL_CHARSET_RUSSIAN, "Arial"},       {PWL_CHARSET_EASTEUROPE, "Tahoma"},
};

constexpr const char* kBase14Names[] = {
    "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",          "Times-BoldItalic",
    "Symbol",      "ZapfDingbats",
};

struct CharRange {
  KL_WORD first;
  KL_WORD last;
  KL_INT32 charset;
};

// The East Asian blocks that follow an East Asian system code page.
constexpr CharRange kEastAsianRanges[] = {
    {0x2E80, 0x2EFF, 0}, {0x3000, 0x303F, 0}, {0x3200, 0x32FF, 0}, {0x3300, 0x33FF, 0},
    {0x3400, 0x4DB5, 0}, {0x4E00, 0x9FFF, 0}, {0xF900, 0xFAFF, 0}, {0xFE30, 0xFE4F, 0},
};

// Scripts by block, tried in order; Turkish letters come before the rest
// of Latin Extended.
constexpr CharRange kScriptRanges[] = {
    {0x4E00, 0x9FA5, PWL_CHARSET_GB2312},     {0xE7C7, 0xE7F3, PWL_CHARSET_GB2312},
    {0x3000, 0x303F, PWL_CHARSET_GB2312},     {0x2000, 0x206F, PWL_CHARSET_GB2312},
    {0x3040, 0x309F, PWL_CHARSET_SHIFTJIS},   {0x30A0, 0x30FF, PWL_CHARSET_SHIFTJIS},
    {0x31F0, 0x31FF, PWL_CHARSET_SHIFTJIS},   {0xFF00, 0xFFEF, PWL_CHARSET_SHIFTJIS},
    {0xAC00, 0xD7AF, PWL_CHARSET_HANGUL},     {0x1100, 0x11FF, PWL_CHARSET_HANGUL},
    {0x3130, 0x318F, PWL_CHARSET_HANGUL},     {0x0E00, 0x0E7F, PWL_CHARSET_THAI},
    {0x0370, 0x03FF, PWL_CHARSET_GREEK},      {0x1F00, 0x1FFF, PWL_CHARSET_GREEK},
    {0x0600, 0x06FF, PWL_CHARSET_ARABIC},     {0xFB50, 0xFEFC, PWL_CHARSET_ARABIC},
    {0x0590, 0x05FF, PWL_CHARSET_HEBREW},     {0x0400, 0x04FF, PWL_CHARSET_RUSSIAN},
    {0x011E, 0x011F, PWL_CHARSET_TURKISH},    {0x0130, 0x0131, PWL_CHARSET_TURKISH},
    {0x015E, 0x015F, PWL_CHARSET_TURKISH},    {0x0100, 0x024F, PWL_CHARSET_EASTEUROPE},
    {0x1E00, 0x1EFF, PWL_CHARSET_VIETNAMESE},
};

}  // namespace fontresolver_detail

CPWL_FontResolver::CPWL_FontResolver(CPWL_SystemHandle* system_handle)
    : system_handle_(system_handle) {}

CPWL_FontResolver::~CPWL_FontResolver() {
  font_document_.reset();
  ClearEntries();
}

CPDF_Font* CPWL_FontResolver::FontAt(KL_INT32 index) {
  const CPWL_FontEntry* entry = EntryAt(index);
  return entry ? entry->font : nullptr;
}

CKL_ByteString CPWL_FontResolver::FontAliasAt(KL_INT32 index) {
  const CPWL_FontEntry* entry = EntryAt(index);
  return entry ? entry->alias : CKL_ByteString();
}

const CPWL_FontEntry* CPWL_FontResolver::EntryAt(KL_INT32 index) const {
  if (index < 0 || index >= CountEntries()) return nullptr;
  return entries_[index].get();
}

void CPWL_FontResolver::Setup(const char* default_font_name) {
  const CKL_ByteString name =
      default_font_name && *default_font_name ? CKL_ByteString(default_font_name) : "Helvetica";
  FontIndexFor(name, PWL_CHARSET_ANSI, false);
}

CPDF_Font* CPWL_FontResolver::LookupResourceFont(const CKL_ByteString&, KL_INT32, CKL_ByteString&) {
  return nullptr;
}

CPDF_Font* CPWL_FontResolver::LookupFormFont(CKL_ByteString&, KL_INT32) { return nullptr; }

CPDF_Font* CPWL_FontResolver::LookupMadeFont(const CKL_ByteString&) { return nullptr; }

void CPWL_FontResolver::OnFontAdded(CPDF_Font*, const CKL_ByteString&) {}

CPDF_Document* CPWL_FontResolver::GetFontDocument() {
  if (!font_document_ && CPDF_ModuleRegistry::Instance()) {
    std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
    if (document && document->InitEmpty()) font_document_ = std::move(document);
  }
  return font_document_.get();
}

KL_INT32 CPWL_FontResolver::FontIndexFor(const CKL_ByteString& face_name, KL_INT32 charset,
                                         bool search_document_fonts) {
  CKL_ByteString alias = MakeAlias(face_name, charset);
  const KL_INT32 found = FindEntry(alias, charset);
  if (found >= 0) return found;
  CPDF_Font* font = nullptr;
  if (search_document_fonts) {
    font = LookupResourceFont(face_name, charset, alias);
    if (!font) font = LookupFormFont(alias, charset);
    // A document font is listed under its resource name, which the search
    // by the face's alias above misses: without this, every character that
    // needs the font would list it once more.
    for (KL_INT32 i = 0; font && i < CountEntries(); ++i) {
      const CPWL_FontEntry& entry = *entries_[i];
      if (entry.font == font && entry.charset == charset && entry.alias == alias) return i;
    }
  } else {
    font = LookupMadeFont(alias);
  }
  if (!font) {
    CKL_ByteString face = face_name;
    font = CreateFontInDocument(GetFontDocument(), face, charset);
    alias = MakeAlias(face, charset);
  }
  OnFontAdded(font, alias);
  return AppendEntry(font, alias, charset);
}

KL_INT32 CPWL_FontResolver::AppendEntry(CPDF_Font* font, const CKL_ByteString& alias,
                                        KL_INT32 charset) {
  auto entry = std::make_unique<CPWL_FontEntry>();
  entry->font = font;
  entry->charset = charset;
  entry->alias = alias;
  entries_.push_back(std::move(entry));
  ForgetListedFaces();
  return CountEntries() - 1;
}

KL_INT32 CPWL_FontResolver::FindEntry(const CKL_ByteString& alias, KL_INT32 charset) const {
  for (KL_INT32 i = 0; i < CountEntries(); ++i) {
    const CPWL_FontEntry& entry = *entries_[i];
    if (charset != PWL_CHARSET_DEFAULT && entry.charset != charset) continue;
    if (alias.IsEmpty() || entry.alias == alias) return i;
  }
  return -1;
}

bool CPWL_FontResolver::CanShow(KL_INT32 font_index, KL_WORD character) {
  return EntryAt(font_index) && CodeForChar(font_index, character) >= 0;
}

KL_INT32 CPWL_FontResolver::FontIndexForChar(KL_WORD character, KL_INT32 charset,
                                             KL_INT32 preferred_index) {
  if (preferred_index > 0) {
    if (CanShow(preferred_index, character)) return preferred_index;
  } else if (const CPWL_FontEntry* first = EntryAt(0)) {
    if ((charset == PWL_CHARSET_DEFAULT || first->charset == PWL_CHARSET_SYMBOL ||
         first->charset == charset) &&
        CanShow(0, character)) {
      return 0;
    }
  }
  const CKL_ByteString face = NativeFaceFor(charset);
  KL_INT32 index = ListedIndexFor(face, charset, true);
  if (index >= 0 && CanShow(index, character)) return index;
  index = ListedIndexFor(face, charset, false);
  if (index >= 0 && CanShow(index, character)) return index;
  static const CKL_ByteString kUnicodeFace("Arial Unicode MS");
  index = ListedIndexFor(kUnicodeFace, PWL_CHARSET_DEFAULT, false);
  if (index >= 0 && CanShow(index, character)) return index;
  return -1;
}

KL_INT32 CPWL_FontResolver::ListedIndexFor(const CKL_ByteString& face_name, KL_INT32 charset,
                                           bool search_document_fonts) {
  for (const CPWL_ListedFace& listed : listed_faces_) {
    if (listed.charset == charset && listed.face_name == face_name) return listed.index;
  }
  const KL_UINT32 version = list_version_;
  const KL_INT32 index = FontIndexFor(face_name, charset, search_document_fonts);
  // An appended entry is not kept: under a document font's resource name
  // it is not what the next search finds.
  if (list_version_ == version) listed_faces_.push_back({charset, face_name, index});
  return index;
}

KL_INT32 CPWL_FontResolver::CodeForChar(KL_INT32 font_index, KL_WORD character) {
  CPDF_Font* font = FontAt(font_index);
  if (!font) return -1;
  if (font->HasUnicodeMapping()) {
    const KL_INT32 code = font->GetCodeForUnicode(character);
    if (code < 0) return -1;
    return font->CodeToGlyph(static_cast<KL_DWORD>(code), nullptr) < 0 ? -1 : code;
  }
  return character < 0xFF ? character : -1;
}

KL_INT32 CPWL_FontResolver::CharsetForChar(KL_WORD character, KL_INT32 current_charset) {
  using namespace fontresolver_detail;
  if (character < 0x7F) return PWL_CHARSET_ANSI;
  if (current_charset != PWL_CHARSET_DEFAULT) return current_charset;
  const KL_INT32 code_page = KL_GetSystemCodePage();
  if (code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950) {
    for (const CharRange& range : kEastAsianRanges) {
      if (character >= range.first && character <= range.last) return CharsetOfCodePage();
    }
  }
  for (const CharRange& range : kScriptRanges) {
    if (character >= range.first && character <= range.last) return range.charset;
  }
  return PWL_CHARSET_ANSI;
}

CKL_ByteString CPWL_FontResolver::NativeFaceFor(KL_INT32 charset) {
  for (const auto& face : native_faces_) {
    if (face->charset == charset) return face->face_name;
  }
  CKL_ByteString name = LookupNativeFace(charset);
  if (!name.IsEmpty()) {
    auto face = std::make_unique<CPWL_NativeFace>();
    face->charset = charset;
    face->face_name = name;
    native_faces_.push_back(std::move(face));
  }
  return name;
}

CKL_ByteString CPWL_FontResolver::LookupNativeFace(KL_INT32 charset) {
  if (charset == PWL_CHARSET_DEFAULT) charset = CharsetOfCodePage();
  CKL_ByteString face = DefaultFaceForCharset(charset);
  if (!system_handle_) return face;
  if (!face.IsEmpty() && system_handle_->HasNativeFace(static_cast<KL_BYTE>(charset), face))
    return face;
  return system_handle_->GetNativeFaceName(charset);
}

CKL_ByteString CPWL_FontResolver::MakeAlias(const CKL_ByteString& face_name, KL_INT32 charset) {
  // Made in one buffer: appending the face a byte at a time to a string
  // would grow it again and again, for every character typed.
  std::string alias;
  alias.reserve(static_cast<size_t>(face_name.GetLength()) + 4);
  for (KL_INT32 i = 0; i < face_name.GetLength(); ++i) {
    if (face_name[i] != ' ') alias += static_cast<char>(face_name[i]);
  }
  char suffix[16];
  const unsigned code = static_cast<unsigned>(charset);
  if (code <= 0xFF) {
    constexpr char kHex[] = "0123456789ABCDEF";
    suffix[0] = '_';
    suffix[1] = kHex[code >> 4];
    suffix[2] = kHex[code & 0xF];
    suffix[3] = '\0';
  } else {
    snprintf(suffix, sizeof(suffix), "_%02X", code);
  }
  alias += suffix;
  return CKL_ByteString(alias.data(), static_cast<int>(alias.size()));
}

CPDF_Font* CPWL_FontResolver::CreateFontInDocument(CPDF_Document* document,
                                                   const CKL_ByteString& face_name,
                                                   KL_INT32 charset) {
  if (IsBase14FontName(face_name)) return AddBase14Font(document, face_name);
  CKL_ByteString face = face_name;
  return AddNativeFont(document, face, charset);
}

CPDF_Font* CPWL_FontResolver::AddNativeFont(CPDF_Document* document, CKL_ByteString& face_name,
                                            KL_INT32 charset) {
  if (!document) return nullptr;
  charset &= 0xFF;
  if (face_name.IsEmpty()) face_name = LookupNativeFace(charset);
  if (charset == PWL_CHARSET_DEFAULT) charset = CharsetOfCodePage();
  if (!system_handle_) return nullptr;
  return system_handle_->CreatePDFFont(document, face_name, static_cast<KL_BYTE>(charset));
}

void CPWL_FontResolver::ClearEntries() {
  entries_.clear();
  native_faces_.clear();
  ForgetListedFaces();
}

void CPWL_FontResolver::ForgetListedFaces() {
  listed_faces_.clear();
  ++list_version_;
}

bool CPWL_FontResolver::IsBase14FontName(const CKL_ByteString& name) {
  for (const char* base14 : fontresolver_detail::kBase14Names) {
    if (name == base14) return true;
  }
  return false;
}

CPDF_Font* CPWL_FontResolver::AddBase14Font(CPDF_Document* document, const CKL_ByteString& name) {
  if (!document) return nullptr;
  if (name == "ZapfDingbats") return document->AddBuiltinType1Font(name, nullptr);
  return document->AddBuiltinType1Font(name, PDF_EncodingUnicodes(PDF_ENCODING_WINANSI));
}

KL_INT32 CPWL_FontResolver::CharsetOfCodePage() {
  const KL_INT32 code_page = KL_GetSystemCodePage();
  for (const auto& row : fontresolver_detail::kCodePageCharsets) {
    if (row.code_page == code_page) return row.charset;
  }
  return PWL_CHARSET_ANSI;
}

CKL_ByteString CPWL_FontResolver::DefaultFaceForCharset(KL_INT32 charset) {
  for (const auto& row : fontresolver_detail::kDefaultFaces) {
    if (row.charset == charset) return row.face;
  }
  return CKL_ByteString();
}
