// CReader_RectLinkTool: the "Rectangle Link Tool". A drag on a page (or a
// double click, which makes a 100 x 30 pixel box) draws a new link; the
// Create Link dialog then decides what the link does. Between drags, page
// input goes to the annotation framework, so existing links can be
// selected, moved and resized while the tool is current.
//
// The link tools share the flow after a link is drawn
// (Reader_RunCreateLinkFlow) and CReader_LinkDestTarget, which receives the
// view the user picked as the new link's destination.
#ifndef MEDIA_LINKS_CREADER_RECTLINKTOOL_H_
#define MEDIA_LINKS_CREADER_RECTLINKTOOL_H_

#include <cstdint>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_Array;
class CReader_App;
class CReader_Document;
class CReader_LinkAnnot;
class CReader_PageView;

// What travels through the view picker: the link's document, the page
// view it was drawn in and the new link (all borrowed). The link is found
// again through its page index and dictionary before it is used, since the
// user may delete it while the picker is open. The picker frees the record
// with Reader_ReleaseLinkToolPending.
class CPDF_Dictionary;
struct CReader_LinkToolPending {
  CReader_App* app;
  CReader_Document* document;
  CReader_PageView* page_view;
  int32_t page_index;
  CPDF_Dictionary* link_dict;
};
void Reader_ReleaseLinkToolPending(void* pending);

// Receives the picked view of a pending link. The listener's context is a
// CReader_LinkToolPending.
class CReader_LinkDestTarget : public CReader_GoToViewListener {
 public:
  // Not confirmed: the Create Link dialog again. Confirmed: a GoTo (same
  // document) or GoToR (another one) action to the view, and the
  // "created" undo step. A link gone from its document: nothing.
  void OnViewPicked(int32_t confirmed, CReader_LinkToolPending* pending,
                    IReader_Document* target_document, CReader_PageView* target_page_view,
                    const CReader_GoToViewState& view);
  int32_t OnGoToViewPicked(int32_t confirmed, void* context, IReader_Document* document,
                           CReader_PageView* page_view,
                           const CReader_GoToViewState& state) override;
};

// The Create Link dialog for a freshly drawn link, then the view picker,
// the undo step, or nothing, by the dialog's answer.
void Reader_RunCreateLinkFlow(CReader_App* app, CReader_LinkDestTarget* target,
                              CReader_Document* document, CReader_PageView* page_view,
                              CReader_LinkAnnot* link);
// The destination array of a view: the zero-based page index, then the
// fit name and its numbers (ownership passes to the caller).
CPDF_Array* Link_MakeViewDest(int32_t page_index, const CReader_GoToViewState& view);

// The frame both link tools share. Every open document's selection and
// focus cleared and its links repainted (and, when asked, the current page
// of its active view); whether link tools can be used now (1 without a
// current document; else not a dynamic form and allowed to be modified);
// WS_CLIPCHILDREN on the page window for a drag; and the steps after a new
// link got its look: repaint, change mark, selection and focus, then the
// Create Link flow.
void Reader_ResetLinkToolDocuments(CReader_App* app, bool repaint_current_page);
int32_t Reader_LinkToolAvailable(CReader_App* app);
void Reader_SetLinkDragStyle(CReader_PageView* page_view, bool on);
void Reader_FinishNewLink(CReader_App* app, CReader_LinkDestTarget* target,
                          CReader_PageView* page_view, CReader_LinkAnnot* link);

class CReader_RectLinkTool final : public CReader_Tool, public CReader_LinkDestTarget {
 public:
  // Borrowed: the application outlives the tool (the link module owns it).
  explicit CReader_RectLinkTool(CReader_App* app) : app_(app) {}

  CKL_ByteString GetName() override { return CKL_ByteString("Rectangle Link Tool"); }
  // Both clear every open document's selection and focus and repaint its
  // links, so their edit outlines appear and go.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return active_ ? 1 : 0; }
  // 1 without a current document; else whether it is not a dynamic form
  // and may be modified.
  int32_t KeepOnDocumentSwitch() override;
  int32_t IsCapturing() override { return active_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return active_ ? 1 : 0;
  }
  // The drag outline is the annotation framework's.
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // A link over the device rectangle of the page view, then the Create
  // Link flow; nothing for an empty rectangle. Answers the link (borrowed)
  // or null.
  CReader_LinkAnnot* CreateLink(CReader_PageView* page_view, const KL_RECT& rect);

  bool IsActive() const { return active_; }
  const KL_RECT& GetDragRect() const { return rect_; }

 private:
  CReader_App* app_;
  bool active_ = false;
  bool dragging_ = false;
  POINT start_{0, 0};
  CReader_PageView* page_view_ = nullptr;
  KL_RECT rect_{0, 0, 0, 0};
};

#endif  // MEDIA_LINKS_CREADER_RECTLINKTOOL_H_
