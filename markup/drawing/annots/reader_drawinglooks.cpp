#include "markup/drawing/annots/reader_drawinglooks.h"

#include <memory>

#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/ipdf_annotappearancemaker.h"

namespace reader_drawinglooks {

constexpr const char* kSubtypes[] = {"Line", "Square", "Circle", "Polygon", "PolyLine", "Ink"};

template <typename Annot>
std::unique_ptr<CReader_MarkupAnnot> Make(CPDF_Annotation* core) {
  return std::make_unique<Annot>(core, nullptr);
}

class DrawingLooks final : public IPDF_AnnotAppearanceMaker {
 public:
  bool MakeAppearance(CPDF_Document* scratch, CPDF_Dictionary* annot) override {
    CPDF_Annotation core(annot);
    const CKL_ByteString subtype = core.GetSubtype();
    std::unique_ptr<CReader_MarkupAnnot> object;
    if (subtype == "Line")
      object = Make<CReader_LineAnnot>(&core);
    else if (subtype == "Square")
      object = Make<CReader_SquareAnnot>(&core);
    else if (subtype == "Circle")
      object = Make<CReader_CircleAnnot>(&core);
    else if (subtype == "Polygon")
      object = Make<CReader_PolygonAnnot>(&core);
    else if (subtype == "PolyLine")
      object = Make<CReader_PolyLineAnnot>(&core);
    else if (subtype == "Ink")
      object = Make<CReader_InkAnnot>(&core);
    if (!object) return false;
    object->SetDetachedDocument(scratch);
    object->ResetAppearance();
    return CPDF_Annotation::GetAnnotAP(annot, CPDF_Annotation::kNormal) != nullptr;
  }
};

DrawingLooks& Looks() {
  static DrawingLooks looks;
  return looks;
}

void SetAll(IPDF_AnnotAppearanceMaker* maker) {
  for (const char* subtype : kSubtypes) PDF_SetAnnotAppearanceMaker(subtype, maker);
}

}  // namespace reader_drawinglooks

void Reader_InstallDrawingLooks() { reader_drawinglooks::SetAll(&reader_drawinglooks::Looks()); }

void Reader_RemoveDrawingLooks() { reader_drawinglooks::SetAll(nullptr); }
