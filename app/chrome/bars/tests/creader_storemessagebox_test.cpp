// The store's message box: the button sets and answers of every kind, the
// close message ending every kind with OK, the wait box's animation, and
// the message's lines as the box lays them out.
#include "app/chrome/bars/creader_storemessagebox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/resources/reader_resources.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_storemessagebox_test {
namespace {

using Box = CReader_StoreMessageBox;

// Runs a box of the kind on a thread of its own, calls act with its window
// once it exists, and answers the box's result.
INT_PTR RunBox(const std::u16string& text, int kind, const std::function<void(HWND)>& act) {
  Box box(text.c_str(), kind);
  INT_PTR result = -2;
  std::thread runner([&] { result = box.DoModal(nullptr); });
  for (int i = 0; i < 5000 && !box.GetWindow(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  HWND window = box.GetWindow();
  for (int i = 0; i < 5000 && window && !::IsWindowVisible(window); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (window) act(window);
  runner.join();
  return result;
}

void Click(HWND window, int id) {
  ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

TEST(StoreMessageBoxTable, AnswersFollowTheKindsLowFourBits) {
  plat::test::UiSession ui;
  // close / Escape, 1590, 1591, 1592
  const INT_PTR table[][4] = {
      {IDOK, IDOK, IDOK, IDOK},
      {IDCANCEL, IDOK, IDCANCEL, IDCANCEL},
      {IDIGNORE, IDABORT, IDRETRY, IDIGNORE},
      {IDCANCEL, IDYES, IDNO, IDCANCEL},
      {IDNO, IDYES, IDNO, IDNO},
      {IDCANCEL, IDRETRY, IDCANCEL, IDCANCEL},
  };
  for (int kind = 0; kind < 16; ++kind) {
    SCOPED_TRACE(kind);
    const int answers[4] = {Box::kCloseBox, Box::kFirstButton, Box::kSecondButton,
                            Box::kThirdButton};
    for (int column = 0; column < 4; ++column) {
      const INT_PTR expected = kind < 6 ? table[kind][column] : -1;
      EXPECT_EQ(Box::ResultFor(kind, answers[column]), expected);
      EXPECT_EQ(Box::ResultFor(kind | 48, answers[column]), expected);
    }
  }
  // Through the window: a click on each shown button, Escape and Enter.
  for (int kind : {0, 1, 2, 3, 4, 5, 48 | 4}) {
    SCOPED_TRACE(kind);
    const int low = kind & 0x0F;
    for (int column = 1; column < 4; ++column) {
      const int id = Box::kFirstButton + column - 1;
      const bool shown =
          (column == 1) || (column == 2 && low != 0) || (column == 3 && (low == 2 || low == 3));
      if (!shown) continue;
      EXPECT_EQ(RunBox(u"?", kind, [&](HWND w) { Click(w, id); }), table[low][column]) << id;
    }
    EXPECT_EQ(RunBox(u"?", kind, [&](HWND w) { Click(w, Box::kCloseBox); }), table[low][0]);
    EXPECT_EQ(
        RunBox(u"?", kind,
               [&](HWND w) { ::PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }),
        table[low][0]);
    EXPECT_EQ(
        RunBox(u"?", kind,
               [&](HWND w) { ::PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }),
        table[low][1]);
  }
}

TEST(StoreMessageBoxTable, TheCloseMessageEndsEveryKindWithOk) {
  plat::test::UiSession ui;
  for (int kind = 0; kind < 16; ++kind)
    EXPECT_EQ(
        RunBox(u"wait", kind, [](HWND w) { ::PostMessageW(w, kReaderStoreBoxCloseMessage, 0, 0); }),
        IDOK)
        << kind;
}

TEST(StoreMessageBoxTable, ButtonsArePlacedAndShownByTheSet) {
  plat::test::UiSession ui;
  struct Case {
    int kind;
    int x[3];  // -1: hidden
    bool close;
  } cases[] = {
      {0, {171, -1, -1}, true},      {1, {88, 255, -1}, true}, {2, {34, 171, 308}, true},
      {3, {34, 171, 308}, true},     {4, {88, 255, -1}, true}, {5, {88, 255, -1}, true},
      {48 | 4, {88, 255, -1}, true}, {6, {-1, -1, -1}, false}, {9, {-1, -1, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RunBox(u"text", c.kind, [&](HWND w) {
      RECT window{};
      ::GetWindowRect(w, &window);
      EXPECT_EQ(window.right - window.left, 460);
      EXPECT_EQ(window.bottom - window.top, 300);
      for (int i = 0; i < 3; ++i) {
        HWND button = ::GetDlgItem(w, Box::kFirstButton + i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(::IsWindowVisible(button) != FALSE, c.x[i] >= 0) << i;
        if (c.x[i] < 0) continue;
        RECT r{};
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.x[i]);
        EXPECT_EQ(r.top, 212);
        EXPECT_EQ(r.right - r.left, 117);
        EXPECT_EQ(r.bottom - r.top, 38);
      }
      EXPECT_EQ(::IsWindowVisible(::GetDlgItem(w, Box::kCloseBox)) != FALSE, c.close);
      // The animation shows in the wait box only.
      HWND picture = ::GetDlgItem(w, 0xFFFF);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(::IsWindowVisible(picture) != FALSE, (c.kind & 0x0F) == 6);
      ::PostMessageW(w, kReaderStoreBoxCloseMessage, 0, 0);
    });
  }
}

TEST(StoreMessageBoxTable, LineBreaksBecomeCrLfAndTheEditHoldsTheLines) {
  EXPECT_EQ(Box::NormaliseLineBreaks(u"a\nb\r\nc\r\r\n"), CKL_WideString(u"a\r\nb\r\nc\r\r\n"));
  EXPECT_EQ(Box::NormaliseLineBreaks(u"one"), CKL_WideString(u"one"));
  plat::test::UiSession ui;
  for (const char16_t* text : {u"first\nsecond", u"first\r\nsecond"}) {
    RunBox(text, 0, [](HWND w) {
      HWND edit = ::GetDlgItem(w, Box::kTextEdit);
      EXPECT_FALSE(::IsWindowVisible(edit));
      EXPECT_EQ(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
      ::PostMessageW(w, kReaderStoreBoxCloseMessage, 0, 0);
    });
  }
}

TEST(StoreMessageBoxTable, TheProgramsTemplateAndWaitAnimation) {
  plat::test::UiSession ui;
  Reader_RegisterProgramResources();
  Reader_InstallKitImageCodecs();
  ASSERT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(Box::kTemplateId), RT_DIALOG), nullptr);
  RunBox(u"正在登录，请稍后...", kReaderStoreBoxWait, [](HWND w) {
    // The picture takes the animation's 31 x 31 and is shown at once.
    HWND picture = ::GetDlgItem(w, 0xFFFF);
    RECT r{};
    ::GetWindowRect(picture, &r);
    ::MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 210);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, 31);
    EXPECT_EQ(r.bottom - r.top, 31);
    EXPECT_TRUE(::IsWindowVisible(picture));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, Box::kFirstButton)));
    ::PostMessageW(w, kReaderStoreBoxCloseMessage, 0, 0);
  });
  Reader_UninstallKitImageCodecs();
}

// The store box of a thread whose edit 1593 holds text, else null.
HWND FindStoreBox(DWORD thread, const char16_t* text) {
  struct Search {
    const char16_t* text;
    HWND found = nullptr;
  } search{text};
  ::EnumThreadWindows(
      thread,
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        HWND edit = ::GetDlgItem(window, Box::kTextEdit);
        char16_t buffer[64] = {};
        if (edit && ::GetWindowTextW(edit, buffer, 64) && std::u16string(buffer) == s->text &&
            ::IsWindowVisible(window)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(StoreMessageBoxTable, TheProgramsOwnBoxUsesItOnceInstalled) {
  plat::test::UiSession ui;
  struct Case {
    int installed;
    uint32_t style;
    bool store;
  } cases[] = {
      {1, MB_YESNO | MB_ICONQUESTION, true}, {1, MB_OK, true}, {1, 6, false}, {0, MB_OK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Reader_SetStoreMessageBoxes(c.installed);
    std::atomic<DWORD> thread{0};
    int32_t result = 0;
    std::thread runner([&] {
      thread = ::GetCurrentThreadId();
      result = Reader_OwnMessageBox(nullptr, u"hello", c.style);
    });
    HWND box = nullptr;
    for (int i = 0; i < 500 && !box; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (thread) box = FindStoreBox(thread, u"hello");
    }
    EXPECT_EQ(box != nullptr, c.store);
    if (box) {
      Click(box, Box::kSecondButton);
      runner.join();
      EXPECT_EQ(result, c.style & 0x0F ? IDNO : IDOK);
    } else {
      // The system's box: end it from outside.
      for (int i = 0; i < 500; ++i) {
        HWND any = nullptr;
        ::EnumThreadWindows(
            thread,
            [](HWND w, LPARAM p) -> BOOL {
              *reinterpret_cast<HWND*>(p) = w;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&any));
        if (any) {
          ::PostMessageW(any, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          ::PostMessageW(any, WM_CLOSE, 0, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      runner.join();
    }
  }
  Reader_SetStoreMessageBoxes(0);
}

// The test session answers and logs the store's box as the system's: by
// the answer a button gives, matched on the message as the program gave it.
TEST(StoreMessageBoxTable, TestSessionsAnswerAndLogItAsTheSystemBox) {
  plat::test::UiSession ui;
  struct Case {
    int kind;
    int answer;
    std::vector<int> answers;  // the buttons, left to right
  } cases[] = {
      {MB_OK, IDOK, {IDOK}},
      {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, IDIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, IDNO, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, IDNO, {IDYES, IDNO}},
      {MB_RETRYCANCEL, IDRETRY, {IDRETRY, IDCANCEL}},
  };
  size_t logged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::u16string text = u"Save the changes?\nNow";
    plat::test::WindowMatch match;
    match.text = text;
    plat::test::AnswerMessageBox(ui, match, c.answer);
    Box box(text.c_str(), c.kind);
    box.SetCaption(u"Pagory");
    EXPECT_EQ(box.DoModal(nullptr), c.answer);
    const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
    ASSERT_EQ(boxes.size(), ++logged);
    EXPECT_EQ(boxes.back().text, text);
    EXPECT_EQ(boxes.back().caption, u"Pagory");
    EXPECT_EQ(boxes.back().buttons, c.answers);
    EXPECT_EQ(boxes.back().labels.size(), c.answers.size());
    EXPECT_EQ(boxes.back().answer, c.answer);
  }
  // The wait box is no message box: it is neither answered nor logged.
  Box wait(u"Please wait", kReaderStoreBoxWait);
  std::thread closer([&] {
    for (int i = 0; i < 5000 && !wait.GetWindow(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wait.Close();
  });
  EXPECT_EQ(wait.DoModal(nullptr), IDOK);
  closer.join();
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), logged);
}

}  // namespace
}  // namespace creader_storemessagebox_test
