// The "RichMedia" module's listeners. They close players when what they
// stand on goes or changes: a document closing, pages inserted, deleted,
// exchanged or turned, the loupe or magnifier chosen, Escape in a page
// window (except in full-screen mode, whose flag they keep); and after
// every paint they move embedded players back over their annotations.
// Each finds the module by name and does nothing without it.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIALISTENERS_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIALISTENERS_H_

#include <cstdint>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"

class CReader_App;
class CReader_RichMediaViewHandler;

class CReader_RichMediaDocEventHandler final : public CReader_DocEventHandler {
 public:
  explicit CReader_RichMediaDocEventHandler(CReader_App* app) : app_(app) {}
  // Every player closes, those of other documents too.
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;

 private:
  CReader_App* app_;
};

class CReader_RichMediaAppEventHandler final : public CReader_AppEventHandler {
 public:
  explicit CReader_RichMediaAppEventHandler(CReader_App* app) : app_(app) {}
  // "Loupe Tool" and "Magnifier Tool" close the embedded players.
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;
  void OnEnterFullScreen() override;
  void OnExitFullScreen() override;

 private:
  CReader_App* app_;
};

class CReader_RichMediaPageEventHandler final : public CReader_DocChangeListener {
 public:
  explicit CReader_RichMediaPageEventHandler(CReader_App* app) : app_(app) {}
  void OnPagesDidInsert(IReader_Document*, int32_t, int32_t) override { CloseAll(); }
  void OnPagesDidDelete(IReader_Document*, int32_t, int32_t) override { CloseAll(); }
  void OnPagesDidExchange(IReader_Document*, int32_t, int32_t) override { CloseAll(); }
  void OnPageDidRotate(IReader_Document*, int32_t, int32_t) override { CloseAll(); }

 private:
  void CloseAll();
  CReader_App* app_;
};

class CReader_RichMediaKeyListener final : public CReader_InputListener {
 public:
  explicit CReader_RichMediaKeyListener(CReader_App* app) : app_(app) {}
  // Full-screen mode takes every key and closes nothing; otherwise Escape
  // closes the newest player.
  int32_t OnKeyUp(CReader_DocView* view, uint32_t key, uint32_t flags) override;

 private:
  CReader_App* app_;
};

// Borrowed: the view sub-handler of the application's "RichMedia" module,
// or null without the module.
CReader_RichMediaViewHandler* RichMedia_FindViewHandler(CReader_App* app);

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIALISTENERS_H_
