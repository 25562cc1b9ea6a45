// The font dialog driven through the session: faces from the layer's
// enumeration and the alias table, the result record, starting from a
// LOGFONTW, the checks OK makes, the flags and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/font_faces.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"

namespace font_dialog_test {

namespace {

using plat::commdlg::CollectFontFaces;
using plat::commdlg::FindFontFace;
using plat::commdlg::FontFace;
using plat::test::UiSession;

HMODULE User32() { return GetModuleHandleW(u"user32.dll"); }

plat::test::WindowMatch FontDialogMatch() {
  return plat::test::FromTemplate(IDD_CHOOSEFONT, User32());
}

std::u16string Text(HWND dialog, int id) {
  WCHAR buffer[128] = {};
  GetDlgItemTextW(dialog, id, buffer, 128);
  return buffer;
}

void ClickMiddle(UiSession& ui, HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ui.Click(control, {r.right / 2, r.bottom / 2});
}

// Types into a combo box's edit as a user would.
void TypeInto(UiSession& ui, HWND dialog, int combo, const std::u16string& text) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(dialog, combo), &info));
  ClickMiddle(ui, info.hwndItem);
  SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
  ui.Type(text);
}

// Clicks an item of a simple combo box's list.
void ClickListItem(UiSession& ui, HWND dialog, int combo, const std::u16string& item) {
  HWND box = GetDlgItem(dialog, combo);
  const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(item.c_str()));
  ASSERT_NE(index, CB_ERR) << "no item in combo " << combo;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(box, &info));
  SendMessageW(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  RECT r{};
  SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&r));
  ui.Click(info.hwndList, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

struct FontCall {
  LOGFONTW lf{};
  WCHAR style[LF_FACESIZE] = {};
  CHOOSEFONTW cf{};
  explicit FontCall(DWORD flags) {
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = flags;
    cf.lpszStyle = style;
  }
};

TEST(FontFaces, InstalledFamiliesAndAliasNamesUnderTheFlags) {
  UiSession ui;
  HDC dc = GetDC(nullptr);
  const auto all = CollectFontFaces(dc, CF_SCREENFONTS, DEFAULT_CHARSET);
  for (const char16_t* name : {u"Arial", u"Times New Roman", u"Courier New", u"Liberation Sans"})
    EXPECT_GE(FindFontFace(all, name), 0)
        << std::string(name, name + std::char_traits<char16_t>::length(name)).c_str();
  EXPECT_GE(FindFontFace(all, u"ARIAL"), 0);
  const FontFace& arial = all[static_cast<size_t>(FindFontFace(all, u"Arial"))];
  EXPECT_TRUE(arial.alias);
  EXPECT_FALSE(arial.fixed_pitch);
  EXPECT_FALSE(arial.scripts.empty());
  for (const FontFace& f : all) EXPECT_NE(f.name[0], u'@');

  const auto fixed = CollectFontFaces(dc, CF_SCREENFONTS | CF_FIXEDPITCHONLY, DEFAULT_CHARSET);
  EXPECT_GE(FindFontFace(fixed, u"Courier New"), 0);
  EXPECT_EQ(FindFontFace(fixed, u"Arial"), -1);
  for (const FontFace& f : fixed) EXPECT_TRUE(f.fixed_pitch);
  EXPECT_LT(fixed.size(), all.size());

  // A script no pinned face has leaves nothing.
  EXPECT_TRUE(CollectFontFaces(dc, CF_SCREENFONTS | CF_SELECTSCRIPT, MAC_CHARSET).empty());
  ReleaseDC(nullptr, dc);
}

TEST(FontDialog, ScreenFontsWithEffectsReturnTheChosenFaceSizeAndColour) {
  UiSession ui;
  FontCall call(CF_SCREENFONTS | CF_EFFECTS);
  ASSERT_EQ(call.cf.Flags, 0x101u);
  bool ran = false;
  ui.OnModal(FontDialogMatch(), [&](UiSession& s, HWND dialog) {
    ran = true;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, cmb4)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, psh3)));
    ClickListItem(s, dialog, cmb1, u"Arial");
    EXPECT_EQ(Text(dialog, cmb1), u"Arial");
    EXPECT_GT(SendDlgItemMessageW(dialog, cmb5, CB_GETCOUNT, 0, 0), 0);
    TypeInto(s, dialog, cmb3, u"12");
    ClickMiddle(s, GetDlgItem(dialog, chx2));  // underline
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, cmb4)), TRUE);
    for (int i = 0; i < 9; ++i) s.Key(VK_DOWN);  // Black to Red
    EXPECT_EQ(Text(dialog, cmb4), u"Red");
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  });
  ASSERT_TRUE(ChooseFontW(&call.cf));
  EXPECT_TRUE(ran);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::u16string(call.lf.lfFaceName), u"Arial");
  EXPECT_EQ(call.lf.lfHeight, -16);
  EXPECT_EQ(call.cf.iPointSize, 120);
  EXPECT_EQ(call.cf.rgbColors, RGB(255, 0, 0));
  EXPECT_EQ(call.lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(call.lf.lfItalic, 0);
  EXPECT_EQ(call.lf.lfUnderline, 1);
  EXPECT_EQ(call.lf.lfStrikeOut, 0);
  EXPECT_EQ(call.lf.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(call.lf.lfPitchAndFamily & 3, VARIABLE_PITCH);
  EXPECT_EQ(call.cf.nFontType, REGULAR_FONTTYPE | SCREEN_FONTTYPE);
}

TEST(FontDialog, StartsFromTheCallersLogfontAndStyle) {
  UiSession ui;
  FontCall call(CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_USESTYLE);
  std::u16string face = u"Courier New";
  std::copy(face.begin(), face.end(), call.lf.lfFaceName);
  call.lf.lfHeight = -20;
  call.lf.lfWeight = FW_BOLD;
  call.lf.lfItalic = 1;
  call.lf.lfStrikeOut = 1;
  call.cf.rgbColors = RGB(0, 0, 128);
  ui.OnModal(FontDialogMatch(), [&](UiSession& s, HWND dialog) {
    EXPECT_EQ(Text(dialog, cmb1), u"Courier New");
    EXPECT_EQ(Text(dialog, cmb2), u"Bold Italic");
    EXPECT_EQ(Text(dialog, cmb3), u"15");
    EXPECT_EQ(Text(dialog, cmb4), u"Navy");
    EXPECT_EQ(IsDlgButtonChecked(dialog, chx1), static_cast<UINT>(BST_CHECKED));
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  });
  ASSERT_TRUE(ChooseFontW(&call.cf));
  EXPECT_EQ(std::u16string(call.lf.lfFaceName), u"Courier New");
  EXPECT_EQ(call.lf.lfHeight, -20);
  EXPECT_EQ(call.cf.iPointSize, 150);
  EXPECT_EQ(call.lf.lfWeight, FW_BOLD);
  EXPECT_EQ(call.lf.lfStrikeOut, 1);
  EXPECT_EQ(call.lf.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_EQ(call.cf.nFontType, BOLD_FONTTYPE | ITALIC_FONTTYPE | SCREEN_FONTTYPE);
  EXPECT_EQ(std::u16string(call.style), u"Bold Italic");
  EXPECT_EQ(call.cf.rgbColors, RGB(0, 0, 128));
}

TEST(FontDialog, OkChecksTheTypedValues) {
  struct Case {
    const char* what;
    DWORD flags;
    std::u16string face, style, size;
    std::u16string message;  // empty: accepted
    int tenths;
  } const cases[] = {
      {"unknown face, forced", CF_FORCEFONTEXIST, u"No Such Face", u"Regular", u"10",
       u"There is no font with that name.\nChoose a font from the list of fonts.", 0},
      {"empty face", 0, u"", u"Regular", u"10",
       u"There is no font with that name.\nChoose a font from the list of fonts.", 0},
      {"unknown style, forced", CF_FORCEFONTEXIST, u"Arial", u"Heavy", u"10",
       u"There is no style of this font by that name.\nChoose a style from the list of styles.", 0},
      {"size not a number", 0, u"Arial", u"Regular", u"big", u"Size must be a number.", 0},
      {"size below the limit", CF_LIMITSIZE, u"Arial", u"Regular", u"7",
       u"Size must be between 8 and 12 points.", 0},
      {"size above the limit", CF_LIMITSIZE, u"Arial", u"Regular", u"12.5",
       u"Size must be between 8 and 12 points.", 0},
      {"unknown face, not forced", 0, u"My Own Face", u"Regular", u"10", u"", 100},
      {"half points", 0, u"Arial", u"Italic", u"10.5", u"", 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiSession ui;
    FontCall call(CF_SCREENFONTS | c.flags);
    call.cf.nSizeMin = 8;
    call.cf.nSizeMax = 12;
    const size_t boxes_before = plat::test::MessageBoxes(ui).size();
    ui.OnModal(FontDialogMatch(), [&](UiSession& s, HWND dialog) {
      for (auto [id, text] : {std::pair{cmb1, c.face}, {cmb2, c.style}, {cmb3, c.size}})
        plat::test::SetItemText(id, text)(s, dialog);
      if (!c.message.empty()) plat::test::AnswerMessageBox(s, {.text = c.message}, IDOK);
      ClickMiddle(s, GetDlgItem(dialog, IDOK));
      // A refused OK leaves the dialog running: Cancel then ends it.
      if (!c.message.empty()) ClickMiddle(s, GetDlgItem(dialog, IDCANCEL));
    });
    const BOOL ok = ChooseFontW(&call.cf);
    EXPECT_EQ(ok != FALSE, c.message.empty());
    if (ok) {
      EXPECT_EQ(std::u16string(call.lf.lfFaceName), c.face);
      EXPECT_EQ(call.cf.iPointSize, c.tenths);
      EXPECT_EQ(call.lf.lfHeight, -((c.tenths * 96 + 360) / 720));
    }
    const auto boxes = plat::test::MessageBoxes(ui);
    ASSERT_EQ(boxes.size() - boxes_before, c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(boxes.back().caption, u"Font");
    }
  }
}

TEST(FontDialog, FlagsShapeTheDialog) {
  struct Case {
    DWORD flags;
    int id;
    bool visible;
    bool enabled;
  } const cases[] = {
      {CF_SCREENFONTS, chx1, false, true},
      {CF_SCREENFONTS, cmb4, false, true},
      {CF_SCREENFONTS | CF_EFFECTS, chx1, true, true},
      {CF_SCREENFONTS | CF_APPLY, psh3, true, true},
      {CF_SCREENFONTS | CF_SHOWHELP, pshHelp, true, true},
      {CF_SCREENFONTS | CF_NOSCRIPTSEL, cmb5, true, false},
  };
  for (const Case& c : cases) {
    UiSession ui;
    FontCall call(c.flags);
    ui.OnModal(FontDialogMatch(), [&](UiSession&, HWND dialog) {
      HWND item = GetDlgItem(dialog, c.id);
      EXPECT_EQ(IsWindowVisible(item) != FALSE, c.visible) << std::hex << c.flags << " " << c.id;
      EXPECT_EQ(IsWindowEnabled(item) != FALSE, c.enabled) << std::hex << c.flags << " " << c.id;
      plat::test::SetItemText(cmb1, u"Arial")(ui, dialog);
      plat::test::SetItemText(cmb3, u"9")(ui, dialog);
      plat::test::PressButton(IDOK)(ui, dialog);
    });
    EXPECT_TRUE(ChooseFontW(&call.cf));
    if (c.flags & CF_NOSCRIPTSEL) {
      EXPECT_EQ(call.lf.lfCharSet, DEFAULT_CHARSET);
    }
  }
}

UINT_PTR g_font_hook_param = 0;
UINT_PTR FontHook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_font_hook_param = static_cast<UINT_PTR>(lParam);
  return 0;
}

// Printer faces are the screen's; the height follows the printer's
// resolution and the type says printer.
TEST(FontDialog, PrinterFontsTakeTheirHeightFromTheDevice) {
  UiSession ui;
  HDC printer = CreateCompatibleDC(nullptr);
  plat::DeviceInfo info;
  info.technology = DT_RASPRINTER;
  info.dpi_x = info.dpi_y = 300;
  ASSERT_TRUE(plat::SetDCDeviceInfo(printer, info));
  FontCall call(CF_PRINTERFONTS);
  call.cf.hDC = printer;
  ui.OnModal(
      FontDialogMatch(),
      plat::test::Steps({plat::test::SetItemText(cmb1, u"Times New Roman"),
                         plat::test::SetItemText(cmb3, u"12"), plat::test::PressButton(IDOK)}));
  ASSERT_TRUE(ChooseFontW(&call.cf));
  EXPECT_EQ(call.lf.lfHeight, -50);
  EXPECT_EQ(call.cf.iPointSize, 120);
  EXPECT_EQ(call.cf.nFontType, REGULAR_FONTTYPE | PRINTER_FONTTYPE);
  DeleteDC(printer);
}

TEST(FontDialog, CallerTemplateAndHookSeeTheRecordAndTheCurrentFont) {
  UiSession ui;
  // The layer's template named as the caller's one, found through the
  // record's module and name.
  FontCall call(CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_ENABLETEMPLATE);
  call.cf.hInstance = User32();
  call.cf.lpTemplateName = MAKEINTRESOURCEW(IDD_CHOOSEFONT);
  std::u16string face = u"Times New Roman";
  std::copy(face.begin(), face.end(), call.lf.lfFaceName);
  call.lf.lfHeight = -32;
  call.cf.lpfnHook = FontHook;
  call.cf.lCustData = 77;
  ui.OnModal(FontDialogMatch(), [&](UiSession& s, HWND dialog) {
    LOGFONTW now{};
    SendMessageW(dialog, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&now));
    EXPECT_EQ(std::u16string(now.lfFaceName), u"Times New Roman");
    EXPECT_EQ(now.lfHeight, -32);
    s.Key(VK_ESCAPE);
  });
  EXPECT_FALSE(ChooseFontW(&call.cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(g_font_hook_param, reinterpret_cast<UINT_PTR>(&call.cf));
  EXPECT_EQ(call.lf.lfHeight, -32);  // Cancel writes nothing
}

TEST(FontDialog, BadRecordsFailWithTheirError) {
  UiSession ui;
  EXPECT_FALSE(ChooseFontW(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  struct Case {
    const char* what;
    DWORD size;
    DWORD flags;
    bool logfont, style;
    int min, max;
    DWORD error;
  } const cases[] = {
      {"size 0", 0, CF_SCREENFONTS, true, true, 0, 0, CDERR_STRUCTSIZE},
      {"no LOGFONTW", sizeof(CHOOSEFONTW), CF_SCREENFONTS, false, true, 0, 0, CDERR_INITIALIZATION},
      {"style flag without buffer", sizeof(CHOOSEFONTW), CF_USESTYLE, true, false, 0, 0,
       CDERR_INITIALIZATION},
      {"limits reversed", sizeof(CHOOSEFONTW), CF_LIMITSIZE, true, true, 12, 8,
       CFERR_MAXLESSTHANMIN},
      {"hook flag without hook", sizeof(CHOOSEFONTW), CF_ENABLEHOOK, true, true, 0, 0,
       CDERR_NOHOOK},
      {"template without module", sizeof(CHOOSEFONTW), CF_ENABLETEMPLATE, true, true, 0, 0,
       CDERR_NOHINSTANCE},
  };
  for (const Case& c : cases) {
    FontCall call(c.flags);
    call.cf.lStructSize = c.size;
    if (!c.logfont) call.cf.lpLogFont = nullptr;
    if (!c.style) call.cf.lpszStyle = nullptr;
    call.cf.nSizeMin = c.min;
    call.cf.nSizeMax = c.max;
    EXPECT_FALSE(ChooseFontW(&call.cf)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
}

TEST(FontDialog, NoFacesAtAllFailsWithNoFonts) {
  UiSession ui;
  // A font configuration with no font folder.
  const std::string conf = ui.SessionFolder() + "/empty-fonts.conf";
  FILE* f = std::fopen(conf.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(
      "<?xml version=\"1.0\"?>\n<fontconfig>\n"
      "  <cachedir>/tmp/plat-session-fc-cache</cachedir>\n</fontconfig>\n",
      f);
  std::fclose(f);
  const std::string pinned = std::getenv("FONTCONFIG_FILE");
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  plat::ResetFontMapper();
  FontCall call(CF_SCREENFONTS);
  const BOOL ok = ChooseFontW(&call.cf);
  const DWORD error = CommDlgExtendedError();
  setenv("FONTCONFIG_FILE", pinned.c_str(), 1);
  plat::ResetFontMapper();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, CFERR_NOFONTS);
}

TEST(FontDialog, OlderRecordSizeFoundThroughUser32AndFirstScreenMatchesItsPicture) {
  UiSession ui;
  auto* proc = reinterpret_cast<BOOL (*)(CHOOSEFONTW*)>(GetProcAddress(User32(), "ChooseFontW"));
  ASSERT_NE(proc, nullptr);
  FontCall call(CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);
  call.cf.lStructSize = 60;  // what 32-bit callers write
  std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), call.lf.lfFaceName);
  call.lf.lfHeight = -16;
  ui.OnModal(FontDialogMatch(), [&](UiSession& s, HWND dialog) {
    s.ExpectImageNear(s.Capture(dialog, UiSession::kWindow),
                      std::string(PAGORY_TEST_DATA) + "/font_dialog_first.png", 0);
    s.Key(VK_ESCAPE);
  });
  EXPECT_FALSE(proc(&call.cf));
}

TEST(CommonDialogTemplates, ColourAndFontTemplatesHaveNoFindings) {
  UiSession ui;
  std::istringstream report(plat::test::CheckDialogTemplates(User32()));
  std::string line;
  while (std::getline(report, line)) {
    const bool ours = line.rfind(std::to_string(IDD_CHOOSECOLOR) + ":", 0) == 0 ||
                      line.rfind(std::to_string(IDD_CHOOSEFONT) + ":", 0) == 0;
    EXPECT_FALSE(ours) << line;
  }
}

}  // namespace

}  // namespace font_dialog_test
