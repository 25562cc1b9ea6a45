// Drops onto framework windows through FwOleDropTarget.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/framework/fw_ole_drop_target.h"
#include "platform/framework/fw_wnd.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/com_session.h"
#include "platform/testing/framework_session.h"

namespace fw_ole_drop_test {

namespace {

constexpr UINT kDragEnterMessage = 3001;
constexpr UINT kDropMessage = 3002;
constexpr UINT kDragLeaveMessage = 3003;

std::vector<std::string> g_log;

// A window that records what its drop target forwards.
class DropWindow : public FwWnd {
 public:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message >= kDragEnterMessage && message <= kDragLeaveMessage) {
      g_log.push_back("message " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                      std::to_string(lParam));
      *result = 0;
      return TRUE;
    }
    return FwWnd::OnMessage(message, wParam, lParam, result);
  }
};

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += static_cast<char>(c);
  return out;
}

// Forwards drags to its window as messages, accepting text and files for
// copying; the drop itself goes through OnDropEx's default to OnDrop.
class ForwardingTarget : public FwOleDropTarget {
 public:
  DROPEFFECT OnDragEnter(FwWnd* wnd, FwOleDataObject* data, DWORD keys, POINT at) override {
    g_log.push_back("enter keys " + std::to_string(keys) + " at " + std::to_string(at.x) + "," +
                    std::to_string(at.y));
    wnd->SendMessage(kDragEnterMessage, 0, 0);
    return Effect(data);
  }
  DROPEFFECT OnDragOver(FwWnd*, FwOleDataObject* data, DWORD, POINT) override {
    g_log.push_back("over");
    return Effect(data);
  }
  void OnDragLeave(FwWnd* wnd) override {
    g_log.push_back("leave");
    wnd->SendMessage(kDragLeaveMessage, 0, 0);
  }
  DROPEFFECT OnDropEx(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect, DROPEFFECT list,
                      POINT at) override {
    g_log.push_back("dropex " + std::to_string(effect) + " " + std::to_string(list));
    return FwOleDropTarget::OnDropEx(wnd, data, effect, list, at);
  }
  BOOL OnDrop(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect, POINT at) override {
    std::string what;
    if (data->IsDataAvailable(CF_HDROP)) {
      STGMEDIUM medium{};
      EXPECT_TRUE(data->GetData(CF_HDROP, &medium));
      const auto drop = static_cast<HDROP>(medium.hGlobal);
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        WCHAR path[1024];
        DragQueryFileW(drop, i, path, 1024);
        what += " file " + Utf8(path);
      }
      ReleaseStgMedium(&medium);
    } else if (HGLOBAL text = data->GetGlobalData(CF_UNICODETEXT)) {
      what += " text " + Utf8(static_cast<const char16_t*>(GlobalLock(text)));
      GlobalUnlock(text);
      GlobalFree(text);
    }
    g_log.push_back("drop " + std::to_string(effect) + " at " + std::to_string(at.x) + "," +
                    std::to_string(at.y) + what);
    wnd->SendMessage(kDropMessage, 0, 0);
    return TRUE;
  }
  bool refuse = false;

 private:
  DROPEFFECT Effect(FwOleDataObject* data) const {
    if (refuse) return DROPEFFECT_NONE;
    return data->IsDataAvailable(CF_HDROP) || data->IsDataAvailable(CF_UNICODETEXT)
               ? DROPEFFECT_COPY
               : DROPEFFECT_NONE;
  }
};

class FwOleDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_log.clear();
  }
  void TearDown() override { OleUninitialize(); }
  plat::test::UiSession ui;
};

TEST_F(FwOleDrop, ForwardsDragsAndDropsToItsWindow) {
  DropWindow w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         {100, 100, 500, 400}, nullptr, 0));
  ForwardingTarget target;
  ASSERT_TRUE(target.Register(&w));
  EXPECT_FALSE(target.Register(&w));  // once per target
  EXPECT_EQ(target.m_dwRef, 2);       // the owner's and the registration's

  ui.DropFiles(w.m_hWnd, {20, 30}, {u"/tmp/one.pdf", u"/tmp/two.pdf"});
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "enter keys 1 at 20,30", "message 3001 0 0", "over", "dropex 1 1",
                       "drop 1 at 20,30 file /tmp/one.pdf file /tmp/two.pdf", "message 3002 0 0"}));

  g_log.clear();
  plat::test::DropText(ui, w.m_hWnd, {5, 6}, u"/tmp/three.pdf");
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter keys 1 at 5,6", "message 3001 0 0", "over",
                                             "dropex 1 1", "drop 1 at 5,6 text /tmp/three.pdf",
                                             "message 3002 0 0"}));

  g_log.clear();
  target.refuse = true;
  plat::test::DropText(ui, w.m_hWnd, {5, 6}, u"no");
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter keys 1 at 5,6", "message 3001 0 0", "over",
                                             "leave", "message 3003 0 0"}));

  target.Revoke();
  EXPECT_EQ(target.m_dwRef, 1);
  ASSERT_TRUE(target.Register(&w));
  w.DestroyWindow();  // the window's end gives the registration back
  EXPECT_EQ(target.m_dwRef, 1);
}

}  // namespace

}  // namespace fw_ole_drop_test
