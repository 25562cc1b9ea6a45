// The flat button subclassed in a dialog: its type bits, the plain face,
// the sunken edge and the shifted caption while pressed, the embossed
// caption when disabled, the check-box toggle and the double click.
#include "app/chrome/controls/creader_flatbutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace creader_flatbutton_test {
namespace {

constexpr WORD kPush = 100, kCheck = 101, kBare = 102, kDefault = 103;

class FlatButtonTest : public chrome_test::DialogTest {
 protected:
  void SetUp() override {
    plat::DialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 10, 10, 200,
                                      120, u"Flat", u"MS Shell Dlg", 8);
    writer
        .Item(plat::DialogTemplateWriter::kButton, u"Go", BS_PUSHBUTTON | WS_TABSTOP, kPush, 5, 5,
              60, 16)
        .Item(plat::DialogTemplateWriter::kButton, u"On", BS_AUTOCHECKBOX | WS_TABSTOP, kCheck, 5,
              30, 60, 16)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON | WS_DISABLED, kBare, 5, 55,
              60, 16)
        .Item(plat::DialogTemplateWriter::kButton, u"Ok", BS_DEFPUSHBUTTON, kDefault, 5, 80, 60,
              16);
    ASSERT_NO_FATAL_FAILURE(CreateDialog(writer));
    ui.RunUntilIdle();
  }
  // Subclasses the item and sizes it to 80 x 24 pixels.
  void Bind(CReader_FlatButton& button, WORD id) {
    ASSERT_TRUE(button.SubclassDlgItem(id, &dialog_));
    RECT r{};
    ::GetWindowRect(button.m_hWnd, &r);
    MapWindowPoints(nullptr, dialog_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::MoveWindow(button.m_hWnd, r.left, r.top, 80, 24, TRUE);
    ui.RunUntilIdle();
  }
  // The box of the pixels inside the edge that are not the face colour.
  RECT InkBox(HWND button) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT box{1000, 1000, -1, -1};
    for (int y = 1; y < 23; ++y)
      for (int x = 1; x < 79; ++x)
        if (ui.Pixel(button, {x, y}) != face) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  int CountColour(HWND button, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x)
        if (ui.Pixel(button, {x, y}) == colour) ++count;
    return count;
  }
  void Expect(HWND button, const std::string& name) {
    ui.ExpectImageNear(ui.Capture(button), std::string(CHROME_TEST_DATA) + "/controls/" + name, 0);
  }
};

TEST_F(FlatButtonTest, SubclassingRecordsTheTypeAndMakesItOwnerDrawn) {
  struct Case {
    WORD id;
    uint32_t type;
    int32_t check_box;
  } cases[] = {{kPush, BS_PUSHBUTTON, 0}, {kCheck, BS_AUTOCHECKBOX, 1}, {kDefault, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CReader_FlatButton button;
    EXPECT_EQ(button.GetFlatButtonType(), 31u);
    ASSERT_TRUE(button.SubclassDlgItem(c.id, &dialog_));
    EXPECT_EQ(button.GetFlatButtonType(), c.type);
    EXPECT_EQ(button.IsCheckBoxMode(), c.check_box);
    EXPECT_EQ(::GetWindowLongW(button.m_hWnd, GWL_STYLE) & 0x1F, BS_OWNERDRAW);
    button.UnsubclassWindow();
  }
}

TEST_F(FlatButtonTest, PressedShowsTheSunkenEdgeAndMovesTheCaption) {
  CReader_FlatButton button;
  Bind(button, kPush);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 0}), face);
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {79, 23}), face);
  const RECT normal = InkBox(button.m_hWnd);
  ASSERT_GT(normal.right, normal.left);
  Expect(button.m_hWnd, "flat_normal.png");

  button.SetState(TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 0}), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 12}), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {79, 23}), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {40, 23}), GetSysColor(COLOR_BTNHIGHLIGHT));
  const RECT pressed = InkBox(button.m_hWnd);
  EXPECT_EQ(pressed.left, normal.left + 1);
  EXPECT_EQ(pressed.top, normal.top + 1);
  Expect(button.m_hWnd, "flat_pressed.png");

  button.SetState(FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 0}), face);
  EXPECT_EQ(InkBox(button.m_hWnd).left, normal.left);
}

TEST_F(FlatButtonTest, DisabledCaptionIsEmbossedAndABareDisabledButtonIsOnlyItsFace) {
  CReader_FlatButton button;
  Bind(button, kPush);
  ::EnableWindow(button.m_hWnd, FALSE);
  ui.RunUntilIdle();
  EXPECT_GT(CountColour(button.m_hWnd, GetSysColor(COLOR_BTNSHADOW)), 0);
  EXPECT_GT(CountColour(button.m_hWnd, GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
  EXPECT_EQ(CountColour(button.m_hWnd, GetSysColor(COLOR_BTNTEXT)), 0);
  Expect(button.m_hWnd, "flat_disabled.png");

  CReader_FlatButton bare;
  Bind(bare, kBare);
  EXPECT_EQ(CountColour(bare.m_hWnd, GetSysColor(COLOR_BTNFACE)), 80 * 24);
}

TEST_F(FlatButtonTest, CheckBoxModeTogglesTheSunkenFaceAndTheCaptionStays) {
  CReader_FlatButton button;
  Bind(button, kCheck);
  const RECT normal = InkBox(button.m_hWnd);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  ui.Click(button.m_hWnd, {40, 12});
  EXPECT_EQ(button.IsToggledOn(), 1);
  EXPECT_EQ(::GetFocus(), button.m_hWnd);
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 0}), shadow);
  const RECT on = InkBox(button.m_hWnd);
  EXPECT_EQ(on.left, normal.left);
  EXPECT_EQ(on.top, normal.top);
  Expect(button.m_hWnd, "flat_check_on.png");
  ui.Click(button.m_hWnd, {40, 12});
  EXPECT_EQ(button.IsToggledOn(), 0);
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {0, 0}), GetSysColor(COLOR_BTNFACE));
  Expect(button.m_hWnd, "flat_check_off.png");
}

TEST_F(FlatButtonTest, ADoubleClickIsASecondClick) {
  CReader_FlatButton button;
  Bind(button, kCheck);
  ui.Click(button.m_hWnd, {40, 12});
  ui.DoubleClick(button.m_hWnd, {40, 12});
  // Three presses in all: the double click's second press toggles too.
  EXPECT_EQ(button.IsToggledOn(), 1);
  ui.ClearTrace();
  ui.DoubleClick(button.m_hWnd, {40, 12});
  int clicks = 0;
  for (const plat::test::TraceEntry& e : ui.Trace(dialog_.m_hWnd))
    if (e.message == WM_COMMAND && HIWORD(e.wParam) == BN_CLICKED && LOWORD(e.wParam) == kCheck)
      ++clicks;
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace creader_flatbutton_test
