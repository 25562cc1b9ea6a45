// Pages with text for the text rendering tests: Type 3 fonts of image-mask
// glyphs, hostile Type 3 fonts, and access to the text objects of a page.
#ifndef PDF_PAGE_RENDER_TESTS_TEXT_TEST_UTIL_H_
#define PDF_PAGE_RENDER_TESTS_TEXT_TEST_UTIL_H_

#include <string>
#include <vector>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace text_test {

// The render suite with the graphics engine running, so that fonts without
// a program of their own find substitutes.
class TextSuite : public render_test::RenderSuite {
 protected:
  static void SetUpTestSuite() {
    render_test::RenderSuite::SetUpTestSuite();
    started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  }
  static void TearDownTestSuite() {
    if (started_engine_) KL_DestroyGraphicsEngine();
    started_engine_ = false;
    render_test::RenderSuite::TearDownTestSuite();
  }
  static inline bool started_engine_ = false;
};

// 8 x 8 one-bit glyph rows (set bits paint) of the letters A and B; every
// row from the first to the last has ink, so the glyphs reach both edges.
inline std::string GlyphA() { return std::string("\x18\x24\x3c\x42\x42\x42\x7e\x42", 8); }
inline std::string GlyphB() { return std::string("\x7c\x42\x42\x7c\x42\x42\x7c\x7c", 8); }

// A d1 glyph procedure of one 8 x 8 image mask over the glyph box.
inline std::string MaskProc(const std::string& rows) {
  return render_test::Stream(
      "", "10 0 0 0 8 8 d1 q 8 0 0 8 0 0 cm BI /IM true /W 8 /H 8 /D [1 0] ID " + rows + " EI Q");
}

// A one-page file whose font /T3 (object 5) is a Type 3 font with glyphs A
// and B made of image masks (objects 6 and 7), FontMatrix 0.1: size 10
// draws the 8-unit glyph 8 points tall.
inline std::string BitmapType3Page(const std::string& content,
                                   const std::string& box = "0 0 200 200") {
  return render_test::OnePage(
      content, "<< /Font << /T3 5 0 R >> >>",
      {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] /FontMatrix [0.1 0 0 0.1 0 0] "
       "/CharProcs << /A 6 0 R /B 7 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] "
       ">> /FirstChar 65 /LastChar 66 /Widths [10 10] >>",
       MaskProc(GlyphA()), MaskProc(GlyphB())},
      box);
}

// The page's objects in order.
inline std::vector<CPDF_PageObject*> Objects(CPDF_Page& page) {
  std::vector<CPDF_PageObject*> objects;
  for (KL_POSITION pos = page.GetFirstObjectPosition(); pos;)
    objects.push_back(page.GetNextObject(pos));
  return objects;
}

// The first text object of the page, null when there is none.
inline CPDF_TextObject* FirstText(CPDF_Page& page) {
  for (CPDF_PageObject* object : Objects(page)) {
    if (object->GetType() == CPDF_PageObject::kText) return static_cast<CPDF_TextObject*>(object);
  }
  return nullptr;
}

// Pixels of a 24- or 32-bit bitmap that are not white.
inline int InkCount(const CKL_Bitmap& bitmap) {
  int ink = 0;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      if (render_test::Rgb(bitmap, x, y) != 0xFFFFFF) ++ink;
    }
  }
  return ink;
}

}  // namespace text_test

#endif  // PDF_PAGE_RENDER_TESTS_TEXT_TEST_UTIL_H_
