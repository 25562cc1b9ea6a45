// A loaded page drawn by the visual renderer: the ink of each piece stays in
// its box, and the boxes of a range are those of its characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/tests/edit_test_support.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_visualrenderer.h"

namespace texteditdraw_test {

namespace {

constexpr KL_FLOAT kScale = 3;

struct AdapterDeleter {
  void operator()(CKL_DeviceAdapter* adapter) const { adapter->Release(); }
};

TEST(TextEditDrawTest, PieceInkStaysInPieceBoxes) {
  if (!EditTestFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  TextEditRecordingSink sink;
  KL_TextEditParams params =
      EditTestParams(&sink, KL_TEXTEDIT_STYLE_MULTILINE | KL_TEXTEDIT_STYLE_AUTOWRAP, 100);
  params.alignment = KL_TEXTEDIT_ALIGN_CENTER;
  EnginePtr engine = MakeEngine(params, u"Hello World\nSecond one\nThe third Broad Mallet ABC");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  ASSERT_GE(page->CountPieces(), 4);  // the third paragraph wraps

  const KL_INT32 width = static_cast<KL_INT32>(160 * kScale);
  const KL_INT32 height = static_cast<KL_INT32>(60 * kScale);
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(width, height, KL_DIB_Argb));
  bitmap.Clear(0xFFFFFFFF);
  std::unique_ptr<CKL_DeviceAdapter, AdapterDeleter> adapter(KL_CreateBitmapDeviceAdapter(&bitmap));
  ASSERT_TRUE(adapter);
  std::unique_ptr<CKL_VisualRenderer> renderer(KL_CreateVisualRenderer());
  CKL_Matrix matrix;
  matrix.Set(kScale, 0, 0, kScale, 0, 0);
  ASSERT_TRUE(renderer->StartRender(adapter.get(), page, &matrix));
  EXPECT_EQ(renderer->DoRender(nullptr), KL_VISUALRENDER_DONE);
  renderer->StopRender();

  std::vector<KL_INT32> ink_per_piece(static_cast<size_t>(page->CountPieces()), 0);
  KL_INT32 stray = 0;
  for (KL_INT32 y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const KL_UINT32*>(bitmap.GetBuffer() + y * bitmap.GetPitch());
    for (KL_INT32 x = 0; x < width; ++x) {
      if (((row[x] >> 8) & 0xFF) >= 160) continue;
      bool inside = false;
      for (KL_INT32 i = 0; i < page->CountPieces(); ++i) {
        const CKL_RectF& box = page->GetPiece(i)->box;
        // One device pixel of anti-aliasing around the box.
        if (x + 1 >= box.left * kScale && x - 1 < (box.left + box.width) * kScale &&
            y + 1 >= box.top * kScale && y - 1 < (box.top + box.height) * kScale) {
          ++ink_per_piece[static_cast<size_t>(i)];
          inside = true;
          break;
        }
      }
      stray += !inside;
    }
  }
  EXPECT_EQ(stray, 0);
  for (KL_INT32 i = 0; i < page->CountPieces(); ++i) {
    CKL_WideString text;
    page->GetTextProvider()->GetPieceText(page->GetPiece(i), text);
    bool visible = false;
    for (KL_INT32 c = 0; c < text.GetLength(); ++c) visible |= text[c] > u' ';
    if (visible) {
      EXPECT_GT(ink_per_piece[static_cast<size_t>(i)], 20) << "piece " << i;
    }
  }
  page->Unload();
}

TEST(TextEditDrawTest, RangeBoxesCoverTheSelectedCharacters) {
  if (!EditTestFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  TextEditRecordingSink sink;
  EnginePtr engine = MakeEngine(
      EditTestParams(&sink, KL_TEXTEDIT_STYLE_MULTILINE | KL_TEXTEDIT_STYLE_AUTOWRAP, 70),
      u"alpha beta gamma delta\nepsilon");
  CKL_TextEditPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->Load());
  for (auto [start, count] : {std::pair{2, 3}, {3, 12}, {0, 29}, {20, 6}, {8, 1}}) {
    std::vector<CKL_RectF> boxes;
    page->GetRangeBoxes(start, count, boxes);
    ASSERT_FALSE(boxes.empty());
    // Every selected character lies in a box, and every box is the union of
    // selected characters of its line. Line ends have no width of their own.
    auto drawn = [&](KL_INT32 i) { return page->GetCharAt(i) != u'\n'; };
    for (KL_INT32 i = start; i < start + count; ++i) {
      if (!drawn(i)) continue;
      CKL_RectF c;
      page->GetCharBox(i, c, false);
      const KL_FLOAT mid_x = c.left + c.width / 2, mid_y = c.top + c.height / 2;
      const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const CKL_RectF& b) {
        return mid_x >= b.left && mid_x <= b.left + b.width && mid_y >= b.top &&
               mid_y <= b.top + b.height;
      });
      EXPECT_TRUE(covered) << start << "+" << count << " char " << i;
    }
    for (const CKL_RectF& b : boxes) {
      // A line end may widen the box by its own cell, never more.
      KL_FLOAT left = 1e9f, right = -1e9f, right_with_ends = -1e9f;
      for (KL_INT32 i = start; i < start + count; ++i) {
        CKL_RectF c;
        page->GetCharBox(i, c, false);
        if (c.top + c.height / 2 < b.top || c.top + c.height / 2 > b.top + b.height) continue;
        right_with_ends = std::max(right_with_ends, c.left + c.width);
        if (!drawn(i)) continue;
        left = std::min(left, c.left);
        right = std::max(right, c.left + c.width);
      }
      EXPECT_NEAR(b.left, left, 0.01) << start << "+" << count;
      EXPECT_GE(b.left + b.width, right - 0.01) << start << "+" << count;
      EXPECT_LE(b.left + b.width, right_with_ends + 0.01) << start << "+" << count;
    }
  }
  page->Unload();
}

}  // namespace

}  // namespace texteditdraw_test
