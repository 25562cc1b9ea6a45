// The "DocProcess" module: puts "Document JavaScript" and "Document Action"
// into the Forms menu (making the menu when it is missing), enables them
// for a document that may be changed and copied, owns the Description and
// Initial View pages it adds to the document properties dialog, and puts
// its texts back whenever the menus and toolbars are built again.
#ifndef SCRIPTING_DOCPROCESS_CREADER_DOCPROCESSMODULE_H_
#define SCRIPTING_DOCPROCESS_CREADER_DOCPROCESSMODULE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_propertieslistener.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_App;
class CReader_DocDescriptionPage;
class CReader_DocInitialViewPage;
class CReader_DocProcessModule;
class IReader_Document;

class CReader_DocProcessAppEvents : public CReader_AppEventHandler {
 public:
  explicit CReader_DocProcessAppEvents(CReader_App* app) : app_(app) {}
  // The menus and toolbars were built again.
  void OnUILanguageChanged() override;

 private:
  CReader_App* app_;
};

class CReader_DocProcessPropertiesListener : public CReader_PropertiesListener {
 public:
  CReader_DocProcessPropertiesListener(CReader_App* app, CReader_DocProcessModule* module)
      : app_(app), module_(module) {}
  // Adds the Description and Initial View pages as tabs of the tab control.
  void OnOpened(HWND tab_control) override;
  void OnDestroyed() override;
  // Both pages take over their values.
  void OnOK() override;

 private:
  CReader_App* app_;
  CReader_DocProcessModule* module_;
};

class CReader_DocProcessModule : public CReader_Module {
 public:
  static constexpr const char* kName = "DocProcess";
  static constexpr const char* kFormsName = "Forms";
  static constexpr const char* kJavaScriptItem = "Document JavaScript";
  static constexpr const char* kActionsItem = "Document Action";
  static constexpr int32_t kFormsPosition = 2;

  CReader_DocProcessModule(HINSTANCE instance, CReader_App* app);
  // Stops listening first, then deletes the listeners, the pages and the
  // pictures.
  ~CReader_DocProcessModule() override;
  CReader_DocProcessModule(const CReader_DocProcessModule&) = delete;
  CReader_DocProcessModule& operator=(const CReader_DocProcessModule&) = delete;

  void Release() override;
  CKL_ByteString GetName() override { return kName; }

  // Borrowed: the process's module, null before it was made.
  static CReader_DocProcessModule* Get();

  CReader_App* GetApp() const { return app_; }
  CReader_DocDescriptionPage* GetDescriptionPage() const { return description_.get(); }
  CReader_DocInitialViewPage* GetInitialViewPage() const { return initial_view_.get(); }
  // Borrowed: valid until the module goes; decoded on the first call (null
  // when it cannot be).
  CKL_Bitmap* GetImage(int index) const;

  // The titles and tooltips of the module's items and buttons again.
  void ApplyLanguage();

  // Menu item handlers; the client data is the application.
  static int ExecuteDocJavaScript(void* app);
  static int IsDocJavaScriptEnabled(void* app);
  static int ExecuteDocActions(void* app);
  static int IsDocActionsEnabled(void* app);
  // The shared rule: an active document that may be changed, copied and
  // extracted for accessibility, and no dynamic XFA form; the deployment
  // may switch both commands off.
  static bool IsCommandEnabled(CReader_App* app);

 private:
  void BuildMenus();

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_DocProcessAppEvents> app_events_;
  std::unique_ptr<CReader_DocProcessPropertiesListener> properties_listener_;
  std::unique_ptr<CReader_DocInitialViewPage> initial_view_;
  std::unique_ptr<CReader_DocDescriptionPage> description_;
  // Made when first asked for: nothing asks for them while the program
  // starts.
  mutable CKL_Bitmap* images_[3] = {};
};

// The process's one module: made by the first call, whatever later calls
// pass.
CReader_DocProcessModule* DocProcessModule_Get(CReader_App* app, HINSTANCE instance);
// The module factory table's entry.
CReader_Module* DocProcessModule_Create(HINSTANCE instance, CReader_App* app);

#endif  // SCRIPTING_DOCPROCESS_CREADER_DOCPROCESSMODULE_H_
