// CPDF_Link: a handle over a link annotation (ISO 32000-1, 12.5.6.5).
#ifndef PDF_INTERACTIVE_CPDF_LINK_H_
#define PDF_INTERACTIVE_CPDF_LINK_H_

#include "base/ckl_rect.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_action.h"

class CPDF_Link {
 public:
  CPDF_Link() : dict_(nullptr) {}
  explicit CPDF_Link(CPDF_Dictionary* dict) : dict_(dict) {}

  // Borrowed: the annotation dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }

  // "Rect" as read (not normalised); the zero rectangle without one.
  CKL_FloatRect GetRect() const;
  // Borrowed: the "Dest" destination (PDF_ResolveDest), or null.
  CPDF_Array* GetDest(CPDF_Document* document) const;
  // Over the "A" dictionary.
  CPDF_Action GetAction() const;

 private:
  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_LINK_H_
