// CReader_MarkupGroupUndoItem: one grouping or ungrouping of markup
// annotations on one page, and the two builders the Group and Ungroup
// commands call before they change anything. The item holds the head's and
// the members' dictionaries and finds their objects again on each apply.
#ifndef MARKUP_COMMENTS_UNDO_CREADER_MARKUPGROUPUNDOITEM_H_
#define MARKUP_COMMENTS_UNDO_CREADER_MARKUPGROUPUNDOITEM_H_

#include <cstdint>
#include <vector>

#include "annot/undo/creader_undoitem.h"

class CPDF_Dictionary;
class CReader_Document;
class CReader_MarkupAnnot;
class CReader_Page;
class IReader_App;

// Modes of the item: the step grouped or ungrouped.
enum : int32_t {
  kGroupUndoGroup = 0,
  kGroupUndoUngroup = 1,
};

class CReader_MarkupGroupUndoItem : public CReader_UndoItem {
 public:
  // Borrowed for the call; null members are skipped.
  CReader_MarkupGroupUndoItem(CReader_MarkupAnnot* head,
                              const std::vector<CReader_MarkupAnnot*>& members, int32_t mode);

  // Ungroups for (undo, group) and (redo, ungroup), groups otherwise.
  void Apply(bool undo);
  void Undo() override { Apply(true); }
  void Redo() override { Apply(false); }
  // "Group" or "Ungroup".
  CKL_WideString GetCaption() override;
  void Release() override;

  int32_t CountMembers() const { return static_cast<int32_t>(members_.size()); }
  int32_t GetMode() const { return mode_; }

 protected:
  ~CReader_MarkupGroupUndoItem() override = default;

 private:
  void DoGroup();
  void DoUngroup();

  IReader_App* app_ = nullptr;
  CReader_Page* page_ = nullptr;
  CPDF_Dictionary* head_ = nullptr;
  std::vector<CPDF_Dictionary*> members_;
  int32_t mode_ = kGroupUndoGroup;
};

// Returns an owned group item of the head and its members (the set's other
// annotations, on exactly one page, without a list; every entry of the
// list, all on one page, with one), or null: a head whose dictionary is
// missing or direct, annotations on several pages, no member.
CReader_MarkupGroupUndoItem* Reader_MakeGroupUndo(CReader_MarkupAnnot* head,
                                                  const std::vector<CReader_MarkupAnnot*>* list);
// Returns an owned item ungrouping every group head among the candidates
// (the list, or the document's selection): one group item, a multi-item
// step "Ungroup" of several, or null when no head has members.
CReader_UndoItem* Reader_MakeUngroupUndo(CReader_Document* document,
                                         const std::vector<CReader_MarkupAnnot*>* list);

#endif  // MARKUP_COMMENTS_UNDO_CREADER_MARKUPGROUPUNDOITEM_H_
