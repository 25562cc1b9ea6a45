#include "markup/types/freetext/reader_freetextfonts.h"

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_widestring.h"
#include "forms/creader_formfontresolver.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"

namespace freetextfonts_detail {

bool HasSub(const CKL_ByteString& name, const char* sub) { return name.Find(sub) >= 0; }

bool EndsWith(const CKL_ByteString& name, const char* tail, int length) {
  return name.GetLength() >= length && name.Right(length) == tail;
}

CKL_WideString StripBlanksAndHyphens(CKL_WideString text) {
  text.Remove(u' ');
  text.Remove(u'-');
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace freetextfonts_detail

using namespace freetextfonts_detail;

bool Reader_IsStandardFontName(const CKL_ByteString& name) {
  if (HasSub(name, "Courier New")) return false;
  if (HasSub(name, "Courier") || HasSub(name, "Helvetica")) return true;
  if (HasSub(name, "Times New Roman")) return false;
  return HasSub(name, "Times");
}

bool Reader_GetStandardFontFamily(const CKL_ByteString& name, CKL_ByteString& family) {
  const char* found = nullptr;
  if (HasSub(name, "Courier New")) return false;
  if (HasSub(name, "Courier"))
    found = "Courier";
  else if (HasSub(name, "Helvetica"))
    found = "Helvetica";
  else if (HasSub(name, "Symbol"))
    found = "Symbol";
  else if (HasSub(name, "Times New Roman"))
    return false;
  else if (HasSub(name, "Times"))
    found = "Times Roman";
  else if (HasSub(name, "ZapfDingbats"))
    found = "ZapfDingbats";
  if (!found) return false;
  family = found;
  return true;
}

bool Reader_IsBoldStandardFont(const CKL_ByteString& name) {
  CKL_ByteString family;
  return Reader_GetStandardFontFamily(name, family) && HasSub(name, "-Bold");
}

bool Reader_IsItalicStandardFont(const CKL_ByteString& name) {
  CKL_ByteString family;
  return Reader_GetStandardFontFamily(name, family) &&
         (EndsWith(name, "Italic", 6) || EndsWith(name, "Oblique", 7));
}

CKL_ByteString Reader_ComposeStandardFontName(const CKL_ByteString& family, bool bold,
                                              bool italic) {
  CKL_ByteString result = family;
  const bool times = family == "Times Roman";
  if (times) result = bold || italic ? "Times" : "Times-Roman";
  if (bold) result += "-Bold";
  if (italic) {
    if (times)
      result += bold ? "Italic" : "-Italic";
    else
      result += bold ? "Oblique" : "-Oblique";
  }
  return result;
}

CKL_ByteString Reader_MatchFontNameInList(CReader_FontNameList* list, const CKL_ByteString& name) {
  if (!list) return name;
  CKL_ByteString stripped = name;
  stripped.Remove(' ');
  stripped.Remove('-');
  const CKL_WideString wide = CKL_WideString::FromLocal(stripped, stripped.GetLength());
  CKL_ByteString result = name;
  const int32_t count = list->Count();
  for (int32_t i = 0; i < count; ++i) {
    CKL_WideString list_name;
    CKL_WideString alternate;
    list->Get(i, list_name, alternate);
    if (StripBlanksAndHyphens(list_name) == wide) result = alternate.UTF8Encode();
  }
  return result;
}

CKL_ByteString Reader_MatchToolbarFontName(CReader_App* app, const CKL_ByteString& name) {
  CReader_FontListProvider* provider = app ? Reader_GetToolbarAccessor(app) : nullptr;
  return Reader_MatchFontNameInList(provider ? provider->GetFontNameList() : nullptr, name);
}

CPDF_Font* Reader_ResolveFreeTextFont(CReader_Document* document, const CKL_ByteString& name,
                                      CKL_ByteString& resource_name) {
  resource_name = name;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return nullptr;
  CPDF_Dictionary* root = core->GetRoot();
  CPDF_Dictionary* form_dict = root ? root->GetDict("AcroForm") : nullptr;
  if (form_dict) {
    CPDF_Font* font = nullptr;
    CKL_ByteString found_name;
    if (PDF_FindFormFontResource(form_dict, core, name, font, found_name) && font) {
      resource_name = found_name;
      return font;
    }
  }
  CPDF_Font* font = nullptr;
  {
    CReader_FormFontResolver resolver(core, nullptr, Reader_GetSystemHandle(document->GetApp()));
    const KL_INT32 index =
        resolver.FontIndexFor(name, CPWL_FontResolver::CharsetOfCodePage(), false);
    font = resolver.FontAt(index);
  }
  if (!font) return nullptr;
  if (form_dict) {
    CPDF_Dictionary* font_dict = font->GetFontDict();
    if (font_dict && font_dict->GetObjNum() == 0) core->GetObjectTable()->AddObject(font_dict);
    CKL_ByteString added = name;
    PDF_AddFormFontResource(form_dict, core, font, added);
    if (!added.IsEmpty()) resource_name = added;
  }
  return font;
}

float Reader_GetFontLineHeight(CPDF_Font* font, float size) {
  if (!font) return 0;
  return static_cast<float>(font->GetAscent() - font->GetDescent()) * size * 0.001f;
}

CKL_ByteString Reader_DecodeFontResourceName(const CKL_ByteString& name) {
  CKL_ByteString result;
  const int length = name.GetLength();
  for (int i = 0; i < length; ++i) {
    const char c = name[i];
    if (c == '#' && i + 2 < length) {
      const int high = HexDigit(name[i + 1]);
      const int low = HexDigit(name[i + 2]);
      if (high >= 0 && low >= 0) {
        result += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    result += c;
  }
  if (!result.IsEmpty() && result[0] == '/') result = result.Right(result.GetLength() - 1);
  return result;
}
