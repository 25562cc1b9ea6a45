// CReader_FileAttachmentHandler: the handler of "FileAttachment"
// annotations. Over the markup handler base it serves the attachment tool,
// Hand and Annot, makes the annotation objects, opens the attached file on
// a double click, keeps the attachments panel's rows current, records its
// moves as attachment move steps, never resizes from the Size commands,
// and leaves an attachment open in the viewer out of a delete selection.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTHANDLER_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTHANDLER_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CReader_AttachmentsNotify;
class CReader_AttachmentsPanel;
class CReader_MarkupAnnot;
struct CReader_AttachmentMoveState;

inline constexpr char kFileAttachmentToolName[] = "FileAttachmentAnnot Tool";
inline constexpr char kAttachFileToolName[] = "Attach a File Tool";

class CReader_FileAttachmentHandler final : public CReader_MarkupHandler {
 public:
  // Borrowed: app outlives the handler.
  explicit CReader_FileAttachmentHandler(CReader_App* app);
  ~CReader_FileAttachmentHandler() override;

  // Borrowed, set by the module once it exists; may stay null (the panel
  // steps are then skipped).
  void SetNotify(CReader_AttachmentsNotify* notify) { notify_ = notify; }
  CReader_AttachmentsNotify* GetNotify() const { return notify_; }
  // Borrowed: the module's holder of the notification object, written into
  // every annotation's user word.
  void SetHolder(CReader_AttachmentsNotify* const* holder) { holder_ = holder; }

  // The current tool is "FileAttachmentAnnot Tool", "Hand" or "Annot".
  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 0; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return "FileAttachment"; }
  CKL_ByteString GetName() override { return "FileAttachmentAnnotHandler"; }
  // Null when out of memory or without the page's core annotation.
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void OnCreated(CReader_Annot* annot) override { InitAttachment(annot); }
  void OnLoaded(CReader_Annot* annot) override { InitAttachment(annot); }
  // The attachments panel drops the annotation's row.
  void OnWillDelete(CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  // Opens the attachment; nothing while the right button is held.
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  // Cursor 1 of the handler manager, then the base.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnSetFocus(CReader_Annot* annot) override;
  // The icon has no resize handles: a press on it drags it (1).
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  // The three moves: the base's move, then the new date and appearance,
  // the popup anchor, an attachment move step and the panels.
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // Every group but "Si&ze".
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& rect) override;
  // 0 while the annotation's file is open in the viewer.
  int32_t CanDelete(CReader_Annot* annot) override;
  // "File Attachment Properties".
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

  // The popup part (made when needed) takes the annotation's icon.
  void UpdatePopupIcon(CReader_Annot* annot);

 private:
  void InitAttachment(CReader_Annot* annot);
  // What every move ends with: the popup follows, the page repaints, the
  // step is recorded and the panels hear of it.
  void FinishMove(CReader_PageView* page_view, CReader_MarkupAnnot* markup,
                  const CReader_AttachmentMoveState& before, bool refresh_box);

  CReader_AttachmentsNotify* notify_ = nullptr;
  CReader_AttachmentsNotify* const* holder_ = nullptr;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTHANDLER_H_
