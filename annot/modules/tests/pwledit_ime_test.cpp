// Input-method text for a windowless edit on a page: the page window's
// input panel hands composed text, the language and the composition window
// to the edit through its IME handler.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/modules/creader_systemhandle.h"
#include "app/objects/access/creader_inputpanel.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/tests/pwl_test_host.h"

namespace pwledit_ime_test {
namespace {

using plat::test::UiSession;

// The page maps widget space to the window at twice the size, y down.
class ScaledProvider : public pwl_test::NullProvider {
 public:
  CKL_Matrix GetRootToDeviceMatrix(void*) override { return CKL_Matrix(2, 0, 0, -2, 10, 100); }
};

// Refuses every character after the first `accept` (as a keystroke script
// that ends the change would).
class LimitHooks : public CPWL_FillerHooks {
 public:
  void PlaceDropDown(void*, KL_FLOAT, KL_FLOAT, KL_INT32&, KL_FLOAT&) override {}
  void BeforeChange(bool, void*, KL_INT32, CKL_WideString&, CKL_WideString&, KL_INT32, KL_INT32,
                    bool, bool&, bool& exit) override {
    exit = seen++ >= accept;
  }
  void AfterChange(bool, void*, bool&) override {}
  void BeforeDropDownOpens(void*, bool&) override {}
  void AfterDropDownOpened(void*, bool&) override {}
  int accept = 2;
  int seen = 0;
};

CReader_InputPanel* g_panel = nullptr;

LRESULT PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_panel) {
    if (LRESULT handled = g_panel->WndProc(message, wParam, lParam)) return handled;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PWLEditIMETest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    window_ = ui_.CreateTopLevel(u"page", PageWindowProc, RECT{50, 50, 450, 350});
    ASSERT_NE(window_, nullptr);
    SetFocus(window_);
    ASSERT_TRUE(fonts_.Init(&host_));
    panel_ = std::make_unique<CReader_InputPanel>(window_, nullptr);
    g_panel = panel_.get();
    ui_.RunUntilIdle();
  }
  void TearDown() override {
    g_panel = nullptr;
    panel_->ClearIMEHandler();
    ime_.reset();
    if (edit_ && edit_->IsValid()) edit_->Destroy();
    panel_.reset();
    if (IsWindow(window_)) DestroyWindow(window_);
    ui_.RunUntilIdle();
  }
  // Makes the focused edit and gives the panel its handler, as an
  // annotation handler does when the edit takes the focus.
  void Focus(bool with_fonts) {
    edit_ = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param =
        pwl_test::WidgetParam(CKL_FloatRect(0, 200, 0, 30), &host_, &provider_, fonts_, window_);
    if (!with_fonts) param.font_provider = nullptr;
    param.style = PWL_STYLE_VISIBLE;
    param.font_size = 12;
    edit_->Create(param);
    edit_->SetFillerHooks(&hooks_);
    edit_->SetFocus();
    ime_ = std::make_unique<CReader_PWLEditIMEHandler>(edit_.get());
    panel_->SetIMEHandler(ime_.get());
    panel_->Show();
  }
  std::u16string Text() {
    const CKL_WideString text = edit_->GetText();
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  std::vector<std::string> ImeSpots() {
    std::vector<std::string> spots;
    for (const std::string& call : ui_.Backend().Calls())
      if (call.rfind("ime ", 0) == 0) spots.push_back(call.substr(call.find(' ', 4) + 1));
    return spots;
  }

  UiSession ui_;
  HWND window_ = nullptr;
  CReader_SystemHandle host_{nullptr};
  ScaledProvider provider_;
  LimitHooks hooks_;
  pwl_test::WidgetFonts fonts_;
  std::unique_ptr<CPWL_Edit> edit_;
  std::unique_ptr<CReader_PWLEditIMEHandler> ime_;
  std::unique_ptr<CReader_InputPanel> panel_;
};

TEST_F(PWLEditIMETest, ResultStopsAtTheFirstRefusedCharacter) {
  Focus(true);
  ui_.Compose(u"ab", u"abc");
  EXPECT_EQ(Text(), u"ab");
  EXPECT_EQ(hooks_.seen, 3);  // the third was offered and refused
}

TEST_F(PWLEditIMETest, CompositionWindowAtTheCaretInTheCaretFont) {
  Focus(true);
  hooks_.accept = 100;
  ui_.Compose(u"", u"xy");
  ASSERT_EQ(Text(), u"xy");
  ui_.Backend().ClearCalls();
  SendMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  KL_INT32 x = 0, y = 0;
  edit_->GetCaretDevicePoint(x, y);
  LOGFONTW font{};
  ime_->GetCompositionFont(&font);
  EXPECT_EQ(font.lfHeight, 24);  // 12 at a device scale of 2
  EXPECT_NE(font.lfFaceName[0], 0);
  EXPECT_NE(std::u16string(font.lfFaceName), u"Fixedsys");
  std::string face;
  for (const char16_t* c = font.lfFaceName; *c; ++c) face += static_cast<char>(*c);
  const std::vector<std::string> spots = ImeSpots();
  ASSERT_FALSE(spots.empty());
  EXPECT_EQ(spots.back(), std::to_string(x) + "," + std::to_string(y) + " \"" + face + "\" 24");
  EXPECT_GT(x, 10);  // after the two characters
}

TEST_F(PWLEditIMETest, EditWithoutFontOffersFixedsys) {
  Focus(false);
  LOGFONTW font{};
  font.lfWeight = 700;
  ime_->GetCompositionFont(&font);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Fixedsys");
  EXPECT_EQ(font.lfWeight, 0);
}

TEST_F(PWLEditIMETest, LanguageChangeReachesTheEdit) {
  Focus(true);
  g_panel->WndProc(WM_INPUTLANGCHANGE, RUSSIAN_CHARSET, 0x04190419);
  EXPECT_EQ(edit_->GetInputCharset(), RUSSIAN_CHARSET);
  ime_->OnInputLangChange(0x1CC, 1252);  // only the low byte is a charset
  EXPECT_EQ(edit_->GetInputCharset(), 0xCC);
  g_panel->WndProc(WM_INPUTLANGCHANGE, ANSI_CHARSET, 0x04090409);
  EXPECT_EQ(edit_->GetInputCharset(), ANSI_CHARSET);
}

}  // namespace
}  // namespace pwledit_ime_test
