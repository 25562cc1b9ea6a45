// The main frame's keys, wheel and clicks in a started reader: which keys
// become posted frame commands, edit fields keeping their clipboard keys,
// the wheel going to the window under the pointer, the input hook's busy
// state; and the status and tooltip texts of commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/config/creader_acceltable.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_message.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_keys_test {
namespace {

// The commands posted to the frame, as its message queue hands them out.
std::vector<UINT> g_posted;
HWND g_frame = nullptr;

LRESULT RecordPosted(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && wParam == PM_REMOVE && msg && msg->hwnd == g_frame && msg->message == WM_COMMAND)
    g_posted.push_back(LOWORD(msg->wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Mouse messages each child window received: (window, message).
std::vector<std::pair<HWND, UINT>> g_mouse;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL || message == WM_LBUTTONDOWN) g_mouse.emplace_back(hwnd, message);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class BusyHook : public CReader_App::InputHook {
 public:
  int32_t IsBusy() override { return busy; }
  int32_t busy = 0;
};

constexpr char kStrings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Strings>
    <Item id="2227" text="Fits the page in the window&#10;Fit Page"/>
    <Item id="2228" text="Fits the width"/>
  </Strings>
</Language>
)";

class FrameKeys : public started_reader::StartedReader {
 protected:
  void SetUp() override {
    StartedReader::SetUp();
    g_posted.clear();
    g_mouse.clear();
  }
  void TearDown() override {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (Reader_GetApp()) Reader_GetApp()->SetInputHook(nullptr);
    StartedReader::TearDown();
  }
  bool StartRecording() {
    if (!Start()) return false;
    g_frame = Frame()->m_hWnd;
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, RecordPosted, nullptr, GetCurrentThreadId());
    return hook_ != nullptr;
  }
  // Runs the key and answers the commands it posted.
  std::vector<UINT> Press(UINT vk, UINT modifiers = 0) {
    g_posted.clear();
    ui_->Key(vk, modifiers);
    ui_->RunUntilIdle();
    return g_posted;
  }
  HWND Child(int x, int y, const char16_t* class_name = nullptr) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = u"FrameKeysChild";
      RegisterClassW(&wc);
      registered = true;
    }
    HWND child = CreateWindowExW(0, class_name ? class_name : u"FrameKeysChild", u"",
                                 WS_CHILD | WS_VISIBLE, x, y, 120, 80, Frame()->m_hWnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // Above the document area, which covers the frame's client area.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return child;
  }

  HHOOK hook_ = nullptr;
};

TEST_F(FrameKeys, OnlyKeysWithCtrlOrAltAndFunctionKeysBecomeFrameCommands) {
  ASSERT_TRUE(StartRecording());
  CReader_AccelTable& keys = Frame()->GetAccelManager()->Current();
  keys.Set(CReader_AccelEntry{kAccelVirtualKey, 'Q'}, 2288);
  keys.Set(CReader_AccelEntry{kAccelVirtualKey | kAccelControl | kAccelShift, 'Q'}, 33262);
  // Reset Toolbars is greyed without a document: its key does nothing.
  keys.Set(CReader_AccelEntry{kAccelVirtualKey | kAccelControl | kAccelShift, 'R'}, 2283);
  ::SetFocus(Frame()->m_hWnd);
  EXPECT_EQ(Press(VK_F11), std::vector<UINT>{2219});
  EXPECT_EQ(Press('Q'), std::vector<UINT>{});  // a plain letter stays a letter
  EXPECT_EQ(Press('Q', plat::test::UiSession::kCtrl | plat::test::UiSession::kShift),
            std::vector<UINT>{33262});
  EXPECT_EQ(Press('R', plat::test::UiSession::kCtrl | plat::test::UiSession::kShift),
            std::vector<UINT>{});
  // The main keyboard's plus and minus find the numeric pad's commands.
  EXPECT_EQ(Press(187, plat::test::UiSession::kCtrl), std::vector<UINT>{2223});
  EXPECT_EQ(Press(189, plat::test::UiSession::kCtrl), std::vector<UINT>{2224});
  EXPECT_EQ(Press('0', plat::test::UiSession::kCtrl), std::vector<UINT>{});
  // Navigation is the view's: Alt+Left is not posted by the frame.
  EXPECT_EQ(Press(VK_LEFT, plat::test::UiSession::kAlt), std::vector<UINT>{});

  // While the input hook is busy no key is translated.
  BusyHook hook;
  hook.busy = 1;
  Reader_GetApp()->SetInputHook(&hook);
  EXPECT_EQ(Press(VK_F11), std::vector<UINT>{});
}

