// The range edits of the spacing, scale and leading dialogs: filtering,
// separators, range messages and clamping, in English and with a comma
// language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/base/tests/toolbar_test_support.h"
#include "markup/base/toolbar/creader_formatdialogs.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace toolbar_dialogs_test {
namespace {

using toolbar_test::ToolbarSetup;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[512] = {};
  const int length = GetWindowTextW(hwnd, buffer, 512);
  return std::u16string(buffer, length > 0 ? length : 0);
}

// Every message box during the test: the texts of its children, then
// closed.
struct MessageBoxes {
  explicit MessageBoxes(plat::test::UiSession& ui, HWND* dialog) {
    plat::test::WindowMatch match;
    match.predicate = [dialog](HWND hwnd) { return hwnd != *dialog; };
    ui.OnModal(
        match,
        [this](plat::test::UiSession&, HWND hwnd) {
          std::u16string texts;
          for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            texts += TextOf(child) + u"|";
          shown.push_back(texts);
          PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        },
        false);
  }
  std::vector<std::u16string> shown;
};

struct Typing {
  const char* name;
  int dialog;  // 0 spacing, 1 scale, 2 leading
  float initial;
  const char16_t* typed;
  const char16_t* field;    // what the field holds afterwards
  float value;              // the dialog's value after OK
  const char16_t* message;  // part of the message shown, or null
};

TEST(FormatDialogs, TheRangeEditsFilterParseReportAndClamp) {
  const Typing cases[] = {
      {"letters go at once", 0, 0, u"1a2b", u"12", 12, nullptr},
      {"above the spacing range", 0, 0, u"40", u"32.00", 32,
       u"Sorry, values must be between 0.00 and 32.00."},
      {"the second full stop goes", 0, 0, u"1.2.5", u"1.25", 1.25f, nullptr},
      {"a lone separator reads 0", 0, 5, u".", u".", 0, nullptr},
      {"the scale takes no full stop", 1, 100, u"1.5", u"15", 15, nullptr},
      {"above the scale range", 1, 100, u"1234", u"999", 999,
       u"Sorry, values must be between 0 and 999."},
      {"the leading shows no messages", 2, 0, u"1000", u"999.00", 999, nullptr},
      {"the leading keeps an in-range number", 2, 0, u"40", u"40", 40, nullptr},
  };
  for (const Typing& c : cases) {
    SCOPED_TRACE(c.name);
    plat::test::UiSession ui;
    ToolbarSetup f(ui, false, false);
    CReader_CharSpacingDialog spacing(&f.app, nullptr);
    CReader_HorzScaleDialog scale(&f.app, nullptr);
    CReader_LineLeadingDialog leading(&f.app, nullptr);
    spacing.SetValue(c.initial);
    scale.SetValue(static_cast<int32_t>(c.initial));
    leading.SetValue(c.initial);
    const int edits[] = {26051, 26058, 26065};
    const int oks[] = {26054, 26061, 26066};
    const char16_t* captions[] = {u"Character Spacing", u"Horizontal Scale", u"Line leading"};
    HWND dialog_window = nullptr;
    std::u16string field;
    plat::test::WindowMatch match;
    match.caption = captions[c.dialog];
    ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
      dialog_window = hwnd;
      HWND edit = GetDlgItem(hwnd, edits[c.dialog]);
      SetFocus(edit);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      session.Type(c.typed);
      field = TextOf(edit);
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(oks[c.dialog], BN_CLICKED), 0);
    });
    MessageBoxes boxes(ui, &dialog_window);
    INT_PTR result = 0;
    float value = 0;
    if (c.dialog == 0) {
      result = spacing.DoModal();
      value = spacing.GetValue();
    } else if (c.dialog == 1) {
      result = scale.DoModal();
      value = static_cast<float>(scale.GetValue());
    } else {
      result = leading.DoModal();
      value = leading.GetValue();
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(field, c.field);
    EXPECT_FLOAT_EQ(value, c.value);
    if (c.message) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_NE(boxes.shown[0].find(c.message), std::u16string::npos);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
}

