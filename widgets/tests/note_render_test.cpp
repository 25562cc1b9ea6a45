// A popup note with three replies drawn into bitmaps at two scales: state
// marks, the note icon, the labels and the close box land where the
// layout puts them, and nothing is drawn outside the note.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_label.h"
#include "widgets/cpwl_note.h"
#include "widgets/tests/pwl_test_host.h"

namespace note_render_test {

namespace {

constexpr int kMargin = 20;
constexpr KL_FLOAT kWidth = 200;
constexpr KL_FLOAT kHeight = 260;

class SilentNotify : public CPWL_NoteNotify {
 public:
  void OnItemCreate(CPWL_NoteItemAccess*) override {}
  void OnItemDelete(CPWL_NoteItemAccess*) override {}
  void OnSetAuthorName(CPWL_NoteItemAccess*) override {}
  void OnSetBkColor(CPWL_NoteItemAccess*) override {}
  void OnSetContents(CPWL_NoteItemAccess*) override {}
  void OnSetDateTime(CPWL_NoteItemAccess*) override {}
  void OnSetSubjectName(CPWL_NoteItemAccess*) override {}
  void OnPopupMenu(CPWL_NoteItemAccess*, KL_INT32, KL_INT32) override {}
  void OnPopupMenu(KL_INT32, KL_INT32) override {}
};

// A device rectangle in pixels (inclusive bounds).
struct PixelBox {
  int left, top, right, bottom;
  bool Contains(int x, int y, int slack) const {
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
  }
};

class NoteRenderTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fonts_.Init(&host_));
    CPWL_CreateParam param = pwl_test::WidgetParam(CKL_FloatRect(0, kWidth, 0, kHeight), &host_,
                                                   &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BACKGROUND | PWL_STYLE_BORDER;
    param.border_width = 1;
    param.border_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0.3f);
    param.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 1, 1, 0.6f);
    param.font_size = 9;
    param.text_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    note_.Create(param);
    note_.SetOptionsText(u"Options");
    note_.SetReplyString(u"Re %d");
    note_.SetIconType(0);
    note_.SetSubjectName(u"Note");
    note_.SetAuthorName(u"Bob");
    note_.SetContents(u"The text");
    note_.GetAccess()->SetDateTime(SYSTEMTIME{2009, 4, 5, 3, 14, 5, 9, 0}, CKL_WideString());
    note_.GetAccess()->SetStateMark(1);
    for (KL_INT32 kind = 2; kind <= 4; ++kind) {
      CPWL_NoteItemAccess* reply = note_.CreateNoteItem();
      reply->SetAuthorName(u"Ann");
      reply->SetContents(u"Ok");
      reply->SetStateMark(kind);
      replies_.push_back(note_.FindItem(reply));
    }
  }
  void TearDown() override { note_.Destroy(); }

  // Device matrix of the note at the scale, inside a white margin.
  CKL_Matrix DeviceMatrix(KL_FLOAT scale) const {
    return CKL_Matrix(scale, 0, 0, -scale, kMargin, kMargin + scale * kHeight);
  }
  void Draw(KL_FLOAT scale) {
    const int w = static_cast<int>(kWidth * scale) + 2 * kMargin;
    const int h = static_cast<int>(kHeight * scale) + 2 * kMargin;
    ASSERT_TRUE(device_.Create(w, h, KL_DIB_Rgb32, 0, nullptr));
    device_.FillRect(KL_RECT{0, 0, w, h}, 0xFFFFFFFF);
    const CKL_Matrix matrix = DeviceMatrix(scale);
    note_.DrawAppearance(&device_, &matrix);
  }
  // The widget's window rectangle in device pixels.
  PixelBox Box(CPWL_Wnd* widget, KL_FLOAT scale) const {
    CKL_FloatRect r = widget->GetWindowRect();
    for (CPWL_Wnd* at = widget; at; at = at->GetParentWindow()) r = at->ChildToParent(r);
    r.Transform(DeviceMatrix(scale));
    return PixelBox{static_cast<int>(r.left), static_cast<int>(r.bottom), static_cast<int>(r.right),
                    static_cast<int>(r.top)};
  }
  KL_UINT32 Pixel(int x, int y) { return device_.GetBitmap()->GetPixel(x, y) & 0xFFFFFF; }
  // Pixels inside the box near the colour (edges are blended at small
  // scales).
  int CountNear(KL_UINT32 rgb, const PixelBox& box) {
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        const KL_UINT32 p = Pixel(x, y);
        int distance = 0;
        for (int shift : {0, 8, 16})
          distance += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                               static_cast<int>((rgb >> shift) & 0xFF));
        n += distance < 100;
      }
    }
    return n;
  }
  // Pixels of exactly the colour inside and outside the boxes.
  void CountColour(KL_UINT32 rgb, const std::vector<PixelBox>& boxes, int& inside, int& outside) {
    inside = outside = 0;
    for (int y = 0; y < device_.GetHeight(); ++y) {
      for (int x = 0; x < device_.GetWidth(); ++x) {
        if (Pixel(x, y) != rgb) continue;
        bool in = false;
        for (const PixelBox& b : boxes) in = in || b.Contains(x, y, 1);
        ++(in ? inside : outside);
      }
    }
  }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  SilentNotify notify_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  CPWL_Note note_{&notify_};
  std::vector<CPWL_NoteItem*> replies_;
  CKL_BitmapDevice device_;
};

