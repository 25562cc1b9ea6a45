// The "PropertyBox" module: owns the floating properties panel and its
// "None" page, shown when no other page applies to a selection.
#ifndef ANNOT_MODULES_CREADER_PROPERTYBOXMODULE_H_
#define ANNOT_MODULES_CREADER_PROPERTYBOXMODULE_H_

#include <memory>

#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"

class CReader_App;
class CReader_PropertyBoxWnd;

class CReader_PropertyBoxModule : public CReader_Module {
 public:
  static constexpr uint32_t kNoneDialogId = 21002;
  static constexpr uint32_t kTextInfo = 21005;

  CReader_PropertyBoxModule(HINSTANCE instance, CReader_App* app);
  ~CReader_PropertyBoxModule() override;
  CReader_PropertyBoxModule(const CReader_PropertyBoxModule&) = delete;
  CReader_PropertyBoxModule& operator=(const CReader_PropertyBoxModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "PropertyBox"; }

  CReader_PropertyBoxWnd* GetBox() const { return box_.get(); }
  // A text of the module's pack (the active language file first).
  CKL_WideString LoadText(uint32_t id);

 private:
  class NonePage;
  class AppEvents : public CReader_AppEventHandler {
   public:
    explicit AppEvents(CReader_PropertyBoxModule* module) : module_(module) {}
    void OnUILanguageChanged() override;
    void OnBeforeShowMainWindow() override;
    void OnAppShutdown() override;

   private:
    CReader_PropertyBoxModule* module_;
  };

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  std::unique_ptr<CReader_PropertyBoxWnd> box_;
  std::unique_ptr<NonePage> none_page_;
  std::unique_ptr<AppEvents> app_events_;
};

// The module's factory (second entry of the module table).
CReader_Module* Reader_CreatePropertyBoxModule(HINSTANCE instance, CReader_App* app);

#endif  // ANNOT_MODULES_CREADER_PROPERTYBOXMODULE_H_
