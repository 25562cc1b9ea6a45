// The action handler's test setup: a fixture file opened into a document
// with one view in an application whose document list holds it, recording
// form and media handlers, a form object over the file's fields, and a
// script runtime provider that makes one real runtime per document over a
// recording script host.
#ifndef ANNOT_TESTS_ACTION_TEST_SUPPORT_H_
#define ANNOT_TESTS_ACTION_TEST_SUPPORT_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "annot/actions/creader_actionhandler.h"
#include "annot/actions/creader_formactionhandler.h"
#include "annot/actions/creader_mediaactionhandler.h"
#include "annot/fuzz/reader_codecscope.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/document/ireader_interform.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace action_test {

// The action's "Tag" ("?" without one).
inline std::string TagOf(const CPDF_Action& action) {
  CPDF_Dictionary* dict = action.GetDict();
  const CKL_ByteString tag = dict ? dict->GetString("Tag") : CKL_ByteString();
  return tag.IsEmpty() ? "?" : std::string(static_cast<const char*>(tag));
}

// Records "<operation>:<tag>" for each form and media action; `hook` runs
// after each record.
class RecordingHandlers : public CReader_FormActionHandler, public CReader_MediaActionHandler {
 public:
  int32_t DoHide(const CPDF_Action& a, CReader_Document*) override { return Note("Hide", a); }
  int32_t DoSubmitForm(const CPDF_Action& a, CReader_Document*, CReader_DocView*) override {
    return Note("SubmitForm", a);
  }
  int32_t DoResetForm(const CPDF_Action& a, CReader_Document*) override {
    return Note("ResetForm", a);
  }
  int32_t DoImportData(const CPDF_Action& a, CReader_Document*, CReader_DocView*) override {
    return Note("ImportData", a);
  }
  int32_t DoRendition(const CPDF_Action& a, CReader_Document*, CReader_DocView*) override {
    return Note("Rendition", a);
  }
  int32_t DoSound(const CPDF_Action& a, CReader_Document*, CReader_DocView*) override {
    return Note("Sound", a);
  }
  int32_t DoMovie(const CPDF_Action& a, CReader_Document*, CReader_DocView*) override {
    return Note("Movie", a);
  }
  // The tags in run order, space-separated.
  std::string Tags() const {
    std::string out;
    for (const std::string& tag : tags) out += (out.empty() ? "" : " ") + tag;
    return out;
  }

  std::vector<std::string> calls;
  std::vector<std::string> tags;
  std::function<void(const std::string& tag)> hook;

 private:
  int32_t Note(const char* operation, const CPDF_Action& action) {
    const std::string tag = TagOf(action);
    calls.push_back(std::string(operation) + ":" + tag);
    tags.push_back(tag);
    if (hook) hook(tag);
    return 1;
  }
};

// A runtime whose busy state the test may force.
class TestRuntime : public CJS_ScriptRuntime {
 public:
  explicit TestRuntime(IJS_ScriptHost* host) : CJS_ScriptRuntime(host, false, nullptr) {}
  bool IsBusy() override { return busy || CJS_ScriptRuntime::IsBusy(); }
  bool busy = false;
};

class TestRuntimeProvider : public CReader_ScriptRuntimeProvider {
 public:
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t, intptr_t) override {
    ++made;
    last = new TestRuntime(&host);
    return last;
  }
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override {
    if (runtime == last) last = nullptr;
    delete runtime;
  }
  void Release() override {}

  js_api_test::TestHost host;
  TestRuntime* last = nullptr;
  int made = 0;
};

// The document's form object: the core form over the file's fields.
class TestInterForm : public IReader_InterForm {
 public:
  explicit TestInterForm(CPDF_Document* document) : form_(document, false) {}
  void Release() override { delete this; }
  CPDF_InteractiveForm* GetCoreForm() override { return &form_; }

 private:
  CPDF_InteractiveForm form_;
};

struct ActionSetup : app_test::AppFixture {
  explicit ActionSetup(const char* file = "chains.pdf")
      : parser(pdftest::Open(router_test::Data(file))) {
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    document->SetInterForm(
        static_cast<IReader_InterForm*>(new TestInterForm(parser->GetDocument())));
    app.AddDocument(document.get());
    handler.SetFormActionHandler(&recorder);
    handler.SetMediaActionHandler(&recorder);
  }
  ~ActionSetup() {
    if (document) {
      app.RemoveDocument(document.get());
      if (document->HasView(&view->view)) document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
    if (app.GetScriptRuntimeProvider() == &provider) app.SetScriptRuntimeProvider(nullptr);
  }

  // Scripts run through the test provider's runtimes.
  void EnableScripts() {
    host.scripting = 1;
    app.SetScriptRuntimeProvider(&provider);
  }
  // The action the catalog's "TestActions" names.
  CPDF_Action Named(const char* key) const {
    CPDF_Dictionary* root = parser ? parser->GetDocument()->GetRoot() : nullptr;
    CPDF_Dictionary* table = root ? root->GetDict("TestActions") : nullptr;
    return CPDF_Action(table ? table->GetDict(key) : nullptr);
  }
  // The form's field over "TestActions" "field".
  CPDF_Field* Field() const {
    CPDF_Dictionary* root = parser->GetDocument()->GetRoot();
    auto* form = static_cast<IReader_InterForm*>(document->GetInterForm());
    return form->GetCoreForm()->GetFieldByDict(root->GetDict("TestActions")->GetDict("field"));
  }
  std::vector<std::string>& Console() { return provider.host.console; }

  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  RecordingHandlers recorder;
  TestRuntimeProvider provider;
  CReader_ActionHandler handler{&app};
};

}  // namespace action_test

#endif  // ANNOT_TESTS_ACTION_TEST_SUPPORT_H_