TEST_F(NoteRenderTest, MarksIconLabelsAndCloseBoxAtTwoScales) {
  for (KL_FLOAT scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Draw(scale);
    // Nothing outside the note.
    const PixelBox note = Box(&note_, scale);
    int stray = 0;
    for (int y = 0; y < device_.GetHeight(); ++y) {
      for (int x = 0; x < device_.GetWidth(); ++x)
        stray += !note.Contains(x, y, 1) && Pixel(x, y) != 0xFFFFFF;
    }
    EXPECT_EQ(stray, 0);

    // Each state mark fills its box with its colour, and that colour
    // appears nowhere else.
    ASSERT_TRUE(note_.GetStateMarkWindow()->IsVisible());
    const PixelBox accepted = Box(note_.GetStateMarkWindow(), scale);
    EXPECT_NEAR(accepted.right - accepted.left, 14 * scale, 1);
    std::vector<PixelBox> reds;
    for (CPWL_NoteItem* reply : {replies_[0], replies_[1]}) {
      ASSERT_TRUE(reply->GetStateMarkWindow()->IsVisible());
      reds.push_back(Box(reply->GetStateMarkWindow(), scale));
    }
    const PixelBox completed = Box(replies_[2]->GetStateMarkWindow(), scale);
    int inside = 0, outside = 0;
    EXPECT_GT(CountNear(0x00FF00, accepted), 2 * scale * scale);
    CountColour(0x00FF00, {accepted}, inside, outside);
    EXPECT_EQ(outside, 0);
    for (const PixelBox& box : reds) EXPECT_GT(CountNear(0xFF0000, box), 2 * scale * scale);
    CountColour(0xFF0000, reds, inside, outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(CountNear(0xBFBFBF, completed), 2 * scale * scale);
    CountColour(0xBFBFBF, {completed}, inside, outside);
    EXPECT_EQ(outside, 0);

    // The note icon: filled with the note's colour and stroked black, in
    // its box.
    const PixelBox icon = Box(note_.GetIconWindow(), scale);
    EXPECT_NEAR(icon.right - icon.left, 14 * scale, 1);
    int black_in_icon = 0;
    for (int y = icon.top; y <= icon.bottom; ++y) {
      for (int x = icon.left; x <= icon.right; ++x) black_in_icon += Pixel(x, y) < 0x404040;
    }
    EXPECT_GT(black_in_icon, 3 * scale);

    // The close box: its diagonals cross at the centre in black, the
    // contrast of the light note.
    const PixelBox close = Box(note_.GetCloseBox(), scale);
    const int cx = (close.left + close.right) / 2;
    const int cy = (close.top + close.bottom) / 2;
    int dark = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) dark += ((Pixel(cx + dx, cy + dy) >> 8) & 0xFF) < 100;
    }
    EXPECT_GT(dark, 0);
  }
}

TEST_F(NoteRenderTest, EveryLabelInksInsideItsWindow) {
  std::vector<CPWL_Label*> labels = {note_.GetSubjectLabel(), note_.GetDateLabel(),
                                     note_.GetAuthorLabel(), note_.GetOptions()->GetLabel()};
  for (CPWL_NoteItem* reply : replies_) {
    labels.push_back(reply->GetSubjectLabel());
    labels.push_back(reply->GetDateLabel());
  }
  for (KL_FLOAT scale : {1.0f, 2.0f}) {
    for (size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(std::to_string(scale) + " label " + std::to_string(i));
      CPWL_Label* label = labels[i];
      ASSERT_TRUE(label->IsVisible());
      Draw(scale);  // sizes the bitmap
      const int w = device_.GetWidth(), h = device_.GetHeight();
      device_.FillRect(KL_RECT{0, 0, w, h}, 0xFFFFFFFF);
      CKL_Matrix matrix = label->GetChildToRootMatrix();
      matrix.Concat(DeviceMatrix(scale));
      label->DrawAppearance(&device_, &matrix);
      const PixelBox box = Box(label, scale);
      int ink = 0, outside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (Pixel(x, y) == 0xFFFFFF) continue;
          ++(box.Contains(x, y, 1) ? ink : outside);
        }
      }
      EXPECT_GT(ink, 0);
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(NoteRenderTest, CloseBoxDiagonalsTurnWhiteOnADarkNote) {
  note_.GetAccess()->SetBkColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.2f, 0.2f, 0.2f));
  Draw(2.0f);
  const PixelBox close = Box(note_.GetCloseBox(), 2.0f);
  const int cx = (close.left + close.right) / 2;
  const int cy = (close.top + close.bottom) / 2;
  int light = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) light += ((Pixel(cx + dx, cy + dy) >> 8) & 0xFF) > 200;
  }
  EXPECT_GT(light, 0);
  // Away from the diagonals the box shows the dark note.
  EXPECT_LT((Pixel(cx, close.top + 5) >> 8) & 0xFF, 100u);
}

}  // namespace

}  // namespace note_render_test
