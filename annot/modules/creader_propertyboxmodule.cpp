#include "annot/modules/creader_propertyboxmodule.h"

#include "annot/modules/creader_propertyboxwnd.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"
#include "propertybox_ids.h"

namespace propertybox_module_detail {

// The pack is opened for each use and released right after.
struct PackHolder {
  explicit PackHolder(IReader_ResourceData* data) : pack(CReader_ResourcePack::Create(data)) {}
  ~PackHolder() {
    if (pack) pack->Release();
  }
  PackHolder(const PackHolder&) = delete;
  PackHolder& operator=(const PackHolder&) = delete;
  CReader_ResourcePack* pack;
};

INT_PTR NonePageProc(HWND, UINT message, WPARAM, LPARAM) {
  // Enter and Escape on the page must not end it.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace propertybox_module_detail

using namespace propertybox_module_detail;

// The page shown when no other page applies: one information text.
class CReader_PropertyBoxModule::NonePage : public CReader_PropertyPage {
 public:
  explicit NonePage(CReader_PropertyBoxModule* module) : module_(module) {}
  ~NonePage() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
  }
  NonePage(const NonePage&) = delete;
  NonePage& operator=(const NonePage&) = delete;

  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override { return module_->LoadText(kTextInfo); }
  CKL_WideString GetName() override { return u"None"; }
  int32_t GetOrder() override { return 0; }
  int32_t AppliesTo(int32_t, CReader_PropertySource*) override { return 0; }
  void Update() override {}
  HWND GetWindow() override { return window_; }
  int32_t CreateWindow(HWND parent) override {
    PackHolder holder(&module_->res_data_);
    if (!holder.pack) return 0;
    HRSRC found = holder.pack->FindResource(MAKEINTRESOURCEW(kNoneDialogId), RT_DIALOG);
    HGLOBAL loaded = found ? holder.pack->LoadResource(found) : nullptr;
    const void* dialog = holder.pack->LockResource(loaded);
    if (!dialog) return 0;
    window_ = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(dialog), parent, NonePageProc, 0);
    holder.pack->FreeResource(loaded);
    if (window_ && module_->app_)
      module_->app_->TranslateWindow(holder.pack, window_, kNoneDialogId);
    return window_ ? 1 : 0;
  }
  int32_t CanLeave() override { return 1; }

  void Translate() {
    if (!window_ || !module_->app_) return;
    PackHolder holder(&module_->res_data_);
    if (holder.pack) module_->app_->TranslateWindow(holder.pack, window_, kNoneDialogId);
  }

 private:
  CReader_PropertyBoxModule* module_;
  HWND window_ = nullptr;
};

CReader_PropertyBoxModule::CReader_PropertyBoxModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(propertybox_pack()) {
  box_ =
      std::make_unique<CReader_PropertyBoxWnd>(app_, [this](uint32_t id) { return LoadText(id); });
  none_page_ = std::make_unique<NonePage>(this);
  box_->AddPage(none_page_.get());
  app_events_ = std::make_unique<AppEvents>(this);
  if (app_) app_->RegisterAppEventHandler(app_events_.get());
}

CReader_PropertyBoxModule::~CReader_PropertyBoxModule() {
  // The page's window goes before the panel's (the panel would otherwise
  // destroy it as its child).
  none_page_.reset();
  box_.reset();
  if (app_) app_->UnregisterAppEventHandler(app_events_.get());
}

CKL_WideString CReader_PropertyBoxModule::LoadText(uint32_t id) {
  if (!app_) return {};
  PackHolder holder(&res_data_);
  return holder.pack ? app_->LoadStringFrom(holder.pack, id) : CKL_WideString();
}

void CReader_PropertyBoxModule::AppEvents::OnUILanguageChanged() {
  if (module_->box_) module_->box_->ReloadTexts();
  if (module_->none_page_) module_->none_page_->Translate();
}

void CReader_PropertyBoxModule::AppEvents::OnBeforeShowMainWindow() {
  if (module_->box_) module_->box_->Repaint();
}

void CReader_PropertyBoxModule::AppEvents::OnAppShutdown() {
  // The "None" page is the module's own: only the other modules' pages
  // and sources are let go.
  if (!module_->box_) return;
  module_->box_->Shutdown();
  if (module_->none_page_) module_->box_->AddPage(module_->none_page_.get());
}

CReader_Module* Reader_CreatePropertyBoxModule(HINSTANCE instance, CReader_App* app) {
  return new CReader_PropertyBoxModule(instance, app);
}

CReader_PropertyBox* Reader_GetPropertyBox(IReader_App* app) {
  auto* module = Reader_FindModuleAs<CReader_PropertyBoxModule>(app, "PropertyBox");
  return module ? module->GetBox() : nullptr;
}
