// A document of generated pages in the object model, with the
// application, the documents' text selection and a UI manager that records
// message boxes and hands out a fake progress indicator, and a find
// controller over it, for the find tests.
//
// Page N (1-based) says "Page N has alpha and beta." (y 720) and "Another
// alpha line on page N." (y 700), unless the document is made with
// `plain_text`: then every page says "Nothing to see on page N." The
// outline titles are "Intro alpha chapter", "Other", "Alpha again"; the
// pages listed in `comment_pages` carry a Square annotation whose
// "Contents" is "a comment with alpha".
#ifndef TOOLS_TEXT_TESTS_FIND_TEST_UTIL_H_
#define TOOLS_TEXT_TESTS_FIND_TEST_UTIL_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"
#include "tools/text/find/creader_findcontroller.h"

class CKL_CodecModules;
class CReader_ResourcePack;

namespace find_test {

std::string FindPdf(int pages, bool plain_text, const std::set<int>& comment_pages);

class FakeFindProgress : public CReader_Progress {
 public:
  void SetText(const CKL_WideString& text) override { last_text = text; }
  void SetRange(int32_t, int32_t maximum) override { range = maximum; }
  void SetPos(int32_t position) override { this->position = position; }
  int32_t IsCancelled() override { return cancel ? 1 : 0; }
  void Release() override {}
  CKL_WideString last_text;
  int32_t range = 0;
  int32_t position = -1;
  bool cancel = false;
};

// Records message box texts (answering OK) and hands out the one progress.
class RecordingUI : public CReader_UIManager {
 public:
  using CReader_UIManager::CReader_UIManager;
  int32_t MessageBox(const CKL_WideString& text, uint32_t style, const CKL_WideString& caption,
                     Reader_MessageBoxCheck*, int32_t, HWND) override;
  CReader_Progress* CreateProgress(HWND, int32_t) override {
    ++made;
    return &progress;
  }
  void DeleteProgress(CReader_Progress*) override { ++deleted; }
  std::vector<std::string> boxes;
  std::vector<uint32_t> styles;
  std::vector<std::string> captions;
  FakeFindProgress progress;
  int made = 0;
  int deleted = 0;
};

struct FindHooks {
  FindHooks();
  ~FindHooks();
  CKL_CodecModules* codecs_ = nullptr;
  bool started_engine_ = false;
};

class FindDoc : FindHooks {
 public:
  explicit FindDoc(int pages = 5, bool plain_text = false, std::set<int> comment_pages = {4});
  ~FindDoc();
  FindDoc(const FindDoc&) = delete;
  FindDoc& operator=(const FindDoc&) = delete;

  bool ok() const { return ok_; }
  RecordingUI& ui() { return *static_cast<RecordingUI*>(f.app.GetUIManager()); }
  // The page the view shows (0-based).
  void Show(int32_t page) { window->current = page; }
  // Runs one command to its end: false when the worker did not end in
  // 20 s of real time.
  bool Next();
  bool Previous();
  bool RunToEnd();
  // The selected text of the document's select-text tool.
  std::string Selected();
  CReader_FindController& find() { return *controller; }

  plat::test::UiSession session;
  FwApp program{u"Pagory"};
  app_test::AppFixture f;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  view_test::FakeViewHost host;
  CReader_DocView doc_view;
  std::unique_ptr<view_test::FakePageWindow> window;
  std::unique_ptr<CReader_CompiledResData> res_data;
  CReader_ResourcePack* pack = nullptr;
  std::unique_ptr<CReader_FindController> controller;
  int32_t page_count = 0;

  // Ends the controller and the document (as a closed tab does), in that
  // order; the session stays.
  void CloseDocument();

 private:
  std::string file_;
  CPDF_Parser parser_;
  std::vector<CReader_PageView*> views_;
  bool ok_ = false;
};

std::string Narrow(const CKL_WideString& text);

}  // namespace find_test

#endif  // TOOLS_TEXT_TESTS_FIND_TEST_UTIL_H_
