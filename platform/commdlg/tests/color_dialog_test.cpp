// The colour dialog driven through the session's input: the edits, the
// swatches, the field and the luminosity bar, custom colours, Cancel, the
// collapsed form, hooks and the failures of a bad record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/color_model.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"

namespace color_dialog_test {

namespace {

using plat::commdlg::HlsToRgb;
using plat::commdlg::kBasicColors;
using plat::commdlg::RgbToHls;
using plat::test::UiSession;

HMODULE User32() { return GetModuleHandleW(u"user32.dll"); }

plat::test::WindowMatch ColorDialogMatch() {
  return plat::test::FromTemplate(IDD_CHOOSECOLOR, User32());
}

int EditValue(HWND dialog, int id) {
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
  return ok ? static_cast<int>(v) : -1;
}

void ClickMiddle(UiSession& ui, HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ui.Click(control, {r.right / 2, r.bottom / 2});
}

void TypeInto(UiSession& ui, HWND dialog, int id, const std::u16string& text) {
  HWND edit = GetDlgItem(dialog, id);
  ClickMiddle(ui, edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ui.Type(text);
}

struct ColorCall {
  COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  explicit ColorCall(DWORD flags, COLORREF start = 0) {
    for (int i = 0; i < 16; ++i) custom[i] = RGB(i, i, i);
    cc.lStructSize = sizeof cc;
    cc.rgbResult = start;
    cc.lpCustColors = custom;
    cc.Flags = flags;
  }
};

TEST(ColorModel, BasicColoursSurviveTheRoundTripAndKnownColoursConvert) {
  for (COLORREF c : kBasicColors) EXPECT_EQ(HlsToRgb(RgbToHls(c)), c) << std::hex << c;
  struct Case {
    COLORREF rgb;
    plat::commdlg::Hls hls;  // hue, lum, sat
  } const cases[] = {
      {RGB(255, 0, 0), {0, 120, 240}},     {RGB(0, 255, 0), {80, 120, 240}},
      {RGB(0, 0, 255), {160, 120, 240}},   {RGB(255, 255, 0), {40, 120, 240}},
      {RGB(0, 0, 0), {160, 0, 0}},         {RGB(255, 255, 255), {160, 240, 0}},
      {RGB(128, 128, 128), {160, 120, 0}}, {RGB(128, 0, 0), {0, 60, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RgbToHls(c.rgb), c.hls) << std::hex << c.rgb;
    EXPECT_EQ(HlsToRgb(c.hls), c.rgb) << std::hex << c.rgb;
  }
  // Out-of-range parts are clamped, not wrapped.
  EXPECT_EQ(HlsToRgb({500, 400, 999}), HlsToRgb({239, 240, 240}));
  EXPECT_EQ(HlsToRgb({-5, -1, -1}), RGB(0, 0, 0));
}

TEST(ColorDialog, FullOpenTakesTheTypedColourAndWritesTheAddedCustomColourBack) {
  UiSession ui;
  ColorCall call(CC_FULLOPEN | CC_RGBINIT, RGB(10, 20, 30));
  bool ran = false;
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    ran = true;
    // The starting colour fills the edits, HLS on the 0-240 scale.
    const auto start = RgbToHls(RGB(10, 20, 30));
    EXPECT_EQ(EditValue(dialog, COLOR_RED), 10);
    EXPECT_EQ(EditValue(dialog, COLOR_GREEN), 20);
    EXPECT_EQ(EditValue(dialog, COLOR_BLUE), 30);
    EXPECT_EQ(EditValue(dialog, COLOR_HUE), start.hue);
    EXPECT_EQ(EditValue(dialog, COLOR_SAT), start.sat);
    EXPECT_EQ(EditValue(dialog, COLOR_LUM), start.lum);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));

    TypeInto(s, dialog, COLOR_RED, u"200");
    TypeInto(s, dialog, COLOR_GREEN, u"100");
    TypeInto(s, dialog, COLOR_BLUE, u"50");
    const auto typed = RgbToHls(RGB(200, 100, 50));
    EXPECT_EQ(EditValue(dialog, COLOR_HUE), typed.hue);
    EXPECT_EQ(EditValue(dialog, COLOR_SAT), typed.sat);
    EXPECT_EQ(EditValue(dialog, COLOR_LUM), typed.lum);
    // The current colour box shows it.
    RECT r{};
    GetClientRect(GetDlgItem(dialog, COLOR_CURRENT), &r);
    EXPECT_EQ(s.Pixel(GetDlgItem(dialog, COLOR_CURRENT), {r.right / 2, r.bottom / 2}),
              RGB(200, 100, 50));
    ClickMiddle(s, GetDlgItem(dialog, COLOR_ADD));
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_TRUE(ran);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(call.cc.rgbResult, RGB(200, 100, 50));
  EXPECT_EQ(call.custom[0], RGB(200, 100, 50));
  for (int i = 1; i < 16; ++i) EXPECT_EQ(call.custom[i], RGB(i, i, i));
}

TEST(ColorDialog, HueSaturationAndLuminosityEditsSetTheColourAndValuesAreClamped) {
  UiSession ui;
  ColorCall call(CC_FULLOPEN);
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    TypeInto(s, dialog, COLOR_HUE, u"80");
    TypeInto(s, dialog, COLOR_SAT, u"240");
    TypeInto(s, dialog, COLOR_LUM, u"120");
    EXPECT_EQ(EditValue(dialog, COLOR_RED), 0);
    EXPECT_EQ(EditValue(dialog, COLOR_GREEN), 255);
    EXPECT_EQ(EditValue(dialog, COLOR_BLUE), 0);
    TypeInto(s, dialog, COLOR_RED, u"999");
    EXPECT_EQ(EditValue(dialog, COLOR_RED), 255);
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_EQ(call.cc.rgbResult, RGB(255, 255, 0));
}

TEST(ColorDialog, FieldAndLuminosityBarFollowTheMouse) {
  UiSession ui;
  ColorCall call(CC_FULLOPEN | CC_RGBINIT, RGB(128, 128, 128));
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    s.Click(GetDlgItem(dialog, COLOR_RAINBOW), {0, 0});  // hue 0, full saturation
    EXPECT_EQ(EditValue(dialog, COLOR_HUE), 0);
    EXPECT_EQ(EditValue(dialog, COLOR_SAT), 240);
    EXPECT_EQ(EditValue(dialog, COLOR_RED), 255);
    EXPECT_EQ(EditValue(dialog, COLOR_GREEN), 0);
    HWND bar = GetDlgItem(dialog, COLOR_LUMSCROLL);
    RECT r{};
    GetClientRect(bar, &r);
    s.Drag(bar, {2, r.bottom / 2}, {2, r.bottom - 1});  // down to black
    EXPECT_EQ(EditValue(dialog, COLOR_LUM), 0);
    s.Click(bar, {2, 0});
    EXPECT_EQ(EditValue(dialog, COLOR_LUM), 240);
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_EQ(call.cc.rgbResult, RGB(255, 255, 255));
}

TEST(ColorDialog, CancelLeavesTheRecordAlone) {
  UiSession ui;
  ColorCall call(CC_FULLOPEN | CC_RGBINIT, RGB(1, 2, 3));
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    TypeInto(s, dialog, COLOR_RED, u"77");
    ClickMiddle(s, GetDlgItem(dialog, COLOR_ADD));
    s.Key(VK_ESCAPE);
  });
  plat::SetCommDlgExtendedError(CDERR_STRUCTSIZE);
  EXPECT_FALSE(ChooseColorW(&call.cc));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(call.cc.rgbResult, RGB(1, 2, 3));
  EXPECT_EQ(call.custom[0], RGB(0, 0, 0));
}

