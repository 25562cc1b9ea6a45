// The Comments panel's list model: fills each document's tree from its
// pages, groups and sorts it, keeps it current through the list service
// that the rest of the program calls, and answers the panel's own
// commands (navigation, selection, buttons). One model serves every open
// document; it keeps the document-to-view and view-to-loader maps.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTMODEL_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTMODEL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/panels/creader_annotlistview.h"

class CPDF_Array;
class CReader_App;
class CReader_DocView;
class CReader_Document;
class CReader_ResourcePack;
class IReader_DocView;
class CReader_AnnotListModel;

// Texts of the model (string ids of the module's pack).
enum : uint32_t {
  kAnnotListTextPage = 21712,
  kAnnotListTextLoading = 21717,
  kAnnotListTextUnknown = 21735,
  kAnnotListTextStatusNone = 21738,
  kAnnotListTextAccepted = 21739,
  kAnnotListTextRejected = 21740,
  kAnnotListTextCancelled = 21741,
  kAnnotListTextCompleted = 21742,
};

// Tool strip command ids.
enum : UINT {
  kAnnotListExpandAll = 21652,
  kAnnotListCollapseAll = 21653,
  kAnnotListNext = 21654,
  kAnnotListPrevious = 21655,
  kAnnotListSortBy = 21656,
  kAnnotListShowHide = 21657,
};

// Builds a view's list once, when its panel is first shown.
class CReader_AnnotListLoader {
 public:
  CReader_AnnotListLoader(CReader_AnnotListModel* model, CPDF_Document* document)
      : model_(model), document_(document) {}
  void Build();
  // After a change of the list window's width.
  void EnsureSelectionVisible();
  int32_t IsBuilt() const { return built_; }

 private:
  CReader_AnnotListModel* model_;
  CPDF_Document* document_;
  int32_t built_ = 0;
};

class CReader_AnnotListModel : public CReader_AnnotListPanel {
 public:
  // app borrowed, outlives the model.
  explicit CReader_AnnotListModel(CReader_App* app);
  ~CReader_AnnotListModel() override;
  CReader_AnnotListModel(const CReader_AnnotListModel&) = delete;
  CReader_AnnotListModel& operator=(const CReader_AnnotListModel&) = delete;

  // The subtype table and the captions' texts, read again through the
  // application (the language file first); pack may be null (texts empty).
  void FillTypeNames(CReader_ResourcePack* pack);
  CKL_WideString GetText(uint32_t id) const;
  // Null when the subtype is not listed.
  const CKL_WideString* FindTypeName(const CKL_ByteString& subtype) const;

  // Views. AddView takes both; RemoveView frees them (after a running
  // walk when one runs).
  void AddView(std::unique_ptr<CReader_AnnotListView> view,
               std::unique_ptr<CReader_AnnotListLoader> loader);
  void RemoveView(CPDF_Document* document);
  // Borrowed: null when the document has no view (key null: the active
  // document's).
  CReader_AnnotListView* FindView(CPDF_Document* document) const;
  CReader_AnnotListLoader* FindLoader(CReader_AnnotListView* view) const;
  std::vector<CReader_AnnotListView*> GetViews() const;
  // The key, or the active document's for null.
  CPDF_Document* ResolveKey(CPDF_Document* document) const;
  CReader_App* GetApp() const { return app_; }
  CReader_CommentShowHideHandler* GetShowHideHandler() const { return show_hide_; }

