// Frames of a real book through the engine module: every visible page of a
// frame, whole or put together from a reused frame and new strips, equals
// the engine's one-shot rendering of that page at the same place.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "epub/cepub_document.h"
#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/tests/epub_layout_testing.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

using epub_layout_testing::EnginePtr;

std::string TestFile(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp/";
  if (d.back() != '/') d += '/';
  return d + name;
}

class LectrixFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!module_) module_ = dlopen(LECTRIX_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    EPUB_InstallEngine(
        [](const char* name) { return reinterpret_cast<void (*)()>(dlsym(module_, name)); });
    ASSERT_NE(EPUB_GetEngine(), nullptr);
    pool_.reset(new char[size_t{64} << 20]);
    ASSERT_EQ(EPUB_GetEngine()->YS_Memory_InitFixed(pool_.get(), 64u << 20, nullptr), 0);
    EPUB_SetSharedFontPath(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  }
  void TearDown() override {
    EPUB_CloseSharedFont();
    EPUB_GetEngine()->YS_Memory_Destroy();
    EPUB_InstallEngine(nullptr);
  }

  // The page as the engine draws it in one go into a bitmap of the frame's
  // size, compared inside the page's visible rectangle.
  static void ExpectPageMatches(CEPUB_LayoutEngine* layout, IEPUB_PageSource* source,
                                const CKL_Bitmap* frame, int32_t index, const std::string& what) {
    const CEPUB_Engine* e = EPUB_GetEngine();
    const KL_RECT rect = layout->GetPage(index)->GetRect(false);
    const int32_t w = frame->GetWidth(), h = frame->GetHeight();
    const YS_Rect placed{rect.left, rect.top, rect.right, rect.bottom};
    YS_Matrix m;
    ASSERT_EQ(e->YDP_Page_GetMatrix(source->GetPage(index), &placed, layout->GetRotation(), &m), 0);
    YS_HBITMAP bitmap = nullptr;
    ASSERT_EQ(e->YS_Bitmap_Create(w, h, 1, nullptr, 0, &bitmap), 0);
    YDP_HRENDERER renderer = nullptr;
    int32_t result =
        e->YDP_Page_StartRenderEx(bitmap, source->GetPage(index), &m, 0, 0, nullptr, &renderer);
    while (result == 8) result = e->YDP_Page_ContinueRender(renderer, nullptr);
    e->YDP_Page_StopRender(renderer);
    const uint8_t* pixels = static_cast<const uint8_t*>(e->YS_Bitmap_GetBuffer(bitmap));
    const int32_t pitch = (w * 3 + 3) & ~3;
    KL_RECT shown = rect;
    shown.Intersect(KL_RECT{0, 0, w, h});
    int differing = 0, inked = 0;
    for (int32_t y = shown.top; y < shown.bottom; ++y) {
      for (int32_t x = shown.left * 3; x < shown.right * 3; ++x)
        inked += frame->GetScanline(y)[x] < 128;
      differing +=
          std::memcmp(frame->GetScanline(y) + shown.left * 3, pixels + y * pitch + shown.left * 3,
                      (shown.right - shown.left) * 3) != 0;
    }
    e->YS_Bitmap_Destroy(bitmap);
    EXPECT_EQ(differing, 0) << what << ", page " << index;
    EXPECT_GT(inked, 0) << what << ", page " << index << " shows its text";
  }

  static void* module_;
  std::unique_ptr<char[]> pool_;
};
void* LectrixFrames::module_ = nullptr;

TEST_F(LectrixFrames, FramePagesEqualOneShotRenderingsInEveryModeAndRotation) {
  const std::string path = TestFile("layout_book.txt");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 120; ++i)
      out << "Line " << i << " of the book, with words enough to wrap once or twice across the "
          << "width of a page when it is laid out.\n";
  }
  CEPUB_Document book;
  ASSERT_EQ(book.Load(CKL_WideString::FromUTF8(path.c_str()), false), 1);
  CEPUB_PageIndex* pages = book.GetPageIndex();
  ASSERT_NE(pages, nullptr);
  ASSERT_GE(pages->GetPageCount(), 4);
  for (int32_t mode : {kEpubSinglePage, kEpubContinuous, kEpubFacing, kEpubContinuousFacing}) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      const std::string what =
          "mode " + std::to_string(mode) + ", rotation " + std::to_string(rotation);
      EnginePtr layout(CEPUB_LayoutEngine::Create(pages, kEpubGridMode, false, 0));
      ASSERT_TRUE(layout);
      EPUB_LayoutParams p = epub_layout_testing::Params(mode, kEpubZoomCustom, 0.45);
      layout->SetParams(p);
      layout->SetViewSize(560, 420);
      layout->SetPageMode(mode, 2);
      layout->SetRotation(rotation);
      layout->GoToPage(1, false);
      const CKL_Bitmap* frame = layout->GetFrame(false);
      ASSERT_NE(frame, nullptr) << what;
      int checked = 0;
      for (int32_t i = 0; i < layout->GetPageCount(); ++i) {
        if (!layout->GetPage(i)->IsVisible()) continue;
        ExpectPageMatches(layout.get(), pages, frame, i, what);
        ++checked;
      }
      EXPECT_GT(checked, 0) << what;
      // A frame made of the reused one and the strips that came in.
      layout->ScrollBy(13, 40, true);
      frame = layout->GetFrame(false);
      for (int32_t i = 0; i < layout->GetPageCount(); ++i) {
        if (layout->GetPage(i)->IsVisible())
          ExpectPageMatches(layout.get(), pages, frame, i, what + ", scrolled");
      }
    }
  }
}

}  // namespace