TEST(ColorDialog, StartsCollapsedAndTheAnswerOpensTheFullPart) {
  UiSession ui;
  ColorCall call(0);
  bool collapsed = false;
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    collapsed = !IsWindowVisible(GetDlgItem(dialog, COLOR_RED)) &&
                !IsWindowVisible(GetDlgItem(dialog, COLOR_RAINBOW)) &&
                IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
    RECT client{}, field{};
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, COLOR_RAINBOW), &field);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&field), 2);
    EXPECT_LT(client.right, field.left);
    plat::test::ColorDialogAnswer(RGB(12, 34, 56))(s, dialog);
  });
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_TRUE(collapsed);
  EXPECT_EQ(call.cc.rgbResult, RGB(12, 34, 56));
}

TEST(ColorDialog, PreventFullOpenPicksTheBasicSwatchAndSelectsTheStartingColour) {
  UiSession ui;
  ColorCall call(CC_PREVENTFULLOPEN | CC_RGBINIT, RGB(5, 5, 5));
  call.custom[3] = RGB(5, 5, 5);
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX)));
    // The starting colour is custom colour 3: its cell carries the frame.
    HWND custom = GetDlgItem(dialog, COLOR_CUSTOM1);
    RECT r{};
    GetClientRect(custom, &r);
    const int w = r.right / 8;
    EXPECT_EQ(s.Pixel(custom, {3 * w + 1, w / 2}), RGB(0, 0, 0));
    EXPECT_NE(s.Pixel(custom, {2 * w + 1, w / 2}), RGB(0, 0, 0));
    plat::test::ColorDialogAnswer(kBasicColors[17])(s, dialog);
  });
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_EQ(call.cc.rgbResult, kBasicColors[17]);
}

