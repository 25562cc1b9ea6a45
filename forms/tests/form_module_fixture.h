// A running "BaseForm" module over one fixture document: the application
// with its module table holding only the forms module, the annotation
// router with the module's widget handler, the document opened (so the
// module gave it its form) with one view, and page 0 loaded and placed.
#ifndef FORMS_TESTS_FORM_MODULE_FIXTURE_H_
#define FORMS_TESTS_FORM_MODULE_FIXTURE_H_

#include <memory>
#include <string>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/tools/creader_tool.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_document_view.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace form_fixture {

// A tool that is only a name: the widget handler tells design from filling
// by the current tool's name alone.
class NamedTool final : public CReader_Tool {
 public:
  explicit NamedTool(const char* name) : name_(name) {}
  CKL_ByteString GetName() override { return CKL_ByteString(name_.c_str()); }
  void Activate(intptr_t) override {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

 private:
  std::string name_;
};

// An owner whose permission bits a test sets.
class PermissionOwner : public view_test::Owner {
 public:
  uint32_t GetPermissions() override { return permissions; }
  uint32_t CheckPermission(uint32_t mask) override { return mask & permissions; }
  uint32_t permissions = 0xFFFFFFFF;
};

inline std::string FormData(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/" + name;
}

struct FormModuleFixture : app_test::AppFixture, forms_test::FormDocumentView {
  // Without place_view no page view shows page 0 (for tests that destroy
  // the page object, which a page view must not outlive).
  explicit FormModuleFixture(const std::string& path, bool place_view = true) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[13] = Reader_CreateBaseFormModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    module = dynamic_cast<CReader_BaseFormModule*>(app.GetModuleByName("BaseForm"));
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    if (module) router.RegisterHandler(module->GetWidgetHandler());
    parser = pdftest::Open(path);
    if (!module || !parser) {
      ADD_FAILURE() << "no module or no document " << path;
      return;
    }
    OpenDocument(app, &owner, parser->GetDocument(), false, place_view);
  }
  ~FormModuleFixture() {
    Reader_SetCurrentToolPointer(nullptr);
    CloseDocument(app, false);
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
  }

  CReader_WidgetAnnotHandler* handler() { return module ? module->GetWidgetHandler() : nullptr; }
  CReader_InterForm* form() { return Reader_GetDocumentInterForm(document.get()); }
  CPDF_InteractiveForm* core_form() { return form() ? form()->GetCoreForm() : nullptr; }
  // The widget object of the field's first control (by the field's
  // partial name "T"); null when the page has none.
  CReader_Widget* Widget(const std::string& name, int index = 0) {
    int seen = 0;
    for (CReader_Annot* annot : page ? page->GetAnnotObjects() : std::vector<CReader_Annot*>()) {
      auto* widget = dynamic_cast<CReader_Widget*>(annot);
      if (!widget || widget->GetFullName() != CKL_WideString::FromUTF8(name.c_str())) continue;
      if (seen++ == index) return widget;
    }
    return nullptr;
  }
  void UseTool(const char* name) {
    tool = std::make_unique<NamedTool>(name);
    Reader_SetCurrentToolPointer(tool.get());
  }

  CReader_AnnotCapture router{&app, nullptr};
  CReader_BaseFormModule* module = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  PermissionOwner owner;
  std::unique_ptr<NamedTool> tool;
};

}  // namespace form_fixture

#endif  // FORMS_TESTS_FORM_MODULE_FIXTURE_H_
