// CReader_PolygonAnnot: the object of a Polygon annotation (the polygon,
// cloud and area tools), with its "Vertices", the popup anchor at its
// rightmost vertex, the tool defaults and its appearance stream: a plain
// outline or a cloudy border. CReader_CloudAnnot and CReader_AreaAnnot
// differ only in the section of their tool defaults.
#ifndef MARKUP_DRAWING_ANNOTS_CREADER_POLYGONANNOT_H_
#define MARKUP_DRAWING_ANNOTS_CREADER_POLYGONANNOT_H_

#include "base/ckl_basicarray.h"
#include "markup/base/creader_markupannot.h"

class CReader_PolygonAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_PolygonAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_PolygonAnnot() override;

  CKL_ByteString GetSubtype() override { return "Polygon"; }
  // Rewrites "Rect" and the normal appearance from the dictionary. Without
  // vertices, or when a number is not finite or the cloud cannot be drawn
  // (or would need more than 65,536 bumps), nothing is written.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 0x09C7; }
  int32_t GetPropertyMask2() override { return 0x63; }
  int32_t IsCommentType() override { return 1; }
  // The vertex with the greatest x (the last of equals); the centre of
  // "Rect" without vertices.
  CKL_PointF GetAnchorPoint() override;
  // "Annotation\Polygon" when section is empty; "IT" "PolygonCloud" saves
  // into "Annotation\Cloudy", "PolygonDimension" into "Annotaion\Area".
  // Answers 1.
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

class CReader_CloudAnnot : public CReader_PolygonAnnot {
 public:
  using CReader_PolygonAnnot::CReader_PolygonAnnot;
  ~CReader_CloudAnnot() override = default;
  // Into "Annotation\Cloudy" unless the intent says otherwise.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
};

class CReader_AreaAnnot : public CReader_PolygonAnnot {
 public:
  using CReader_PolygonAnnot::CReader_PolygonAnnot;
  ~CReader_AreaAnnot() override = default;
  // Into "Annotaion\Area" unless the intent says otherwise.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
};

#endif  // MARKUP_DRAWING_ANNOTS_CREADER_POLYGONANNOT_H_
