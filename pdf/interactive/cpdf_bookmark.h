// CPDF_Bookmark: a handle over an outline item (ISO 32000-1, 12.3.3).
#ifndef PDF_INTERACTIVE_CPDF_BOOKMARK_H_
#define PDF_INTERACTIVE_CPDF_BOOKMARK_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_action.h"

class CPDF_Bookmark {
 public:
  // Style flags ("F").
  static constexpr KL_INT32 kItalic = 1;
  static constexpr KL_INT32 kBold = 2;

  CPDF_Bookmark() : dict_(nullptr) {}
  explicit CPDF_Bookmark(CPDF_Dictionary* dict) : dict_(dict) {}

  // Borrowed: the item dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }

  // "Title" when it is a string, every character below 32 as a space.
  CKL_WideString GetTitle() const;
  // "C" as 0x00BBGGRR, each component × 255 rounded half away from zero;
  // 0 without "C".
  KL_DWORD GetColorRef() const;
  KL_INT32 GetFontStyle() const;
  // Borrowed: the "Dest" destination (PDF_ResolveDest), or null.
  CPDF_Array* GetDest(CPDF_Document* document) const;
  // Over the "A" dictionary (a null handle without one).
  CPDF_Action GetAction() const;

 private:
  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_BOOKMARK_H_
