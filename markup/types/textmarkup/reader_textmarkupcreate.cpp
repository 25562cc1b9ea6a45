#include "markup/types/textmarkup/reader_textmarkupcreate.h"

#include "base/ckl_datetime.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/pdf_textstring.h"

namespace textmarkupcreate_detail {

void StampNew(CReader_TextMarkupAnnot* annot, const CReader_TextMarkupStyle& style) {
  const CKL_DateTime now;
  annot->SetCreationDate(now);
  annot->SetModifiedDate(now);
  annot->SetSubject(style.subject);
  annot->SetTitle(style.author);
}

void StampLook(CReader_TextMarkupAnnot* annot, const CReader_TextMarkupStyle& style) {
  annot->SetColor(style.color, 0);
  annot->SetOpacity(style.opacity);
  if (CPDF_Dictionary* dict = annot->GetAnnotDict()) dict->PutInteger("F", 4);
}

}  // namespace textmarkupcreate_detail

using namespace textmarkupcreate_detail;

void Reader_SetTextMarkupDefaultBorder(CReader_TextMarkupAnnot* annot) {
  CPDF_Array* border = annot ? CPDF_Array::Create() : nullptr;
  if (!border) return;
  for (int32_t value : {0, 0, 1}) border->AppendInteger(value);
  annot->SetBorderArray(border);
}

bool Reader_FillTextMarkup(CReader_TextMarkupAnnot* annot, const float* quads, int32_t count,
                           const CReader_TextMarkupStyle& style) {
  if (!annot || !annot->GetAnnotDict() || !quads || count <= 0) return false;
  StampNew(annot, style);
  CKL_FloatRect rect(quads[0], quads[0], quads[1], quads[1]);
  CPDF_Array* points = CPDF_Array::Create();
  if (!points) return false;
  Reader_QuadsToQuadPoints(rect, quads, count, points);
  annot->SetQuadPoints(points);
  annot->SetRect(rect);
  StampLook(annot, style);
  Reader_SetTextMarkupDefaultBorder(annot);
  annot->ResetAppearance();
  return true;
}

void Reader_FillCaret(CReader_TextMarkupAnnot* annot, const CKL_FloatRect& box,
                      const CKL_Matrix& orientation, CaretTurn turn,
                      const CReader_TextMarkupStyle& style) {
  if (!annot || !annot->GetAnnotDict()) return;
  StampNew(annot, style);
  // The intent is a name of the title's text-string bytes: "Insert Text"
  // is written /Insert#20Text and read back as "Insert Text".
  CKL_ByteString intent;
  PDF_WideToTextString(intent, static_cast<const char16_t*>(style.subject),
                       style.subject.GetLength());
  annot->SetIntent(intent);
  StampLook(annot, style);
  const CReader_CaretPlacement placement = Reader_PlaceCaret(box, turn);
  annot->SetRect(placement.rect);
  const float s = placement.margin;
  annot->SetRD(CKL_FloatRect(s, s, s, s));
  annot->SetCaretMatrix(orientation.a, orientation.b, orientation.c, orientation.d, 0, 0);
  annot->ResetAppearance();
}
