// The forms test module (uiprobe's --forms-module): Tools items for
// whole-program checks of form fields. "Forms Widgets" writes one marker
// line per widget object of the active document's first page ("widget NAME
// TYPE age N"), then "need-appearances 0|1", "bars N visible 0|1" and
// "regenerated N|none" (the document's list of widgets regenerated for
// NeedAppearances);
// "Forms Save As" marks the document changed and saves it to "saved.pdf"
// of the current folder through the document's save for modules;
// "Forms Password" gives the field "password" the value "s3cret" through
// the form object; "Forms Password Value" writes "password VALUE".
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace forms_module {

CReader_App* g_app = nullptr;

CReader_Document* Active() {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  return static_cast<CReader_Document*>(document);
}

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

CReader_Widget* FindWidget(CReader_Document* document, const char16_t* name) {
  CReader_Page* page = document ? document->GetPage(0) : nullptr;
  if (!page) return nullptr;
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    auto* widget = dynamic_cast<CReader_Widget*>(annot);
    if (widget && widget->GetFullName() == CKL_WideString(name)) return widget;
  }
  return nullptr;
}

int Widgets(void*) {
  CReader_Document* document = Active();
  CReader_Page* page = document ? document->GetPage(0) : nullptr;
  if (!page) return 0;
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    auto* widget = dynamic_cast<CReader_Widget*>(annot);
    if (!widget) continue;
    const std::string line = "widget " + Utf8(widget->GetFullName()) + " " +
                             static_cast<const char*>(widget->GetTypeName()) + " age " +
                             std::to_string(widget->GetAppearanceAge());
    UiModules_AppendMarker(line.c_str());
  }
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  UiModules_AppendMarker(core && core->NeedAppearances() ? "need-appearances 1"
                                                         : "need-appearances 0");
  auto* module = dynamic_cast<CReader_BaseFormModule*>(g_app->GetModuleByName("BaseForm"));
  CReader_FormHighlight* highlight = module ? module->GetHighlight() : nullptr;
  const std::string bars = "bars " + std::to_string(highlight ? highlight->GetBars().size() : 0) +
                           " visible " +
                           (highlight && highlight->IsMessageBarVisible(document) ? "1" : "0");
  UiModules_AppendMarker(bars.c_str());
  CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(document);
  UiModules_AppendMarker(("regenerated " + (list ? std::to_string(list->size()) : "none")).c_str());
  return 1;
}

int SaveAs(void*) {
  CReader_Document* document = Active();
  if (!document) return 0;
  // A save for modules copies an unchanged document's file; regenerated
  // appearances alone do not count as a change.
  document->SetChangeMark();
  return document->SaveAs(CKL_WideString(u"saved.pdf"), 0, 0, 0);
}

int SetPassword(void*) {
  CReader_Widget* widget = FindWidget(Active(), u"password");
  if (!widget) return 0;
  widget->SetValue(CKL_WideString(u"s3cret"), true);
  return 1;
}

int PasswordValue(void*) {
  CReader_Widget* widget = FindWidget(Active(), u"password");
  const std::string line = "password " + (widget ? Utf8(widget->GetValue(false)) : "?");
  UiModules_AppendMarker(line.c_str());
  return 1;
}

class FormsModule : public CReader_Module {
 public:
  explicit FormsModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    const struct {
      const char* name;
      const char16_t* caption;
      int (*proc)(void*);
    } kItems[] = {{"FormsWidgets", u"Forms Widgets", Widgets},
                  {"FormsSaveAs", u"Forms Save As", SaveAs},
                  {"FormsPassword", u"Forms Password", SetPassword},
                  {"FormsPasswordValue", u"Forms Password Value", PasswordValue}};
    for (const auto& item : kItems) {
      CReader_CommandDesc desc;
      desc.name = CKL_ByteString(item.name);
      desc.caption = CKL_WideString(item.caption);
      CReader_MenuItem* menu_item = ui->NewMenuItem(desc, nullptr, 1);
      menu_item->SetExecuteProc(item.proc);
      tools->AddItem(menu_item, -1, 1);
    }
  }
  void Release() override {
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("FormsProbe"); }
};

CReader_Module* MakeFormsModule(HINSTANCE, CReader_App* app) { return new FormsModule(app); }

}  // namespace forms_module

void UiModules_InstallFormsModule() { Reader_AddTestModuleFactory(forms_module::MakeFormsModule); }
