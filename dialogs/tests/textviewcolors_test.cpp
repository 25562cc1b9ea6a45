// The text viewer's colour dialog: sliders and edits kept together, the
// channel range, the sample and swatches, and OK writing the two colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgtextviewcolors.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace textviewcolors_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;
using Dlg = CReader_DlgTextViewColors;

constexpr COLORREF kText = RGB(10, 20, 30);
constexpr COLORREF kBack = RGB(200, 210, 220);

class TextViewColorsTest : public testing::Test {
 protected:
  // The process-wide run-time state makes the text viewer's font when it is
  // first asked for: before any session counts the objects left behind.
  static void SetUpTestSuite() { Reader_GetRuntimeState(); }
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
    saved_text = Reader_GetRuntimeState().clrTextViewText;
    saved_back = Reader_GetRuntimeState().clrTextViewBack;
    Reader_GetRuntimeState().clrTextViewText = kText;
    Reader_GetRuntimeState().clrTextViewBack = kBack;
  }
  void TearDown() override {
    Reader_GetRuntimeState().clrTextViewText = saved_text;
    Reader_GetRuntimeState().clrTextViewBack = saved_back;
    Reader_SetApp(nullptr);
  }
  std::vector<std::string> Boxes(size_t first) {
    std::vector<std::string> out;
    const auto boxes = plat::test::MessageBoxes(ui);
    for (size_t i = first; i < boxes.size(); ++i)
      out.push_back(std::string(boxes[i].text.begin(), boxes[i].text.end()));
    return out;
  }
  static int Slider(HWND dialog, int channel) {
    return static_cast<int>(
        ::SendDlgItemMessageW(dialog, Dlg::kSliders[channel], TBM_GETPOS, 0, 0));
  }
  static std::u16string Edit(HWND dialog, int channel) {
    char16_t buffer[16] = {};
    ::GetDlgItemTextW(dialog, Dlg::kEdits[channel], buffer, 16);
    return buffer;
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
  COLORREF saved_text = 0;
  COLORREF saved_back = 0;
};

TEST_F(TextViewColorsTest, StartsFromTheViewersColours) {
  std::vector<int> sliders;
  std::vector<std::u16string> edits;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    for (int i = 0; i < 6; ++i) {
      sliders.push_back(Slider(dialog, i));
      edits.push_back(Edit(dialog, i));
    }
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  Dlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(sliders, (std::vector<int>{10, 20, 30, 200, 210, 220}));
  EXPECT_EQ(edits, (std::vector<std::u16string>{u"10", u"20", u"30", u"200", u"210", u"220"}));
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewText, kText);
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewBack, kBack);
}

TEST_F(TextViewColorsTest, EditsMoveTheirSliderOnlyWithinRange) {
  const struct {
    const char* label;
    int channel;
    const char16_t* text;
    int slider_after;
    bool message;
  } cases[] = {
      {"green in range", 1, u"128", 128, false}, {"background blue 0", 5, u"0", 0, false},
      {"300 refused", 0, u"300", 10, true},      {"cleared", 3, u"", 200, true},
      {"not a number", 4, u"2x", 210, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const size_t first = plat::test::MessageBoxes(ui).size();
    if (c.message) plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
    int slider = -1;
    ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
      plat::test::SetItemText(Dlg::kEdits[c.channel], c.text)(s, dialog);
      slider = Slider(dialog, c.channel);
      plat::test::PressButton(IDCANCEL)(s, dialog);
    });
    Dlg dialog;
    dialog.DoModal();
    EXPECT_EQ(slider, c.slider_after);
    if (c.message) {
      EXPECT_EQ(Boxes(first), std::vector<std::string>{"Please enter a number between 0-255!"});
    } else {
      EXPECT_TRUE(Boxes(first).empty());
    }
    // Cancel keeps the viewer's colours.
    EXPECT_EQ(Reader_GetRuntimeState().clrTextViewText, kText);
  }
}

TEST_F(TextViewColorsTest, SliderMovesFillTheEditsAndRepaint) {
  std::u16string edit;
  COLORREF sample = 0, swatch = 0, swatch_other = 0;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    const HWND slider = ::GetDlgItem(dialog, Dlg::kSliders[3]);  // background red
    ::SendMessageW(slider, TBM_SETPOS, TRUE, 40);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40),
                   reinterpret_cast<LPARAM>(slider));
    s.RunUntilIdle();
    edit = Edit(dialog, 3);
    const auto centre_of = [&](int id) {
      RECT r = {};
      ::GetWindowRect(::GetDlgItem(dialog, id), &r);
      ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
      return POINT{r.left + 3, r.bottom - 3};
    };
    sample = s.Pixel(dialog, centre_of(Dlg::kSample));
    swatch = s.Pixel(dialog, centre_of(Dlg::kSwatches[3]));
    swatch_other = s.Pixel(dialog, centre_of(Dlg::kSwatches[1]));
    plat::test::PressButton(IDOK)(s, dialog);
  });
  Dlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(edit, u"40");
  EXPECT_EQ(sample, RGB(40, 210, 220));
  EXPECT_EQ(swatch, RGB(40, 0, 0));
  EXPECT_EQ(swatch_other, RGB(0, 20, 0));
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewText, kText);
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewBack, RGB(40, 210, 220));
}

TEST_F(TextViewColorsTest, OkWritesBothColoursOrStaysOnABadEdit) {
  // A bad edit blocks OK; once mended, OK takes every edit.
  const size_t first = plat::test::MessageBoxes(ui).size();
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  bool stayed = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    plat::test::SetItemText(Dlg::kEdits[2], u"99")(s, dialog);
    plat::test::SetItemText(Dlg::kEdits[4], u"256")(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
    s.RunUntilIdle();
    stayed = ::IsWindowVisible(dialog);
    plat::test::SetItemText(Dlg::kEdits[4], u"7")(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  Dlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Boxes(first), (std::vector<std::string>{"Please enter a number between 0-255!",
                                                    "Please enter a number between 0-255!"}));
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewText, RGB(10, 20, 99));
  EXPECT_EQ(Reader_GetRuntimeState().clrTextViewBack, RGB(200, 7, 220));
}

}  // namespace
}  // namespace textviewcolors_test
