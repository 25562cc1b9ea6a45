// The page window's input panel: made with the window, offered what the
// window's handlers leave, gone with the window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/access/ireader_inputpanel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/tests/view_test_support.h"

namespace page_window_input_test {
namespace {

class RecordingHandler : public CReader_IMEHandler {
 public:
  void OnInputLangChange(int32_t, int32_t) override {}
  void OnResultString(const char16_t* text, int32_t length) override {
    results.emplace_back(text, static_cast<size_t>(length));
  }
  void GetCompositionFont(LOGFONTW*) override {}
  POINT GetCompositionPos() override { return POINT{}; }
  std::vector<std::u16string> results;
};

TEST(PageWindowInput, ThePanelTakesTheComposedTextForTheFocusedEdit) {
  view_test::PageWindowFixture f;
  const std::string path = view_test::TempPath("input.pdf");
  view_test::WritePdf(path, view_test::Pages(1));
  ASSERT_TRUE(f.Open(path));
  auto* panel = static_cast<IReader_InputPanel*>(f.Window().GetPenInputPanel());
  ASSERT_NE(panel, nullptr);

  RecordingHandler handler;
  panel->SetIMEHandler(&handler);
  panel->Show();
  ::SetFocus(f.Hwnd());
  f.Ui().RunUntilIdle();
  f.Ui().Compose(u"h", u"hi");
  ASSERT_EQ(handler.results.size(), 1u);
  EXPECT_EQ(handler.results[0], u"hi");
  panel->Hide();
  panel->ClearIMEHandler();
  f.Ui().Compose(u"", u"no");
  EXPECT_EQ(handler.results.size(), 1u);

  ::DestroyWindow(f.Hwnd());
  f.Ui().RunUntilIdle();
  EXPECT_EQ(f.Window().GetPenInputPanel(), nullptr);
}

}  // namespace
}  // namespace page_window_input_test
