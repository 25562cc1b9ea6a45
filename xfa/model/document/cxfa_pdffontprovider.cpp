#include "xfa/model/document/cxfa_pdffontprovider.h"

#include <mutex>
#include <new>

#include "base/kl_number.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "platform/gdi/font_mapper.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/xfa_typefaces.h"

namespace xfa_pdffontprovider {

KL_UINT32 FoldedHash(const char16_t* text, int length) { return KL_HashCodeW(text, length, 1); }

// Myriad Pro and its weights, the XFA default: no installed face carries
// them, and the font mapper's substitution gives them the pinned sans face.
bool IsMyriadFamily(const CKL_WideString& name) {
  std::u16string compact;
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] != u' ') compact += name[i];
  }
  return compact.rfind(u"MyriadPro", 0) == 0;
}

}  // namespace xfa_pdffontprovider

CXFA_PDFFontProvider* XFA_CreatePDFFontProvider() {
  return new (std::nothrow) CXFA_PDFFontProvider;
}

CXFA_PDFFontProvider::CXFA_PDFFontProvider() = default;

CXFA_PDFFontProvider::~CXFA_PDFFontProvider() {
  // The fonts go before the faces some of them are made over.
  for (CKL_TextFont* font : fonts_) font->Release();
  fonts_.clear();
  faces_.clear();
}

KL_INT32 CXFA_PDFFontProvider::Init() {
  // Forms may lay out on more than one thread; the maps are built once.
  std::call_once(maps_built_, [this] {
    using namespace xfa_pdffontprovider;
    typefaces_.reserve(kXFA_TypefaceCount);
    second_names_.reserve(kXFA_TypefaceCount);
    for (const XFA_TypefaceEntry& entry : kXFA_Typefaces) {
      typefaces_.emplace(FoldedHash(entry.typeface, -1), &entry);
      second_names_.emplace(FoldedHash(entry.second_name, -1), &entry);
    }
    count_ = static_cast<KL_INT32>(typefaces_.size());
  });
  return count_;
}

KL_INT32 CXFA_PDFFontProvider::TypefaceCount() const { return kXFA_TypefaceCount; }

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
  if (CKL_TextFont* font = manager->LoadFont(name, styles, code_page)) return font;
  // The Windows faces forms name (Arial, Times New Roman, the Chinese
  // faces ...) are installed under the families the platform maps them to.
  const std::u16string_view wide(name, static_cast<size_t>(name.GetLength()));
  if (const char* family = plat::FontMapper::AliasFamily(wide)) {
    const CKL_WideString alias = CKL_WideString::FromUTF8(family);
    if (CKL_TextFont* font = manager->LoadFont(alias, styles, code_page)) return font;
  }
  if (xfa_pdffontprovider::IsMyriadFamily(name)) return LoadMyriadFace(manager, styles);
  return nullptr;
}

CKL_TextFont* CXFA_PDFFontProvider::LoadMyriadFace(CKL_TextFontManager* manager, KL_UINT32 styles) {
  // The font mapper classes MyriadPro as sans; without a code page it
  // answers its pinned sans face rather than a face of the code page.
  const bool bold = styles & XFA_FONTSTYLE_Bold;
  const bool italic = styles & XFA_FONTSTYLE_Italic;
  auto face = std::make_unique<CKL_Font>();
  const KL_DWORD flags =
      CKL_FontMapper::kFlagUseWeight | (italic ? CKL_FontMapper::kFlagItalic : 0);
  if (!face->LoadSubst("MyriadPro", true, flags, bold ? 700 : 400, italic ? -12 : 0, 0, false) ||
      !face->GetFace())
    return nullptr;
  CKL_TextFont* font = KL_CreateFont(face.get(), manager);
  if (font) faces_.push_back(std::move(face));
  return font;
}

CKL_TextFont* CXFA_PDFFontProvider::GetFont(CXFA_FormDocument* document,
                                            const CKL_WideString& typeface, KL_UINT32 styles,
                                            KL_UINT16 code_page) {
  using namespace xfa_pdffontprovider;
  CKL_TextFont* font = LoadSystemFont(document, typeface, styles, code_page);
  if (!font) {
    // The maps wait for the first form font that needs a substitute, so a
    // start without a form does not build them.
    Init();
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
