#include "dialogs/cpdf_dlgdocfonts.h"

#include <string>
#include <unordered_map>

#include "app/core/config/reader_language.h"
#include "base/ckl_basicarray.h"
#include "dialogs/reader_dialogsetup.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/page/cpdf_font.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace cpdf_dlgdocfonts {

constexpr UINT kTypeLabel = 63705;
constexpr UINT kEncodingLabel = 63706;
constexpr UINT kActualFontLabel = 63707;
constexpr UINT kActualTypeLabel = 63708;
constexpr UINT kEmbeddedSuffix = 63709;
constexpr int kType3 = 3;

std::u16string Key(const CPDF_DocFontTexts& texts) {
  // A separator no font name contains keeps the three texts apart.
  std::u16string key(static_cast<const char16_t*>(texts.name));
  key += u'\x1f';
  key += static_cast<const char16_t*>(texts.type);
  key += u'\x1f';
  key += static_cast<const char16_t*>(texts.encoding);
  return key;
}

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

}  // namespace cpdf_dlgdocfonts

BOOL CReader_FontTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY && lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
      auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return TRUE;
      }
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const UINT state = draw->nmcd.uItemState;
        if (state == (CDIS_SELECTED | CDIS_FOCUS) || state == CDIS_FOCUS) {
          draw->clrText = RGB(0, 0, 0);
          draw->clrTextBk = kFocusedBack;
        } else {
          draw->clrTextBk = RGB(255, 255, 255);
        }
        *result = CDRF_DODEFAULT;
        return TRUE;
      }
    }
  }
  return FwTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

CPDF_DlgDocFonts::CPDF_DlgDocFonts(CPDF_Document* document, FwWnd* parent)
    : FwDialog(kTemplateId, parent), document_(document) {}

CKL_WideString CPDF_DlgDocFonts::TypeText(const CPDF_Dictionary* font_dict) {
  CKL_ByteString subtype = font_dict->GetString("Subtype");
  if (subtype.EqualNoCase("Type0")) {
    const CPDF_Array* descendants = font_dict->GetArray("DescendantFonts");
    const CPDF_Dictionary* descendant = descendants ? descendants->GetDict(0) : nullptr;
    if (!descendant) return CKL_WideString();
    subtype = descendant->GetString("Subtype");
  }
  if (subtype.EqualNoCase("CIDFontType0")) return CKL_WideString(u"Type1 (CID)");
  if (subtype.EqualNoCase("CIDFontType2")) return CKL_WideString(u"TrueType (CID)");
  return CKL_WideString::FromLocal(static_cast<const char*>(subtype), subtype.GetLength());
}

CKL_WideString CPDF_DlgDocFonts::EncodingText(const CPDF_Dictionary* font_dict) {
  CKL_ByteString encoding = font_dict->GetString("Encoding");
  if (encoding.IsEmpty()) {
    if (const CPDF_Dictionary* dict = font_dict->GetDict("Encoding"))
      encoding = dict->GetString("BaseEncoding");
  }
  if (encoding.EqualNoCase("MacRomanEncoding")) return CKL_WideString(u"Roman");
  if (encoding.EqualNoCase("MacExpertEncoding")) return CKL_WideString(u"Expert");
  if (encoding.EqualNoCase("WinAnsiEncoding")) return CKL_WideString(u"Ansi");
  return CKL_WideString::FromLocal(static_cast<const char*>(encoding), encoding.GetLength());
}

