#include "markup/comments/fonts/reader_commentfonts.h"

#include <set>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"
#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"

namespace comment_fonts_detail {

// Page trees are bounded like the core's inherited lookups.
constexpr int32_t kMaxAncestors = CPDF_Page::kMaxInheritDepth;

CKL_ByteString WithoutBlanksAndHyphens(const CKL_ByteString& name) {
  CKL_ByteString out = name;
  out.Remove(' ');
  out.Remove('-');
  return out;
}

bool IsFontDict(const CPDF_Dictionary* dict) { return dict && dict->GetString("Type") == "Font"; }

CPDF_Dictionary* FontResources(const CPDF_Page* page) {
  CPDF_Dictionary* resources = Reader_FindResourcesDict(page);
  return resources ? resources->GetDict("Font") : nullptr;
}

bool EndsWith(const CKL_ByteString& text, const char* ending) {
  const CKL_ByteString tail(ending);
  return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}

// What the installed face offers: its charsets and whether it is
// fixed-pitch.
struct FaceOffer {
  std::set<int32_t> charsets;
  bool fixed_pitch = false;
};

int CollectOffer(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* offer = reinterpret_cast<FaceOffer*>(param);
  offer->charsets.insert(font->lfCharSet);
  if (font->lfPitchAndFamily & FIXED_PITCH) offer->fixed_pitch = true;
  return 1;
}

// Enumerates the face on the screen with any charset.
FaceOffer EnumerateFace(const CKL_ByteString& face) {
  FaceOffer offer;
  const CKL_WideString wide = CKL_WideString::FromLocal(face, face.GetLength());
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; i < LF_FACESIZE - 1 && i < wide.GetLength(); ++i) query.lfFaceName[i] = wide[i];
  HDC screen = GetDC(nullptr);
  if (!screen) return offer;
  EnumFontFamiliesExW(screen, &query, CollectOffer, reinterpret_cast<LPARAM>(&offer), 0);
  ReleaseDC(nullptr, screen);
  return offer;
}

// The charset choice over what the face offers.
int32_t ChooseCharset(const FaceOffer& offer, int32_t charset) {
  if (charset != kCommentFontChooseCharset) return charset;
  for (int32_t candidate :
       {static_cast<int32_t>(PDF_GetSystemCharset()), static_cast<int32_t>(ANSI_CHARSET),
        static_cast<int32_t>(SYMBOL_CHARSET)})
    if (offer.charsets.count(candidate)) return candidate;
  return DEFAULT_CHARSET;
}

}  // namespace comment_fonts_detail

using namespace comment_fonts_detail;

CPDF_Dictionary* Reader_FindResourcesDict(const CPDF_Page* page) {
  const CPDF_Dictionary* node = page ? page->form_dict_ : nullptr;
  std::set<const CPDF_Dictionary*> seen;
  for (int32_t depth = 0; node && depth <= kMaxAncestors; ++depth) {
    if (!seen.insert(node).second) return nullptr;
    if (CPDF_Dictionary* resources = node->GetDict("Resources")) return resources;
    node = node->GetDict("Parent");
  }
  return nullptr;
}

bool Reader_HasOwnFontTag(const CPDF_Font* font) {
  const CPDF_Dictionary* dict = font ? font->GetFontDict() : nullptr;
  return dict && dict->GetIntegerDefault("KlTag", 0) == 1;
}

void Reader_SetOwnFontTag(CPDF_Font* font) {
  if (CPDF_Dictionary* dict = font ? font->GetFontDict() : nullptr) dict->PutInteger("KlTag", 1);
}

CKL_ByteString Reader_MakeResourceName(const CPDF_Dictionary* resources,
                                       const CKL_ByteString& category, int32_t length,
                                       const CKL_ByteString& base_name) {
  CKL_ByteString base = base_name;
  if (base.IsEmpty()) {
    if (category == "ExtGState")
      base = "GS";
    else if (category == "ColorSpace")
      base = "CS";
    else if (category == "Font")
      base = "ZiTi";
    else
      base = "Res";
  }
  const auto digit = [](int32_t position) { return static_cast<char>('0' + position % 10); };
  CKL_ByteString name;
  int32_t position = 0;
  if (length >= 1) {
    for (; position < length; ++position)
      name += position < base.GetLength() ? static_cast<char>(base[position]) : digit(position);
  } else {
    name = base;
    position = base.GetLength();
  }
  const CPDF_Dictionary* taken = resources ? resources->GetDict(category) : nullptr;
  while (taken && taken->HasKey(name)) {
    if (position < base.GetLength()) {
      name += static_cast<char>(base[position]);
      position += 2;
    } else {
      name += digit(position);
      position += 1;
    }
  }
  return name;
}

