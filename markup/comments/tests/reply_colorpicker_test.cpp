// The colour picker popup of the reply menu over the comments module's
// template: its palette against an independent HLS conversion, where it
// opens, and how its clicks, keys and the system colour dialog end it.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "gtest/gtest.h"
#include "markupannot_ids.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace reply_colorpicker_test {

using plat::test::UiSession;

constexpr uint32_t kTemplate = 22558;
constexpr uint32_t kNoColorText = 22725;
constexpr uint32_t kOtherColorText = 22724;

std::string Rgb(uint32_t c) {
  return std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " " +
         std::to_string((c >> 16) & 0xFF);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

struct PickerSetup : app_test::AppFixture {
  // A picker of the comments module under the button (no "no color" row).
  CReader_ColorPickerPopup* Make(const RECT& button) {
    picker = std::make_unique<CReader_ColorPickerPopup>(&app, button, nullptr, 0, &data, kTemplate,
                                                        kNoColorText, kOtherColorText);
    return picker.get();
  }
  plat::test::WindowMatch Match() {
    plat::test::WindowMatch match;
    CReader_ColorPickerPopup* p = picker.get();
    match.predicate = [p](HWND hwnd) { return hwnd == p->m_hWnd; };
    return match;
  }
  CReader_CompiledResData data{markupannot_pack()};
  std::unique_ptr<CReader_ColorPickerPopup> picker;
};

TEST(ReplyColorPicker, PaletteMatchesAnIndependentHlsConversion) {
  // Column-major: cell 1 + 7 x column + row.
  std::ostringstream script;
  script << "import colorsys\n"
            "for c in range(13):\n"
            "  for r in range(7):\n"
            "    h, l, s = (20 * c, [210, 180, 150, 120, 90, 60, 30][r], 240) if c < 12 else "
            "(0, [240, 200, 160, 120, 80, 40, 0][r], 0)\n"
            "    rgb = colorsys.hls_to_rgb(h / 240, l / 240, s / 240)\n"
            "    print(' '.join(str(int(v * 255 + 0.5)) for v in rgb))\n";
  int status = -1;
  const std::string expected =
      pdftest::Shell(PAGORY_PYTHON " -c " + pdftest::Quote(script.str()), &status);
  if (status != 0) GTEST_SKIP() << "/usr/bin/python3 is not available";
  std::string ours;
  for (int32_t cell = 1; cell <= CReader_ColorPickerPopup::kCellCount; ++cell)
    ours += Rgb(CReader_ColorPickerPopup::CellColor(cell)) + "\n";
  EXPECT_EQ(ours, expected);
  const struct {
    int32_t cell;
    const char* rgb;
  } named[] = {{1, "255 191 191"},  {4, "255 0 0"},      {7, "64 0 0"},       {85, "255 255 255"},
               {86, "213 213 213"}, {87, "170 170 170"}, {88, "128 128 128"}, {89, "85 85 85"},
               {90, "43 43 43"},    {91, "0 0 0"}};
  for (const auto& n : named)
    EXPECT_EQ(Rgb(CReader_ColorPickerPopup::CellColor(n.cell)), n.rgb) << n.cell;
}

TEST(ReplyColorPicker, PlacementStaysInsideTheDesktop) {
  const RECT desktop{0, 0, 1280, 1024};
  const int w = 244, h = 154;
  const struct {
    RECT button;
    RECT placed;
  } cases[] = {
      // Room below: under the button, at its left.
      {{100, 50, 124, 74}, {100, 74, 100 + w, 74 + h}},
      // At the bottom of the screen: above the button.
      {{100, 1000, 124, 1020}, {100, 1000 - h, 100 + w, 1000}},
      // At the right edge: ending at the button's left, one button higher.
      {{1200, 50, 1224, 74}, {1200 - w, 50, 1200, 50 + h}},
      // Past the right edge: ending at the desktop's right.
      {{1300, 50, 1324, 74}, {1280 - w, 74, 1280, 74 + h}},
  };
  for (const auto& c : cases) {
    const RECT r = CReader_ColorPickerPopup::PlaceBelow(c.button, w, h, desktop);
    EXPECT_EQ(r.left, c.placed.left) << c.button.left << "," << c.button.top;
    EXPECT_EQ(r.top, c.placed.top) << c.button.left << "," << c.button.top;
    EXPECT_EQ(r.right, c.placed.right) << c.button.left << "," << c.button.top;
    EXPECT_EQ(r.bottom, c.placed.bottom) << c.button.left << "," << c.button.top;
  }
}

TEST(ReplyColorPicker, ClickingACellEndsWithItsColourAndTheGeometryLacksTheNoColorRow) {
  UiSession ui;
  PickerSetup f;
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  // A button at the bottom of the screen: the popup opens above it.
  const RECT button{100, desktop.bottom - 30, 124, desktop.bottom - 6};
  CReader_ColorPickerPopup* picker = f.Make(button);
  picker->SetColor(RGB(1, 2, 3));
  RECT window{};
  int32_t hover = -1, row = 0;
  RECT first{}, none{};
  ui.OnModal(f.Match(), [&](UiSession& session, HWND hwnd) {
    GetWindowRect(hwnd, &window);
    hover = picker->GetHoverIndex();
    row = picker->GetRowHeight();
    first = picker->ElementRect(1);
    none = picker->ElementRect(0);
    session.MoveTo(hwnd, Centre(picker->ElementRect(4)));
    session.Click(hwnd, Centre(picker->ElementRect(4)));
  });
  EXPECT_EQ(picker->DoModal(), IDOK);
  EXPECT_EQ(picker->GetMode(), 0);
  EXPECT_EQ(picker->GetColor(), static_cast<uint32_t>(RGB(255, 0, 0)));
  EXPECT_EQ(picker->IsNone(), 0);
  EXPECT_EQ(hover, CReader_ColorPickerPopup::kOtherColorIndex);
  EXPECT_EQ(row, 18);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(none.right - none.left, 0);
  EXPECT_EQ(window.bottom, button.top);
  EXPECT_EQ(window.left, 100);
}

TEST(ReplyColorPicker, OutsideClicksEscapeAndTheSystemDialogEndIt) {
  UiSession ui;
  PickerSetup f;
  const RECT button{100, 50, 124, 74};
  // A click outside cancels.
  CReader_ColorPickerPopup* picker = f.Make(button);
  ui.OnModal(f.Match(), [](UiSession& session, HWND hwnd) { session.Click(hwnd, POINT{-40, 10}); });
  EXPECT_EQ(picker->DoModal(), IDCANCEL);
  // Escape cancels.
  picker = f.Make(button);
  ui.OnModal(f.Match(), [](UiSession& session, HWND) { session.Key(VK_ESCAPE); });
  EXPECT_EQ(picker->DoModalOwned(), IDCANCEL);
  EXPECT_EQ(picker->GetMode(), 1);
  // "other color" asks the system colour dialog.
  picker = f.Make(button);
  picker->SetColor(RGB(255, 0, 0));
  ui.OnModal(f.Match(), [picker](UiSession& session, HWND hwnd) {
    plat::test::AnswerColorDialog(session, 0x00336699);
    const POINT other = Centre(picker->ElementRect(CReader_ColorPickerPopup::kOtherColorIndex));
    session.MoveTo(hwnd, other);
    session.Click(hwnd, other);
  });
  EXPECT_EQ(picker->DoModal(), IDOK);
  EXPECT_EQ(picker->GetColor(), 0x00336699u);
}

}  // namespace reply_colorpicker_test
