#include "markup/comments/fonts/reader_fdffontnames.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_widestring.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/comments/fonts/reader_commentfonts.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "platform/gdi/font_mapper.h"

namespace fdf_font_names_detail {

struct ShortRow {
  const char* family;
  const char* regular;
  const char* prefix;  // null: every style is the regular name
  const char* bold;
  const char* italic;
  const char* bold_italic;
};

constexpr ShortRow kShortNames[] = {
    {"Courier", "Cour", "Co", "Bo", "Ob", "BO"},
    {"Helvetica", "Helv", "He", "Bo", "Ob", "BO"},
    {"Times Roman", "TiRo", "Ti", "Bo", "It", "BI"},
    {"Symbol", "Symb", nullptr, nullptr, nullptr, nullptr},
    {"ZapfDingbats", "ZaDb", nullptr, nullptr, nullptr, nullptr},
};

struct LongRow {
  const char* prefix;  // the first two characters, or null
  const char* whole;
  const char* family;
};

constexpr LongRow kLongFamilies[] = {
    {"Co", "Cour", "Courier"},   {"He", "Helv", "Helvetica"},       {"Ti", "TiRo", "Times Roman"},
    {nullptr, "Symb", "Symbol"}, {nullptr, "ZaDb", "ZapfDingbats"},
};

struct SuffixRow {
  const char* ending;
  const char* suffix;
};

constexpr SuffixRow kStyleSuffixes[] = {
    {"Bo", "-Bold"},        {"Ob", "-Oblique"},    {"It", "-Italic"},
    {"BO", "-BoldOblique"}, {"BI", "-BoldItalic"},
};

// Ends with the first or the second ending: the name loses it.
bool CutEnding(CKL_ByteString& name, const char* first, const char* second) {
  for (const char* ending : {first, second}) {
    if (!ending) continue;
    const CKL_ByteString tail(ending);
    if (name.GetLength() >= tail.GetLength() && name.Right(tail.GetLength()) == tail) {
      name = name.Left(name.GetLength() - tail.GetLength());
      return true;
    }
  }
  return false;
}

CKL_ByteString Reduced(const CKL_WideString& name) {
  CKL_ByteString out = CKL_ByteString::FromUnicode(name);
  out.Remove(' ');
  out.Remove('-');
  return out;
}

CPDF_Page* CorePageOf(IReader_Document* document, int32_t page_index) {
  if (!document || !document->GetPDFDocument()) return nullptr;
  if (page_index < 0 || page_index >= document->GetPageCount()) return nullptr;
  CReader_Page* page = document->GetPage(page_index);
  return page ? page->GetCorePage() : nullptr;
}

}  // namespace fdf_font_names_detail

