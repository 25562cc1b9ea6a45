// The application the running form filler works in, shared by the filler
// tests and the form filler fuzz target: a module table of the system
// handle, the undo manager, the forms module and the form filler; the
// annotation router with the forms module's widget handler; the action
// handler with scripts on and a recording script runtime. What opens a
// document derives from it, keeps the parser in `parser` and closes the
// document in its own destructor, before this one releases the modules.
#ifndef FORMS_TESTS_RUNNING_FILLER_APP_H_
#define FORMS_TESTS_RUNNING_FILLER_APP_H_

#include <memory>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annotcapture.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/recording_runtime.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/win/win_message.h"

namespace forms_test {

struct RunningFillerApp : app_test::AppFixture {
  RunningFillerApp() {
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
    filler = Reader_GetFormFiller(&app);
  }
  ~RunningFillerApp() {
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    Reader_SetLastInputMessage(MSG{});
  }
  RunningFillerApp(const RunningFillerApp&) = delete;
  RunningFillerApp& operator=(const RunningFillerApp&) = delete;

  CReader_AnnotCapture router{&app, nullptr};
  CReader_ActionHandler actions{&app};
  RecordingRuntimeProvider recording;
  CReader_BaseFormModule* module = nullptr;
  CReader_FormFiller* filler = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
};

}  // namespace forms_test

#endif  // FORMS_TESTS_RUNNING_FILLER_APP_H_
