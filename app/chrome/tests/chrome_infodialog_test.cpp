// The information dialog from the program's resources: its template, the
// picture tabs' hover, leave and click, the texts, and the line layout of
// the text panel against committed pictures.
#include "app/chrome/views/creader_infodialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "reader_ids.h"

namespace chrome_infodialog_test {
namespace {

using plat::test::UiSession;

std::u16string Caption(HWND hwnd) {
  char16_t text[64] = {};
  ::GetWindowTextW(hwnd, text, 64);
  return text;
}

SIZE WindowSize(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

class InfoDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The program's own resources hold the dialog and its pictures.
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());
    ASSERT_TRUE(dialog.Create(kInfoDialogId));
    dialog.ShowWindow(SW_SHOW);
    ui.RunUntilIdle();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    ui.RunUntilIdle();
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_InfoDialog dialog;
};

TEST_F(InfoDialogTest, TheTemplateHoldsTheTabsThePanelAndTheBackground) {
  EXPECT_EQ(Caption(dialog.m_hWnd), u"??????");
  HWND background = ::GetDlgItem(dialog.m_hWnd, kInfoBackgroundId);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(::GetWindowLongW(background, GWL_STYLE) & 0x1F, SS_BITMAP);
  EXPECT_TRUE(::GetWindowLongW(background, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // The picture covers the whole dialog.
  RECT client{};
  ::GetClientRect(dialog.m_hWnd, &client);
  const SIZE size = WindowSize(background);
  EXPECT_EQ(size.cx, client.right);
  EXPECT_EQ(size.cy, client.bottom);
  BITMAP picture{};
  ASSERT_TRUE(GetObjectW(
      reinterpret_cast<HBITMAP>(::SendMessageW(background, STM_GETIMAGE, IMAGE_BITMAP, 0)),
      sizeof picture, &picture));
  EXPECT_EQ(picture.bmWidth, 500);
  EXPECT_EQ(picture.bmHeight, 320);
  for (int i = 0; i < kInfoTabCount; ++i) {
    SCOPED_TRACE(i);
    HWND tab = ::GetDlgItem(dialog.m_hWnd, kInfoFirstTabId + i);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(::GetWindowLongW(tab, GWL_STYLE) & SS_NOTIFY);
    ASSERT_NE(dialog.GetTab(i), nullptr);
    EXPECT_NE(dialog.GetTab(i)->GetPicture(), nullptr);
    // The layer has no help program to take the hand cursor from.
    EXPECT_EQ(dialog.GetTab(i)->GetHandCursor(), nullptr);
    EXPECT_EQ(dialog.GetTab(i)->IsSelected(), i == 0 ? 1 : 0);
  }
  EXPECT_EQ(dialog.GetTextPanel()->GetText(), CReader_InfoDialog::TabText(0));
}

TEST_F(InfoDialogTest, HoverShowsTheBitmapLeavingHidesItAndAClickSelects) {
  CReader_InfoTabButton* tab = dialog.GetTab(2);
  HWND hwnd = tab->m_hWnd;
  const COLORREF before = ui.Pixel(hwnd, {5, 5});
  ui.MoveTo(hwnd, {5, 5});
  EXPECT_EQ(tab->IsHover(), 1);
  EXPECT_EQ(tab->IsTracking(), 1);
  const SIZE size = WindowSize(hwnd);
  EXPECT_EQ(size.cx, 142);
  EXPECT_EQ(size.cy, 43);
  // The third tab's picture: its bar colour below the light top rows.
  EXPECT_EQ(ui.Pixel(hwnd, {5, 10}), RGB(176, 112, 48));
  ui.MoveTo(dialog.m_hWnd, {400, 250});
  EXPECT_EQ(tab->IsHover(), 0);
  EXPECT_EQ(tab->IsTracking(), 0);
  EXPECT_NE(ui.Pixel(hwnd, {5, 10}), RGB(176, 112, 48));
  EXPECT_EQ(ui.Pixel(hwnd, {5, 5}), before);

  ui.Click(hwnd, {5, 10});
  EXPECT_EQ(tab->IsSelected(), 1);
  EXPECT_EQ(dialog.GetTab(0)->IsSelected(), 0);
  EXPECT_EQ(dialog.GetTextPanel()->GetText(), CReader_InfoDialog::TabText(2));
  ui.MoveTo(dialog.m_hWnd, {400, 250});
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(hwnd, {5, 10}), RGB(176, 112, 48));  // selected: stays
}

TEST(InfoDialogTexts, EveryTabHasLinesEndingInCarriageReturns) {
  for (int i = 0; i < kInfoTabCount; ++i) {
    SCOPED_TRACE(i);
    const std::u16string text = CReader_InfoDialog::TabText(i);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), u'\r');
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
  }
  EXPECT_TRUE(CReader_InfoDialog::TabText(4).empty());
}

