// The forms tests' setup: a fixture file opened into a document with one
// view, in an application whose event router makes a CReader_Widget for
// every "Widget" annotation, whose action handler runs field scripts, and
// whose script runtime provider makes recording runtimes (or, with
// UseEngine, the script-runtime classes over the real engine). The
// document's form object is a CReader_InterForm.
//
// Fixtures are written by tests/data/make_forms.py.
#ifndef FORMS_TESTS_FORM_TEST_SUPPORT_H_
#define FORMS_TESTS_FORM_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annotcapture.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/tests/recording_runtime.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace forms_test {

inline std::string Data(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/" + name;
}

// Makes a CReader_Widget over every "Widget" annotation and files it with
// the form, as the widget annotation handler does.
class WidgetMaker : public router_test::TestHandler {
 public:
  explicit WidgetMaker(std::vector<std::string>* log) : TestHandler("Widget", log) {}
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    if (!core || !form) return nullptr;
    auto* widget = new CReader_Widget(core, page, form, nullptr);
    if (CPDF_FormControl* control = widget->GetFormControl()) form->SetWidget(control, widget);
    ++made;
    return widget;
  }
  void ReleaseAnnot(CReader_Annot* annot) override {
    auto* widget = static_cast<CReader_Widget*>(annot);
    if (form) {
      if (CPDF_FormControl* control = widget->GetFormControl()) form->RemoveWidget(control);
    }
    delete widget;
  }

  CReader_InterForm* form = nullptr;
  int made = 0;
};

// The real runtime of the script-runtime classes, one per document.
class EngineRuntimeProvider : public CReader_ScriptRuntimeProvider {
 public:
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t, intptr_t) override {
    return new CJS_ScriptRuntime(&host, true, nullptr);
  }
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override { delete runtime; }
  void Release() override {}

  js_api_test::TestHost host;
};

// Logs the listener calls.
class ResetLog : public CReader_FormResetListener {
 public:
  void OnBeforeReset(CReader_InterForm* form) override {
    calls.push_back("before busy=" + std::to_string(form->GetBusyCount()));
  }
  void OnAfterReset(CReader_InterForm* form) override {
    calls.push_back("after busy=" + std::to_string(form->GetBusyCount()));
  }
  std::vector<std::string> calls;
};

struct FormSetup : app_test::AppFixture {
  explicit FormSetup(const char* file, bool engine = false) : parser(pdftest::Open(Data(file))) {
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    router.RegisterHandler(&maker);
    app.SetActionHandler(&actions);
    host.scripting = 1;
    if (engine) {
      app.SetScriptRuntimeProvider(&engine_provider);
    } else {
      app.SetScriptRuntimeProvider(&recording);
    }
    EXPECT_TRUE(parser) << file;
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    app.AddDocument(document.get());
    form = new CReader_InterForm(document.get(), nullptr, &resets);
    maker.form = form;
    document->SetInterForm(static_cast<IReader_InterForm*>(form));
  }
  ~FormSetup() {
    if (document) {
      app.RemoveDocument(document.get());
      if (document->HasView(&view->view)) document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    app.SetAnnotEventRouter(nullptr);
  }

  // Loads every page, so that every widget exists.
  void LoadPages() {
    for (int32_t i = 0; i < document->GetPageCount(); ++i) {
      if (CReader_Page* page = document->GetPage(i)) page->GetCorePage();
    }
  }
  CPDF_InteractiveForm* Core() { return form->GetCoreForm(); }
  CPDF_Field* Field(const char* name) {
    CPDF_InteractiveForm* core = Core();
    return core ? core->GetField(0, Wide(name)) : nullptr;
  }
  std::string Value(const char* name) {
    CPDF_Field* field = Field(name);
    return field ? Utf8(field->GetValue()) : "<no field>";
  }
  // The widget of the field's first control.
  CReader_Widget* Widget(const char* name) {
    CPDF_Field* field = Field(name);
    return field && field->CountControls() ? form->GetWidget(field->GetControl(0)) : nullptr;
  }
  // The runtime the document got (made on first use).
  RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }

  std::vector<std::string> log;
  CReader_AnnotCapture router{&app, nullptr};
  WidgetMaker maker{&log};
  CReader_ActionHandler actions{&app};
  RecordingRuntimeProvider recording;
  EngineRuntimeProvider engine_provider;
  ResetLog resets;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_InterForm* form = nullptr;
};

// The widget's selected option indices, space-separated; empty without a
// widget.
inline std::string SelectedOptions(CReader_Widget* widget) {
  std::string out;
  for (int32_t i = 0; widget && i < widget->CountOptions(); ++i)
    if (widget->IsOptionSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i);
  return out;
}

}  // namespace forms_test

#endif  // FORMS_TESTS_FORM_TEST_SUPPORT_H_