UINT_PTR g_hook_init_param = 0;
UINT_PTR RecordingHook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_hook_init_param = static_cast<UINT_PTR>(lParam);
  return 0;
}

TEST(ColorDialog, HookSeesTheRecordAndHelpGoesToTheOwner) {
  UiSession ui;
  HWND owner = ui.CreateTopLevel(u"Owner", DefWindowProcW, {10, 10, 200, 100});
  ColorCall call(CC_ENABLEHOOK | CC_SHOWHELP | CC_FULLOPEN);
  call.cc.hwndOwner = owner;
  call.cc.lpfnHook = RecordingHook;
  ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));
    ui.ClearTrace();
    ClickMiddle(s, GetDlgItem(dialog, pshHelp));
    bool helped = false;
    for (const auto& e : s.Trace(owner))
      helped = helped || (e.message == RegisterWindowMessageW(u"commdlg_help") &&
                          e.lParam == reinterpret_cast<LPARAM>(&call.cc));
    EXPECT_TRUE(helped);
    EndDialog(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ChooseColorW(&call.cc));
  EXPECT_EQ(g_hook_init_param, reinterpret_cast<UINT_PTR>(&call.cc));
  DestroyWindow(owner);
}

TEST(ColorDialog, BadRecordsFailWithTheirError) {
  UiSession ui;
  EXPECT_FALSE(ChooseColorW(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  struct Case {
    const char* what;
    DWORD size;
    DWORD flags;
    bool custom;
    DWORD error;
  } const cases[] = {
      {"zero size", 0, 0, true, CDERR_STRUCTSIZE},
      {"size plus one", sizeof(CHOOSECOLORW) + 1, 0, true, CDERR_STRUCTSIZE},
      {"no custom colours", sizeof(CHOOSECOLORW), 0, false, CDERR_INITIALIZATION},
      {"hook flag without hook", sizeof(CHOOSECOLORW), CC_ENABLEHOOK, true, CDERR_NOHOOK},
      {"template without module", sizeof(CHOOSECOLORW), CC_ENABLETEMPLATE, true, CDERR_NOHINSTANCE},
      {"template handle without memory", sizeof(CHOOSECOLORW), CC_ENABLETEMPLATEHANDLE, true,
       CDERR_NOHINSTANCE},
  };
  for (const Case& c : cases) {
    ColorCall call(c.flags);
    call.cc.lStructSize = c.size;
    if (!c.custom) call.cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorW(&call.cc)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  ColorCall missing(CC_ENABLETEMPLATE);
  missing.cc.hInstance = reinterpret_cast<HWND>(User32());
  missing.cc.lpTemplateName = MAKEINTRESOURCEW(1699);
  EXPECT_FALSE(ChooseColorW(&missing.cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
}

TEST(ColorDialog, OlderRecordSizeAndCallerTemplateRun) {
  UiSession ui;
  ColorCall call(CC_ENABLETEMPLATE | CC_FULLOPEN);
  call.cc.lStructSize = 36;  // what 32-bit callers write
  // The layer's own template named as the caller's: found through the
  // module and name the record gives.
  call.cc.hInstance = reinterpret_cast<HWND>(User32());
  call.cc.lpTemplateName = MAKEINTRESOURCEW(IDD_CHOOSECOLOR);
  plat::test::AnswerColorDialog(ui, RGB(9, 8, 7));
  EXPECT_TRUE(ChooseColorW(&call.cc));
  EXPECT_EQ(call.cc.rgbResult, RGB(9, 8, 7));
}

// The layer's template copied into a block of global memory: whole, it
// makes the dialog; cut short or empty (an empty block once passed the
// size check and was read past its end), it is refused before anything
// reads it.
TEST(ColorDialog, TemplateInMemoryRunsAndATruncatedOneIsRefused) {
  UiSession ui;
  HRSRC found = FindResourceW(User32(), MAKEINTRESOURCEW(IDD_CHOOSECOLOR), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(User32(), found)));
  const DWORD size = SizeofResource(User32(), found);
  for (const DWORD copied : {size, size / 2, DWORD{0}}) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, copied);
    ASSERT_NE(block, nullptr);
    if (copied) {
      std::memcpy(GlobalLock(block), bytes, copied);
      GlobalUnlock(block);
    }
    ColorCall call(CC_ENABLETEMPLATEHANDLE | CC_FULLOPEN);
    call.cc.hInstance = reinterpret_cast<HWND>(block);
    if (copied == size) plat::test::AnswerColorDialog(ui, RGB(40, 50, 60));
    const BOOL ok = ChooseColorW(&call.cc);
    EXPECT_EQ(ok != FALSE, copied == size);
    EXPECT_EQ(CommDlgExtendedError(), copied == size ? 0u : CDERR_LOADRESFAILURE);
    if (ok) {
      EXPECT_EQ(call.cc.rgbResult, RGB(40, 50, 60));
    }
    GlobalFree(block);
  }
}

TEST(ColorDialog, FoundThroughUser32AndFirstScreensMatchTheirPictures) {
  UiSession ui;
  auto* proc = reinterpret_cast<BOOL (*)(CHOOSECOLORW*)>(GetProcAddress(User32(), "ChooseColorW"));
  ASSERT_NE(proc, nullptr);
  struct Case {
    DWORD flags;
    const char* picture;
  } const cases[] = {
      {CC_FULLOPEN | CC_RGBINIT, "color_dialog_full.png"},
      {CC_RGBINIT, "color_dialog_basic.png"},
  };
  for (const Case& c : cases) {
    ColorCall call(c.flags, kBasicColors[9]);
    ui.OnModal(ColorDialogMatch(), [&](UiSession& s, HWND dialog) {
      s.ExpectImageNear(s.Capture(dialog, UiSession::kWindow),
                        std::string(PAGORY_TEST_DATA) + "/" + c.picture, 0);
      EndDialog(dialog, IDCANCEL);
    });
    EXPECT_FALSE(proc(&call.cc));
  }
}

}  // namespace

}  // namespace color_dialog_test
