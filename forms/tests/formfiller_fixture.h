// The form filler over filler.pdf: the application with the forms and form
// filler modules, the annotation router with the forms module's widget
// handler, field scripts run by the action handler into a recording
// runtime, and page 0 laid out at (0, 0), one pixel per point, in the
// document's one view. A UiSession stands behind the hooks, timers and
// device contexts.
#ifndef FORMS_TESTS_FORMFILLER_FIXTURE_H_
#define FORMS_TESTS_FORMFILLER_FIXTURE_H_

#include <memory>
#include <string>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annotcapture.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_fieldfiller.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_document_view.h"
#include "forms/tests/recording_runtime.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/testing/ui_session.h"

namespace filler_test {

inline std::string Data(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/" + name;
}

struct FillerSetup : app_test::AppFixture, forms_test::FormDocumentView {
  explicit FillerSetup(const char* file = "filler.pdf") {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[13] = Reader_CreateBaseFormModule;
    table[16] = Reader_CreateFormFillerModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    module = dynamic_cast<CReader_BaseFormModule*>(app.GetModuleByName("BaseForm"));
    filler = Reader_GetFormFiller(&app);
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    if (module) router.RegisterHandler(module->GetWidgetHandler());
    app.SetActionHandler(&actions);
    host.scripting = 1;
    app.SetScriptRuntimeProvider(&recording);
    parser = pdftest::Open(Data(file));
    if (!module || !filler || !parser) {
      ADD_FAILURE() << "no module, form filler or document " << file;
      return;
    }
    OpenDocument(app, &owner, parser->GetDocument(), true);
  }
  ~FillerSetup() {
    CloseDocument(app, true);
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
  }

  CReader_InterForm* form() { return Reader_GetDocumentInterForm(document.get()); }
  CReader_Widget* Widget(const char* name) {
    CPDF_InteractiveForm* core = form() ? form()->GetCoreForm() : nullptr;
    CPDF_Field* field = core ? core->GetField(0, forms_test::Wide(name)) : nullptr;
    return field && field->CountControls() ? form()->GetWidget(field->GetControl(0)) : nullptr;
  }
  forms_test::RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }
  // The recorded events as "<name>:<target>", space-separated.
  std::string Events() { return Runtime() ? Runtime()->Summary() : "<no runtime>"; }
  // A device point inside the widget's rectangle.
  POINT Inside(CReader_Widget* widget) {
    KL_RECT rect{};
    page_view->PageRectToDevice(widget->GetRect(), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  plat::test::UiSession ui;
  CReader_AnnotCapture router{&app, nullptr};
  CReader_ActionHandler actions{&app};
  forms_test::RecordingRuntimeProvider recording;
  CReader_BaseFormModule* module = nullptr;
  CReader_FormFiller* filler = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
};

}  // namespace filler_test

#endif  // FORMS_TESTS_FORMFILLER_FIXTURE_H_
