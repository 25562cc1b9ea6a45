// The running form filler the filler tests share: an application whose
// module table holds the system handle, the undo manager, the forms module
// and the form filler; the annotation router with the forms module's widget
// handler; the action handler with a recording script runtime; and a test
// document opened with one view, page 0 laid out at one pixel per point.
#ifndef FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_
#define FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_

#include <memory>
#include <string>

#include "annot/actions/creader_actionhandler.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_document_view.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/recording_runtime.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_message.h"

namespace forms_test {

struct RunningFillerFixture : app_test::AppFixture, FormDocumentView {
  // file: a name in the test data folder.
  explicit RunningFillerFixture(const char* file) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[0] = Reader_CreateSystemHandleModule;
    table[2] = Reader_CreateUndoModule;
    table[13] = Reader_CreateBaseFormModule;
    table[16] = Reader_CreateFormFillerModule;
    app.SetModuleFactoryTable(table);
    app.SetActionHandler(&actions);
    host.scripting = 1;
    app.SetScriptRuntimeProvider(&recording);
    app.InitModules();
    module = dynamic_cast<CReader_BaseFormModule*>(app.GetModuleByName("BaseForm"));
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    if (module) router.RegisterHandler(module->GetWidgetHandler());
    parser = pdftest::Open(std::string(PAGORY_TEST_DATA) + "/" + file);
    filler = Reader_GetFormFiller(&app);
    if (!module || !parser || !filler) {
      ADD_FAILURE() << "no forms module, form filler or fixture";
      return;
    }
    OpenDocument(app, &owner, parser->GetDocument(), true);
    ClickInput();
  }
  ~RunningFillerFixture() {
    if (document) document->KillFocusAnnot(0);
    CloseDocument(app, true);
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    Reader_SetLastInputMessage(MSG{});
  }

  forms_test::RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }

  // The last input message the commit runs read.
  void KeyInput(WPARAM key) {
    MSG message{};
    message.message = kKeyDownMessage;
    message.wParam = key;
    Reader_SetLastInputMessage(message);
  }
  void ClickInput() {
    MSG message{};
    message.message = kLButtonUpMessage;
    Reader_SetLastInputMessage(message);
  }

  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }

  static constexpr UINT kKeyDownMessage = 0x100;
  static constexpr UINT kLButtonUpMessage = 0x202;

  CReader_AnnotCapture router{&app, nullptr};
  CReader_ActionHandler actions{&app};
  forms_test::RecordingRuntimeProvider recording;
  CReader_BaseFormModule* module = nullptr;
  CReader_FormFiller* filler = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
};

}  // namespace forms_test

#endif  // FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_
