// Undo items of creating and deleting comments: CReader_AnnotUndoItem for
// one annotation with its popup and the annotations related to it (group
// members, replies, state replies), or for one state reply (a checkmark),
// and CReader_MultiUndoItem, several items undone as one step.
//
// The items hold dictionaries and pages, never annotation objects: every
// undo and redo finds the annotation on its page again by its dictionary
// (or puts the dictionary back on the page) and does nothing when it is
// gone, so they survive the re-creation of annotation objects.
#ifndef MARKUP_COMMENTS_UNDO_CREADER_ANNOTUNDOITEM_H_
#define MARKUP_COMMENTS_UNDO_CREADER_ANNOTUNDOITEM_H_

#include <cstdint>
#include <set>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_datetime.h"

class CPDF_Dictionary;
class CReader_MarkupAnnot;
class CReader_Page;
class IReader_App;

// Kinds of CReader_AnnotUndoItem: the step created or deleted the
// annotation.
enum : int32_t {
  kAnnotUndoCreated = 0,
  kAnnotUndoDeleted = 1,
};

class CReader_AnnotUndoItem : public CReader_UndoItem {
 public:
  // The entries that putting a dictionary back on its page would write
  // when absent ("M", "F", "NM"), as they were when the item was made, so
  // that an undone deletion leaves the dictionary as it was.
  struct KeptEntries {
    void Capture(const CPDF_Dictionary* dict);
    void Restore(CPDF_Dictionary* dict) const;
    bool has_m = false;
    bool has_f = false;
    bool has_nm = false;
    CKL_ByteString m;
  };

  // Where each dictionary the item puts back (the annotation, its popup,
  // the related ones and theirs) stood in the page's annotation list when
  // the item was made: put back in any order, each goes before the ones
  // that followed it then, so the page gets its old order (the order it is
  // drawn in and saved).
  struct Place {
    const CPDF_Dictionary* dict;
    int32_t index;
    bool back = false;  // on the page again, while the item puts them back
  };
  using Places = std::vector<Place>;

  // The popup a removal took off with the annotation, and the page that
  // listed it with its place there: a popup may be listed on another page
  // than its comment's. A popup of the annotation's that another comment
  // still names stays for that comment: handed is that popup when its
  // "Parent" was the annotation and now names the other comment.
  struct TakenPopup {
    CPDF_Dictionary* dict = nullptr;
    CReader_Page* page = nullptr;
    int32_t index = -1;
    CPDF_Dictionary* handed = nullptr;
    KeptEntries kept;  // the popup's, when it was taken
  };

  // One related annotation, with its own related ones.
  class Nested {
   public:
    // Borrowed: the page and the dictionary outlive the item. Visited holds
    // the dictionaries already recorded by the whole item: a related
    // annotation already on it gets no item, so a cyclic relation list
    // cannot make the recording endless.
    Nested(CReader_Page* page, CReader_MarkupAnnot* annot, int32_t kind,
           std::set<const CPDF_Dictionary*>& visited, int32_t depth, Places* places);
    void Undo();
    void Redo();
    CKL_WideString GetCaption() { return {}; }
    // Releases the nested items, then deletes this one.
    void Release();

   private:
    ~Nested() = default;
    void Insert(bool undo);
    void Remove(bool undo);
    void ReplayChildren(bool undo);

    CReader_Page* page_;
    CPDF_Dictionary* dict_;
    // The related annotation's popup, and the one its last removal took
    // off the page (only a popup it owns), which is all its insertion puts
    // back.
    CPDF_Dictionary* popup_dict_ = nullptr;
    TakenPopup taken_popup_;
    KeptEntries popup_kept_;
    CKL_DateTime modified_;
    bool has_modified_ = false;
    KeptEntries kept_;
    int32_t kind_;
    std::vector<Nested*> nested_;
    Places* places_;  // the whole item's
  };

  // The whole annotation: its page, dictionary, "Popup" dictionary and
  // modified date, and one nested item per entry of its relation lists.
  // Nothing is performed: the caller adds the item and, for a deletion,
  // calls Redo.
  CReader_AnnotUndoItem(CReader_MarkupAnnot* annot, int32_t kind);
  // A state reply (checkmark): no popup, no nested items.
  CReader_AnnotUndoItem(CPDF_Dictionary* reply_dict, CReader_Page* page, int32_t kind);

