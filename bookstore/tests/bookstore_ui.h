// The application with its UI manager in the headless session, whose
// message boxes the bookstore tests answer and read.
#ifndef BOOKSTORE_TESTS_BOOKSTORE_UI_H_
#define BOOKSTORE_TESTS_BOOKSTORE_UI_H_

#include <string>
#include <vector>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "app/objects/tests/ui_test_support.h"
#include "platform/controls/win_dialog.h"
#include "platform/testing/ui_session.h"

namespace bookstore_test {

struct BookstoreUi {
  BookstoreUi() {
    plat::test::WindowMatch any_box;
    any_box.predicate = [](HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; };
    ui.OnModal(
        any_box,
        [this](plat::test::UiSession&, HWND box) {
          // The system's box shows its text in static 0xFFFF; the store's
          // box keeps it, with CR LF breaks, in its hidden edit 1593.
          char16_t buffer[512] = {};
          HWND store_text = ::GetDlgItem(box, 1593);
          ::GetWindowTextW(store_text ? store_text : ::GetDlgItem(box, 0xFFFF), buffer, 512);
          std::u16string text = buffer;
          if (store_text)
            for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.erase(at, 1);
          boxes.push_back(text);
          // The store's box answers through the button that gives it.
          const int button = CReader_StoreMessageBox::ButtonForAnswer(box, answer);
          ::SendMessageW(box, WM_COMMAND,
                         button ? MAKEWPARAM(button, BN_CLICKED) : static_cast<WPARAM>(answer), 0);
        },
        false);
  }
  plat::test::UiSession ui;
  app_test::UiFixture fixture;
  std::vector<std::u16string> boxes;
  // What the boxes are answered with (IDOK where the box has no such
  // button).
  INT_PTR answer = IDOK;
};

}  // namespace bookstore_test

#endif  // BOOKSTORE_TESTS_BOOKSTORE_UI_H_
