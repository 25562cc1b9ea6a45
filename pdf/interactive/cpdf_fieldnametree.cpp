#include "pdf/interactive/cpdf_fieldnametree.h"

#include <algorithm>

namespace fieldnametree_detail {

// Reads the segment that starts at pos: the units up to the next "." or the
// end. pos moves past the ".".
CKL_WideStringView NextSegment(const CKL_WideString& name, int& pos) {
  const int length = name.GetLength();
  const int start = pos;
  while (pos < length && name[pos] != u'.') ++pos;
  CKL_WideStringView segment(static_cast<const char16_t*>(name) + start, pos - start);
  if (pos < length) ++pos;
  return segment;
}

std::u16string_view KeyOf(const CPDF_FieldNameTree::Node* node) {
  return std::u16string_view(static_cast<const char16_t*>(node->short_name),
                             node->short_name.GetLength());
}

CPDF_FieldNameTree::Node* FindChild(const CPDF_FieldNameTree::Node* node,
                                    const CKL_WideStringView& name) {
  // Names compare exactly, unit for unit.
  const std::u16string_view key(name.GetPtr(), name.GetLength());
  if (node->child_index.empty()) {
    for (CPDF_FieldNameTree::Node* child : node->children) {
      if (KeyOf(child) == key) return child;
    }
    return nullptr;
  }
  auto it = node->child_index.find(key);
  return it == node->child_index.end() ? nullptr : it->second;
}

// Lists the new child last; the index starts when the children outgrow a
// scan and then holds them all.
void AppendChild(CPDF_FieldNameTree::Node* node, CPDF_FieldNameTree::Node* child) {
  node->children.push_back(child);
  if (!node->child_index.empty()) {
    node->child_index.emplace(KeyOf(child), child);
  } else if (node->children.size() > CPDF_FieldNameTree::kScannedChildren) {
    node->child_index.reserve(node->children.size() * 2);
    // Emplace keeps the first of equal keys, as the scan finds the first.
    for (CPDF_FieldNameTree::Node* listed : node->children)
      node->child_index.emplace(KeyOf(listed), listed);
  }
}

}  // namespace fieldnametree_detail

using fieldnametree_detail::FindChild;
using fieldnametree_detail::NextSegment;

KL_INT32 CPDF_FieldNameTree::Node::CountFields(int depth) const {
  if (depth > kMaxDepth) return 0;
  if (field) return 1;
  KL_INT32 count = 0;
  for (const Node* child : children) count += child->CountFields(depth + 1);
  return count;
}

CPDF_Field* CPDF_FieldNameTree::Node::GetFieldAt(KL_INT32& index, int depth) const {
  // Depth first with a stack of our own: a deep tree of names must not use
  // up the call stack.
  std::vector<std::pair<const Node*, int>> pending{{this, depth}};
  while (!pending.empty()) {
    const auto [node, node_depth] = pending.back();
    pending.pop_back();
    if (node_depth > kMaxDepth) continue;
    if (node->field) {
      if (index == 0) return node->field;
      --index;
      continue;
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      pending.push_back({*it, node_depth + 1});
  }
  return nullptr;
}

CPDF_FieldNameTree::~CPDF_FieldNameTree() { RemoveAll(); }

void CPDF_FieldNameTree::DestroySubtree(Node* node) {
  std::vector<Node*> pending{node};
  while (!pending.empty()) {
    Node* current = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), current->children.begin(), current->children.end());
    delete current;
  }
}

void CPDF_FieldNameTree::ForgetField(const CPDF_Field* field) {
  std::vector<Node*> pending{&root_};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (field && node->field == field) {
      node->field = nullptr;
      ++generation_;
    }
    pending.insert(pending.end(), node->children.begin(), node->children.end());
  }
}

void CPDF_FieldNameTree::RemoveAll() {
  ++generation_;
  for (Node* child : root_.children) DestroySubtree(child);
  root_.children.clear();
  root_.child_index.clear();
}

bool CPDF_FieldNameTree::AddField(const CKL_WideString& full_name, CPDF_Field* field) {
  if (full_name.IsEmpty()) return false;
  int pos = 0;
  CKL_WideStringView segment = NextSegment(full_name, pos);
  if (segment.IsEmpty()) return false;
  Node* node = &root_;
  while (!segment.IsEmpty()) {
    Node* child = FindChild(node, segment);
    if (!child) {
      child = new Node;
      child->parent = node;
      // A name of one segment is shared, not copied.
      if (segment.GetLength() == full_name.GetLength())
        child->short_name = full_name;
      else
        child->short_name = segment;
      fieldnametree_detail::AppendChild(node, child);
    }
    node = child;
    segment = NextSegment(full_name, pos);
  }
  node->field = field;
  ++generation_;
  return true;
}

CPDF_FieldNameTree::Node* CPDF_FieldNameTree::Lookup(const CKL_WideString& full_name,
                                                     Node** parent) const {
  if (full_name.IsEmpty()) return nullptr;
  int pos = 0;
  CKL_WideStringView segment = NextSegment(full_name, pos);
  Node* node = const_cast<Node*>(&root_);
  if (parent) *parent = nullptr;
  while (!segment.IsEmpty()) {
    Node* child = FindChild(node, segment);
    if (!child) return nullptr;
    if (parent) *parent = node;
    node = child;
    segment = NextSegment(full_name, pos);
  }
  return node;
}

CPDF_Field* CPDF_FieldNameTree::GetField(const CKL_WideString& full_name) const {
  Node* node = Lookup(full_name, nullptr);
  return node ? node->field : nullptr;
}

CPDF_FieldNameTree::Node* CPDF_FieldNameTree::FindNode(const CKL_WideString& full_name) const {
  return Lookup(full_name, nullptr);
}

CPDF_Field* CPDF_FieldNameTree::RemoveField(const CKL_WideString& full_name) {
  Node* parent = nullptr;
  Node* node = Lookup(full_name, &parent);
  if (!node || !parent) return nullptr;
  ++generation_;
  auto& siblings = parent->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  parent->child_index.erase(fieldnametree_detail::KeyOf(node));
  CPDF_Field* field = node->field;
  DestroySubtree(node);
  return field;
}