bool Reader_FindFontResourceName(const CPDF_Page* page, const CPDF_Font* font,
                                 CKL_ByteString& name) {
  const CPDF_Dictionary* wanted = font ? font->GetFontDict() : nullptr;
  const CPDF_Dictionary* fonts = page && wanted ? FontResources(page) : nullptr;
  if (!fonts) return false;
  CKL_ByteString key;
  for (KL_POSITION at = fonts->FirstPosition(); at;) {
    CPDF_Object* value = fonts->NextEntry(at, key);
    CPDF_Object* resolved = value ? value->Resolve() : nullptr;
    const CPDF_Dictionary* dict =
        resolved && resolved->IsDictionary() ? resolved->AsDictionary() : nullptr;
    if (!IsFontDict(dict)) continue;
    if (dict == wanted || dict->Equals(wanted)) {
      name = key;
      return true;
    }
  }
  return false;
}

bool Reader_FindTaggedFont(const CPDF_Page* page, const CKL_ByteString& name, CPDF_Font*& font,
                           CKL_ByteString& resource_name) {
  font = nullptr;
  const CPDF_Dictionary* fonts = page ? FontResources(page) : nullptr;
  CPDF_Document* document = page ? page->document_ : nullptr;
  if (!fonts || !document) return false;
  const CKL_ByteString wanted = WithoutBlanksAndHyphens(name);
  CKL_ByteString key;
  for (KL_POSITION at = fonts->FirstPosition(); at;) {
    CPDF_Object* value = fonts->NextEntry(at, key);
    CPDF_Object* resolved = value ? value->Resolve() : nullptr;
    CPDF_Dictionary* dict =
        resolved && resolved->IsDictionary() ? resolved->AsDictionary() : nullptr;
    if (!IsFontDict(dict)) continue;
    CPDF_Font* loaded = document->GetFontForDict(dict);
    if (!Reader_HasOwnFontTag(loaded)) continue;
    if (WithoutBlanksAndHyphens(loaded->GetBaseFont()) == wanted) {
      font = loaded;
      resource_name = key;
      return true;
    }
  }
  return false;
}

bool Reader_AddFontResource(const CPDF_Page* page, CPDF_Font* font, CKL_ByteString& name) {
  CPDF_Dictionary* font_dict = font ? font->GetFontDict() : nullptr;
  CPDF_Document* document = page ? page->document_ : nullptr;
  if (!page || !page->form_dict_ || !font_dict || !document) return false;
  if (Reader_FindFontResourceName(page, font, name)) return true;
  CPDF_IndirectObjectTable* objects = document->GetObjectTable();
  if (font_dict->GetObjNum() == 0 && objects->AddObject(font_dict) == 0) return false;
  CPDF_Dictionary* resources = Reader_FindResourcesDict(page);
  if (!resources) {
    CPDF_Dictionary* made = CPDF_Dictionary::Create();
    if (!made) return false;
    page->form_dict_->Put("Resources", made);
    resources = page->form_dict_->GetDict("Resources");
    if (!resources) return false;
  }
  CPDF_Dictionary* fonts = resources->GetDict("Font");
  if (!fonts) {
    CPDF_Dictionary* made = CPDF_Dictionary::Create();
    if (!made) return false;
    resources->Put("Font", made);
    fonts = resources->GetDict("Font");
    if (!fonts) return false;
  }
  name = Reader_MakeResourceName(resources, "Font", 4, name);
  fonts->PutReference(name, objects, font_dict->GetObjNum());
  return true;
}