  // CReader_AnnotListPanel.
  void SetShowHideHandler(CReader_CommentShowHideHandler* handler) override {
    show_hide_ = handler;
  }
  int32_t AddAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout, int32_t expanded,
                   CPDF_Document* document, int32_t apply_hidden) override;
  int32_t AddAnnot(CReader_Annot* annot, int32_t relayout, int32_t apply_hidden) override;
  int32_t RemoveAnnot(CPDF_Dictionary* dict, int32_t relayout, CPDF_Document* document) override;
  int32_t RemoveAnnot(CReader_Annot* annot, int32_t relayout) override;
  int32_t UpdateAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                      CPDF_Document* document) override;
  int32_t UpdateAnnot(CReader_Annot* annot, int32_t relayout) override;
  int32_t SelectAnnot(CPDF_Dictionary* dict, CPDF_Document* document) override;
  int32_t SelectAnnot(CReader_Annot* annot) override;
  int32_t SetAnnotVisible(CPDF_Dictionary* dict, int32_t visible, int32_t relayout,
                          CPDF_Document* document) override;
  int32_t SetAnnotVisible(CReader_Annot* annot, int32_t visible, int32_t relayout) override;
  int32_t SetReviewState(CPDF_Dictionary* dict, CPDF_Dictionary* state_dict, int32_t relayout,
                         CPDF_Document* document) override;
  int32_t SetReviewState(CReader_Annot* annot, CPDF_Dictionary* state_dict,
                         int32_t relayout) override;
  int32_t SetMarked(CPDF_Dictionary* dict, int32_t marked, int32_t relayout,
                    CPDF_Document* document) override;
  int32_t SetMarked(CReader_Annot* annot, int32_t marked, int32_t relayout) override;
  int32_t Rebuild(IReader_Document* document) override;
  int32_t Refresh(CPDF_Document* document) override;
  void SetUpdatesEnabled(int32_t enabled) override { updates_enabled_ = enabled; }
  // mode: a kAnnotListBy* value or a group mode's command id.
  int32_t Regroup(CPDF_Document* document, int32_t mode) override;
  int32_t RestoreAnnot(CReader_Annot* annot, int32_t relayout, int32_t apply_hidden) override;
  // The dictionary form of RestoreAnnot, with AddAnnot's arguments.
  int32_t RestoreAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                       int32_t expanded, CPDF_Document* document, int32_t apply_hidden);

  // The list's own operations.
  void LoadPages(CPDF_Document* document, int32_t first, int32_t last, int32_t with_progress);
  void RemovePages(CReader_AnnotListView* view, int32_t first, int32_t last);
  // last -1: no upper bound.
  void ShiftPages(CReader_AnnotListView* view, int32_t delta, int32_t first, int32_t last);
  void RecaptionPages(CReader_AnnotListView* view, int32_t first, int32_t last);
  // Borrowed: the node of the dictionary, or null.
  CReader_AnnotListNode* FindNode(CReader_AnnotListView* view, const CPDF_Dictionary* dict) const;
  CReader_AnnotListNode* NextItem(CReader_AnnotListNode* node) const;
  CReader_AnnotListNode* PreviousItem(CReader_AnnotListNode* node) const;
  // Every node of the tree in navigation order (groups included).
  std::vector<CReader_AnnotListNode*> NavigationOrder(CReader_AnnotListView* view) const;
  int32_t SelectNode(CReader_AnnotListNode* node);
  void ClearSelection(CPDF_Document* document);
  void ScrollIntoView(CReader_AnnotListNode* node);
  void GoToAnnot(IReader_DocView* doc_view, CReader_AnnotListRecord* record);
  void UpdateButtons(CReader_AnnotListView* view);
  // The key (caption 0) or the caption (1) of an annotation in a group
  // mode.
  CKL_WideString GroupText(CPDF_Dictionary* dict, int32_t page_index, int32_t mode, int32_t caption,
                           int32_t review_state) const;
  int32_t CompareAnnots(CReader_AnnotListRecord* a, CReader_AnnotListRecord* b, int32_t mode,
                        int32_t by_caption) const;
  // The item's date text, or with date_only the Date group's caption form.
  CKL_WideString DateText(CPDF_Dictionary* dict, bool date_only) const;
  void FillRecord(CReader_AnnotListNode* node, CPDF_Dictionary* dict, int32_t page_index,
                  CPDF_Document* document);
  // The counter of running view animations in the document's private
  // data: while it is not 0, clicks on items do not go to annotations.
  void BeginViewAnimation(IReader_Document* document);
  void EndViewAnimation(IReader_Document* document);
  bool IsViewBusy(CPDF_Document* document) const;
  // The page-structure notifications of the module's listener.
  void OnPagesInserted(CPDF_Document* document, int32_t index, int32_t count, bool after);
  void OnPagesDeleted(CPDF_Document* document, int32_t index, int32_t count, bool after);
  void OnPagesChanged(CPDF_Document* document, int32_t index, int32_t count, bool after);
  void OnPagesExchanged(CPDF_Document* document, int32_t a, int32_t b, bool after);

 private:
  struct Entry {
    std::unique_ptr<CReader_AnnotListView> view;
    std::unique_ptr<CReader_AnnotListLoader> loader;
  };
  // The built view of the key, or null.
  CReader_AnnotListView* BuiltView(CPDF_Document* document) const;
  // AddAnnot, or with in_file_order RestoreAnnot: at once, or after the
  // view's walk when one runs.
  int32_t AddOrRestore(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                       int32_t expanded, CPDF_Document* document, int32_t apply_hidden,
                       bool in_file_order);
  int32_t AddOrRestore(CReader_Annot* annot, int32_t relayout, int32_t apply_hidden,
                       bool in_file_order);
  // With in_file_order, an item directly under a group is placed by
  // PlaceInFileOrder (at once, or when the batch ends).
  int32_t AddAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict, int32_t page_index,
                      int32_t relayout, int32_t expanded, int32_t apply_hidden,
                      bool in_file_order = false);
  // Moves the items of the dictionaries among the other items of their
  // groups to where a load lists them: by page, then by place in the page's
  // "Annots"; each goes before the first other item that comes later. The
  // other items keep their order. Linear in the items and their pages'
  // annotations (plus a sort of the moved ones), however many are moved.
  void PlaceInFileOrder(CReader_AnnotListView* view,
                        const std::vector<const CPDF_Dictionary*>& dicts);
  int32_t RemoveAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict, int32_t relayout);
  int32_t UpdateAnnotNow(CReader_AnnotListView* view, CPDF_Dictionary* dict, int32_t page_index,
                         int32_t relayout);
  int32_t SetReviewStateNow(CReader_AnnotListView* view, CPDF_Dictionary* dict,
                            CPDF_Dictionary* state_dict, int32_t relayout);
  int32_t SetMarkedNow(CReader_AnnotListView* view, CPDF_Dictionary* dict, int32_t marked,
                       int32_t relayout);
  // With scroll_to, a removal at the end of the list leaves there the
  // dictionary of the item to scroll into view instead of scrolling now
  // (the items' places are then those of an older layout).
  void RemoveNode(CReader_AnnotListView* view, CReader_AnnotListNode* node,
                  const CPDF_Dictionary** scroll_to = nullptr);
  // The document whose BatchedTitleRefresh a relayout of the view waits
  // for; null when no batch lives, and the view is laid out at once.
  CReader_Document* BatchOf(CReader_AnnotListView* view) const;
  // The view's relayout after its items changed, once when the batch ends:
  // a Delete of a thousand comments lays the list out once, not once for
  // each.
  void SettleWhenDone(CReader_Document* batch, CReader_AnnotListView* view,
                      const CPDF_Dictionary* scroll_to);
  static void SettleOf(void* model, CReader_Document* document);
  void Settle(CPDF_Document* key);
  void ReviewStatePass(CReader_AnnotListView* view, CPDF_Dictionary* page);
  void MarkedPass(CReader_AnnotListView* view, CPDF_Dictionary* page);
  void FreeClosedViews();

  // While one page's annotations are added to a view and their states
  // read: its items by dictionary (made on first use, then kept up with
  // each item added) and the places in the page's "Annots" of each
  // parent's children, so that placing a reply among n siblings reads no
  // sibling's place twice.
  struct ChildPlaces {
    std::vector<int32_t> places;
    // Places in ascending order (as a page's replies mostly come): the
    // first greater one is found by binary search.
    bool ascending = true;
  };
  struct AddIndex {
    // Declared, so that clang can tell the optional below it is default
    // constructible before it reads the member initialisers.
    AddIndex() {}
    CReader_AnnotListView* view = nullptr;
    bool built = false;
    std::unordered_map<const CPDF_Dictionary*, CReader_AnnotListNode*> nodes;
    // Dictionaries with more than one item: found by walking the tree.
    std::unordered_set<const CPDF_Dictionary*> shared;
    std::unordered_map<const CReader_AnnotListNode*, ChildPlaces> child_places;
    // Dictionaries whose reply links end (no loop through them).
    std::unordered_set<const CPDF_Dictionary*> chain_ends;
    // Reply targets the page's walks found on no page's "Annots".
    std::unordered_set<const CPDF_Dictionary*> off_page_targets;
    // The places in the "Annots" of the page being added, read once.
    const CPDF_Array* places_of = nullptr;
    std::unordered_map<const CPDF_Dictionary*, int32_t> places;
    // Whether an item was added (the buttons are then brought up to date
    // once the page is done).
    bool added = false;
  };
  // While LoadPages runs: the view's groups in order, each with the caption
  // and key of its first item as the group search reads them. Placing a
  // comment then makes no texts for the groups it passes, and while the
  // keys ascend (as the search keeps them) it is a binary search.
  struct GroupIndex {
    struct Group {
      CReader_AnnotListNode* node = nullptr;
      // A group without items ends the search there.
      bool has_first = false;
      CKL_WideString caption;
      CKL_WideString key;
    };
    CReader_AnnotListView* view = nullptr;
    int32_t mode = 0;
    std::vector<Group> groups;
    // Every group has a first item and the keys strictly ascend.
    bool ascending = true;
    // How many groups have each caption.
    std::unordered_map<std::u16string, int32_t> captions;
  };
  // Where a comment of the caption and key goes: the group it joins, or
  // the place of a new group (the group count: after them all).
  struct GroupPlace {
    int32_t at = 0;
    bool join = false;
  };
  GroupPlace PlaceByWalk(CReader_AnnotListView* view, const CKL_WideString& caption,
                         const CKL_WideString& key) const;
  // The kept index of the view, built on first use; null outside LoadPages.
  GroupIndex* GroupIndexOf(CReader_AnnotListView* view);
  static GroupPlace PlaceByIndex(const GroupIndex& index, const CKL_WideString& caption,
                                 const CKL_WideString& key);
  static void NoteGroupAdded(GroupIndex& index, const GroupPlace& place,
                             CReader_AnnotListNode* group, const CKL_WideString& caption,
                             const CKL_WideString& key);

  // Whether the dictionary's reply links lead back to it within the walks'
  // depth cap.
  bool IsInReplyCycleToAdd(CReader_AnnotListView* view, const CPDF_Dictionary* dict);
  // FindNode, answered by the index while one is kept for the view.
  CReader_AnnotListNode* FindNodeToAdd(CReader_AnnotListView* view, const CPDF_Dictionary* dict);
  void NoteAdded(CReader_AnnotListView* view, CReader_AnnotListNode* node);

  CReader_App* app_;
  std::optional<AddIndex> add_index_;
  // Kept while LoadPages runs (so across its pages), when group_index_live_.
  std::optional<GroupIndex> group_index_;
  bool group_index_live_ = false;
  CReader_CommentShowHideHandler* show_hide_ = nullptr;
  int32_t updates_enabled_ = 1;
  std::map<std::string, CKL_WideString> type_names_;
  std::map<uint32_t, CKL_WideString> texts_;
  std::map<CPDF_Document*, Entry> views_;
  // Views removed while a walk ran over them.
  std::vector<Entry> closed_;
  // Views waiting for the end of a batch to be laid out, with the item to
  // scroll into view then (null: none).
  std::map<CPDF_Document*, const CPDF_Dictionary*> settles_;
  // Items put back by an undo inside a batch, placed in file order when it
  // ends (by dictionary: the pointers are only compared).
  std::map<CPDF_Document*, std::vector<const CPDF_Dictionary*>> restored_;
};

// The group mode's command id of a kAnnotListBy* value (command ids pass
// unchanged); 0 for anything else.
int32_t Reader_AnnotGroupModeId(int32_t mode);
// The state code of a state annotation's "State".
int32_t Reader_AnnotReviewStateCode(const CKL_ByteString& state);

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTMODEL_H_
