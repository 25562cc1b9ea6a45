#include "pdf/interactive/cpdf_link.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_dest.h"

CKL_FloatRect CPDF_Link::GetRect() const {
  return dict_ ? dict_->GetRect("Rect") : CKL_FloatRect();
}

CPDF_Array* CPDF_Link::GetDest(CPDF_Document* document) const {
  return dict_ ? PDF_ResolveDest(document, dict_->GetValue("Dest")) : nullptr;
}

CPDF_Action CPDF_Link::GetAction() const {
  return CPDF_Action(dict_ ? dict_->GetDict("A") : nullptr);
}
