// CReader_CommentHook: what the annotation framework's event router asks
// the comments module (which annotations are comments, how they group,
// whether one is shown now), and the list of comment listeners other
// annotation modules register with. The module owns it and hands it to the
// handler manager as its group provider.
#ifndef MARKUP_COMMENTS_HOOK_CREADER_COMMENTHOOK_H_
#define MARKUP_COMMENTS_HOOK_CREADER_COMMENTHOOK_H_

#include <vector>

#include "annot/annots/creader_annotgroupprovider.h"
#include "markup/base/comments/ireader_commentshost.h"

class CReader_CommentVisibilityMgr;
class IReader_App;

class CReader_CommentHook : public CReader_AnnotGroupProvider, public CReader_CommentListenerList {
 public:
  explicit CReader_CommentHook(IReader_App* app) : app_(app) {}
  // Empties the listener list without telling the listeners.
  ~CReader_CommentHook() override;
  CReader_CommentHook(const CReader_CommentHook&) = delete;
  CReader_CommentHook& operator=(const CReader_CommentHook&) = delete;

  // Reader_IsCommentAnnot.
  int32_t Contains(CReader_Annot* annot) override;
  // The group head of a grouped comment; null for a reply or a
  // non-markup annotation; else the annotation itself.
  CReader_Annot* GetHead(CReader_Annot* annot) override;
  // The annotations of its page whose "IRT" points at it with "RT" "Group".
  int32_t GetMemberCount(CReader_Annot* head) override;
  // Index from 0; null past the end.
  CReader_Annot* GetMember(CReader_Annot* head, int32_t index) override;
  // The comment items of the context menu for the current document's
  // selection: the status, checkmark, popup, reply, group and default
  // items, greyed, removed and checked as the selection allows. Kept by the
  // hook until the next call (the router copies its items); null when the
  // menu cannot be loaded.
  HMENU GetGroupMenu() override;
  // Runs one of those items on the selection (the focused annotation, or
  // its group head, for the popup items); 0 for other commands or without
  // a focused markup annotation.
  int32_t OnGroupMenuCommand(CReader_PageView* page_view, UINT command,
                             const POINT& point) override;
  // The popup windows' focus dropped when locked and their editability
  // set; then every listener is told, in the order they were added.
  void OnLockChanged(CReader_Annot* annot, int32_t locked) override;
  // Pasted copies whose clipboard item pointed ("IRT") at another copied
  // annotation point at that annotation's copy, keeping their "RT"; one
  // group undo item per annotation that got replies or members.
  void RelinkPastedReplies(const std::vector<CKL_XMLElement*>& items,
                           const std::vector<CReader_Annot*>& annots) override;
  // Into the current document, marked changed; 0 without one.
  int32_t ImportComments(const CKL_WideString& path) override;
  // IsCommentShown: never a reply ("IRT" with "RT" absent or "R"); an
  // exempted annotation by its own visibility; else its own visibility and
  // the document's show flag (0 without a visibility manager).
  int32_t IsActive(CReader_Annot* annot) override;

  // CReader_CommentListenerList.
  int32_t AddListener(CReader_CommentListener* listener) override;
  void RemoveListener(CReader_CommentListener* listener) override;
  const std::vector<CReader_CommentListener*>& GetListeners() const { return listeners_; }

  // Borrowed: valid until the module ends.
  void SetVisibilityMgr(CReader_CommentVisibilityMgr* manager) { visibility_ = manager; }

 private:
  IReader_App* app_;
  CReader_CommentVisibilityMgr* visibility_ = nullptr;
  std::vector<CReader_CommentListener*> listeners_;
  HMENU menu_ = nullptr;
};

// Whether the annotation is a comment: one of the fourteen markup subtypes
// ("Text" ... "FileAttachment"); never "Stamp" or "Redact", nor an
// annotation without a core annotation (an XFA widget).
bool Reader_IsCommentAnnot(CReader_Annot* annot);

// Borrowed: the listener list of the "MarkupAnnot" module, or null without
// it.
CReader_CommentListenerList* Reader_GetCommentListenerList(IReader_App* app);

#endif  // MARKUP_COMMENTS_HOOK_CREADER_COMMENTHOOK_H_
