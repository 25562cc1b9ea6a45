// The font factory, the standard-14 stock fonts and the document's font
// cache.
#include <memory>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/cpdf_fontholder.h"
#include "pdf/page/cpdf_truetypefont.h"
#include "pdf/page/cpdf_type1font.h"
#include "pdf/page/cpdf_type3font.h"

namespace font_factory_detail {

// SimSun, KaiTi, SimHei, FangSong and NSimSun in GBK.
constexpr KL_BYTE kGBKFaceNames[5][4] = {{0xCB, 0xCE, 0xCC, 0xE5},
                                         {0xBF, 0xAC, 0xCC, 0xE5},
                                         {0xBA, 0xDA, 0xCC, 0xE5},
                                         {0xB7, 0xC2, 0xCB, 0xCE},
                                         {0xD0, 0xC2, 0xCB, 0xCE}};

}  // namespace font_factory_detail

bool PDF_IsCJKTrueTypeFont(const CPDF_Dictionary* font_dict) {
  const KL_INT32 code_page = KL_GetSystemCodePage();
  if (!font_dict || (code_page != 936 && code_page != 950)) return false;
  const CKL_ByteString base_font = font_dict->GetString("BaseFont");
  if (base_font.GetLength() < 4) return false;
  bool known = false;
  for (const auto& name : font_factory_detail::kGBKFaceNames) {
    known = known || (static_cast<KL_BYTE>(base_font[0]) == name[0] &&
                      static_cast<KL_BYTE>(base_font[1]) == name[1] &&
                      static_cast<KL_BYTE>(base_font[2]) == name[2] &&
                      static_cast<KL_BYTE>(base_font[3]) == name[3]);
  }
  if (!known) return false;
  const CPDF_Dictionary* descriptor = font_dict->GetDict("FontDescriptor");
  return !descriptor || !descriptor->HasKey("FontFile2");
}

CPDF_Font* PDF_LoadFontByDict(CPDF_Document* document, CPDF_Dictionary* font_dict) {
  if (!font_dict) return nullptr;
  const CKL_ByteString subtype = font_dict->GetString("Subtype");
  std::unique_ptr<CPDF_Font> font;
  if (subtype == "TrueType") {
    // Chinese system fonts named in GBK load as CID-keyed fonts.
    if (PDF_IsCJKTrueTypeFont(font_dict)) {
      font.reset(new CPDF_CIDFont);
    } else {
      font.reset(new CPDF_TrueTypeFont);
    }
  } else if (subtype == "Type0") {
    font.reset(new CPDF_CIDFont);
  } else if (subtype == "Type3") {
    font.reset(new CPDF_Type3Font);
  } else {
    font.reset(new CPDF_Type1Font);
  }
  if (!font) return nullptr;
  font->document_ = document;
  font->font_dict_ = font_dict;
  if (!font->Load()) return nullptr;
  return font.release();
}

CPDF_Font* CPDF_Font::GetStockFont(const CKL_ByteStringView& name) {
  CKL_ByteString standard_name(name);
  const KL_INT32 index = KL_GetStandardFontIndex(standard_name);
  if (index < 0) return nullptr;
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CPDF_PageModule* module = registry ? registry->GetPageModule() : nullptr;
  CPDF_FontGlobals* globals = module ? module->GetFontGlobals() : nullptr;
  if (!globals) return nullptr;
  std::lock_guard<std::mutex> lock(globals->GetStockFontLock());
  if (CPDF_Font* font = globals->GetStockFont(index)) return font;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "Font");
  dict->PutName("Subtype", "Type1");
  dict->PutName("BaseFont", standard_name);
  dict->PutName("Encoding", "WinAnsiEncoding");
  CPDF_Font* font = PDF_LoadFontByDict(nullptr, dict);
  if (!font) {
    dict->Release();
    return nullptr;
  }
  globals->SetStockFont(index, font);
  return font;
}

bool CPDF_Font::IsUnembeddedStandard() const {
  if (font_type_ != kType1 || font_file_) return false;
  return static_cast<const CPDF_Type1Font*>(this)->GetStandardIndex() >= 0;
}

namespace font_factory_detail {

// The cached or newly loaded font of the dictionary, under the document's
// lock (which the caller holds). Null when it fails to load.
CPDF_Font* FindOrLoadFont(CPDF_Document* document, CPDF_DocPageData* data,
                          CPDF_Dictionary* font_dict) {
  if (CPDF_Font* cached = data->FindFont(font_dict)) return cached;
  CPDF_Font* font = PDF_LoadFontByDict(document, font_dict);
  if (!font) return nullptr;
  if (!data->AddFont(font_dict, font)) {
    delete font;
    return nullptr;
  }
  return font;
}

}  // namespace font_factory_detail

CPDF_Font* CPDF_Document::GetFontForDict(CPDF_Dictionary* font_dict) {
  CPDF_DocPageData* data = GetPageData();
  if (!font_dict || !data) return nullptr;
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  CPDF_Font* font = font_factory_detail::FindOrLoadFont(this, data, font_dict);
  // Callers keep the pointer as long as they like.
  CPDF_DocPageData::PinFont(font);
  return font;
}

CPDF_FontHolder PDF_GetContentFont(CPDF_Document* document, CPDF_Dictionary* font_dict) {
  CPDF_DocPageData* data = document ? document->GetPageData() : nullptr;
  if (!font_dict || !data) return CPDF_FontHolder();
  KL_ScopedLock lock(document->GetObjectTable()->GetLock());
  // Held before the lock is left, so an unused font being freed cannot be
  // handed out.
  return CPDF_FontHolder(font_factory_detail::FindOrLoadFont(document, data, font_dict));
}
