// CReader_RichMediaModule: the "RichMedia" module. It makes RichMedia
// annotations live in page views: it creates and registers the RichMedia
// tool, the RichMedia annotation handler and the listeners that close and
// move its players, and keeps whether the main window is in full-screen
// mode.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAMODULE_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAMODULE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_RichMediaAnnotHandler;
class CReader_RichMediaAppEventHandler;
class CReader_RichMediaDocEventHandler;
class CReader_RichMediaKeyListener;
class CReader_RichMediaPageEventHandler;
class CReader_RichMediaTool;

class CReader_RichMediaModule final : public CReader_Module {
 public:
  // Returns an owned module (ended through Release), or null when out of
  // memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  CReader_RichMediaModule(HINSTANCE instance, CReader_App* app);
  ~CReader_RichMediaModule() override;
  CReader_RichMediaModule(const CReader_RichMediaModule&) = delete;
  CReader_RichMediaModule& operator=(const CReader_RichMediaModule&) = delete;

  // Nothing is unregistered: the application forgets its tools, handlers
  // and listeners at shutdown, before the modules go.
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("RichMedia"); }

  // Borrowed: valid while the module lives; null without application.
  CReader_RichMediaTool* GetTool() const { return tool_.get(); }
  CReader_RichMediaAnnotHandler* GetHandler() const { return handler_.get(); }
  // 1 while the main window is in full-screen mode.
  int32_t GetFullScreen() const { return full_screen_; }
  void SetFullScreen(int32_t full_screen) { full_screen_ = full_screen; }
  // Whether the Escape press that ended full-screen mode has yet to be
  // released: its release belongs to full-screen mode, not to the players.
  bool GetEscapeEndedFullScreen() const { return escape_ended_full_screen_; }
  void SetEscapeEndedFullScreen(bool ended) { escape_ended_full_screen_ = ended; }

 private:
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_RichMediaTool> tool_;
  std::unique_ptr<CReader_RichMediaAnnotHandler> handler_;
  std::unique_ptr<CReader_RichMediaDocEventHandler> doc_listener_;
  std::unique_ptr<CReader_RichMediaAppEventHandler> app_listener_;
  std::unique_ptr<CReader_RichMediaPageEventHandler> page_listener_;
  std::unique_ptr<CReader_RichMediaKeyListener> key_listener_;
  int32_t full_screen_ = 0;
  bool escape_ended_full_screen_ = false;
};

// Borrowed: the application's "RichMedia" module, or null.
CReader_RichMediaModule* RichMedia_FindModule(CReader_App* app);

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAMODULE_H_
