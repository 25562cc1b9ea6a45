// libFuzzer target over the drawing annotation objects: the input is a PDF;
// every Line, PolyLine, Polygon, Ink, Circle and Square annotation of its
// first two pages becomes its drawing object through the test handler, has
// its appearance generated, its measurement label updated, its geometry
// read, hit-tested and resized by every grip, and its tool defaults written
// into a settings store in memory; then the document is saved into memory.
// Seeds: markup/drawing/tests/data/appearance_seeds and drawing.pdf (the
// suite replays them, with 100,000 vertices, repeated vertices and long and
// empty ratios written there, through Reader_DrawingAppearanceFuzzOne).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_memorystream.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/annots/reader_measurelabels.h"
#include "markup/drawing/tests/drawing_fakes.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"

namespace drawing_appearance_fuzz {

// Annotations worked per page: each costs a generation and a label.
constexpr size_t kMaxPerPage = 400;

void Work(CReader_App* app, CReader_MarkupAnnot* annot, drawing_test::MemoryStore* store) {
  annot->ResetAppearance();
  annot->GetAnchorPoint();
  bool shown = false;
  annot->GetCaptionShown(shown);
  annot->SaveDefaults(store, CKL_WideString());
  if (auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot)) {
    polygon->GetVertices();
    Reader_UpdateAreaLabel(app, annot);
  } else if (auto* polyline = dynamic_cast<CReader_PolyLineAnnot*>(annot)) {
    polyline->GetVertices();
    Reader_UpdateMeasureLabel(app, annot);
  } else if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
    CKL_PointF point;
    line->GetLeaderStart(point);
    line->GetLeaderLineEnd(point);
    Reader_UpdateMeasureLabel(app, annot);
    line->AddCaptionFontResource();
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    const CKL_FloatRect rect = ink->GetRect();
    const float cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
    for (const CKL_PointF& p :
         {CKL_PointF{cx, cy}, CKL_PointF{rect.left, rect.top}, CKL_PointF{0, 0}})
      ink->HitTest(p.x, p.y);
    for (int32_t grip = 0; grip <= 8; ++grip)
      ink->TransformInkList(grip, rect.left, rect.right + grip, rect.bottom - grip, rect.top);
    ink->ResetAppearance();
  } else if (auto* circle = dynamic_cast<CReader_CircleAnnot*>(annot)) {
    CKL_FloatRect inner;
    circle->GetInnerRect(inner);
    circle->SetInnerRect(inner);
    circle->ResetAppearance();
  } else if (auto* square = dynamic_cast<CReader_SquareAnnot*>(annot)) {
    CKL_FloatRect inner;
    square->GetInnerRect(inner);
    square->SetInnerRect(inner);
    square->ResetAppearance();
  }
}

}  // namespace drawing_appearance_fuzz

// One input; the seed-corpus test calls it directly. Answers the number of
// drawing objects worked.
int Reader_DrawingAppearanceFuzzOne(const uint8_t* data, size_t size) {
  using namespace drawing_appearance_fuzz;
  drawing_test::CoreModules modules;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_App app;
  Reader_SetApp(&app);
  int worked = 0;
  {
    drawing_test::DrawingSession session(&app, parser.GetDocument());
    drawing_test::MemoryStore store;
    for (int32_t i = 0; i < session.document->GetPageCount() && i < 2; ++i) {
      CReader_Page* page = session.LoadPage(i);
      if (!page) continue;
      size_t count = 0;
      for (CReader_MarkupAnnot* annot : session.Objects(page)) {
        const CKL_ByteString subtype = annot->GetSubtype();
        if (subtype != "Line" && subtype != "PolyLine" && subtype != "Polygon" &&
            subtype != "Ink" && subtype != "Circle" && subtype != "Square")
          continue;
        Work(&app, annot, &store);
        ++worked;
        if (++count >= kMaxPerPage) break;
      }
    }
    if (CKL_MemoryStream* memory = CKL_MemoryStream::Create(true)) {
      CPDF_FileWriter writer(parser.GetDocument());
      (void)writer.Begin(memory, 0);
      memory->Release();
    }
  }
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
  return worked;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_DrawingAppearanceFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fonts' modules once for the run, not for every input.
  static drawing_test::CoreModules* modules = new drawing_test::CoreModules;
  (void)modules;
  Reader_DrawingAppearanceFuzzOne(data, size);
  return 0;
}
#endif
