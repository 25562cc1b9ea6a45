// CReader_PolyLineAnnot: the object of a PolyLine annotation (the polyline
// and perimeter tools), with its "Vertices", the popup anchor at its
// rightmost vertex, the tool defaults and its appearance stream: the open
// chain with its two line endings. CReader_PerimeterAnnot differs only in
// the section of its tool defaults.
#ifndef MARKUP_DRAWING_ANNOTS_CREADER_POLYLINEANNOT_H_
#define MARKUP_DRAWING_ANNOTS_CREADER_POLYLINEANNOT_H_

#include "base/ckl_basicarray.h"
#include "markup/base/creader_markupannot.h"

class CReader_PolyLineAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_PolyLineAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_PolyLineAnnot() override;

  CKL_ByteString GetSubtype() override { return "PolyLine"; }
  // Rewrites "Rect" and the normal appearance from the dictionary; nothing
  // without vertices or when a number is not finite.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 0x0F87; }
  int32_t GetPropertyMask2() override { return 0x63; }
  int32_t IsCommentType() override { return 1; }
  // The vertex with the greatest x (the last of equals); the centre of
  // "Rect" without vertices.
  CKL_PointF GetAnchorPoint() override;
  // "Annotation\Polyline" when section is empty; "IT" "PolyLineDimension"
  // saves into "Annotation\Perimeter". Answers 1.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;

  // Stores the points as "Vertices".
  void SetVertices(const CKL_ArrayTemplate<CKL_PointF>& points);
  // Borrowed: the vertex cache, refilled from "Vertices" at every call and
  // valid until the next call or the object's end.
  const CKL_ArrayTemplate<CKL_PointF>* GetVertices();

 private:
  CKL_ArrayTemplate<CKL_PointF> vertices_;
  CPDF_Dictionary* dict_;  // borrowed from the core annotation
};

class CReader_PerimeterAnnot : public CReader_PolyLineAnnot {
 public:
  using CReader_PolyLineAnnot::CReader_PolyLineAnnot;
  ~CReader_PerimeterAnnot() override = default;
  // Into "Annotation\Perimeter" unless the intent says otherwise.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
};

#endif  // MARKUP_DRAWING_ANNOTS_CREADER_POLYLINEANNOT_H_
