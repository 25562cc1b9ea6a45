// libFuzzer target over the rubber's two passes and the ink resize: the
// input gives ink paths and a rubber trail in page space as raw floats
// (any bit pattern: NaN, infinities, huge values), then rectangles for
// the resize. An Ink annotation of a fresh page takes the paths (empty
// ones too); both erase passes run with the trail; the strokes are mapped
// by every handle, and the Shift and plain resize rectangles of every
// handle are computed.
//
// Layout: byte path count (mod 9), then per path a byte point count
// (mod 65) and that many (x, y) float pairs; a byte trail count (mod 65)
// and its pairs; then 16-bit start rectangle values and a point. Missing
// bytes read as 0. Seeds: markup/drawing/tests/data/ink_erase_seeds (the
// suite replays them through Reader_InkEraseFuzzOne).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/handlers/creader_inkannothandler.h"
#include "markup/drawing/tests/drawing_fakes.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace ink_erase_fuzz {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Float() {
    uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
    float value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
  }
  int16_t Short() {
    const uint16_t low = Byte(), high = Byte();
    return static_cast<int16_t>(low | (high << 8));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::vector<CKL_PointF> Points(Reader& in) {
  std::vector<CKL_PointF> points(in.Byte() % 65);
  for (CKL_PointF& p : points) {
    p.x = in.Float();
    p.y = in.Float();
  }
  return points;
}

const std::string& BlankPage() {
  static const std::string text = pdf_fuzz::PdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
  return text;
}

}  // namespace ink_erase_fuzz

// One input; the seed-corpus test calls it directly. Answers the number of
// paths left after both passes.
int Reader_InkEraseFuzzOne(const uint8_t* data, size_t size) {
  namespace ief = ink_erase_fuzz;
  ief::Reader in(data, size);
  std::vector<std::vector<CKL_PointF>> paths(in.Byte() % 9);
  for (auto& path : paths) path = ief::Points(in);
  const std::vector<CKL_PointF> trail = ief::Points(in);
  const KL_RECT start{in.Short(), in.Short(), in.Short(), in.Short()};
  const POINT point{in.Short(), in.Short()};

  drawing_test::CoreModules modules;
  CPDF_Parser parser;
  const std::string& blank = ief::BlankPage();
  if (parser.OpenMemory(reinterpret_cast<const uint8_t*>(blank.data()),
                        static_cast<KL_UINT32>(blank.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CReader_App app;
  Reader_SetApp(&app);
  int left = 0;
  {
    drawing_test::DrawingSession session(&app, parser.GetDocument());
    CReader_Page* page = session.LoadPage(0);
    auto* ink =
        page ? dynamic_cast<CReader_InkAnnot*>(page->CreateAnnot("Ink", CKL_FloatRect())) : nullptr;
    if (ink) {
      ink->SetBorderWidth(2);
      for (const auto& path : paths) {
        Reader_InkStroke stroke;
        for (const CKL_PointF& p : path) stroke.Add(p);
        ink->AddStroke(stroke);
      }
      Reader_EraseInkPoints(ink, trail);
      left = Reader_CutInkSegments(ink, trail);
      ink->ResetAppearance();
      const CKL_FloatRect rect = ink->GetRect();
      for (int32_t handle = 1; handle <= 8; ++handle) {
        ink->TransformInkList(handle, rect.left - handle, rect.right + handle, rect.bottom,
                              rect.top + handle);
      }
      ink->ResetAppearance();
    }
    const KL_RECT page_rect{0, 0, 816, 1056};
    for (int32_t handle = 1; handle <= 8; ++handle) {
      for (bool shift : {false, true}) {
        const KL_RECT r = Reader_InkResizeRect(start, page_rect, handle, point, shift);
        // The rectangle never leaves the page.
        if (r.left < 0 || r.top < 0 || r.right > 816 || r.bottom > 1056) __builtin_trap();
      }
    }
  }
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
  return left;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static drawing_test::CoreModules* modules = new drawing_test::CoreModules;
  (void)modules;
  Reader_InkEraseFuzzOne(data, size);
  return 0;
}
#endif
