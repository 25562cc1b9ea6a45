#include "markup/drawing/annots/creader_squareannot.h"

#include "markup/drawing/annots/reader_boxshapes.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "pdf/interactive/cpdf_annotation.h"

CReader_SquareAnnot::CReader_SquareAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr) {}

CReader_SquareAnnot::~CReader_SquareAnnot() = default;

void CReader_SquareAnnot::GetInnerRect(CKL_FloatRect& inner) {
  inner = Reader_BoxShapeInnerRect(this);
}

void CReader_SquareAnnot::SetInnerRect(const CKL_FloatRect& inner) {
  Reader_BoxShapeSetInnerRect(this, inner);
}

void CReader_SquareAnnot::SetRectDifferences(const CKL_FloatRect& differences) {
  Reader_WriteRectDifferences(dict_, differences);
}

void CReader_SquareAnnot::GetRectDifferences(CKL_FloatRect& differences) {
  differences = Reader_ReadRectDifferences(dict_);
}

CKL_PointF CReader_SquareAnnot::GetAnchorPoint() {
  CKL_FloatRect inner;
  GetInnerRect(inner);
  return CKL_PointF{inner.right, (inner.bottom + inner.top) / 2};
}

int32_t CReader_SquareAnnot::SaveDefaults(CReader_SettingsStore* store,
                                          const CKL_WideString& /*section*/) {
  Reader_SaveBoxShapeDefaults(this, store, CKL_WideString(kReaderSquareSection));
  return 1;
}

void CReader_SquareAnnot::ResetAppearance() { Reader_WriteBoxShapeAppearance(this, false); }
