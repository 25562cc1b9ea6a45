#include "markup/drawing/annots/creader_circleannot.h"

#include "markup/drawing/annots/reader_boxshapes.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/interactive/cpdf_annotation.h"

CReader_CircleAnnot::CReader_CircleAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr) {}

CReader_CircleAnnot::~CReader_CircleAnnot() = default;

void CReader_CircleAnnot::WriteEllipsePathText(CKL_ByteString& path, float left, float right,
                                               float bottom, float top, double rotation) {
  path.Empty();
  if (!(left < right) || !(bottom < top)) return;
  Reader_WriteEllipse(path, CKL_FloatRect(left, right, bottom, top), rotation);
}

void CReader_CircleAnnot::WriteEllipsePath(CKL_ByteString& path, float left, float right,
                                           float bottom, float top, double rotation) {
  WriteEllipsePathText(path, left, right, bottom, top, rotation);
}

void CReader_CircleAnnot::GetInnerRect(CKL_FloatRect& inner) {
  inner = Reader_BoxShapeInnerRect(this);
}

void CReader_CircleAnnot::SetInnerRect(const CKL_FloatRect& inner) {
  Reader_BoxShapeSetInnerRect(this, inner);
}

void CReader_CircleAnnot::SetRectDifferences(const CKL_FloatRect& differences) {
  Reader_WriteRectDifferences(dict_, differences);
}

void CReader_CircleAnnot::GetRectDifferences(CKL_FloatRect& differences) {
  differences = Reader_ReadRectDifferences(dict_);
}

CKL_PointF CReader_CircleAnnot::GetAnchorPoint() {
  CKL_FloatRect inner;
  GetInnerRect(inner);
  return CKL_PointF{inner.right, (inner.bottom + inner.top) / 2};
}

int32_t CReader_CircleAnnot::SaveDefaults(CReader_SettingsStore* store,
                                          const CKL_WideString& /*section*/) {
  Reader_SaveBoxShapeDefaults(this, store, CKL_WideString(kReaderCircleSection));
  return 1;
}

void CReader_CircleAnnot::ResetAppearance() { Reader_WriteBoxShapeAppearance(this, true); }