TEST_F(FrameKeys, AnEditFieldKeepsItsClipboardKeys) {
  ASSERT_TRUE(StartRecording());
  HWND edit = Child(10, 10, u"Edit");
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, u"copied here");
  ::SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Press('C', plat::test::UiSession::kCtrl), std::vector<UINT>{});
  std::u16string copied;
  for (const auto& entry : ui_->Clipboard()) {
    if (entry.format != CF_UNICODETEXT) continue;
    copied.assign(reinterpret_cast<const char16_t*>(entry.data.data()), entry.data.size() / 2);
    copied.resize(copied.find(u'\0') == std::u16string::npos ? copied.size() : copied.find(u'\0'));
  }
  EXPECT_EQ(copied, u"copied here");
  DestroyWindow(edit);
}

TEST_F(FrameKeys, TheWheelGoesToTheWindowUnderThePointerAndBusyClicksAreConsumed) {
  ASSERT_TRUE(StartRecording());
  HWND focused = Child(10, 10);
  HWND under = Child(300, 10);
  SetForegroundWindow(Frame()->m_hWnd);
  ::SetFocus(focused);
  ui_->Wheel(under, POINT{20, 20}, -120);
  ASSERT_FALSE(g_mouse.empty());
  EXPECT_EQ(g_mouse.back(), std::make_pair(under, static_cast<UINT>(WM_MOUSEWHEEL)));
  for (const auto& [window, message] : g_mouse) EXPECT_NE(window, focused) << message;

  g_mouse.clear();
  ui_->Click(under, POINT{20, 20});
  EXPECT_EQ(g_mouse.size(), 1u);
  BusyHook hook;
  hook.busy = 1;
  Reader_GetApp()->SetInputHook(&hook);
  g_mouse.clear();
  ui_->Click(under, POINT{20, 20});
  EXPECT_TRUE(g_mouse.empty());
}

TEST_F(FrameKeys, StatusTextsArePromptsAndTooltipsTheSecondPart) {
  ConfigureLanguage("49014");
  WriteLanguageFile("lang_fr_fr.xml", kStrings);
  ASSERT_TRUE(Start());
  CKL_WideString text;
  Frame()->GetMessageString(2227, text);
  EXPECT_EQ(text, CKL_WideString(u"Fits the page in the window"));
  EXPECT_EQ(Frame()->GetTooltipText(2227), CKL_WideString(u"Fit Page"));
  Frame()->GetMessageString(2228, text);
  EXPECT_EQ(text, CKL_WideString(u"Fits the width"));
  EXPECT_EQ(Frame()->GetTooltipText(2228), CKL_WideString());

  // Without a string: the toolbar's show or hide command, a button's
  // tooltip.
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  CReader_Toolbar* favorite = ui->FindToolbar(CKL_ByteString("Favorite"), nullptr);
  ASSERT_NE(favorite, nullptr);
  Frame()->GetMessageString(static_cast<UINT>(favorite->GetCommandId()), text);
  EXPECT_EQ(text, CKL_WideString(u"Show or hide ") + favorite->GetTitle());
  auto* button = new CReader_ToolButton;
  button->SetButtonId(46321);
  button->SetCommandId(46321);
  button->SetTooltip(CKL_WideString(u"Module button\nMore"));
  favorite->InsertButton(button, -1);
  Frame()->GetMessageString(46321, text);
  EXPECT_EQ(text, CKL_WideString(u"Module button"));
  EXPECT_EQ(Frame()->GetTooltipText(46321), CKL_WideString(u"Module button\nMore"));

  // A plug-in's hook answers first.
  Reader_GetApp()->SetMessageStringHook(
      [](HWND, CKL_WideString* out) { *out = CKL_WideString(u"From the plug-in\nnot shown"); });
  Frame()->GetMessageString(2227, text);
  EXPECT_EQ(text, CKL_WideString(u"From the plug-in"));
  Reader_GetApp()->SetMessageStringHook(nullptr);

  // The tooltip notification: the text, at most 300 pixels wide.
  HWND tip = CreateWindowExW(0, u"tooltips_class32", u"", WS_POPUP, 0, 0, 10, 10, Frame()->m_hWnd,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(tip, nullptr);
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = 2227;
  info.hdr.code = TTN_NEEDTEXTW;
  SendMessageW(Frame()->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(std::u16string(info.lpszText), u"Fit Page");
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
  DestroyWindow(tip);
}

}  // namespace
}  // namespace frame_keys_test