CPDF_Font* Reader_AddStandardFont(CPDF_Document* document, const CKL_ByteString& name) {
  if (!document) return nullptr;
  const KL_UINT16* table =
      name == "ZapfDingbats" ? nullptr : PDF_EncodingUnicodes(PDF_ENCODING_WINANSI);
  // The portable family name of Times is written with a blank.
  CPDF_Font* font = document->AddBuiltinType1Font(
      name == "Times Roman" ? CKL_ByteString("Times-Roman") : name, table);
  Reader_SetOwnFontTag(font);
  return font;
}

void Reader_ParseFontName(const CKL_ByteString& name, CKL_ByteString& face, bool& bold,
                          bool& italic) {
  bold = false;
  italic = false;
  CKL_ByteString lower = name;
  lower.MakeLower();
  face = name;
  if (EndsWith(lower, "-bold") || EndsWith(lower, ",bold")) {
    bold = true;
    face = name.Left(name.GetLength() - 5);
  } else if (EndsWith(lower, "-italic") || EndsWith(lower, ",italic")) {
    italic = true;
    face = name.Left(name.GetLength() - 7);
  } else if (EndsWith(lower, "-oblique")) {
    italic = true;
    face = name.Left(name.GetLength() - 8);
  } else if (EndsWith(lower, "-bolditalic") || EndsWith(lower, ",bolditalic")) {
    bold = italic = true;
    face = name.Left(name.GetLength() - 11);
  } else if (EndsWith(lower, "-boldoblique")) {
    bold = italic = true;
    face = name.Left(name.GetLength() - 12);
  }
  if (face == "Times" || face == "Times-Roman") face = "Times Roman";
}

bool Reader_FaceSupportsCharset(const CKL_ByteString& face, int32_t charset) {
  return EnumerateFace(face).charsets.count(charset) != 0;
}

int32_t Reader_ChooseFontCharset(const CKL_ByteString& face, int32_t charset) {
  if (charset != kCommentFontChooseCharset) return charset;
  return ChooseCharset(EnumerateFace(face), charset);
}

CPDF_Font* Reader_AddSystemFont(CPDF_Document* document, const CKL_ByteString& name,
                                int32_t charset) {
  if (!document) return nullptr;
  CKL_ByteString face;
  bool bold = false;
  bool italic = false;
  Reader_ParseFontName(name, face, bold, italic);
  // One walk over the installed fonts answers both the charset and the
  // pitch.
  const FaceOffer offer = EnumerateFace(face);
  const int32_t chosen = ChooseCharset(offer, charset);
  const CKL_WideString wide_face = CKL_WideString::FromLocal(face, face.GetLength());
  LOGFONTW wanted{};
  wanted.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  wanted.lfItalic = italic ? TRUE : FALSE;
  wanted.lfCharSet = static_cast<BYTE>(chosen & 0xFF);
  wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
  wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  wanted.lfQuality = DEFAULT_QUALITY;
  wanted.lfPitchAndFamily = DEFAULT_PITCH;
  for (int i = 0; i < LF_FACESIZE - 1 && i < wide_face.GetLength(); ++i)
    wanted.lfFaceName[i] = wide_face[i];
  HFONT made = CreateFontIndirectW(&wanted);
  if (!made) return nullptr;
  LOGFONTW record{};
  const int read = GetObjectW(made, sizeof record, &record);
  DeleteObject(made);
  if (!read || !record.lfFaceName[0]) return nullptr;
  // The record keeps the pitch it was made with; the installed face tells
  // whether it is fixed-pitch.
  if ((record.lfPitchAndFamily & FIXED_PITCH) || offer.fixed_pitch) return nullptr;
  KL_LOGFONTW log_font;
  log_font.weight = record.lfWeight;
  log_font.italic = record.lfItalic;
  log_font.charset = record.lfCharSet;
  log_font.pitch_family = record.lfPitchAndFamily;
  // A Windows face name ("Arial") is drawn with the family the window
  // system maps it to; that family is what the document gets.
  CKL_WideString family(record.lfFaceName);
  if (const char* alias = plat::FontMapper::AliasFamily(record.lfFaceName))
    family = CKL_WideString::FromUTF8(alias);
  for (int i = 0; i < KL_LOGFONTW::kMaxFaceName && i < family.GetLength(); ++i)
    log_font.face_name[i] = family[i];
  CPDF_Font* font = document->AddGdiFontW(log_font, false, true);
  Reader_SetOwnFontTag(font);
  return font;
}
