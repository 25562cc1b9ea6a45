// Dialog 876, the "Fonts" page of the document properties: every font the
// pages and their form XObjects use, once per name, type and encoding, with
// the face shown in place of a font that is not embedded.
#ifndef DIALOGS_CPDF_DLGDOCFONTS_H_
#define DIALOGS_CPDF_DLGDOCFONTS_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CPDF_Document;

// The tree of the page: focused items on a light blue, every other one on
// white.
class CReader_FontTree : public FwTreeCtrl {
 public:
  static constexpr COLORREF kFocusedBack = RGB(187, 215, 255);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// The texts of one font as the page shows them.
struct CPDF_DocFontTexts {
  CKL_WideString name;  // with " (Embedded Subset)" for Type 3 and embedded fonts
  CKL_WideString type;
  CKL_WideString encoding;
  bool substituted = false;  // neither Type 3 nor embedded: the two texts below apply
  CKL_WideString actual_font;
  CKL_WideString actual_type;
};

class CPDF_DlgDocFonts : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 876;
  static constexpr int kTree = 1371;
  static constexpr int kGroup = 1372;

  // Borrowed: `document` (may be null: an empty tree) outlives the page.
  explicit CPDF_DlgDocFonts(CPDF_Document* document, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The font dictionaries the pages use, one per combination of name, type
  // and encoding texts: of equal ones the last stays, at its own place.
  // Borrowed from the document.
  static std::vector<CPDF_Dictionary*> CollectFonts(CPDF_Document* document);
  // The texts of one font dictionary; false when the font cannot be loaded.
  static bool GetFontTexts(CPDF_Document* document, CPDF_Dictionary* font_dict,
                           CPDF_DocFontTexts& texts);
  // The type text of a font dictionary ("Type1 (CID)", "TrueType (CID)" or
  // the Subtype, a Type 0 font by its descendant's).
  static CKL_WideString TypeText(const CPDF_Dictionary* font_dict);
  // The encoding text ("Roman", "Expert", "Ansi", else the name itself).
  static CKL_WideString EncodingText(const CPDF_Dictionary* font_dict);

 private:
  CPDF_Document* document_;
  CReader_FontTree tree_;
};

#endif  // DIALOGS_CPDF_DLGDOCFONTS_H_
