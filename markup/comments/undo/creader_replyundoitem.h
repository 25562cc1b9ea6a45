// CReader_ReplyUndoItem: undo of the reply threads shown in popup windows:
// creating a reply, deleting a reply with everything below it, editing the
// text of the popup or of a reply, and changing a reply's colour. A deleted
// reply must come back with the same dictionaries, so the item keeps its
// subtree as a tree of reply dictionaries (CReader_ReplyNode), with the
// dictionary of its parent and of the reply just before it.
//
// Like every comment undo item it holds dictionaries and a page, never
// annotation objects: each step looks the annotations up again and stops
// without changing anything further when one is gone.
#ifndef MARKUP_COMMENTS_UNDO_CREADER_REPLYUNDOITEM_H_
#define MARKUP_COMMENTS_UNDO_CREADER_REPLYUNDOITEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_datetime.h"
#include "base/ckl_widestring.h"
#include "markup/comments/undo/creader_annotundoitem.h"

class CPDF_Dictionary;
class CPWL_NoteItemAccess;
class CReader_MarkupAnnot;
class CReader_Page;
class CReader_PageView;
class IReader_App;

// Kinds of CReader_ReplyUndoItem.
enum : int32_t {
  kReplyUndoUnset = -1,
  kReplyUndoCreate = 0,
  kReplyUndoDelete = 1,
  kReplyUndoText = 2,
  kReplyUndoColor = 3,
};

// What deleting each reply dictionary did to its popup.
using CReader_TakenPopups = std::map<const CPDF_Dictionary*, CReader_AnnotUndoItem::TakenPopup>;

// One reply of a snapshot.
struct CReader_ReplyNode {
  CReader_ReplyNode* parent = nullptr;  // borrowed; null for the top node
  CPDF_Dictionary* dict = nullptr;      // borrowed
  std::vector<std::unique_ptr<CReader_ReplyNode>> children;
};

// Borrowed: the page's markup object the item is bound to, or null when
// the item has none or its binding names no annotation the page still
// holds (a binding is never followed before it is found on the page).
CReader_MarkupAnnot* Reader_FindItemAnnot(CReader_Page* page, CPWL_NoteItemAccess* item);
// Deletes the reply and every annotation below it from the page, breadth
// first over the "IRT" links of the core annotations. Each dictionary is
// queued once, so a reply that names itself (or a cycle of replies) is
// deleted exactly once. The keep dictionary (the comment whose window the
// deletion comes from, which a cycle can lead back to) is never deleted.
// A reply's own popup annotation goes with it as with a deleted comment
// (Reader_TakeOwnPopup); taken_popups, when given, gets what was done with
// the popup of each reply dictionary, for undo.
void Reader_DeleteReplyTree(CReader_Page* page, CReader_MarkupAnnot* reply,
                            const CPDF_Dictionary* keep,
                            CReader_TakenPopups* taken_popups = nullptr);
// The first annotation up the reply chain ("IRT" with "RT" /R or none, and
// no "State") from the dictionary; the walk stops before a dictionary it
// met already and after CReader_MarkupAnnot::kMaxRelationDepth steps, and
// answers the page's object for the last dictionary reached (null when the
// page has none).
CReader_MarkupAnnot* Reader_FindThreadRoot(CReader_Page* page, CPDF_Dictionary* dict);

class CReader_ReplyUndoItem : public CReader_UndoItem {
 public:
  // The annotation the step concerns (the new reply, the reply about to be
  // deleted, the annotation whose text or colour changes), borrowed for the
  // call; its note item is looked up in the page view first (null: the
  // current view's), then in the page's views from the last.
  CReader_ReplyUndoItem(CReader_MarkupAnnot* annot, CReader_PageView* page_view);

  void Undo() override;
  void Redo() override;
  // "Create Reply", "Delete Reply ", "Edit Reply" (or "Edit Popup" for the
  // popup's own text), "Change Reply Color"; empty for an unset kind.
  CKL_WideString GetCaption() override;
  void Release() override;

  virtual void SetCreate();
  virtual void SetDelete();
  // 0x00BBGGRR.
  virtual void SetColors(uint32_t old_color, uint32_t new_color);
  virtual void SetTexts(const CKL_WideString& old_text, const CKL_WideString& new_text);
  virtual void SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date);
  // Borrowed: the note item showing the dictionary's annotation in the
  // page view's popup window of its thread root (null: the current view's
  // page view), or null.
  virtual CPWL_NoteItemAccess* FindNoteItem(CPDF_Dictionary* dict, CReader_PageView* page_view);
  virtual void Snapshot(CPDF_Dictionary* dict, CReader_PageView* page_view);
  virtual void RestoreNodes(CReader_MarkupAnnot* annot, CReader_ReplyNode* node);
  virtual void SnapshotChildren(CReader_ReplyNode* node, CPWL_NoteItemAccess* item, int32_t depth);
  virtual CReader_MarkupAnnot* FindThreadRoot(CPDF_Dictionary* dict);
  // Takes the recorded reply and its subtree off the page, noting the
  // popup annotations taken with them: RestoreReplies puts back only those.
  virtual void DeleteReplies();
  virtual void RestoreReplies();
  virtual void Apply(bool undo);
  virtual void SyncReplySubjects();
  virtual bool AnyPageViewVisible();

  int32_t GetKind() const { return kind_; }
  // Borrowed, valid while the item lives: where a deletion made outside the
  // item (the first one, by the popup window) notes the popups it takes.
  CReader_TakenPopups* GetTakenPopups() { return &taken_popups_; }
  const CReader_ReplyNode& GetRoot() const { return root_; }
  CPDF_Dictionary* GetPreviousSibling() const { return previous_; }

 protected:
  ~CReader_ReplyUndoItem() override = default;

 private:
  // The given page view first, then the page's from the last.
  CPWL_NoteItemAccess* FindNoteItemAnywhere(CPDF_Dictionary* dict, CReader_PageView* page_view);
  void ApplyText(bool undo);
  void ApplyColor(bool undo);
  // Puts back the reply's "F" and "RT" as they were when it was recorded
  // (taking a reply off its parent rewrites them, and drops its "IRT").
  void KeepRootEntries(CPDF_Dictionary* dict);
  void RestoreRootEntries(CPDF_Dictionary* dict) const;
  void RefreshPropertyBox();
  IReader_App* App() const;

  int32_t kind_ = kReplyUndoUnset;
  CPDF_Dictionary* dict_ = nullptr;
  CReader_Page* page_ = nullptr;
  CReader_ReplyNode root_;
  std::unique_ptr<CReader_ReplyNode> parent_node_;
  CPDF_Dictionary* previous_ = nullptr;
  CReader_UndoValues<uint32_t> colors_;
  CReader_UndoValues<CKL_WideString> texts_;
  int32_t dates_recorded_ = 0;
  CReader_UndoValues<CKL_DateTime> dates_;
  bool kept_ = false;
  bool had_flags_ = false;
  int32_t flags_ = 0;
  bool had_rt_ = false;
  CKL_ByteString rt_;
  CPDF_Dictionary* irt_ = nullptr;
  CReader_TakenPopups taken_popups_;
  // Where the page's annotations stood when the step was recorded, so that
  // the replies and popups put back take their old places in "Annots".
  CReader_AnnotUndoItem::Places places_;
};

#endif  // MARKUP_COMMENTS_UNDO_CREADER_REPLYUNDOITEM_H_
