// The colour popup of the dialog service: the grid's colours against an
// independent computation, the start cell, the placement on the desktop,
// and the popup's clicks, keys and pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/reader_colorgrid.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_dlgcolorpicker.h"
#include "dialogs/creader_globalwnd.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_colorpicker_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

// The 91 swatch colours as Python's colorsys computes them, in cell order.
std::vector<uint32_t> PythonGridColours() {
  static const char kScript[] =
      "import colorsys\n"
      "for c in range(13):\n"
      "  for r in range(7):\n"
      "    h, l, s = (20*c, 210-30*r, 240) if c < 12 else (20*c, 240-40*r, 0)\n"
      "    rgb = colorsys.hls_to_rgb(h/240, l/240, s/240)\n"
      "    v = [int(x*255+0.5) for x in rgb]\n"
      "    print(v[0] | v[1] << 8 | v[2] << 16)\n";
  const std::string command = PAGORY_PYTHON " -c '" + std::string(kScript) + "' 2>/dev/null";
  std::vector<uint32_t> colours;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return colours;
  unsigned long value = 0;
  while (fscanf(pipe.get(), "%lu", &value) == 1) colours.push_back(static_cast<uint32_t>(value));
  return colours;
}

TEST(GlobalWndColorGrid, SwatchColoursFollowTheHueLightnessSaturationRule) {
  const std::vector<uint32_t> expected = PythonGridColours();
  if (expected.size() != 91) GTEST_SKIP() << "python3 with colorsys is not available";
  for (int32_t cell = 1; cell <= 91; ++cell)
    EXPECT_EQ(CReader_ColorGrid::CellColor(cell), expected[cell - 1]) << "cell " << cell;
  EXPECT_EQ(CReader_ColorGrid::CellColor(0), 0xFFFFFFu);
}

TEST(GlobalWndColorGrid, StartCellAndPlacement) {
  const CReader_ColorGrid plain(false, 18), with_none(true, 18);
  EXPECT_EQ(plain.StartCell(false, RGB(0, 0, 0)), 91);
  EXPECT_EQ(plain.StartCell(false, RGB(255, 255, 255)), 85);
  EXPECT_EQ(plain.StartCell(false, RGB(1, 2, 3)), 92);
  EXPECT_EQ(with_none.StartCell(true, RGB(0, 0, 0)), 0);

  const RECT desktop{0, 0, 1280, 1024};
  const SIZE size = with_none.WindowSize(2, 2);
  EXPECT_EQ(size.cx, 244);
  EXPECT_EQ(size.cy, 6 + 4 + 18 + 126 + 18);
  struct Case {
    RECT anchor;
    RECT placed;
  } cases[] = {
      // Room below: under the anchor's left edge.
      {{100, 100, 140, 120}, {100, 120, 344, 292}},
      // The bottom right corner: above the anchor and left of it.
      {{1240, 1000, 1270, 1020}, {996, 808, 1240, 980}},
  };
  for (const Case& c : cases) {
    const RECT placed = CReader_ColorGrid::Place(c.anchor, size, desktop);
    EXPECT_EQ(placed.left, c.placed.left);
    EXPECT_EQ(placed.top, c.placed.top);
    EXPECT_EQ(placed.right, c.placed.right);
    EXPECT_EQ(placed.bottom, c.placed.bottom);
  }
  // Cells run down each column; the "no color" row moves the grid down.
  const RECT client{0, 0, 238, 168};
  const RECT first = plain.CellRect(1, client), eighth = plain.CellRect(8, client);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(eighth.left, 20);
  EXPECT_EQ(with_none.CellRect(1, client).top, 20);
  EXPECT_EQ(plain.CellAt(POINT{10, 10}, client), 1);
  EXPECT_EQ(with_none.CellAt(POINT{10, 10}, client), 0);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT ClientOf(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  return client;
}

class GlobalWndColorPickerTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
  CReader_GlobalWndModule service{nullptr};
  RECT anchor{100, 100, 140, 120};
};

