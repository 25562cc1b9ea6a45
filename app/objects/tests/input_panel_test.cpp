// The page window's input panel: without a pen panel component only the
// input-method steps run; the focused edit's handler gets the language, the
// composition window and font, and the composed result.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/access/creader_inputpanel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace input_panel_test {
namespace {

using plat::test::UiSession;

class RecordingHandler : public CReader_IMEHandler {
 public:
  void OnInputLangChange(int32_t charset, int32_t code_page) override {
    languages.push_back({charset, code_page});
  }
  void OnResultString(const char16_t* text, int32_t length) override {
    results.emplace_back(text, static_cast<size_t>(length));
  }
  void GetCompositionFont(LOGFONTW* font) override {
    font->lfHeight = 18;
    font->lfCharSet = RUSSIAN_CHARSET;
    std::u16string face = u"Liberation Sans";
    face.copy(font->lfFaceName, face.size());
  }
  POINT GetCompositionPos() override { return POINT{40, 25}; }

  std::vector<std::pair<int32_t, int32_t>> languages;
  std::vector<std::u16string> results;
};

// A page window as far as the panel goes: every message offered to the
// panel first, the default procedure only when it declines.
CReader_InputPanel* g_panel = nullptr;
std::vector<UINT> g_default_saw;

LRESULT PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_panel) {
    if (LRESULT handled = g_panel->WndProc(message, wParam, lParam)) return handled;
  }
  g_default_saw.push_back(message);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class InputPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_default_saw.clear();
    window = ui.CreateTopLevel(u"page", PageWindowProc, RECT{50, 50, 450, 350});
    ASSERT_NE(window, nullptr);
    panel = new CReader_InputPanel(window, nullptr);
    g_panel = panel;
    ui.RunUntilIdle();
  }
  void TearDown() override {
    g_panel = nullptr;
    delete panel;
    if (IsWindow(window)) DestroyWindow(window);
    ui.RunUntilIdle();
  }
  size_t DefaultSaw(UINT message) {
    return static_cast<size_t>(std::count(g_default_saw.begin(), g_default_saw.end(), message));
  }

  UiSession ui;
  HWND window = nullptr;
  CReader_InputPanel* panel = nullptr;
  RecordingHandler handler;
};

TEST_F(InputPanelTest, FocusIsHandledWithoutPenPanel) {
  EXPECT_FALSE(panel->HasPenPanel());  // the class is not registered here
  EXPECT_EQ(panel->WndProc(WM_SETFOCUS, 0, 0), 1);
  g_default_saw.clear();
  SetFocus(nullptr);
  SetFocus(window);
  ui.RunUntilIdle();
  EXPECT_EQ(DefaultSaw(WM_SETFOCUS), 0u);
  // Pen steps are skipped; nothing else happens.
  panel->Show();
  panel->Hide();
  EXPECT_EQ(panel->WndProc(WM_PAINT, 0, 0), 0);
  // The interface's own bodies answer 0.
  IReader_InputPanel plain;
  EXPECT_EQ(plain.WndProc(WM_SETFOCUS, 0, 0), 0);
}

TEST_F(InputPanelTest, LanguageChangeSetsTheCodePageOfLaterShows) {
  // Until a language change the panels use the ANSI code page of the start.
  const UINT start = CReader_InputPanel::GetInputCodePage();
  panel->SetIMEHandler(&handler);
  panel->Show();
  ASSERT_EQ(handler.languages.size(), 1u);
  EXPECT_EQ(handler.languages[0].second, static_cast<int32_t>(start));

  EXPECT_EQ(panel->WndProc(WM_INPUTLANGCHANGE, RUSSIAN_CHARSET, 0x04190419), 0);
  ASSERT_EQ(handler.languages.size(), 2u);
  EXPECT_EQ(handler.languages[1], std::make_pair(int32_t{RUSSIAN_CHARSET}, int32_t{1251}));
  panel->Show();
  ASSERT_EQ(handler.languages.size(), 3u);
  EXPECT_EQ(handler.languages[2], std::make_pair(int32_t{RUSSIAN_CHARSET}, int32_t{1251}));
  EXPECT_EQ(CReader_InputPanel::GetInputCodePage(), 1251u);

  // The code page is shared: a panel made later starts from it.
  CReader_InputPanel later(window, &handler);
  later.Show();
  EXPECT_EQ(handler.languages.back(), std::make_pair(int32_t{RUSSIAN_CHARSET}, int32_t{1251}));

  // Back to the start for the other tests.
  panel->WndProc(WM_INPUTLANGCHANGE, ANSI_CHARSET, 0x04090409);
  panel->ClearIMEHandler();
  panel->Show();
  EXPECT_EQ(handler.languages.size(), 5u);  // the cleared handler hears nothing
}

TEST_F(InputPanelTest, CompositionGoesToTheHandler) {
  SetFocus(window);
  ui.RunUntilIdle();
  // Without a handler the default procedure gets everything.
  ui.Compose(u"x", u"xy");
  EXPECT_EQ(DefaultSaw(WM_IME_STARTCOMPOSITION), 1u);
  EXPECT_EQ(DefaultSaw(WM_IME_COMPOSITION), 2u);

  panel->SetIMEHandler(&handler);
  ui.Backend().ClearCalls();
  g_default_saw.clear();
  ui.Compose(u"ab", u"abc");
  ASSERT_EQ(handler.results.size(), 1u);
  EXPECT_EQ(handler.results[0], u"abc");
  // The start still reaches the default procedure; the result does not.
  EXPECT_EQ(DefaultSaw(WM_IME_STARTCOMPOSITION), 1u);
  EXPECT_EQ(DefaultSaw(WM_IME_COMPOSITION), 1u);  // the preedit only
  EXPECT_EQ(DefaultSaw(WM_CHAR), 0u);
  bool spot = false;
  for (const std::string& call : ui.Backend().Calls())
    spot |= call.find(" 40,25 \"Liberation Sans\" 18") != std::string::npos;
  EXPECT_TRUE(spot);

  // An empty result is left to the default procedure.
  EXPECT_EQ(panel->WndProc(WM_IME_COMPOSITION, 0, GCS_COMPSTR), 0);
}

}  // namespace
}  // namespace input_panel_test
