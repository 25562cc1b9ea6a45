// The action editing tests' setup: the PropertyBox, Undo and BaseAnnot
// modules with a recording "GlobalWnd" test module in the fifteenth slot,
// edits.pdf open as the active document with one view and a form object,
// handlers for its link, screen and widget annotations, list sources of
// bookmarks and pages, and readers of a target's actions as text.
#ifndef ANNOT_TESTS_ACTION_EDIT_SUPPORT_H_
#define ANNOT_TESTS_ACTION_EDIT_SUPPORT_H_

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/actions/creader_actionproviders.h"
#include "annot/actions/creader_actionspage.h"
#include "annot/actions/creader_dialogservice.h"
#include "annot/actions/reader_actionwriters.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/tests/action_test_support.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/ui_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"

namespace action_edit_test {

// The dialog service of the tests: each dialog records the values it was
// shown and answers what `answer` makes of them (cancelled without one).
class TestDialogs : public CReader_Module, public CReader_DialogService {
 public:
  void Release() override {}
  CKL_ByteString GetName() override { return "GlobalWnd"; }

  int32_t PickGoToView(HWND window, CReader_PageView* page_view, void* context,
                       ContextRelease release, CReader_GoToViewListener* listener) override {
    calls.push_back("PickGoToView");
    pick_window = window;
    pick_page_view = page_view;
    pick_context = context;
    pick_release = release;
    pick_listener = listener;
    return 1;
  }
  // Ends a running picker as the user would.
  int32_t FinishPick(int32_t confirmed, IReader_Document* document, CReader_PageView* page_view,
                     const CReader_GoToViewState& state) {
    if (!pick_listener) return -1;
    const int32_t result =
        pick_listener->OnGoToViewPicked(confirmed, pick_context, document, page_view, state);
    pick_release(pick_context);
    pick_listener = nullptr;
    return result;
  }
  int32_t EditFilePath(HWND, CKL_WideString* path) override { return Run("EditFilePath", path); }
  int32_t EditWebLink(HWND, CKL_WideString* address) override {
    return Run("EditWebLink", address);
  }
  int32_t EditMenuItem(HWND, CKL_ByteString* name) override {
    CReader_ActionValues values;
    values.name = *name;
    const int32_t result = Answer("EditMenuItem", &values);
    *name = values.name;
    return result;
  }
  int32_t EditJavaScript(HWND, CKL_WideString* script) override {
    return Run("EditJavaScript", script);
  }
  int32_t EditImportFile(HWND, int32_t mode, CKL_WideString* path, int32_t flags) override {
    import_mode = mode;
    import_flags = flags;
    return Run("EditImportFile", path);
  }
  int32_t EditShowHideField(HWND, IReader_Document*, int32_t* show,
                            CPDF_Dictionary** field) override {
    CReader_ActionValues values;
    values.show = *show;
    values.field = *field;
    const int32_t result = Answer("EditShowHideField", &values);
    *show = values.show;
    *field = values.field;
    return result;
  }
  int32_t EditSubmitForm(HWND, IReader_Document*, CReader_SubmitFormValues* submit) override {
    CReader_ActionValues values;
    values.submit = *submit;
    const int32_t result = Answer("EditSubmitForm", &values);
    *submit = values.submit;
    return result;
  }
  int32_t EditResetForm(HWND, IReader_Document*, int32_t* all_fields,
                        std::vector<CPDF_Dictionary*>* fields) override {
    CReader_ActionValues values;
    values.all_fields = *all_fields;
    values.fields = *fields;
    const int32_t result = Answer("EditResetForm", &values);
    *all_fields = values.all_fields;
    *fields = values.fields;
    return result;
  }
  void OnViewDestroyed(CReader_DocView*) override { ++views_destroyed; }

  std::vector<std::string> calls;
  // What the last dialog was shown.
  CReader_ActionValues shown;
  std::function<int32_t(CReader_ActionValues*)> answer;
  HWND pick_window = nullptr;
  CReader_PageView* pick_page_view = nullptr;
  void* pick_context = nullptr;
  ContextRelease pick_release = nullptr;
  CReader_GoToViewListener* pick_listener = nullptr;
  int32_t import_mode = -1;
  int32_t import_flags = -1;
  int views_destroyed = 0;

 private:
  int32_t Run(const char* op, CKL_WideString* text) {
    CReader_ActionValues values;
    values.text = *text;
    const int32_t result = Answer(op, &values);
    *text = values.text;
    return result;
  }
  int32_t Answer(const char* op, CReader_ActionValues* values) {
    calls.push_back(op);
    shown = *values;
    return answer ? answer(values) : 0;
  }
};

TestDialogs& Dialogs();

// A kind-1 or kind-2 selection: the dictionaries the test names.
class ListSource : public CReader_PropertySource {
 public:
  explicit ListSource(IReader_App* app) : app_(app) {}
  IReader_Document* GetDocument() override { return app_->GetActiveDocument(); }
  int32_t CountSelected() override { return static_cast<int32_t>(selected.size()); }
  void* GetSelected(int32_t index) override {
    return index >= 0 && index < CountSelected() ? selected[index] : nullptr;
  }
  void GetKinds(std::vector<CKL_WideString>* kinds) override { kinds->clear(); }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override { return 1; }
  CKL_WideString GetTitle(const CKL_WideString&) override { return u"List"; }

  std::vector<CPDF_Dictionary*> selected;

 private:
  IReader_App* app_;
};

// The tag of an action (its "S" without one).
std::string TagOf(CPDF_Object* object);
// A target's actions as text: "A=X>Y>Z" then each AA entry "K=...", a Next
// array as "[I,J]", an action met again as "^TAG".
std::string ChainOf(CPDF_Dictionary* target);
// Every entry of the dictionary, references resolved (an object met again
// as its number), for before-and-after comparisons.
std::string DumpOf(CPDF_Object* object);
// The records as "trigger:type:tag" words.
std::string RecordsText(const CReader_ActionRecordList& records);

class ActionEditTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  CReader_Annot* Annot(const std::string& name, int page_index = 0);
  CPDF_Dictionary* AnnotDict(const std::string& name) {
    CReader_Annot* annot = Annot(name);
    return annot ? annot->GetCoreAnnot()->GetAnnotDict() : nullptr;
  }
  void Select(const std::vector<std::string>& names);
  CReader_ActionProvider* Provider(int32_t kind);
  CReader_ActionRecordList Records(int32_t kind);
  // The record listed for the action with that tag.
  CReader_ActionRecord* Find(CReader_ActionRecordList& records, const std::string& tag);
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&f.app); }
  CPDF_Document* PDF() { return parser->GetDocument(); }
  CPDF_Dictionary* Bookmark(const std::string& title);
  // The file saved, and what python prints for qpdf's JSON of it with the
  // object dictionary as `objs` (number -> value) and the helpers
  // `resolve(v)` and `chain(v)` (the tags of an A chain).
  std::string Saved(const std::string& script);

  plat::test::UiSession ui;
  app_test::UiFixture f;
  std::vector<std::string> log;
  router_test::TestHandler links{"Link", &log};
  router_test::TestHandler screens{"Screen", &log};
  router_test::TestHandler widgets{"Widget", &log};
  CReader_AnnotHandlerMgr* manager = nullptr;
  CReader_PropertyBox* box = nullptr;
  ListSource* bookmarks = nullptr;
  ListSource* pages = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
};

}  // namespace action_edit_test

#endif  // ANNOT_TESTS_ACTION_EDIT_SUPPORT_H_