// A white 32-bit canvas with the dialog's font selected.
class Canvas : public chrome_test::Surface {
 public:
  Canvas(int width, int height) : Surface(width, height, RGB(255, 255, 255)) {
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                        u"Tahoma");
    old_font_ = SelectObject(dc(), font_);
    SetBkMode(dc(), TRANSPARENT);
  }
  ~Canvas() {
    SelectObject(dc(), old_font_);
    DeleteObject(font_);
  }
  // True when a pixel of the row band [top, bottom) is not white.
  bool Inked(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) != RGB(255, 255, 255)) return true;
    return false;
  }
  plat::Image ToImage() const {
    plat::Image image;
    image.width = width();
    image.height = height();
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const COLORREF c = At(x, y);
        image.pixels.push_back(0xFF000000u | (uint32_t(GetRValue(c)) << 16) |
                               (uint32_t(GetGValue(c)) << 8) | GetBValue(c));
      }
    return image;
  }

 private:
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
};

int LineHeight(HDC dc, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cy;
}

TEST(InfoText, LineKindsAdvanceAndDrawAsTheirKindSays) {
  UiSession ui;
  struct Case {
    const char* name;
    std::u16string text;
    bool heading;
    int expected_y;  // -1: not checked
    bool blank;
  };
  Canvas probe(10, 10);
  const int cy = LineHeight(probe.dc(), u"Label:rest");
  const Case cases[] = {
      {"empty_line", u"\r", false, 6, true},
      {"three_empty_lines", u"\r\r\r", false, 18, true},
      {"no_carriage_return_is_not_drawn", u"tail", false, 0, true},
      {"plain", u"plain words\r", false, cy + 6, false},
      {"label_and_rest", u"Label:rest\r", false, -1, false},
      {"heading", u"\r\rHeading one\rHeading two\rLabel:rest\r", true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 80);
    const int y = CReader_InfoText::DrawLines(canvas.dc(), c.text, 6, 6, c.heading);
    if (c.expected_y >= 0) {
      EXPECT_EQ(y, c.expected_y);
    }
    EXPECT_EQ(canvas.Inked(0, 0, 200, 80), !c.blank);
    ui.ExpectImageNear(canvas.ToImage(),
                       std::string(CHROME_TEST_DATA) + "/controls/infotext_" + c.name + ".png", 0);
  }
}

TEST(InfoText, TheLabelIsBoldAndTheRestFollowsIt) {
  // "Label:" bold is wider than in the normal font, and the rest starts
  // where the bold label ends.
  Canvas plain(200, 40), labelled(200, 40);
  CReader_InfoText::DrawLines(plain.dc(), u"Label:\r", 6, 6, false);
  CReader_InfoText::DrawLines(labelled.dc(), u"Label:rest\r", 6, 6, false);
  int plain_right = 0, labelled_right = 0;
  for (int x = 0; x < 200; ++x) {
    if (plain.Inked(x, 0, x + 1, 40)) plain_right = x;
    if (labelled.Inked(x, 0, x + 1, 40)) labelled_right = x;
  }
  EXPECT_GT(plain_right, 6);
  EXPECT_GT(labelled_right, plain_right);  // the rest after the label
  // Without a colon the line is drawn in the normal font only: narrower than
  // the same letters as a bold label.
  Canvas normal(200, 40), bold(200, 40);
  CReader_InfoText::DrawLines(normal.dc(), u"Label\r", 6, 6, false);
  CReader_InfoText::DrawLines(bold.dc(), u"Label\r", 6, 6, true);
  int normal_right = 0, bold_right = 0;
  for (int x = 0; x < 200; ++x) {
    if (normal.Inked(x, 0, x + 1, 40)) normal_right = x;
    if (bold.Inked(x, 0, x + 1, 40)) bold_right = x;
  }
  EXPECT_GT(bold_right, normal_right);
}

}  // namespace
}  // namespace chrome_infodialog_test
