#include "markup/base/panels/creader_annotlistnode.h"

#include <utility>

#include "forms/creader_formfontresolver.h"
#include "widgets/cpwl_editengine.h"

CReader_AnnotListRecord::CReader_AnnotListRecord() = default;

CReader_AnnotListRecord::~CReader_AnnotListRecord() { ResetDrawingCache(); }

void CReader_AnnotListRecord::ResetDrawingCache() {
  // The engine holds the resolver as its font map: it goes first.
  PWL_DeleteEditEngine(engine);
  engine = nullptr;
  font_resolver.reset();
  text_color = static_cast<COLORREF>(-1);
  font_size = -1.0f;
}

CReader_AnnotListNode::~CReader_AnnotListNode() {
  // A reply thread read from a file may be thousands of levels deep: the
  // subtree is freed from a list here rather than one destructor inside
  // the next, which could run out of stack.
  std::vector<std::unique_ptr<CReader_AnnotListNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<CReader_AnnotListNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

int32_t CReader_AnnotListNode::IndexOfChild(const CReader_AnnotListNode* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_AnnotListNode* CReader_AnnotListNode::AppendChild() {
  children_.push_back(std::make_unique<CReader_AnnotListNode>(this));
  return children_.back().get();
}

CReader_AnnotListNode* CReader_AnnotListNode::InsertChildAt(int32_t index) {
  if (index < 0) index = 0;
  if (index > GetChildCount()) index = GetChildCount();
  auto it =
      children_.insert(children_.begin() + index, std::make_unique<CReader_AnnotListNode>(this));
  return it->get();
}

void CReader_AnnotListNode::AddChild(std::unique_ptr<CReader_AnnotListNode> node) {
  if (!node) return;
  node->parent_ = this;
  children_.push_back(std::move(node));
}

std::unique_ptr<CReader_AnnotListNode> CReader_AnnotListNode::DetachChildAt(int32_t index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  std::unique_ptr<CReader_AnnotListNode> node = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  return node;
}

std::vector<std::unique_ptr<CReader_AnnotListNode>> CReader_AnnotListNode::DetachChildren() {
  return std::exchange(children_, {});
}

CReader_AnnotListRecord* CReader_AnnotListNode::EnsureRecord() {
  if (!record_) record_ = std::make_unique<CReader_AnnotListRecord>();
  return record_.get();
}

int32_t CReader_AnnotListNode::GetDepth() const {
  int32_t depth = 0;
  for (const CReader_AnnotListNode* at = parent_; at; at = at->parent_) ++depth;
  return depth;
}

bool CReader_AnnotListNode::Contains(const CReader_AnnotListNode* node) const {
  for (const CReader_AnnotListNode* at = node; at; at = at->parent_) {
    if (at == this) return true;
  }
  return false;
}
