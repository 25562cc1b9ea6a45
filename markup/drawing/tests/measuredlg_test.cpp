// The measuring window under the headless session: its package texts, the
// rows of each mode, the unit lists and their defaults, the number fields,
// the scale read back, the markup option, and the settings kept between
// openings.
#include <gtest/gtest.h>

#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/ui_test_support.h"
#include "markup/drawing/measure/creader_measuredlg.h"
#include "markup/drawing/measure/reader_measurepack.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

namespace measuredlg_test {
namespace {

using plat::test::UiSession;
using Dlg = CReader_MeasureDlg;

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

struct Measuring : app_test::UiFixture {
  Measuring() { program.SetRegistryKey(u"Tanvik"); }
  CReader_SettingsStore* Store() { return app.GetSettingsStore(); }
  FwApp program{u"Pagory"};
};

std::u16string Text(HWND dialog, int id) {
  char16_t text[128] = {};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

std::u16string Selected(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  char16_t text[64] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(SendMessageW(combo, CB_GETCURSEL, 0, 0)),
               reinterpret_cast<LPARAM>(text));
  return text;
}

RECT RectOf(HWND dialog, int id) {
  RECT rect{};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  return rect;
}

TEST(MeasurePack, TextsAndTheUndoCaption) {
  UiSession ui;
  Measuring f;
  app_test::LanguageDir languages;
  languages.Activate(0);
  EXPECT_EQ(Utf8(Reader_FormatMeasureCaption(&f.app, kReaderMeasureStrCreate,
                                             kReaderMeasureStrDistanceHead)),
            "Create 'Distance'");
  EXPECT_EQ(Utf8(Reader_LoadMeasureString(&f.app, kReaderMeasureStrAreaSubject)),
            "Area Measurement");
  EXPECT_EQ(Utf8(Reader_LoadMeasureString(&f.app, kReaderMeasureStrPageUnits)),
            "pt\ninch\nmm\ncm\np");
  EXPECT_EQ(Utf8(Reader_LoadMeasureString(nullptr, kReaderMeasureStrSquare)), "");
  // Nine pictures, the menu, the window, two string blocks, the cursor
  // group and its image, the version block: four words each.
  CReader_MeasurePackSource source;
  EXPECT_EQ(source.GetDirectoryLength(), 64u);
}

TEST(MeasureDlg, SectionsAndUnitDefaults) {
  struct Case {
    int mode;
    const char* section;
  } sections[] = {
      {0, "Distance"}, {1, "Area"}, {2, "Permmeter"}, {3, "Measuring"}, {-1, "Measuring"}};
  for (const Case& c : sections) EXPECT_EQ(Utf8(Dlg::SectionOf(c.mode)), c.section) << c.mode;
  struct Unit {
    int32_t language;
    int index;
  } units[] = {{49007, 3}, {49014, 3}, {49016, 3}, {49019, 3}, {49033, 3}, {0, 1}, {49008, 1}};
  for (const Unit& u : units) EXPECT_EQ(Dlg::DefaultUnitIndex(u.language), u.index) << u.language;
}

TEST(MeasureDlg, TheRowsOfEachMode) {
  UiSession ui;
  Measuring f;
  struct Case {
    int mode;
    const char* caption;
    bool second_row;
    const char16_t* second_label;
  } cases[] = {{Dlg::kModeDistance, "Distance", false, u"Perimeter:"},
               {Dlg::kModePerimeter, "Perimeter", true, u"Perimeter:"},
               {Dlg::kModeArea, "Area", true, u"Area:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Dlg dialog(&f.app, c.mode);
    ASSERT_TRUE(dialog.CreateFromPack());
    HWND hwnd = dialog.m_hWnd;
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
    char16_t caption[64] = {};
    GetWindowTextW(hwnd, caption, 64);
    EXPECT_EQ(Utf8(CKL_WideString(caption)), c.caption);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(hwnd, Dlg::kIdSecondRowLabel)) != 0, c.second_row);
    EXPECT_EQ(IsWindowVisible(GetDlgItem(hwnd, Dlg::kIdResult)) != 0, c.second_row);
    EXPECT_EQ(Text(hwnd, Dlg::kIdSecondRowLabel), c.second_label);
    const RECT second = RectOf(hwnd, Dlg::kIdSecondRowLabel);
    const RECT angle = RectOf(hwnd, Dlg::kIdAngleLabel);
    if (c.second_row)
      EXPECT_GT(angle.top, second.top);
    else
      EXPECT_EQ(angle.top, second.top);
    // The ratio fields are as high as the lists beside them.
    const RECT field = RectOf(hwnd, Dlg::kIdRatioA), list = RectOf(hwnd, Dlg::kIdPageUnits);
    EXPECT_EQ(field.bottom - field.top, list.bottom - list.top);
    EXPECT_EQ(SendDlgItemMessageW(hwnd, Dlg::kIdPageUnits, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendDlgItemMessageW(hwnd, Dlg::kIdRealUnits, CB_GETCOUNT, 0, 0), 11);
    for (int id = Dlg::kIdDistance; id <= Dlg::kIdExtentY; ++id) EXPECT_EQ(Text(hwnd, id), u"");
    dialog.SaveAndClose();
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

TEST(MeasureDlg, FreshWindowsStartOnTheLanguagesUnit) {
  UiSession ui;
  app_test::LanguageDir languages;
  struct Case {
    int language;
    const char16_t* unit;
  } cases[] = {{49033, u"cm"}, {0, u"inch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    languages.Activate(c.language);
    Measuring f;
    Dlg dialog(&f.app, Dlg::kModeArea);
    ASSERT_TRUE(dialog.CreateFromPack());
    EXPECT_EQ(Selected(dialog.m_hWnd, Dlg::kIdPageUnits), c.unit);
    EXPECT_EQ(Selected(dialog.m_hWnd, Dlg::kIdRealUnits), c.unit);
    EXPECT_EQ(Text(dialog.m_hWnd, Dlg::kIdRatioA), u"1");
    EXPECT_TRUE(dialog.IsMarkupOn());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, Dlg::kIdLabel)));
    // Closed without saving, so the next case starts fresh too.
    dialog.DestroyWindow();
  }
  languages.Activate(0);
}

TEST(MeasureDlg, GetScaleReadsTheFieldsAndUnits) {
  UiSession ui;
  Measuring f;
  Dlg dialog(&f.app, Dlg::kModeDistance);
  ASSERT_TRUE(dialog.CreateFromPack());
  HWND hwnd = dialog.m_hWnd;
  struct Case {
    const char16_t *a, *b;
    int page_unit, real_unit;
    float ea, eb, factor;
    const char* unit;
  } cases[] = {
      {u"2", u"3", 3, 7, 2, 3, 2.54f, "m"},
      {u"1", u"1", 4, 4, 1, 1, 5.9f, "p"},
      {u"1", u"2", 1, 10, 1, 2, 1, ""},  // "custom" labels nothing
      {u"", u"x", 0, 5, 0, 0, 72, "ft"},
  };
  for (const Case& c : cases) {
    SetDlgItemTextW(hwnd, Dlg::kIdRatioA, c.a);
    SetDlgItemTextW(hwnd, Dlg::kIdRatioB, c.b);
    SendDlgItemMessageW(hwnd, Dlg::kIdPageUnits, CB_SETCURSEL, c.page_unit, 0);
    SendDlgItemMessageW(hwnd, Dlg::kIdRealUnits, CB_SETCURSEL, c.real_unit, 0);
    SetDlgItemTextW(hwnd, Dlg::kIdLabel, u"Hall");
    float a = 0, b = 0, factor = 0;
    CKL_WideString unit, label;
    dialog.GetScale(&a, &b, &factor, &unit, &label);
    SCOPED_TRACE(c.unit);
    EXPECT_FLOAT_EQ(a, c.ea);
    EXPECT_FLOAT_EQ(b, c.eb);
    EXPECT_FLOAT_EQ(factor, c.factor);
    EXPECT_EQ(Utf8(unit), c.unit);
    EXPECT_EQ(Utf8(label), "Hall");
  }
  dialog.SaveAndClose();
  // Without a window every output is 1 or empty.
  float a = 0, b = 0, factor = 0;
  CKL_WideString unit = u"x";
  dialog.GetScale(&a, &b, &factor, &unit, nullptr);
  EXPECT_EQ(a + b + factor, 3);
  EXPECT_EQ(Utf8(unit), "");
}

TEST(MeasureDlg, RatioFieldsTakeDigitsAndTheLanguagesSeparator) {
  UiSession ui;
  app_test::LanguageDir languages;
  struct Case {
    int language;
    const char16_t* typed;
    const char16_t* shown;
    float a;
  } cases[] = {{49014, u"1,5.x", u"1,5", 1.5f},
               {0, u"1,5.x", u"15.", 15},
               {0, u"1234567", u"123456", 123456}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    languages.Activate(c.language);
    Measuring f;
    Dlg dialog(&f.app, Dlg::kModeDistance);
    ASSERT_TRUE(dialog.CreateFromPack());
    HWND edit = GetDlgItem(dialog.m_hWnd, Dlg::kIdRatioA);
    SetDlgItemTextW(dialog.m_hWnd, Dlg::kIdRatioA, u"");
    SetFocus(edit);
    ui.Type(c.typed);
    EXPECT_EQ(Text(dialog.m_hWnd, Dlg::kIdRatioA), c.shown);
    EXPECT_FLOAT_EQ(dialog.GetScale().a, c.a);
    dialog.SaveAndClose();
  }
  languages.Activate(0);
}

TEST(MeasureDlg, SettingsLastUntilTheNextOpening) {
  UiSession ui;
  Measuring f;
  {
    Dlg dialog(&f.app, Dlg::kModeDistance);
    ASSERT_TRUE(dialog.CreateFromPack());
    HWND hwnd = dialog.m_hWnd;
    SetWindowPos(hwnd, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetDlgItemTextW(hwnd, Dlg::kIdRatioA, u"2");
    SendDlgItemMessageW(hwnd, Dlg::kIdRealUnits, CB_SETCURSEL, 5, 0);
    SetDlgItemTextW(hwnd, Dlg::kIdLabel, u"Wall");
    // Clearing the check box turns the markup off and disables the label.
    HWND check = GetDlgItem(hwnd, Dlg::kIdMarkup);
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_FALSE(dialog.IsMarkupOn());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, Dlg::kIdLabel)));
    // Enter and Esc leave the window open; the close box saves and closes.
    SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
    SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
  }
  CReader_SettingsStore* store = f.Store();
  EXPECT_EQ(Utf8(store->ReadString(u"Distance", u"Position", u"")), "40,30");
  EXPECT_EQ(Utf8(store->ReadString(u"Distance", u"ScaleRatioNum0", u"")), "2");
  EXPECT_EQ(Utf8(store->ReadString(u"Distance", u"ScaleRatioUINT11", u"")), "ft");
  EXPECT_EQ(store->ReadInt(u"Distance", u"ScaleRatioUINT1", 99), 5u);
  EXPECT_EQ(store->ReadInt(u"Distance", u"Markup", 99), 0u);
  // Another mode keeps its own section.
  EXPECT_EQ(Utf8(store->ReadString(u"Permmeter", u"Position", u"(none)")), "(none)");

