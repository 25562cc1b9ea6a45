// The "app" script object: the viewer as a whole (its documents, identity,
// full-screen mode, highlighting, calculation, printers) and the script
// timers it owns. One per runtime. Also the FullScreen and app_media
// classes that app hands out, as far as app needs them.
#ifndef JS_API_CJS_APP_H_
#define JS_API_CJS_APP_H_

#include <memory>
#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_MediaProviderHolder;
class CJS_MenuItem;
class CJS_ScriptRuntime;
class CJS_Timer;
class CReader_Document;
class IJS_ScriptHost;

class CJS_AppImpl;

class CJS_App : public CJS_ScriptClass<CJS_App, CJS_AppImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

#define JSAPI_DECLARE_PROPERTY(name) \
  bool name(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error)
#define JSAPI_DECLARE_METHOD(name)                                                          \
  bool name(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result, \
            CKL_WideString& error)

class CJS_AppImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"app";
  using CJS_EmbedObj::CJS_EmbedObj;
  // Deletes every timer (which stops it).
  ~CJS_AppImpl() override;

  void OnTimer(CJS_Timer* timer) override;
  static void RunTimerScript(CJS_ScriptRuntime* runtime, const CKL_WideString& script,
                             CJS_Timer* timer);
  const std::vector<CJS_Timer*>& GetTimers() const { return timers_; }

  JSAPI_DECLARE_PROPERTY(activeDocs);
  JSAPI_DECLARE_PROPERTY(calculate);
  JSAPI_DECLARE_PROPERTY(formsVersion);
  JSAPI_DECLARE_PROPERTY(fs);
  JSAPI_DECLARE_PROPERTY(fullscreen);
  JSAPI_DECLARE_PROPERTY(language);
  JSAPI_DECLARE_PROPERTY(media);
  JSAPI_DECLARE_PROPERTY(platform);
  JSAPI_DECLARE_PROPERTY(plugIns);
  JSAPI_DECLARE_PROPERTY(printerNames);
  JSAPI_DECLARE_PROPERTY(runtimeHighlight);
  JSAPI_DECLARE_PROPERTY(runtimeHighlightColor);
  JSAPI_DECLARE_PROPERTY(viewerType);
  JSAPI_DECLARE_PROPERTY(viewerVariation);
  JSAPI_DECLARE_PROPERTY(viewerVersion);

  JSAPI_DECLARE_METHOD(alert);
  JSAPI_DECLARE_METHOD(beep);
  JSAPI_DECLARE_METHOD(browseForDoc);
  JSAPI_DECLARE_METHOD(clearInterval);
  JSAPI_DECLARE_METHOD(clearTimeOut);
  JSAPI_DECLARE_METHOD(execDialog);
  JSAPI_DECLARE_METHOD(execMenuItem);
  JSAPI_DECLARE_METHOD(findComponent);
  JSAPI_DECLARE_METHOD(goBack);
  JSAPI_DECLARE_METHOD(goForward);
  JSAPI_DECLARE_METHOD(launchURL);
  JSAPI_DECLARE_METHOD(mailMsg);
  JSAPI_DECLARE_METHOD(newFDF);
  JSAPI_DECLARE_METHOD(newDoc);
  JSAPI_DECLARE_METHOD(openDoc);
  JSAPI_DECLARE_METHOD(openFDF);
  JSAPI_DECLARE_METHOD(popUpMenuEx);
  JSAPI_DECLARE_METHOD(popUpMenu);
  JSAPI_DECLARE_METHOD(response);
  JSAPI_DECLARE_METHOD(setInterval);
  JSAPI_DECLARE_METHOD(setTimeOut);

 private:
  bool StartTimer(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                  CKL_WideString& error, int32_t kind);
  bool ClearTimer(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CKL_WideString& error);

  bool calculate_ = true;
  CJS_MenuItem* menu_ = nullptr;
  std::vector<CJS_Timer*> timers_;
};

// FullScreen (app.fs): full-screen mode, the cursor on entering it, and a
// timer that advances the active document's pages while it lasts.
class CJS_FullScreen : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static CJS_ClassDefinition Definition() {
    return {DefineClass, nullptr, GetPropertyTable, nullptr, nullptr};
  }
};

class CJS_FullScreenImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"FullScreen";
  using CJS_EmbedObj::CJS_EmbedObj;
  ~CJS_FullScreenImpl() override;
  void SetApp(IJS_ScriptHost* app) { app_ = app; }
  IJS_ScriptHost* GetApp() const { return app_; }

  bool backgroundColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool cursor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool isFullScreen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool timeDelay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool useTimer(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool usePageTiming(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);

  // Shows the next page of the active document while in full-screen mode.
  void OnTimer(CJS_Timer* timer) override;

  // The period of the page-advance timer; 0 when none may start.
  static uint32_t TimerPeriod(int32_t time_delay);
  // Full-screen mode ended: every object that hid the cursor on entering
  // it gives it back. The host calls this on the application's exit event.
  static void OnFullScreenModeEnded();

 private:
  // Gives back the cursor this object hid, once.
  void RestoreCursor();

  int32_t timeDelay_ = 0;
  int32_t cursor_ = -1;
  int32_t useTimer_ = 0;
  int32_t usePageTiming_ = 0;
  bool timerRunning_ = false;
  bool cursorHidden_ = false;
  IJS_ScriptHost* app_ = nullptr;
  CJS_Timer* timer_ = nullptr;
};

// app_media (app.media): keeps the document and its media player provider.
class CJS_AppMedia : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
  static int DefineClass(JSRuntimeKey* key, int object_type);
  static CJS_ClassDefinition Definition();
};

class CReader_MediaPlayer;

class CJS_AppMediaImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"app_media";
  using CJS_EmbedObj::CJS_EmbedObj;
  ~CJS_AppMediaImpl() override;
  // False when no provider could be made.
  bool Attach(IJS_ScriptHost* host, CReader_Document* document);
  CReader_Document* GetDocument() const { return document_; }
  CJS_MediaProviderHolder* GetProviderHolder() const { return provider_; }
  // Borrowed: the player the latest openPlayer made, null when it made none.
  CReader_MediaPlayer* GetLastPlayer() const { return last_player_; }

  // Members (cjs_media.cpp).
  JSAPI_DECLARE_PROPERTY(closeReason);
  JSAPI_DECLARE_PROPERTY(windowType);
  JSAPI_DECLARE_METHOD(getPlayers);
  JSAPI_DECLARE_METHOD(getURLData);
  JSAPI_DECLARE_METHOD(openPlayer);
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  CReader_Document* document_ = nullptr;
  CJS_MediaProviderHolder* provider_ = nullptr;
  IJS_ScriptHost* host_ = nullptr;
  CReader_MediaPlayer* last_player_ = nullptr;
};

#undef JSAPI_DECLARE_PROPERTY
#undef JSAPI_DECLARE_METHOD

// Device-independent paths. This system's paths already have the PDF form,
// so a POSIX path stays as it is; a Windows-form path (drive letter or
// "\\\\") turns into its PDF form. The reverse only trims white space.
CKL_WideString JSApi_DIPathFromDOSPath(const CKL_WideString& path);
CKL_WideString JSApi_DOSPathFromDIPath(const CKL_WideString& path);

#endif  // JS_API_CJS_APP_H_
