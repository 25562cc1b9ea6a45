// The media module's listeners: the application's (language and tool
// changes), the documents' (opening, closing, painting, views going) and
// the page edits'. They keep the players in step with what the user does:
// a tool change or a page edit closes the playing screens, a closing
// document takes its players with it, and every paint moves in-document
// players over their annotations.
#ifndef MEDIA_SCREEN_CREADER_MEDIALISTENERS_H_
#define MEDIA_SCREEN_CREADER_MEDIALISTENERS_H_

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"

class CReader_App;

class CReader_MediaAppEventHandler final : public CReader_AppEventHandler {
 public:
  explicit CReader_MediaAppEventHandler(CReader_App* app) : app_(app) {}
  void OnUILanguageChanged() override;
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;

 private:
  CReader_App* app_;
};

class CReader_MediaDocEventHandler final : public CReader_DocEventHandler {
 public:
  explicit CReader_MediaDocEventHandler(CReader_App* app) : app_(app) {}
  // Makes the document's two sound-player maps; maps it already has are
  // released with their players first.
  void OnDocumentOpened(IReader_Document* document) override;
  // Releases the document's sound players and its playing screens.
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;
  // Deletes the script players of the view.
  void OnViewDestroyed(CReader_DocView* view) override;

 private:
  CReader_App* app_;
};

// Page edits free the page views' page slots: the playing screens close
// before any of them.
class CReader_MediaPageEventHandler final : public CReader_DocChangeListener {
 public:
  explicit CReader_MediaPageEventHandler(CReader_App* app) : app_(app) {}
  void OnPagesWillInsert(IReader_Document*, int32_t, int32_t) override { Close(); }
  void OnPagesWillDelete(IReader_Document*, int32_t, int32_t) override { Close(); }
  void OnPagesWillReplace(IReader_Document*, int32_t, IReader_Document*,
                          const CKL_DWordArray*) override {
    Close();
  }
  void OnPagesWillExchange(IReader_Document*, int32_t, int32_t) override { Close(); }
  void OnPageWillRotate(IReader_Document*, int32_t, int32_t) override { Close(); }
  void OnPageBoxesWillChange(IReader_Document*, int32_t, const CKL_FloatRect*,
                             const CKL_FloatRect*) override {
    Close();
  }
  void OnPageWillChange(IReader_Document*, int32_t, int32_t) override { Close(); }

 private:
  void Close();
  CReader_App* app_;
};

#endif  // MEDIA_SCREEN_CREADER_MEDIALISTENERS_H_
