// A setup for the Comments panel tests: the fixtures made with pikepdf, an
// application with the "MarkupPanel" module (and the system handle) over a
// UI manager whose progress bar the test controls, a document over a
// fixture, and its panel view in a top-level window.
#ifndef MARKUP_BASE_TESTS_COMMENTLIST_TEST_SUPPORT_H_
#define MARKUP_BASE_TESTS_COMMENTLIST_TEST_SUPPORT_H_

#include <functional>
#include <memory>
#include <string>

#include "app/objects/document/creader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

namespace commentlist_test {

// The folder the fixtures were written to once per process (comments.pdf,
// hostile.pdf); empty when python3-pikepdf is missing.
const std::string& FixtureDir();
// The skip message of tests that need the fixtures.
inline constexpr char kNoPikepdf[] = "python3-pikepdf is missing";

// A progress bar whose pump runs the test's hook.
class HookProgress : public CReader_Progress {
 public:
  void SetText(const CKL_WideString& text) override { this->text = text; }
  void PumpMessages() override {
    ++pumps;
    if (on_pump) on_pump();
  }
  int32_t IsCancelled() override { return cancel; }
  void Release() override {}
  CKL_WideString text;
  int32_t pumps = 0;
  int32_t cancel = 0;
  std::function<void()> on_pump;
};

// Installs a UI manager that hands out Progress() while the object lives.
struct ProgressUiInstalled {
  ProgressUiInstalled();
  ~ProgressUiInstalled();
};
HookProgress& Progress();
// How often a progress bar was made.
int ProgressMade();

// The graphics engine and the page module the contents' fonts come from,
// as the program starts them.
struct CoreModules {
  CoreModules();
  ~CoreModules();
  bool made = false;
};

struct ListSetup : CoreModules, ProgressUiInstalled, app_test::AppFixture {
  // Opens data file `file` of FixtureDir() (or a full path); with `show`
  // the panel view is made and built.
  ListSetup(plat::test::UiSession& session, const std::string& file, bool show = true);
  ~ListSetup();

  CReader_MarkupPanelModule* Module() const;
  CReader_AnnotListModel* Model() const;
  CReader_AnnotListView* View() const;
  CPDF_Document* Core() const { return document ? document->GetPDFDocument() : nullptr; }
  // Makes the view in the window and sizes it (nothing built yet).
  void MakeView(int width = 300, int height = 500);
  // The dictionary whose "NM" is name, on any page; null when none.
  CPDF_Dictionary* Dict(const std::string& name) const;
  int32_t PageOf(const std::string& name) const;
  // The node of the annotation named name.
  CReader_AnnotListNode* Node(const std::string& name) const;
  // The tree: one line per node, depth-first, "  " per depth, then the
  // group caption or "NM author", and "-" when collapsed, "h" when hidden.
  std::string Tree() const;
  // The groups: "caption:items" joined by ", ".
  std::string Groups() const;

  plat::test::UiSession& ui;
  FwApp program{u"Pagory"};
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  HWND parent = nullptr;
};

// The UTF-8 of a wide text.
std::string Narrow(const CKL_WideString& text);

}  // namespace commentlist_test

#endif  // MARKUP_BASE_TESTS_COMMENTLIST_TEST_SUPPORT_H_
