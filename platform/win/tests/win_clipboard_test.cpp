// The clipboard: opening, ownership of the handles, formats made from one
// another, delayed rendering, enumeration order, registered formats shared
// with a second process, and the default procedure leaving it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include "platform/win/headless_backend.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/tests/win_test_windows.h"

namespace wintest {
namespace {

using Names = std::vector<std::string>;

HANDLE Bytes(const void* data, size_t n) {
  HANDLE h = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(h), data, n);
  GlobalUnlock(h);
  return h;
}

HANDLE Text(const std::u16string& s) { return Bytes(s.c_str(), (s.size() + 1) * 2); }

std::string Narrow(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s(p, strnlen(p, GlobalSize(h)));
  GlobalUnlock(h);
  return s;
}

std::u16string WideOf(HANDLE h) {
  const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
  std::u16string s(p);
  GlobalUnlock(h);
  return s;
}

class ClipboardTest : public WindowTest {};

TEST_F(ClipboardTest, OneOpenerAtATime) {
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  HWND b = Make("b", WS_POPUP, {0, 0, 10, 10});
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_TRUE(OpenClipboard(b));
  EXPECT_TRUE(CloseClipboard());
  // Without opening nothing is set.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, Text(u"x")), nullptr);
}

TEST_F(ClipboardTest, SetGetEmptyAndOwnership) {
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  Watch({WM_DESTROYCLIPBOARD});
  ASSERT_TRUE(OpenClipboard(a));
  ASSERT_TRUE(EmptyClipboard());
  const DWORD seq = GetClipboardSequenceNumber();
  HANDLE h = Text(u"hello");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
  EXPECT_GT(GetClipboardSequenceNumber(), seq);
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));  // made from it
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"hello");
  EXPECT_EQ(Narrow(GetClipboardData(CF_TEXT)), "hello");
  // Emptying tells the previous owner and frees its data; a null opener
  // leaves the clipboard without owner.
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_DESTROYCLIPBOARD"}));
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, Text(u"again")));
  // Delayed rendering needs an owner.
  EXPECT_EQ(SetClipboardData(CF_DIB, nullptr), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(ui.Clipboard().size(), 1u);
}

TEST_F(ClipboardTest, TextThroughTheCodePages) {
  struct Row {
    int code_page;
    std::u16string text;
    std::string ansi;
  };
  const Row rows[] = {{65001, u"caf\u00e9 \u4e2d", "caf\xc3\xa9 \xe4\xb8\xad"},
                      {936, u"\u4e2d\u6587", "\xd6\xd0\xce\xc4"}};
  for (const Row& row : rows) {
    ASSERT_TRUE(ui.SetAnsiCodePage(row.code_page));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, Text(row.text));
    EXPECT_EQ(Narrow(GetClipboardData(CF_TEXT)), row.ansi) << row.code_page;
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Bytes(row.ansi.c_str(), row.ansi.size() + 1));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), row.text) << row.code_page;
    CloseClipboard();
  }
  ui.SetAnsiCodePage(65001);
}

TEST_F(ClipboardTest, DibFromBitmapAndBackPixelForPixel) {
  uint32_t pixels[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456, 0x00ABCDEF, 0x00000000};
  HBITMAP bm = CreateBitmap(3, 2, 1, 32, pixels);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bm);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_TRUE(dib);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(h->biWidth, 3);
  EXPECT_EQ(h->biHeight, 2);
  const auto* bits = reinterpret_cast<const uint32_t*>(h + 1);
  // Bottom-up: the first row of the DIB is the bitmap's last.
  EXPECT_EQ(bits[0] & 0xFFFFFF, pixels[3]);
  EXPECT_EQ(bits[3] & 0xFFFFFF, pixels[0]);
  std::vector<BYTE> packed(static_cast<const BYTE*>(static_cast<const void*>(h)),
                           static_cast<const BYTE*>(static_cast<const void*>(h)) + GlobalSize(dib));
  GlobalUnlock(dib);
  EmptyClipboard();
  SetClipboardData(CF_DIB, Bytes(packed.data(), packed.size()));
  HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(back);
  uint32_t got[6] = {};
  GetBitmapBits(back, sizeof got, got);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i] & 0xFFFFFF, pixels[i]) << i;
  CloseClipboard();
}

TEST_F(ClipboardTest, DelayedRenderingAndRenderAllAtTheOwnersEnd) {
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  Watch({WM_RENDERFORMAT, WM_RENDERALLFORMATS});
  const UINT custom = RegisterClipboardFormatW(u"Test delayed");
  TheWorld().answers[{a, WM_RENDERFORMAT}] = [](WPARAM format, LPARAM) {
    SetClipboardData(static_cast<UINT>(format), Text(u"rendered"));
    return LRESULT{0};
  };
  TheWorld().answers[{a, WM_RENDERALLFORMATS}] = [&](WPARAM, LPARAM) {
    if (OpenClipboard(a)) {
      SetClipboardData(custom, Text(u"all"));
      CloseClipboard();
    }
    return LRESULT{0};
  };
  ASSERT_TRUE(OpenClipboard(a));
  EmptyClipboard();
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
  SetClipboardData(custom, nullptr);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"rendered");
  CloseClipboard();
  DestroyWindow(a);
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_RENDERFORMAT", "a:WM_RENDERALLFORMATS"}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(WideOf(GetClipboardData(custom)), u"all");
  CloseClipboard();
}