  Dlg again(&f.app, Dlg::kModeDistance);
  ASSERT_TRUE(again.CreateFromPack());
  RECT rect{};
  GetWindowRect(again.m_hWnd, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(Text(again.m_hWnd, Dlg::kIdRatioA), u"2");
  EXPECT_EQ(Selected(again.m_hWnd, Dlg::kIdRealUnits), u"ft");
  EXPECT_EQ(Text(again.m_hWnd, Dlg::kIdLabel), u"Wall");
  EXPECT_FALSE(again.IsMarkupOn());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(again.m_hWnd, Dlg::kIdLabel)));
  again.SaveAndClose();

  // A position off the screen comes back onto it.
  store->WriteString(u"Distance", u"Position", u"-50,-20");
  Dlg off(&f.app, Dlg::kModeDistance);
  ASSERT_TRUE(off.CreateFromPack());
  GetWindowRect(off.m_hWnd, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  off.SaveAndClose();
  store->WriteString(u"Distance", u"Position", u"100000,100000");
  Dlg far(&f.app, Dlg::kModeDistance);
  ASSERT_TRUE(far.CreateFromPack());
  GetWindowRect(far.m_hWnd, &rect);
  EXPECT_LE(rect.right, GetSystemMetrics(SM_CXFULLSCREEN));
  EXPECT_LE(rect.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
  far.SaveAndClose();
}

}  // namespace
}  // namespace measuredlg_test
