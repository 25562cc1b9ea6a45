// The nodes of a document's Comments tree (group headers, items under them,
// replies under items) and the record an item or reply keeps of its
// annotation: the texts the list shows, its review and marked states, and
// the contents' cached drawing data.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTNODE_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTNODE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPWL_EditEngine;
class CReader_FormFontResolver;

// Review state codes of a record.
enum : int32_t {
  kAnnotReviewNone = 0,
  kAnnotReviewAccepted = 1,
  kAnnotReviewRejected = 2,
  kAnnotReviewCancelled = 3,
  kAnnotReviewCompleted = 4,
};

struct CReader_AnnotListRecord {
  CReader_AnnotListRecord();
  ~CReader_AnnotListRecord();
  CReader_AnnotListRecord(const CReader_AnnotListRecord&) = delete;
  CReader_AnnotListRecord& operator=(const CReader_AnnotListRecord&) = delete;

  // Frees the edit engine and font resolver and forgets colour and size, so
  // the contents are measured again.
  void ResetDrawingCache();

  // Borrowed from the document.
  CPDF_Document* document = nullptr;
  int32_t page_index = 0;
  CPDF_Dictionary* dict = nullptr;
  int32_t review_state = kAnnotReviewNone;
  int32_t marked = 0;
  CKL_WideString date_text;
  CKL_WideString author;
  CKL_WideString subtype;
  CKL_WideString contents;
  CKL_WideString subject;
  CKL_WideString state_text;
  CKL_WideString state_date;
  // Contents drawing: -1 until computed.
  COLORREF text_color = static_cast<COLORREF>(-1);
  float font_size = -1.0f;
  // The item's own, or the one its document's items share when the
  // annotation offers no fonts of its own.
  std::shared_ptr<CReader_FormFontResolver> font_resolver;
  CPWL_EditEngine* engine = nullptr;  // owned; PWL_DeleteEditEngine
};

class CReader_AnnotListNode {
 public:
  explicit CReader_AnnotListNode(CReader_AnnotListNode* parent) : parent_(parent) {}
  ~CReader_AnnotListNode();
  CReader_AnnotListNode(const CReader_AnnotListNode&) = delete;
  CReader_AnnotListNode& operator=(const CReader_AnnotListNode&) = delete;

  int32_t GetChildCount() const { return static_cast<int32_t>(children_.size()); }
  // Borrowed: valid while the child stays under this node.
  CReader_AnnotListNode* GetChild(int32_t index) const { return children_[index].get(); }
  int32_t IndexOfChild(const CReader_AnnotListNode* child) const;
  // Borrowed: a new child at the end or at index.
  CReader_AnnotListNode* AppendChild();
  CReader_AnnotListNode* InsertChildAt(int32_t index);
  // Takes the node and makes this its parent.
  void AddChild(std::unique_ptr<CReader_AnnotListNode> node);
  // Returns the owned child, detached (its parent pointer left as it is).
  std::unique_ptr<CReader_AnnotListNode> DetachChildAt(int32_t index);
  // Returns the owned children in their order, detached (their parent
  // pointers left as they are); the node is left without children.
  std::vector<std::unique_ptr<CReader_AnnotListNode>> DetachChildren();
  // Frees the child with its subtree.
  void RemoveChildAt(int32_t index) { DetachChildAt(index).reset(); }

  CReader_AnnotListNode* GetParent() const { return parent_; }
  void SetParent(CReader_AnnotListNode* parent) { parent_ = parent; }
  // Null for group headers.
  CReader_AnnotListRecord* GetRecord() const { return record_.get(); }
  CReader_AnnotListRecord* EnsureRecord();
  // The number of ancestors.
  int32_t GetDepth() const;
  // Whether node is this node or lies in its subtree.
  bool Contains(const CReader_AnnotListNode* node) const;

  CKL_WideString caption;
  int32_t is_group = 0;
  int32_t expanded = 1;
  int32_t visible = 1;
  // Written by the list window's layout: list-window coordinates.
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t layout_width = 0;
  // What else the layout measured the node with: its extent also follows
  // its own expanded state and whether it shows a review state (-1 before
  // its first layout).
  int32_t layout_expanded = -1;
  int32_t layout_state_shown = -1;
  RECT rect{};
  RECT box{};

 private:
  CReader_AnnotListNode* parent_;
  std::vector<std::unique_ptr<CReader_AnnotListNode>> children_;
  std::unique_ptr<CReader_AnnotListRecord> record_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTNODE_H_