TEST_F(ClipboardTest, EnumerationInTheOrderSetThenMadeFormats) {
  const UINT custom = RegisterClipboardFormatW(u"YOVDATA");
  EXPECT_EQ(RegisterClipboardFormatW(u"YOVDATA"), custom);
  EXPECT_GE(custom, 0xC000u);
  char16_t name[32];
  ASSERT_EQ(GetClipboardFormatNameW(custom, name, 32), 7);
  EXPECT_EQ(std::u16string(name), u"YOVDATA");
  EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, name, 32), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(custom, Bytes("x", 1));
  SetClipboardData(CF_UNICODETEXT, Text(u"t"));
  std::vector<UINT> order;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) order.push_back(f);
  EXPECT_EQ(order, (std::vector<UINT>{custom, CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
  EXPECT_EQ(CountClipboardFormats(), 4);
  UINT wanted[] = {CF_DIB, CF_TEXT};
  EXPECT_EQ(GetPriorityClipboardFormat(wanted, 2), static_cast<int>(CF_TEXT));
  UINT none[] = {CF_DIB};
  EXPECT_EQ(GetPriorityClipboardFormat(none, 1), -1);
  CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatReadByNameInASecondProcess) {
  const std::string helper = std::string(PAGORY_BIN_DIR) + "/plat_clip_helper";
  const UINT custom = RegisterClipboardFormatW(u"YOVDATA");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(custom, Bytes("annotations", 11));
  CloseClipboard();
  FILE* p = popen((helper + " read YOVDATA").c_str(), "r");
  ASSERT_TRUE(p);
  char buf[64] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(buf, n), "annotations");
  // And back: the helper writes, this process reads.
  ASSERT_EQ(std::system((helper + " write YOVDATA reply").c_str()), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Narrow(GetClipboardData(custom)).substr(0, 5), "reply");
  CloseClipboard();
}

// 0x0300 ... 0x0304 (WM_CUT ... WM_UNDO) reach the default procedure from
// controls that use the number privately: the clipboard stays as it is.
// A display whose clipboard another program owns, and which hears of a new
// owner in the middle of a paste: its thread tells the layer while the
// paste waits for the answer, as the X11 display's thread does.
class TakenWhileReadBackend : public plat::HeadlessBackend {
 public:
  bool ReadClipboard(UINT format, std::vector<BYTE>* data) override {
    if (format != CF_UNICODETEXT) return false;
    ++reads;
    if (take_during_read) {
      take_during_read = false;
      news = std::async(std::launch::async, [] { plat::win_detail::ClipboardTakenByOther(); });
      told_in_time = news.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    }
    const std::u16string text = answer;
    data->assign(reinterpret_cast<const BYTE*>(text.c_str()),
                 reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1));
    return true;
  }
  std::vector<UINT> ClipboardFormats() override { return {CF_UNICODETEXT}; }
  std::u16string answer = u"old owner";
  bool take_during_read = false;
  bool told_in_time = false;
  int reads = 0;
  // Kept past the read: a news stuck on the paste's lock ends only after it.
  std::future<void> news;
};

// Regression: the display's thread, telling the layer of another program's
// new ownership, waited for the clipboard's lock, which a paste held while it
// waited for that same thread to bring the old owner's answer: the paste
// stalled until its read gave up and then failed. The news now waits for the
// paste to close the clipboard, and the handle the paste got stays valid
// until then.
TEST_F(ClipboardTest, AnotherOwnersNewsDuringAPasteNeitherStallsNorFreesItsText) {
  TakenWhileReadBackend display;
  plat::SetBackend(&display);
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  plat::win_detail::ClipboardTakenByOther();
  display.take_during_read = true;
  ASSERT_TRUE(OpenClipboard(a));
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  EXPECT_TRUE(display.told_in_time);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WideOf(h), u"old owner");
  EXPECT_TRUE(CloseClipboard());
  display.news.wait();
  // Read again: the new owner's text, not the old one kept.
  display.answer = u"new owner";
  ASSERT_TRUE(OpenClipboard(a));
  h = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WideOf(h), u"new owner");
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(display.reads, 2);
  // A copy made after the news stays this process's.
  plat::win_detail::ClipboardTakenByOther();
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, Text(u"own")), nullptr);
  plat::win_detail::ClipboardTakenByOther();  // an older owner's news, read late
  EXPECT_TRUE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(a));
  h = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WideOf(h), u"own");
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), a);
  plat::SetBackend(nullptr);
}

TEST_F(ClipboardTest, DefaultProcedureLeavesTheClipboardAlone) {
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Text(u"keep"));
  uint32_t px = 0x00FF00FF;
  SetClipboardData(CF_BITMAP, CreateBitmap(1, 1, 1, 32, &px));
  CloseClipboard();
  const DWORD seq = GetClipboardSequenceNumber();
  const auto before = ui.Clipboard();
  for (UINT m = WM_CUT; m <= WM_UNDO; ++m) EXPECT_EQ(DefWindowProcW(a, m, 0, 0), 0);
  EXPECT_EQ(GetClipboardSequenceNumber(), seq);
  const auto after = ui.Clipboard();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].format, before[i].format);
    EXPECT_EQ(after[i].data, before[i].data);
  }
}

}  // namespace
}  // namespace wintest
