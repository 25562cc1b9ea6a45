#include "xfa/model/document/cxfa_fontmanager.h"

#include <cstdio>

#include "base/kl_number.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_font.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_fontmapreader.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/dom/cxfa_document.h"

namespace xfa_fontmanager {

// PostScript names of the bold and italic forms of a few families.
struct FamilyNames {
  const char* family;
  const char* names[4];  // regular, bold, italic, bold italic
};

constexpr FamilyNames kFamilies[] = {
    {"Adobe Arabic",
     {"AdobeArabic-Regular", "AdobeArabic-Bold", "AdobeArabic-Italic", "AdobeArabic-BoldItalic"}},
    {"Adobe Hebrew",
     {"AdobeHebrew", "AdobeHebrew-Bold", "AdobeHebrew-Italic", "AdobeHebrew-BoldItalic"}},
    {"Adobe PI Std", {"AdobePIStd", "AdobePIStd", "AdobePIStd", "AdobePIStd"}},
    {"Adobe Thai",
     {"AdobeThai-Regular", "AdobeThai-Bold", "AdobeThai-Italic", "AdobeThai-BoldItalic"}},
    {"Courier Std",
     {"CourierStd", "CourierStd-Bold", "CourierStd-Oblique", "CourierStd-BoldOblique"}},
    {"Minion Pro", {"MinionPro", "MinionPro-Bold", "MinionPro-It", "MinionPro-BoldIt"}},
    {"Myriad Currency",
     {"MyriadCurrency-Regular", "MyriadCurrency-Regular", "MyriadCurrency-Regular",
      "MyriadCurrency-Regular"}},
    {"Myriad Pro", {"MyriadPro-Regular", "MyriadPro-Bold", "MyriadPro-It", "MyriadPro-BoldIt"}},
};

std::string Key(const char* format, KL_UINT32 a, KL_UINT32 b, KL_UINT32 c) {
  char text[40];
  std::snprintf(text, sizeof(text), format, a, b, c);
  return text;
}

std::string ToStd(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

// A /DR key is taken for a name when it is the name, or starts with it and
// agrees on bold and italic with "MT" at or after the name's end.
bool KeyMatches(const std::string& key, const std::string& name, bool bold, bool italic) {
  if (key.compare(0, name.size(), name) != 0) return false;
  if (key == name) return true;
  const bool key_bold = key.find("Bold") != std::string::npos;
  const bool key_italic = key.find("Italic") != std::string::npos;
  return key_bold == bold && key_italic == italic &&
         key.find("MT", name.size()) != std::string::npos;
}

}  // namespace xfa_fontmanager

KL_UINT32 XFA_HashTypeface(const CKL_WideString& typeface) {
  return KL_HashCodeW(typeface, typeface.GetLength(), 0);
}

CXFA_DocFontCache::CXFA_DocFontCache(CXFA_FormDocument* document) : document_(document) {
  CXFA_Document* dom = document ? document->GetXFADocument() : nullptr;
  CXFA_FontMapReader reader(dom ? dom->GetPacket(u"config") : nullptr);
  const KL_INT32 count = reader.Count();
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_WideString typeface;
    CKL_WideString ps_name;
    if (!reader.GetFont(i, typeface, ps_name)) continue;
    // The first entry of a typeface wins.
    ps_map_.emplace(XFA_HashTypeface(typeface), CKL_ByteString::FromUnicode(ps_name));
  }
}

CXFA_DocFontCache::~CXFA_DocFontCache() {
  for (auto& entry : fonts_) entry.second->Release();
}

const CKL_ByteString* CXFA_DocFontCache::GetPSName(const CKL_WideString& typeface) const {
  auto it = ps_map_.find(XFA_HashTypeface(typeface));
  return it == ps_map_.end() ? nullptr : &it->second;
}

CKL_TextFont* CXFA_DocFontCache::GetFont(const CKL_WideString& typeface, KL_UINT32 styles) {
  using namespace xfa_fontmanager;
  const std::string key = Key("%u%u", XFA_HashTypeface(typeface), styles, 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const CKL_ByteString* mapped = GetPSName(typeface);
  CKL_ByteString name = mapped ? *mapped : CKL_ByteString::FromUnicode(typeface);
  const bool bold = styles & XFA_FONTSTYLE_Bold;
  const bool italic = styles & XFA_FONTSTYLE_Italic;
  for (const FamilyNames& family : kFamilies) {
    if (name == family.family) {
      name = CKL_ByteString(family.names[(bold ? 1 : 0) + (italic ? 2 : 0)]);
      break;
    }
  }
  CKL_TextFont* font = FindDRFont(name, bold, italic);
  if (font) fonts_[key] = font;
  return font;
}

CKL_TextFont* CXFA_DocFontCache::FindDRFont(const CKL_ByteString& name, bool bold, bool italic) {
  using namespace xfa_fontmanager;
  CPDF_Document* pdf = document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_Dictionary* root = pdf ? pdf->GetRoot() : nullptr;
  CPDF_Dictionary* acroform = root ? root->GetDict("AcroForm") : nullptr;
  CPDF_Dictionary* resources = acroform ? acroform->GetDict("DR") : nullptr;
  CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
  if (!fonts) return nullptr;
  std::string wanted;
  for (char ch : ToStd(name)) {
    if (ch != ' ') wanted += ch;
  }
  CPDF_Object* value = nullptr;
  KL_POSITION position = fonts->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* entry = fonts->NextEntry(position, key);
    if (KeyMatches(ToStd(key), wanted, bold, italic)) {
      value = entry;
      break;
    }
  }
  CPDF_Object* resolved = value ? value->Resolve() : nullptr;
  CPDF_Dictionary* font_dict = resolved ? resolved->AsDictionary() : nullptr;
  if (!font_dict || font_dict->GetString("Type") != "Font") return nullptr;
  CPDF_Font* pdf_font = pdf->GetFontForDict(font_dict);
  if (!pdf_font || (pdf_font->GetFontType() != CPDF_Font::kType3 && !pdf_font->GetFontFile()))
    return nullptr;
  CXFA_App* app = document_->GetApp();
  return KL_CreateFont(pdf_font->GetFont(), app ? app->GetSystemFontMgr() : nullptr);
}

CXFA_FontManager::~CXFA_FontManager() {
  // The fonts of the map belong to the caches and the provider.
  fonts_.clear();
  caches_.clear();
}

CXFA_DocFontCache* CXFA_FontManager::GetDocFontCache(CXFA_FormDocument* document) {
  if (!document) return nullptr;
  std::unique_ptr<CXFA_DocFontCache>& cache = caches_[document];
  if (!cache) cache = std::make_unique<CXFA_DocFontCache>(document);
  return cache.get();
}

void CXFA_FontManager::ReleaseDocFontCache(CXFA_FormDocument* document) {
  auto it = caches_.find(document);
  if (it == caches_.end()) return;
  caches_.erase(it);
}

CKL_TextFont* CXFA_FontManager::GetFont(CXFA_FormDocument* document, const CKL_WideString& typeface,
                                        KL_UINT32 styles, KL_UINT16 code_page) {
  using namespace xfa_fontmanager;
  const std::string key = Key("%u%u%u", XFA_HashTypeface(typeface), styles, code_page & 0xFFFF);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (auto it = caches_.find(document); it != caches_.end()) {
    if (CKL_TextFont* font = it->second->GetFont(typeface, styles)) return font;
  }
  if (!provider_) return nullptr;
  CKL_TextFont* font = provider_->GetFont(document, typeface, styles, code_page);
  if (font) fonts_[key] = font;
  return font;
}