TEST_F(GlobalWndColorPickerTest, ACellClickedAfterTheMouseCameAnswersItsColour) {
  COLORREF swatch = 0;
  bool open_after_enter = false, open_after_cold_click = false;
  ui.OnModal(FromTemplate(kGlobalWndColorPopup), [&](UiSession& session, HWND popup) {
    const CReader_ColorGrid grid(false, 18);
    const RECT client = ClientOf(popup);
    // Enter and Escape as dialog commands do nothing; a click on a cell the
    // mouse never moved onto selects nothing.
    ::SendMessageW(popup, WM_COMMAND, IDOK, 0);
    ::SendMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    open_after_enter = ::IsWindowVisible(popup);
    const POINT cold = Centre(grid.CellRect(3, client));
    ::SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cold.x, cold.y));
    open_after_cold_click = ::IsWindowVisible(popup);
    const POINT at = Centre(grid.CellRect(45, client));
    swatch = session.Pixel(popup, at);
    session.Click(popup, at);
  });
  uint32_t chosen = 7;
  EXPECT_EQ(service.ChooseColor(nullptr, anchor, RGB(1, 2, 3), &chosen), 1);
  EXPECT_TRUE(open_after_enter);
  EXPECT_TRUE(open_after_cold_click);
  EXPECT_EQ(chosen, CReader_ColorGrid::CellColor(45));
  EXPECT_EQ(swatch, CReader_ColorGrid::CellColor(45));
}

TEST_F(GlobalWndColorPickerTest, NoColorRowAnswersWhiteWithTheFlagAndShowsTheRedDiagonal) {
  COLORREF diagonal = 0, start_highlight = 0;
  ui.OnModal(FromTemplate(kGlobalWndColorPopup), [&](UiSession& session, HWND popup) {
    const CReader_ColorGrid grid(true, 18);
    const RECT client = ClientOf(popup);
    // Black starts hot: its cell is highlighted around the swatch.
    const RECT black = grid.CellRect(91, client);
    start_highlight = session.Pixel(popup, POINT{black.left + 1, black.top + 1});
    diagonal = session.Pixel(popup, POINT{226, 11});
    session.Click(popup, Centre(grid.CellRect(0, client)));
  });
  int32_t none = 0;
  uint32_t chosen = 7;
  EXPECT_EQ(service.ChooseColorOrNone(nullptr, anchor, 0, RGB(0, 0, 0), &none, &chosen), 1);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(chosen, 0xFFFFFFu);
  EXPECT_EQ(diagonal, RGB(255, 0, 0));
  EXPECT_EQ(start_highlight, CReader_ColorGrid::kHighlight);
}

TEST_F(GlobalWndColorPickerTest, OtherColorOpensTheColourDialogAndEscapeOrOutsideCancels) {
  plat::test::AnswerColorDialog(ui, RGB(0x12, 0x34, 0x56));
  ui.OnModal(FromTemplate(kGlobalWndColorPopup), [&](UiSession& session, HWND popup) {
    const CReader_ColorGrid grid(false, 18);
    session.Click(popup, Centre(grid.CellRect(92, ClientOf(popup))));
  });
  uint32_t chosen = 0;
  EXPECT_EQ(service.PickColor(nullptr, anchor, RGB(1, 2, 3), &chosen), 1);
  EXPECT_EQ(chosen, static_cast<uint32_t>(RGB(0x12, 0x34, 0x56)));

  ui.OnModal(FromTemplate(kGlobalWndColorPopup),
             [](UiSession& session, HWND) { session.Key(VK_ESCAPE); });
  chosen = 5;
  EXPECT_EQ(service.ChooseColor(nullptr, anchor, RGB(1, 2, 3), &chosen), 0);
  EXPECT_EQ(chosen, 5u);

  ui.OnModal(FromTemplate(kGlobalWndColorPopup), [](UiSession&, HWND popup) {
    ::SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-30, -30));
  });
  EXPECT_EQ(service.ChooseColor(nullptr, anchor, RGB(1, 2, 3), &chosen), 0);
  EXPECT_EQ(chosen, 5u);
}

}  // namespace
}  // namespace globalwnd_colorpicker_test