  void Undo() override;
  void Redo() override;
  // "Create '%s'" or "Delete '%s'" with the display name of the subtype.
  CKL_WideString GetCaption() override;
  void Release() override;

  int32_t GetKind() const { return kind_; }
  int32_t CountNested() const { return static_cast<int32_t>(nested_.size()); }

 protected:
  ~CReader_AnnotUndoItem() override = default;

 private:
  void Insert(bool undo);
  void Remove(bool undo);
  void InsertStateReply();
  void RemoveStateReply();
  void CommonEnd();

  IReader_App* app_ = nullptr;
  CReader_Page* page_ = nullptr;
  CPDF_Dictionary* dict_ = nullptr;
  CPDF_Dictionary* popup_dict_ = nullptr;
  // What the last removal took off with the annotation, as in Nested.
  TakenPopup taken_popup_;
  CKL_DateTime modified_;
  bool has_modified_ = false;
  KeptEntries kept_;
  KeptEntries popup_kept_;
  int32_t kind_ = kAnnotUndoCreated;
  int32_t state_reply_ = 0;
  std::vector<Nested*> nested_;
  Places places_;
};

// Takes the comment's popup dictionary (borrowed; null for none) off with
// the comment when the comment owns it (Reader_IsOwnPopup), from whichever
// page lists it, unless another comment of that page or of the comment's
// names it too: that popup stays, and its "Parent" names that comment from
// then on when it named the comment. The comment's popup part is destroyed
// either way; the comment itself stays on its page. Returns what was done,
// for Reader_PutBackTakenPopup; empty when nothing was.
CReader_AnnotUndoItem::TakenPopup Reader_TakeOwnPopup(CReader_Page* page,
                                                      CReader_MarkupAnnot* annot,
                                                      CPDF_Dictionary* popup);
// Undoes Reader_TakeOwnPopup for the comment's dictionary, which is back on
// its page: the popup goes back to the page that listed it (its old place
// on another page; on the comment's page its recorded place in places, as
// Reader_PlaceOf gives it, or the end without) with the entries it had,
// and a "Parent" handed on names the comment again. Empties taken.
void Reader_PutBackTakenPopup(CReader_Page* page, CPDF_Dictionary* annot,
                              CReader_AnnotUndoItem::TakenPopup* taken,
                              CReader_AnnotUndoItem::Places* places = nullptr);
// Every dictionary of the page's annotation list with its index.
CReader_AnnotUndoItem::Places Reader_RecordPlaces(CReader_Page* page);
// Before the dictionaries taken off the page go back: keeps only the
// places of those the page does not hold now, marked not back.
void Reader_KeepPlacesTaken(CReader_Page* page, CReader_AnnotUndoItem::Places* places);
// The index at which the recorded dictionary goes back so that the page
// gets its old order, counted as back from then on; -1 (the end) when not
// recorded.
int32_t Reader_PlaceOf(CReader_AnnotUndoItem::Places* places, const CPDF_Dictionary* dict);

// The first annotation up the "IRT" chain of the reply that is not itself
// a state reply; null when there is none. The walk stops, as "none", at a
// dictionary seen again and after CReader_MarkupAnnot::kMaxRelationDepth
// steps, so a crafted chain of state replies that name each other ends.
CPDF_Dictionary* Reader_FindStateReplyTarget(CPDF_Dictionary* reply);

// Several items undone as one step: last to first on undo, first to last
// on redo.
class CReader_MultiUndoItem : public CReader_UndoItem {
 public:
  explicit CReader_MultiUndoItem(const CKL_WideString& caption) : caption_(caption) {}
  // Takes the item; null is ignored.
  void Add(CReader_UndoItem* item);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  CReader_UndoItem* GetItem(int32_t index) const { return items_[index]; }

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override;

 protected:
  ~CReader_MultiUndoItem() override = default;

 private:
  std::vector<CReader_UndoItem*> items_;
  CKL_WideString caption_;
};

#endif  // MARKUP_COMMENTS_UNDO_CREADER_ANNOTUNDOITEM_H_
