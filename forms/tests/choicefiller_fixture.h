// The choice and button filler tests' running form filler: an application
// whose module table holds the system handle, the undo manager, the forms
// module and the form filler; the annotation router with the forms
// module's widget handler; the action handler with a recording script
// runtime; and choices.pdf opened with one view, page 0 laid out at one
// pixel per point.
#ifndef FORMS_TESTS_CHOICEFILLER_FIXTURE_H_
#define FORMS_TESTS_CHOICEFILLER_FIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/framework/actions/creader_actionhandler.h"
#include "annot/framework/modules/creader_systemhandle.h"
#include "annot/framework/tests/annot_router_fakes.h"
#include "annot/framework/undo/creader_undomanager.h"
#include "annot/framework/undo/creader_undomodule.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_buttonfiller.h"
#include "forms/creader_choicefillers.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/recording_runtime.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_message.h"

namespace choicefiller_test {

using forms_test::Utf8;
using forms_test::Wide;

constexpr UINT kKeyDownMessage = 0x100;
constexpr UINT kLButtonUpMessage = 0x202;

struct ChoiceFixture : app_test::AppFixture {
  ChoiceFixture() {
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
    parser = pdftest::Open(std::string(PAGORY_TEST_DATA) + "/choices.pdf");
    filler = Reader_GetFormFiller(&app);
    if (!module || !parser || !filler) {
      ADD_FAILURE() << "no forms module, form filler or fixture";
      return;
    }
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    app.AddDocument(document.get());
    app.FireDocumentOpened(document.get());
    page = document->GetPage(0);
    if (page) page->GetCorePage();
    page_view = view->window.Place(0, 0, 0, 1.0, &view->view);
    ClickInput();
  }
  ~ChoiceFixture() {
    if (document) {
      document->KillFocusAnnot(0);
      app.RemoveDocument(document.get());
      document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    Reader_SetLastInputMessage(MSG{});
  }

  // The widget object of the field's control number index.
  CReader_Widget* Widget(const std::string& name, int index = 0) {
    int seen = 0;
    for (CReader_Annot* annot : page ? page->GetAnnotObjects() : std::vector<CReader_Annot*>()) {
      auto* widget = dynamic_cast<CReader_Widget*>(annot);
      if (!widget || widget->GetFullName() != Wide(name)) continue;
      if (seen++ == index) return widget;
    }
    return nullptr;
  }
  template <typename Filler>
  Filler* FillerOf(const std::string& name, int index = 0) {
    CReader_Widget* widget = Widget(name, index);
    return widget ? dynamic_cast<Filler*>(filler->GetFiller(widget, true)) : nullptr;
  }
  std::string Value(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    CPDF_Field* field = widget ? widget->GetFormField() : nullptr;
    return field ? Utf8(field->GetValue()) : "<none>";
  }
  // The selected option indices of the field, space-separated.
  std::string Selection(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    std::string out;
    for (int32_t i = 0; widget && i < widget->CountOptions(); ++i)
      if (widget->IsOptionSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
  forms_test::RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }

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
  POINT Inside(CReader_Widget* widget) {
    KL_RECT rect{};
    page_view->PageRectToDevice(widget->GetRect(), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // A press and release inside the control, as the widget handler hands
  // them on.
  void Click(CReader_Widget* widget) {
    POINT point = Inside(widget);
    ClickInput();
    filler->OnMouseEnter(page_view, widget);
    filler->OnMouseMove(page_view, widget, 0, point);
    filler->OnLButtonDown(page_view, widget, 0, point);
    filler->OnLButtonUp(page_view, widget, 0, point);
  }
  bool Focus(CReader_Widget* widget) {
    return widget && document->SetFocusAnnot(widget) && document->GetFocusAnnot() == widget;
  }
  // A key as the view's key translation sends it: the key-down, then its
  // character (the message loop makes one whatever the key-down answered),
  // through the document's current selection handler.
  void Key(uint32_t key) {
    KeyInput(key);
    filler->KeyDown(document.get(), document->GetFocusAnnot(), key, 0);
    if (CReader_Annot* focus = document->GetFocusAnnot())
      filler->Char(document.get(), focus, key, 0);
  }
  // A key that makes no character (arrows, Home, End).
  void NavigationKey(uint32_t key) {
    KeyInput(key);
    filler->KeyDown(document.get(), document->GetFocusAnnot(), key, 0);
  }
  void Blur() { document->KillFocusAnnot(0); }

  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }

  CReader_AnnotCapture router{&app, nullptr};
  CReader_ActionHandler actions{&app};
  forms_test::RecordingRuntimeProvider recording;
  CReader_BaseFormModule* module = nullptr;
  CReader_FormFiller* filler = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

}  // namespace choicefiller_test

#endif  // FORMS_TESTS_CHOICEFILLER_FIXTURE_H_
