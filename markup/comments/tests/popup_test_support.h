// A setup for the popup window tests: the popups fixture (two pages, each
// with an open note) in two views whose page window is a real top-level
// window of the test session painted red, the comments, system-handle and
// undo modules loaded, and a recording note notify.
#ifndef MARKUP_COMMENTS_TESTS_POPUP_TEST_SUPPORT_H_
#define MARKUP_COMMENTS_TESTS_POPUP_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "markup/base/tests/markup_test_support.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "widgets/cpwl_noteitem.h"

class CPWL_FontResolver;
class CReader_MarkupAnnotModule;
class CReader_PopupWnd;
class CReader_PopupWndControllerImp;

namespace popup_test {

// Records the popup window's host operations, "moved l,t,r,b", "shown 1",
// "activated 0", "destroyed", "menu x,y" and "contents".
class RecordingNotify : public CPWL_NoteNotify {
 public:
  void OnMoved(const KL_RECT& rect) override;
  void OnShown(KL_INT32 shown) override { log.push_back("shown " + std::to_string(shown)); }
  void OnActivated(KL_INT32 active) override {
    log.push_back("activated " + std::to_string(active));
  }
  void OnDestroyed() override { log.push_back("destroyed"); }
  void OnItemCreate(CPWL_NoteItemAccess*) override {}
  void OnItemDelete(CPWL_NoteItemAccess*) override {}
  void OnSetAuthorName(CPWL_NoteItemAccess*) override {}
  void OnSetBkColor(CPWL_NoteItemAccess*) override {}
  void OnSetContents(CPWL_NoteItemAccess*) override { log.push_back("contents"); }
  void OnSetDateTime(CPWL_NoteItemAccess*) override {}
  void OnSetSubjectName(CPWL_NoteItemAccess*) override {}
  void OnPopupMenu(CPWL_NoteItemAccess*, KL_INT32, KL_INT32) override {}
  void OnPopupMenu(KL_INT32 x, KL_INT32 y) override {
    log.push_back("menu " + std::to_string(x) + "," + std::to_string(y));
  }
  // The entries starting with prefix.
  std::vector<std::string> With(const std::string& prefix) const;
  std::vector<std::string> log;
};

// The labels and the note lay out text in real fonts.
class PopupSuite : public font_test::FontSuite {};

struct PopupSetup : markup_test::MarkupSetup {
  // The first view's page 0 of the file at (0, 0), `zoom` pixels per
  // point, in a client area of 700 x 600 pixels painted red.
  explicit PopupSetup(plat::test::UiSession& ui, double zoom = 1.0,
                      const char* file = "popups.pdf");
  ~PopupSetup();

  // A controller of the module for the first view's page 0 with the
  // recording notify, its window moved to rect and shown.
  CReader_PopupWndControllerImp* MakeWindow(const KL_RECT& rect, bool show = true);
  // Borrowed: the controller's window object.
  static CReader_PopupWnd* WindowOf(CReader_PopupWndControllerImp* controller);
  // The window rectangle in the page window's client pixels.
  static KL_RECT RectOf(CReader_PopupWndControllerImp* controller);

  plat::test::UiSession& ui;
  // The settings store's base key comes from the framework's application.
  plat::test::TestApp fwapp;
  HWND page_window = nullptr;
  CReader_MarkupAnnotModule* module = nullptr;
  std::unique_ptr<CPWL_FontResolver> fonts;
  RecordingNotify notify;
};

}  // namespace popup_test

#endif  // MARKUP_COMMENTS_TESTS_POPUP_TEST_SUPPORT_H_