TEST(FormatDialogs, ACommaLanguageShowsAndTypesCommasAndKeepsTheMessagesOwnComma) {
  plat::test::UiSession ui;
  app_test::LanguageDir languages;
  languages.Activate(49014, "<Item id=\"1\" text=\"x\"/>");
  {
    ToolbarSetup f(ui, false, false);
    CReader_CharSpacingDialog spacing(&f.app, nullptr);
    spacing.SetValue(1.5f);
    HWND dialog_window = nullptr;
    std::u16string shown_first, after_comma, after_stop, after_range;
    plat::test::WindowMatch match;
    match.caption = u"Character Spacing";
    ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
      dialog_window = hwnd;
      HWND edit = GetDlgItem(hwnd, 26051);
      shown_first = TextOf(edit);
      SetFocus(edit);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      session.Type(u"2,5.");
      after_comma = TextOf(edit);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      session.Type(u"40");
      after_range = TextOf(edit);
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(26055, BN_CLICKED), 0);
    });
    MessageBoxes boxes(ui, &dialog_window);
    EXPECT_EQ(spacing.DoModal(), IDCANCEL);
    EXPECT_EQ(spacing.GetValue(), 1.5f);  // cancelled
    EXPECT_EQ(shown_first, u"1,50");
    EXPECT_EQ(after_comma, u"2,5");  // the full stop is no separator here
    EXPECT_EQ(after_range, u"32,00");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find(u"Sorry, values must be between 0,00 and 32,00."),
              std::u16string::npos)
        << std::string(boxes.shown[0].begin(), boxes.shown[0].end());
  }
  languages.Activate(0);
}

}  // namespace
}  // namespace toolbar_dialogs_test

namespace toolbar_dialogs_test {
namespace {

// A document whose view is only asked whether it exists.
class ViewDocument : public app_test::FakeDocument {
 public:
  CReader_DocView* GetCurrentView() override { return reinterpret_cast<CReader_DocView*>(this); }
};

// The dark pixels' left and right edges in the box (-1, -1: none).
std::pair<int, int> DarkSpan(const plat::Image& image) {
  int left = -1, right = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.At(x, y);
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      if (r + g + b >= 200) continue;
      if (left < 0 || x < left) left = x;
      if (x > right) right = x;
    }
  }
  return {left, right};
}

// The preview box's dark span after typing text into the dialog's field.
template <typename Dialog>
std::pair<int, int> PreviewAfter(plat::test::UiSession& ui, Dialog& dialog, const char* caption,
                                 int edit_id, int box_id, const char16_t* typed) {
  std::pair<int, int> span{-2, -2};
  plat::test::WindowMatch match;
  match.caption = std::u16string(caption, caption + std::char_traits<char>::length(caption));
  ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
    HWND edit = GetDlgItem(hwnd, edit_id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    session.Type(typed);
    session.RunUntilIdle();
    HWND box = GetDlgItem(hwnd, box_id);
    plat::Image image = session.Capture(box);
    // The group box's own frame and caption stay out: rows and columns
    // well inside it.
    plat::Image inner;
    inner.width = image.width - 16;
    inner.height = image.height - 24;
    for (int y = 16; y < image.height - 8; ++y)
      for (int x = 8; x < image.width - 8; ++x) inner.pixels.push_back(image.At(x, y));
    span = DarkSpan(inner);
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  dialog.DoModal();
  return span;
}

// The graphics engine and the page module the preview's standard font
// comes from, as the program starts them.
struct CoreModules {
  CoreModules() {
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    made = true;
  }
  ~CoreModules() {
    if (made) CPDF_ModuleRegistry::DestroyInstance();
  }
  bool made = false;
};

TEST(FormatDialogs, TheSpacingPreviewGrowsToTheRightAndTheScalePreviewStaysCentred) {
  plat::test::UiSession ui;
  CoreModules core;
  ToolbarSetup f(ui, false, false);
  ViewDocument document;
  f.app.SetActiveDocument(&document);
  CReader_CharSpacingDialog narrow(&f.app, nullptr), wide(&f.app, nullptr);
  const auto zero = PreviewAfter(ui, narrow, "Character Spacing", 26051, 26053, u"0");
  const auto ten = PreviewAfter(ui, wide, "Character Spacing", 26051, 26053, u"10");
  ASSERT_GE(zero.first, 0);
  ASSERT_GE(ten.first, 0);
  EXPECT_NEAR(ten.first, zero.first, 1);
  EXPECT_GT(ten.second, zero.second + 40);  // five gaps of 10 points

  CReader_HorzScaleDialog normal(&f.app, nullptr), doubled(&f.app, nullptr);
  const auto hundred = PreviewAfter(ui, normal, "Horizontal Scale", 26058, 26060, u"100");
  const auto two_hundred = PreviewAfter(ui, doubled, "Horizontal Scale", 26058, 26060, u"200");
  ASSERT_GE(hundred.first, 0);
  ASSERT_GE(two_hundred.first, 0);
  const int w100 = hundred.second - hundred.first, w200 = two_hundred.second - two_hundred.first;
  EXPECT_NEAR(w200, 2 * w100, 6);
  EXPECT_NEAR(hundred.first + hundred.second, two_hundred.first + two_hundred.second, 3);

  // Without a document the box stays empty.
  f.app.SetActiveDocument(nullptr);
  CReader_CharSpacingDialog empty(&f.app, nullptr);
  const auto none = PreviewAfter(ui, empty, "Character Spacing", 26051, 26053, u"5");
  EXPECT_EQ(none.first, -1);
}

}  // namespace
}  // namespace toolbar_dialogs_test
