// A document of five generated pages laid out one below the other (page i
// at y = 800 i, 1 pixel per point) in the page views of the fake page
// window, with the application, the "Text" handler and the documents'
// text-selection factory installed, for the select-text tool's tests.
// Page texts (Helvetica 12 at x = 72):
//   pages 1, 3, 4, 5: "Page N says the quick brown fox jumps." (y 720),
//                     "A second sentence on page N is here." (y 700)
//   page 2:           "Left column first line" (72, 720) and
//                     "Right column first line" (320, 720)
//   page 3 also:      "This line ends with a hyph-" (680),
//                     "enated word and goes on." (660)
// With `blank_fourth` page 4 has no text; with `vertical_fifth` page 5 holds
// only a column of four CJK characters written top to bottom from (300, 600)
// at 20 points.
#ifndef TOOLS_TEXT_TESTS_SELECT_TOOL_TEST_UTIL_H_
#define TOOLS_TEXT_TESTS_SELECT_TOOL_TEST_UTIL_H_

#include <functional>
#include <memory>
#include <string>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"
#include "tools/text/ireader_pagetext.h"
#include "tools/text/select/creader_textselectionhandler.h"
#include "tools/text/select/creader_textselecttool.h"

namespace select_tool_test {

std::string FivePagePdf(bool blank_fourth, bool vertical_fifth = false);

// The document's permissions are the bits given.
class PermissionOwner : public view_test::Owner {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return mask & bits; }
  uint32_t GetPermissions() override { return bits; }
  uint32_t bits = 0xFFFFFFFF;
};

// A progress indicator that reports a cancel once its position reached
// `cancel_at` (-1: never), and records its calls.
class FakeProgress : public CReader_Progress {
 public:
  void SetText(const CKL_WideString& text) override { last_text = text; }
  void SetRange(int32_t, int32_t maximum) override { range = maximum; }
  void SetPos(int32_t position) override { this->position = position; }
  int32_t IsCancelled() override { return cancel_at >= 0 && position >= cancel_at; }
  void Release() override {}
  CKL_WideString last_text;
  int32_t range = 0;
  int32_t position = -1;
  int32_t cancel_at = -1;
};

// The UI manager hands out the one fake progress.
class ProgressUI : public CReader_UIManager {
 public:
  using CReader_UIManager::CReader_UIManager;
  CReader_Progress* CreateProgress(HWND, int32_t) override {
    ++made;
    return &progress;
  }
  void DeleteProgress(CReader_Progress*) override { ++deleted; }
  FakeProgress progress;
  int made = 0;
  int deleted = 0;
};

struct UiHooksInstalled {
  UiHooksInstalled();
  ~UiHooksInstalled();
};

class Pages : UiHooksInstalled {
 public:
  // Makes the page window the pages are laid out in (a plain fake when
  // empty).
  using WindowMaker = std::function<std::unique_ptr<view_test::FakePageWindow>(CReader_Document*)>;
  explicit Pages(bool blank_fourth = false, const WindowMaker& make_window = {},
                 bool vertical_fifth = false);
  ~Pages();
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  bool ok() const { return ok_; }
  CReader_TextSelectTool* tool() { return Reader_GetDocTextSelectTool(&document); }
  CReader_PageView* view(int32_t page) { return views_[page]; }
  IReader_PageText* text(int32_t page) {
    return dynamic_cast<IReader_PageText*>(document.GetPageTextModel(page));
  }
  // The device point inside character `index` of the page: in its left
  // half for the leading edge, else in its right half.
  POINT At(int32_t page, int32_t index, bool leading);
  // The caret at an edge of a character.
  CReader_TextCaretPos Caret(int32_t page, int32_t index, bool leading);
  ProgressUI& ui() { return *static_cast<ProgressUI*>(f.app.GetUIManager()); }
  CKL_FloatRect CharBox(int32_t page, int32_t index);

  plat::test::UiSession session;
  // The settings store takes its key names from the program object.
  FwApp program{u"Pagory"};
  app_test::AppFixture f;
  PermissionOwner owner;
  CReader_Document document{&owner};
  view_test::FakeViewHost host;
  CReader_DocView doc_view;
  std::unique_ptr<view_test::FakePageWindow> window;
  std::unique_ptr<CReader_TextSelectionHandler> handler;

 private:
  std::string file_;
  CPDF_Parser parser_;
  CReader_PageView* views_[5] = {};
  bool ok_ = false;
};

std::string Narrow(const CKL_WideString& text);

}  // namespace select_tool_test

#endif  // TOOLS_TEXT_TESTS_SELECT_TOOL_TEST_UTIL_H_
