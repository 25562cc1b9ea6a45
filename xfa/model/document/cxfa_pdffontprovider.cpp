#include "xfa/model/document/cxfa_pdffontprovider.h"

#include <new>

#include "base/kl_number.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/xfa_typefaces.h"

namespace xfa_pdffontprovider {

KL_UINT32 FoldedHash(const char16_t* text, int length) { return KL_HashCodeW(text, length, 1); }

}  // namespace xfa_pdffontprovider

CXFA_PDFFontProvider* XFA_CreatePDFFontProvider() {
  return new (std::nothrow) CXFA_PDFFontProvider;
}

CXFA_PDFFontProvider::~CXFA_PDFFontProvider() {
  for (CKL_TextFont* font : fonts_) font->Release();
}

KL_INT32 CXFA_PDFFontProvider::Init() {
  using namespace xfa_pdffontprovider;
  if (!typefaces_.empty()) return count_;
  for (const XFA_TypefaceEntry& entry : kXFA_Typefaces) {
    typefaces_.emplace(FoldedHash(entry.typeface, -1), &entry);
    second_names_.emplace(FoldedHash(entry.second_name, -1), &entry);
  }
  count_ = static_cast<KL_INT32>(typefaces_.size());
  return count_;
}

const XFA_TypefaceEntry* CXFA_PDFFontProvider::FindEntry(const CKL_WideString& name) const {
  using namespace xfa_pdffontprovider;
  const KL_UINT32 hash = FoldedHash(name, name.GetLength());
  if (auto it = typefaces_.find(hash); it != typefaces_.end()) return it->second;
  if (auto it = second_names_.find(hash); it != second_names_.end()) return it->second;
  return nullptr;
}

CKL_TextFont* CXFA_PDFFontProvider::LoadSystemFont(CXFA_FormDocument* document,
                                                   const CKL_WideString& name, KL_UINT32 styles,
                                                   KL_UINT16 code_page) {
  CXFA_App* app = document ? document->GetApp() : nullptr;
  CKL_TextFontManager* manager = app ? app->GetSystemFontMgr() : nullptr;
  if (!manager) return nullptr;
  if (name.IsEmpty()) return manager->GetDefFontByCodePage(code_page, styles, nullptr);
  return manager->LoadFont(name, styles, code_page);
}

CKL_TextFont* CXFA_PDFFontProvider::GetFont(CXFA_FormDocument* document,
                                            const CKL_WideString& typeface, KL_UINT32 styles,
                                            KL_UINT16 code_page) {
  using namespace xfa_pdffontprovider;
  CKL_TextFont* font = LoadSystemFont(document, typeface, styles, code_page);
  if (!font) {
    const XFA_TypefaceEntry* entry = FindEntry(typeface);
    const std::u16string_view list = entry && entry->substitutes ? entry->substitutes : u"";
    size_t start = 0;
    while (!font && start < list.size()) {
      size_t end = list.find(u',', start);
      if (end == std::u16string_view::npos) end = list.size();
      CKL_WideString name(list.data() + start, static_cast<int>(end - start));
      start = end + 1;
      if (name.IsEmpty()) continue;
      // A second name stands for its entry's typeface.
      auto it = second_names_.find(FoldedHash(name, name.GetLength()));
      if (it != second_names_.end()) name = CKL_WideString(it->second->typeface);
      font = LoadSystemFont(document, name, styles & (XFA_FONTSTYLE_Bold | XFA_FONTSTYLE_Italic),
                            code_page);
    }
  }
  if (!font) font = LoadSystemFont(document, CKL_WideString(), styles, code_page);
  if (!font) return nullptr;
  fonts_.push_back(font);
  return font;
}
