// Listener of program-wide events. Every notification has an empty default;
// a listener overrides what it needs. The registering code owns the object;
// at shutdown the application sends OnAppShutdown and forgets it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_APPEVENTHANDLER_H_
#define APP_OBJECTS_APPLICATION_CREADER_APPEVENTHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_AppEventHandler {
 public:
  virtual ~CReader_AppEventHandler() = default;
  virtual void OnActivateApp(int32_t /*active*/) {}
  // Before the main frame translates its menus again: listeners translate
  // their own commands here.
  virtual void OnUILanguageChanged() {}
  virtual void OnCurrentToolChanged(CReader_Tool* /*previous*/, CReader_Tool* /*current*/) {}
  virtual void OnAppShutdown() {}
  virtual void OnBeforeShowMainWindow() {}
  // path is null when the list was cleared or rebuilt.
  virtual void OnRecentFilesChanged(const char16_t* /*path*/) {}
  virtual void OnEnterFullScreen() {}
  virtual void OnExitFullScreen() {}
  virtual void OnResetToolbars() {}
  virtual void OnStartupDone() {}
  virtual void OnAddOnMissing(const CKL_ByteString& /*name*/) {}
  virtual void OnInPlaceActivated() {}
  virtual void OnEnterReadMode() {}
  virtual void OnExitReadMode() {}
  virtual void OnMainWindowShown() {}
  virtual void OnOpeningFile(const char16_t* /*path*/) {}
  virtual void OnViewModeChanged(int32_t /*text_view_mode*/) {}
  // Queries: non-zero means this listener took the entry.
  virtual int32_t QueryReopenFile(void* /*file_record*/) { return 0; }
  virtual int32_t QuerySessionEntry(IReader_Document* /*document*/, void* /*entry*/) { return 0; }
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_APPEVENTHANDLER_H_