namespace comment_fdf_fonts {

using namespace fdf_font_names_detail;

void NormaliseBaseFont(const CKL_ByteString& base_font, CKL_ByteString& family, bool& bold,
                       bool& italic) {
  family = base_font;
  bold = false;
  italic = false;
  if (CutEnding(family, "-BoldItalic", "-ItalicBold")) bold = italic = true;
  if (CutEnding(family, "-BoldOblique", "-ObliqueBold")) bold = italic = true;
  if (CutEnding(family, "-Bold", nullptr)) bold = true;
  if (CutEnding(family, "-Italic", nullptr)) italic = true;
  if (CutEnding(family, "-Oblique", nullptr)) italic = true;
  if (family == "Times" || family == "Times-Roman") family = "Times Roman";
}

CKL_ByteString ShortName(const CKL_ByteString& family, bool bold, bool italic) {
  for (const ShortRow& row : kShortNames) {
    if (family != row.family) continue;
    if (!row.prefix || (!bold && !italic)) return row.regular;
    CKL_ByteString name(row.prefix);
    name += bold && italic ? row.bold_italic : bold ? row.bold : row.italic;
    return name;
  }
  return CKL_ByteString();
}

CKL_ByteString LongName(const CKL_ByteString& short_name) {
  CKL_ByteString name = short_name;
  for (const LongRow& row : kLongFamilies) {
    if (short_name == row.whole || (row.prefix && short_name.Left(2) == row.prefix)) {
      name = row.family;
      break;
    }
  }
  const CKL_ByteString ending = short_name.Right(2);
  for (const SuffixRow& row : kStyleSuffixes) {
    if (ending == row.ending) {
      name += row.suffix;
      break;
    }
  }
  return name;
}

bool IsStandardFamily(const CKL_ByteString& name) {
  for (const ShortRow& row : kShortNames)
    if (name == row.family) return true;
  return false;
}

CKL_ByteString FindInstalledFont(CReader_FontNameList* list, const CKL_ByteString& name) {
  const int32_t count = list ? list->Count() : 0;
  if (count <= 0) return name;
  CKL_ByteString wanted = name;
  wanted.Remove(' ');
  wanted.Remove('-');
  CKL_WideString face;
  CKL_WideString display;
  for (int32_t i = 0; i < count; ++i) {
    list->Get(i, face, display);
    if (Reduced(face) == wanted || Reduced(display) == wanted)
      return CKL_ByteString::FromUnicode(face);
  }
  // No match: the sans face the window system draws "Arial" with, which
  // every installation has, else whatever comes first.
  if (const char* sans = plat::FontMapper::AliasFamily(u"Arial")) {
    const CKL_WideString family = CKL_WideString::FromUTF8(sans);
    for (int32_t i = 0; i < count; ++i) {
      list->Get(i, face, display);
      if (face == family) return CKL_ByteString::FromUnicode(face);
    }
  }
  list->Get(0, face, display);
  return CKL_ByteString::FromUnicode(face);
}

CKL_ByteString FindInstalledFont(CReader_App* app, const CKL_ByteString& name) {
  CReader_FontListProvider* provider = app ? Reader_GetToolbarAccessor(app) : nullptr;
  if (CReader_FontNameList* list = provider ? provider->GetFontNameList() : nullptr)
    return FindInstalledFont(list, name);
  // Without the property bars the same list is read from the installed
  // fonts here.
  CReader_FontNameList installed;
  return FindInstalledFont(&installed, name);
}

CKL_ByteString MapFontForExport(CReader_App* app, IReader_Document* document,
                                const CKL_ByteString& name, int32_t page_index) {
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page = pdf ? pdf->PageDictAt(page_index) : nullptr;
  if (!page) return name;
  CPDF_Page core;
  core.Bind(pdf, page, false);
  CPDF_Dictionary* resources = Reader_FindResourcesDict(&core);
  CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
  CPDF_Dictionary* font = fonts ? fonts->GetDict(name) : nullptr;
  // A name the page does not list (free text usually names the form's
  // default resources) is kept: "Helv" then comes back as Helvetica.
  if (!font) return name;
  CKL_ByteString family;
  bool bold = false;
  bool italic = false;
  NormaliseBaseFont(font->GetString("BaseFont"), family, bold, italic);
  if (IsStandardFamily(family)) return ShortName(family, bold, italic);
  return FindInstalledFont(app, family);
}

CKL_ByteString MapFontForImport(CReader_App* app, IReader_Document* document,
                                const CKL_ByteString& name, int32_t page_index) {
  CPDF_Page* page = CorePageOf(document, page_index);
  if (!page) return name;
  CKL_ByteString full = LongName(name);
  const bool standard = IsStandardFamily(full);
  if (!standard) full = FindInstalledFont(app, full);
  CPDF_Font* font = nullptr;
  CKL_ByteString resource;
  if (Reader_FindTaggedFont(page, full, font, resource)) return resource;
  CPDF_Document* pdf = document->GetPDFDocument();
  font = standard ? Reader_AddStandardFont(pdf, full)
                  : Reader_AddSystemFont(pdf, full, kCommentFontChooseCharset);
  if (!font) return CKL_ByteString();
  resource = CKL_ByteString();
  if (!Reader_AddFontResource(page, font, resource)) return CKL_ByteString();
  return resource;
}

}  // namespace comment_fdf_fonts
