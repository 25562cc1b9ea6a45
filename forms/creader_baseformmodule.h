// CReader_BaseFormModule: the "BaseForm" module. It registers the widget
// annotation handler, owns the field-highlight settings, gives every opened
// document its interactive form, regenerates the widgets' appearances
// before a save when the form's NeedAppearances asks for it, and offers the
// forms service to other modules and plug-ins.
//
// A password field's value never reaches a saved file: the will-save step
// takes it out of the document and the saved step puts it back.
#ifndef FORMS_CREADER_BASEFORMMODULE_H_
#define FORMS_CREADER_BASEFORMMODULE_H_

#include <map>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "forms/ireader_formsservice.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CPDF_Object;
class CReader_FormCommands;
class CReader_FormHighlight;
class CReader_FormsPreferenceProvider;
class CReader_InterForm;
class CReader_InterFormActionHandler;
class CReader_Widget;
class CReader_WidgetAnnotHandler;
class CXFA_JSRuntime;
class CReader_XFAWidgetHandler;

// The widgets of one document whose appearance was regenerated for
// NeedAppearances (the module's private data of the document). Pointers
// are only compared; a widget leaves the list when it is released.
using CReader_WidgetList = std::vector<CReader_Widget*>;

class CReader_BaseFormModule final : public CReader_Module, public IReader_FormsService {
 public:
  // Registers the widget handler with the annotation handler manager (when
  // there is one) and its event handlers with the application; makes the
  // highlight settings, which load the user's choices.
  CReader_BaseFormModule(HINSTANCE instance, CReader_App* app);
  // Unregisters what the constructor registered; the highlight settings
  // save the user's choices.
  ~CReader_BaseFormModule() override;
  CReader_BaseFormModule(const CReader_BaseFormModule&) = delete;
  CReader_BaseFormModule& operator=(const CReader_BaseFormModule&) = delete;

  // CReader_Module.
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("BaseForm"); }

  // IReader_FormsService.
  void SetOverrideHandler(IReader_FormOverrideHandler* handler) override;
  void EnterOverrideMode(intptr_t value) override;
  void LeaveOverrideMode(intptr_t value) override;
  void SetFormFiller(IReader_FormFillerEvents* filler) override;
  void SetDesignHandler(IReader_FormDesignHandler* handler) override;
  void SetSignatureHandler(CReader_AnnotHandler* handler) override;
  int32_t IsHighlightOn() override;
  int32_t SetHighlightOn(int32_t flag) override;
  void SetHighlightColor(uint32_t color) override;
  uint32_t GetHighlightColor() override;
  uint32_t GetRequiredColor() override;
  CReader_App* GetApp() override { return app_; }
  void SetResetListener(CReader_FormResetListener* listener) override {
    reset_listener_ = listener;
  }

  // Borrowed: valid while the module lives.
  CReader_WidgetAnnotHandler* GetWidgetHandler() const { return handler_.get(); }
  CReader_FormHighlight* GetHighlight() const { return highlight_.get(); }

  // The document events (public for the event handler objects and tests).
  void OnDocumentOpened(IReader_Document* document);
  void OnDocumentWillSave(IReader_Document* document);
  void OnDocumentSaved(IReader_Document* document);
  void OnDocumentClosed(IReader_Document* document);
  void OnFrameCreated(IReader_Document* document, HWND frame);
  void OnFrameDestroyed(IReader_Document* document, HWND frame);

 private:
  class AppEvents;
  class DocEvents;
  // The values of password fields taken out of one document for a save:
  // field dictionary -> its own "V" (owned clone).
  struct HiddenValue {
    CPDF_Dictionary* field;
    std::unique_ptr<CPDF_Object, void (*)(CPDF_Object*)> value;
  };
  void HidePasswordValues(IReader_Document* document);
  void RestorePasswordValues(IReader_Document* document);

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_FormHighlight> highlight_;
  std::unique_ptr<CReader_WidgetAnnotHandler> handler_;
  std::unique_ptr<AppEvents> app_events_;
  std::unique_ptr<DocEvents> doc_events_;
  CReader_FormResetListener* reset_listener_ = nullptr;
  std::map<IReader_Document*, std::vector<HiddenValue>> hidden_values_;

  // Form data files, submission and form actions
  // Handed to the application's action handler for the form actions.
  std::unique_ptr<CReader_InterFormActionHandler> form_actions_;

  // The Forms toolbar, menu and preferences page
 public:
  // Borrowed: valid while the module lives; null without application.
  CReader_FormCommands* GetCommands() const { return commands_.get(); }
  CReader_FormsPreferenceProvider* GetPreferenceProvider() const { return preferences_.get(); }

 private:
  std::unique_ptr<CReader_FormCommands> commands_;
  std::unique_ptr<CReader_FormsPreferenceProvider> preferences_;

  // The JavaScript runtimes of XFA forms
 public:
  // Borrowed: the XFA JavaScript runtime made for the document, null when
  // none was; valid while the module lives.
  CXFA_JSRuntime* GetXFARuntime(IReader_Document* document) const;

 private:
  void MakeXFARuntime(IReader_Document* document);
  void ClearXFARuntime(IReader_Document* document);
  void DeleteXFARuntimes();
  // document -> its runtime. The XFA document keeps the runtime it was
  // given until it closes, so a runtime is deleted only with the module;
  // one whose document's address comes back with another document is kept
  // among the retired ones.
  std::map<IReader_Document*, std::unique_ptr<CXFA_JSRuntime>> xfa_runtimes_;
  std::vector<std::unique_ptr<CXFA_JSRuntime>> retired_xfa_runtimes_;

  // XFA forms: the handler of their widgets
 public:
  // Borrowed: valid while the module lives.
  CReader_XFAWidgetHandler* GetXFAWidgetHandler() const { return xfa_handler_.get(); }

 private:
  std::unique_ptr<CReader_XFAWidgetHandler> xfa_handler_;
};

// The factory of the module table; null when out of memory.
CReader_Module* Reader_CreateBaseFormModule(HINSTANCE instance, CReader_App* app);

// Borrowed: the document's interactive form, or null (no document, or
// the forms module gave it none).
CReader_InterForm* Reader_GetDocumentInterForm(IReader_Document* document);

// Borrowed: the document's list of widgets regenerated for NeedAppearances;
// null when the document has none (its form does not need appearances, or
// there is no "BaseForm" module).
CReader_WidgetList* Reader_GetRegeneratedWidgetList(IReader_Document* document);
// The free function of that private data.
void Reader_FreeWidgetList(void* list);
// Takes the widget out of the document's list, if it is there.
void Reader_ForgetRegeneratedWidget(IReader_Document* document, CReader_Widget* widget);

#endif  // FORMS_CREADER_BASEFORMMODULE_H_