bool CPDF_DlgDocFonts::GetFontTexts(CPDF_Document* document, CPDF_Dictionary* font_dict,
                                    CPDF_DocFontTexts& texts) {
  using cpdf_dlgdocfonts::kType3;
  texts = CPDF_DocFontTexts();
  if (!document || !font_dict) return false;
  CPDF_Font* font = document->GetFontForDict(font_dict);
  if (!font) return false;
  const CKL_ByteString& base = font->GetBaseFont();
  texts.name = CKL_WideString::FromLocal(static_cast<const char*>(base), base.GetLength());
  const bool own_program = font->GetFontType() == kType3 || font->GetFontFile();
  if (own_program) texts.name += cpdf_dlgdocfonts::LoadText(cpdf_dlgdocfonts::kEmbeddedSuffix);
  texts.type = TypeText(font_dict);
  texts.encoding = EncodingText(font_dict);
  if (!own_program) {
    texts.substituted = true;
    CKL_Font* face = font->GetFont();
    const CKL_ByteString family = face->GetFamilyName();
    texts.actual_font =
        CKL_WideString::FromLocal(static_cast<const char*>(family), family.GetLength());
    if (face->IsItalic()) texts.actual_font += u"-Italic";
    if (face->IsBold()) texts.actual_font += u"-Bold";
    texts.actual_type = face->IsTrueType() ? CKL_WideString(u"TrueType") : CKL_WideString(u"Type1");
  }
  return true;
}

std::vector<CPDF_Dictionary*> CPDF_DlgDocFonts::CollectFonts(CPDF_Document* document) {
  std::vector<CPDF_Dictionary*> fonts;
  if (!document) return fonts;
  CKL_ArrayTemplate<CPDF_Object*> found;
  document->CollectResourcesByCategory("Font", found);
  std::vector<CPDF_Dictionary*> dicts;
  std::vector<std::u16string> keys;
  std::unordered_map<std::u16string, size_t> last;
  for (KL_INT32 i = 0; i < found.GetSize(); ++i) {
    CPDF_Dictionary* dict = found[i] ? found[i]->GetDict() : nullptr;
    if (!dict) continue;
    CPDF_DocFontTexts texts;
    if (!GetFontTexts(document, dict, texts)) {
      // Unloadable fonts are left out of the tree; they merge by their
      // dictionary's own texts.
      const CKL_ByteString base = dict->GetString("BaseFont");
      texts.name = CKL_WideString::FromLocal(static_cast<const char*>(base), base.GetLength());
      texts.type = TypeText(dict);
      texts.encoding = EncodingText(dict);
    }
    keys.push_back(cpdf_dlgdocfonts::Key(texts));
    dicts.push_back(dict);
    last[keys.back()] = dicts.size() - 1;
  }
  // Removing every earlier equal entry leaves the last one of each
  // combination, in the order of those last ones.
  for (size_t i = 0; i < dicts.size(); ++i) {
    if (last[keys[i]] == i) fonts.push_back(dicts[i]);
  }
  return fonts;
}

BOOL CPDF_DlgDocFonts::OnInitDialog() {
  using cpdf_dlgdocfonts::LoadText;
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  HWND tree = ::GetDlgItem(m_hWnd, kTree);
  if (!tree) return TRUE;
  tree_.SubclassWindow(tree);
  const CKL_WideString type_label = LoadText(cpdf_dlgdocfonts::kTypeLabel);
  const CKL_WideString encoding_label = LoadText(cpdf_dlgdocfonts::kEncodingLabel);
  const CKL_WideString actual_font_label = LoadText(cpdf_dlgdocfonts::kActualFontLabel);
  const CKL_WideString actual_type_label = LoadText(cpdf_dlgdocfonts::kActualTypeLabel);
  for (CPDF_Dictionary* dict : CollectFonts(document_)) {
    CPDF_DocFontTexts texts;
    if (!GetFontTexts(document_, dict, texts)) continue;
    HTREEITEM item = tree_.InsertItem(texts.name);
    tree_.InsertItem(type_label + texts.type, item);
    tree_.InsertItem(encoding_label + texts.encoding, item);
    if (texts.substituted) {
      tree_.InsertItem(actual_font_label + texts.actual_font, item);
      tree_.InsertItem(actual_type_label + texts.actual_type, item);
    }
    tree_.Expand(item, TVE_EXPAND);
  }
  tree_.SortChildren(TVI_ROOT);
  if (HTREEITEM first = tree_.GetRootItem()) tree_.EnsureVisible(first);
  return TRUE;
}

BOOL CPDF_DlgDocFonts::PreTranslateMessage(MSG* msg) {
  // Enter and Esc belong to the whole dialog, not to the page.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}
