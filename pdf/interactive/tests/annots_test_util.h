// Helpers of the annotation tests: pages with annotations written as PDF
// text, and a device driver that records the paths it strokes and can pose
// as a printer.
#ifndef PDF_INTERACTIVE_TESTS_ANNOTS_TEST_UTIL_H_
#define PDF_INTERACTIVE_TESTS_ANNOTS_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace annots_test {

// An appearance stream filling its box in a colour ("1 0 0" red).
inline std::string SolidAP(const std::string& rgb, const std::string& extra = "") {
  return render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + extra,
                             rgb + " rg 0 0 10 10 re f");
}

// A one-page file: objects 1 catalog (with catalog_extra), 2 pages, 3 the
// page (MediaBox [0 0 width height], "Annots" annots), 4 empty content,
// then extra from object 5 on.
inline std::string AnnotFile(const std::string& annots, const std::vector<std::string>& extra,
                             const std::string& catalog_extra = "", int width = 200,
                             int height = 100) {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "] /Contents 4 0 R /Resources << >> /Annots " + annots + " >>",
      render_test::Stream("", ""),
  };
  bodies.insert(bodies.end(), extra.begin(), extra.end());
  return render_test::PdfFromBodies(bodies);
}

// One stroke or fill the driver was asked for.
struct PathCall {
  CKL_FloatRect box;  // the path's points, before the matrix
  KL_FLOAT width = 0;
  std::vector<KL_FLOAT> dashes;
  KL_UINT32 fill = 0;
  KL_UINT32 stroke = 0;
};

// Draws into a bitmap; records every DrawPath; reports device class 2
// (printer) when asked to.
class RecordingDriver : public IKL_DeviceDriver {
 public:
  RecordingDriver(CKL_Bitmap* bitmap, bool printer)
      : inner_(bitmap, 0, false, nullptr, false), printer_(printer) {}
  KL_INT32 GetDeviceCaps(KL_INT32 id) override {
    if (id == KL_CAPS_DEVICE_CLASS && printer_) return 2;
    return inner_.GetDeviceCaps(id);
  }
  void SaveState() override { inner_.SaveState(); }
  void RestoreState(bool keep) override { inner_.RestoreState(keep); }
  bool SetClipPathFill(const CKL_PathData* p, const CKL_Matrix* m, KL_INT32 f) override {
    return inner_.SetClipPathFill(p, m, f);
  }
  bool SetClipPathStroke(const CKL_PathData* p, const CKL_Matrix* m,
                         const CKL_GraphStateData* g) override {
    return inner_.SetClipPathStroke(p, m, g);
  }
  bool DrawPath(const CKL_PathData* p, const CKL_Matrix* m, const CKL_GraphStateData* g,
                KL_UINT32 fc, KL_UINT32 sc, KL_INT32 mode, KL_INT32 a,
                CKL_IccTransform* t) override {
    PathCall call;
    call.box = p->GetBoundingBox();
    if (g) {
      call.width = g->line_width_;
      for (KL_INT32 i = 0; i < g->dash_count_; ++i) call.dashes.push_back(g->dash_array_[i]);
    }
    call.fill = fc;
    call.stroke = sc;
    calls.push_back(call);
    return inner_.DrawPath(p, m, g, fc, sc, mode, a, t);
  }
  bool GetClipBox(KL_RECT* rect) override { return inner_.GetClipBox(rect); }
  bool GetDIBits(CKL_Bitmap* b, KL_INT32 l, KL_INT32 t, CKL_IccTransform* x) override {
    return inner_.GetDIBits(b, l, t, x);
  }
  bool SetDIBits(const CKL_DIBSource* b, KL_UINT32 c, const KL_RECT* r, KL_INT32 l, KL_INT32 t,
                 KL_INT32 blend, KL_INT32 a, CKL_IccTransform* x) override {
    return inner_.SetDIBits(b, c, r, l, t, blend, a, x);
  }
  bool StretchDIBits(const CKL_DIBSource* b, KL_UINT32 c, KL_INT32 l, KL_INT32 t, KL_INT32 w,
                     KL_INT32 h, const KL_RECT* clip, KL_INT32 f, KL_INT32 a,
                     CKL_IccTransform* x) override {
    return inner_.StretchDIBits(b, c, l, t, w, h, clip, f, a, x);
  }
  bool StartDIBits(const CKL_DIBSource* b, KL_INT32 ba, KL_UINT32 c, const CKL_Matrix* m,
                   KL_INT32 f, void** h, KL_INT32 a, CKL_IccTransform* x) override {
    return inner_.StartDIBits(b, ba, c, m, f, h, a, x);
  }
  bool ContinueDIBits(void* h, IKL_PauseCheck* p) override { return inner_.ContinueDIBits(h, p); }
  void CancelDIBits(void* h) override { inner_.CancelDIBits(h); }

  std::vector<PathCall> calls;

 private:
  CKL_RasterDriver inner_;
  bool printer_;
};

// A white RGB bitmap and a device over it through a recording driver.
struct Canvas {
  Canvas(int width, int height, bool printer = false) {
    EXPECT_TRUE(bitmap.Create(width, height, KL_DIB_Rgb32));
    bitmap.Clear(0xFFFFFFFF);
    auto owned = std::make_unique<RecordingDriver>(&bitmap, printer);
    driver = owned.get();
    device.SetDeviceDriver(std::move(owned));
  }
  KL_UINT32 At(int x, int y) const { return render_test::Rgb(bitmap, x, y); }
  CKL_Bitmap bitmap;
  CKL_RenderDevice device;
  RecordingDriver* driver = nullptr;
};

}  // namespace annots_test

#endif  // PDF_INTERACTIVE_TESTS_ANNOTS_TEST_UTIL_H_
