// CReader_TextAnnotTool: the note tool ("TextAnnot Tool"). A click on a
// page makes a 20 by 20 note centred on it; a drag makes one hanging from
// the press point. The new note gets the per-tool defaults of
// "Annotation\Text", stands upright for the page and view rotation, and
// opens its popup for typing; the Hand tool becomes current, so one note
// is made per selection of the tool.
#ifndef MARKUP_TYPES_NOTE_CREADER_TEXTANNOTTOOL_H_
#define MARKUP_TYPES_NOTE_CREADER_TEXTANNOTTOOL_H_

#include <cstdint>

#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"

class CReader_App;
class CReader_TextAnnot;
class CReader_TextAnnotHandler;
class IReader_Document;

// The note's rectangle for a press at page point (x, y): centred on it for
// a click, hanging from it (its top-left corner) for a drag; moved inside
// the normalised page box.
CKL_FloatRect Reader_NoteRectAt(float x, float y, bool moved, CKL_FloatRect page_box);
// The note's "Rotate": the page's inherited rotation plus 90 per quarter
// turn of the view, not reduced.
int32_t Reader_NoteRotation(int32_t page_rotate, int32_t view_quarter_turns);

class CReader_TextAnnotTool : public CReader_Tool, public CReader_PageViewListener {
 public:
  // Borrowed: both outlive the tool (the module owns them all).
  CReader_TextAnnotTool(CReader_App* app, CReader_TextAnnotHandler* handler);
  ~CReader_TextAnnotTool() override;

  CKL_ByteString GetName() override { return "TextAnnot Tool"; }
  // Both clear the active document's annotation selection and focus and
  // repaint its views. Deactivate also drops a tracking in progress.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return button_down_ ? 1 : 0; }
  // True without a document; else for a document that is no dynamic XFA
  // form and lets annotations be changed (bit 32).
  int32_t KeepOnDocumentSwitch() override;
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  // Swallowed while a press is tracked.
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return button_down_ ? 1 : 0;
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  // The "Annotation" handlers, through which clicks on existing
  // annotations keep reaching their handlers.
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // CReader_PageViewListener: a tracking never outlives its page view.
  void OnPageViewClosing(CReader_PageView* page_view) override;

  // Makes the note at page point (x, y) of the page view; borrowed: the
  // new note (the page owns it), null when the page made none.
  CReader_TextAnnot* CreateNote(CReader_PageView* page_view, float x, float y, bool moved);

  bool IsTracking() const { return tracking_; }
  const KL_RECT& GetLastFrame() const { return last_frame_; }

 private:
  IReader_Document* ActiveDocument();
  void ClearDocumentSelection();
  // Erases the frame (when the page view still stands) and forgets the
  // press.
  void DropTracking(bool erase);

  CReader_App* app_;
  CReader_TextAnnotHandler* handler_;
  bool button_down_ = false;
  bool tracking_ = false;
  POINT down_point_{0, 0};
  CReader_PageView* page_view_ = nullptr;
  KL_RECT last_frame_{0, 0, 0, 0};
};

#endif  // MARKUP_TYPES_NOTE_CREADER_TEXTANNOTTOOL_H_
