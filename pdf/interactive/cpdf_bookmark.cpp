#include "pdf/interactive/cpdf_bookmark.h"

#include <cmath>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_dest.h"

namespace bookmark_detail {

KL_DWORD ColorByte(KL_FLOAT component) {
  return static_cast<KL_BYTE>(std::lround(static_cast<double>(component) * 255.0));
}

}  // namespace bookmark_detail

CKL_WideString CPDF_Bookmark::GetTitle() const {
  const CPDF_Object* title = dict_ ? dict_->GetValue("Title") : nullptr;
  if (!title || !title->IsString()) return CKL_WideString();
  const CKL_WideString text = title->GetWideText();
  CKL_WideString shown;
  for (int i = 0; i < text.GetLength(); ++i) shown += text[i] < 32 ? u' ' : text[i];
  return shown;
}

KL_DWORD CPDF_Bookmark::GetColorRef() const {
  const CPDF_Array* color = dict_ ? dict_->GetArray("C") : nullptr;
  if (!color) return 0;
  return bookmark_detail::ColorByte(color->GetNumber(0)) |
         bookmark_detail::ColorByte(color->GetNumber(1)) << 8 |
         bookmark_detail::ColorByte(color->GetNumber(2)) << 16;
}

KL_INT32 CPDF_Bookmark::GetFontStyle() const { return dict_ ? dict_->GetInteger("F") : 0; }

CPDF_Array* CPDF_Bookmark::GetDest(CPDF_Document* document) const {
  return dict_ ? PDF_ResolveDest(document, dict_->GetValue("Dest")) : nullptr;
}

CPDF_Action CPDF_Bookmark::GetAction() const {
  return CPDF_Action(dict_ ? dict_->GetDict("A") : nullptr);
}
