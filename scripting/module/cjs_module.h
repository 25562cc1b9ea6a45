// The "JavaScript" module: gives the application its script runtime
// provider, keeps the global variable store that every runtime shares and
// the JavaScript Console, and puts the console's item at the end of the
// "Forms" menu.
#ifndef SCRIPTING_MODULE_CJS_MODULE_H_
#define SCRIPTING_MODULE_CJS_MODULE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "scripting/module/cjs_readerhost.h"

class CJS_ConsoleDlg;
class CJS_GlobalStore;
class CJS_ScriptRuntime;

class CJS_Module : public CReader_Module, public CReader_AppEventHandler {
 public:
  static constexpr const char* kName = "JavaScript";
  static constexpr const char* kConsoleItemName = "JavaScript Console";
  static constexpr const char* kFormsName = "Forms";

  // Hands the application a new runtime factory, builds the console's
  // command into what the UI manager has and listens to application
  // events. `app` is borrowed and outlives the module.
  CJS_Module(HINSTANCE instance, CReader_App* app);
  // Saves and deletes the store, destroys the console and stops listening.
  ~CJS_Module() override;
  CJS_Module(const CJS_Module&) = delete;
  CJS_Module& operator=(const CJS_Module&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kName; }

  // Borrowed: the application's module of that name; null without one.
  static CJS_Module* FromApp(IReader_App* app);

  // Returns an owned runtime that borrows the module's host; delete it (the
  // factory's ReleaseRuntime). Null when it cannot be made.
  CJS_ScriptRuntime* CreateRuntime(bool database_off, void* reserved);

  // The shared store: made (and read) at the first request. Borrowed: it
  // lives until more releases than requests, or the module's end.
  CJS_GlobalStore* AddRefGlobalStore();
  // Deletes (and so saves) the store only when the count falls below zero;
  // at zero it stays for the next request.
  void ReleaseGlobalStore();
  // Null before the first request and after the store was deleted.
  CJS_GlobalStore* GetGlobalStore() const { return store_.get(); }
  int32_t GetGlobalStoreCount() const { return store_count_; }

  // The console: made when missing; a minimised window is restored, a
  // hidden one sized to 600 x 500 where it is, centred and shown, a visible
  // one left alone.
  void ShowConsole();
  void HideConsole();
  void ClearConsole();
  // Makes the console and its window without showing them, and appends
  // the line.
  void ConsolePrintln(const CKL_WideString& text);
  // Borrowed: null until the console was first needed.
  CJS_ConsoleDlg* GetConsole() const { return console_.get(); }

  CJS_ReaderHost& GetHost() { return host_; }

  // The menus and toolbars were built again: their texts are put back.
  void OnMenusBuilt();
  void OnUILanguageChanged() override { OnMenusBuilt(); }
  // The cursor scripts hid on entering full-screen mode comes back.
  void OnExitFullScreen() override;

  // The console item's handlers; the client data is the application.
  static int ExecuteConsoleCommand(void* app);
  static int IsConsoleCommandEnabled(void* app);

 private:
  // False when the console or its window could not be made.
  bool EnsureConsole();
  void AddConsoleMenuItem();

  HINSTANCE instance_;
  CReader_App* app_;
  CJS_ReaderHost host_;
  std::unique_ptr<CJS_GlobalStore> store_;
  int32_t store_count_ = 0;
  std::unique_ptr<CJS_ConsoleDlg> console_;

  // Field objects: a closing document is forgotten by every Field, XFAField
  // and Document object still bound to it.
  class FieldBindings : public CReader_DocEventHandler {
   public:
    void OnDocumentWillClose(IReader_Document* document) override;
  };
  FieldBindings field_bindings_;
};

// The module factory entry ("JavaScript", position 30 of the table).
CReader_Module* JSModule_Create(HINSTANCE instance, CReader_App* app);

#endif  // SCRIPTING_MODULE_CJS_MODULE_H_
