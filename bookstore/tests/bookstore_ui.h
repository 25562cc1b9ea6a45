// The application with its UI manager in the headless session, whose
// message boxes the bookstore tests answer and read.
#ifndef BOOKSTORE_TESTS_BOOKSTORE_UI_H_
#define BOOKSTORE_TESTS_BOOKSTORE_UI_H_

#include <string>
#include <vector>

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
          char16_t buffer[512] = {};
          ::GetDlgItemTextW(box, 0xFFFF, buffer, 512);
          boxes.push_back(buffer);
          ::SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        false);
  }
  plat::test::UiSession ui;
  app_test::UiFixture fixture;
  std::vector<std::u16string> boxes;
};

}  // namespace bookstore_test

#endif  // BOOKSTORE_TESTS_BOOKSTORE_UI_H_
