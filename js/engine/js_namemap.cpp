#include "js/engine/js_namemap.h"

#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_ptrlist.h"
#include "js/engine/js_string.h"

uint32_t JSNameMap::KeyHash(const JSString* key) {
  return JSEngine_KeyHash(key->units, key->length);
}

int JSNameMap::CompareKeys(const JSString* a, const JSString* b) {
  if (a->length != b->length) return a->length < b->length ? -1 : 1;
  return std::memcmp(a->units, b->units, a->length * sizeof(char16_t));
}

JSNameMap::~JSNameMap() {
  for (size_t i = 0; i < buckets_.Count(); ++i) {
    // Unlinked without recursion: a tree may be as deep as it has nodes.
    auto* node = static_cast<JSNameMapNode*>(buckets_[i]);
    while (node) {
      if (node->left) {
        JSNameMapNode* left = node->left;
        node->left = left->right;
        left->right = node;
        node = left;
      } else {
        JSNameMapNode* right = node->right;
        std::memset(node, 0, sizeof(*node));
        node = right;
      }
    }
    buckets_[i] = nullptr;
  }
  buckets_.Empty();
  first_ = last_ = nullptr;
}

void* JSNameMap::Lookup(const JSString* key) const {
  if (buckets_.Count() == 0) return nullptr;
  uint32_t hash = KeyHash(key);
  auto* node = static_cast<JSNameMapNode*>(buckets_[hash % buckets_.Count()]);
  while (node) {
    int order = static_cast<int32_t>(hash - node->hash);
    if (order == 0) order = CompareKeys(key, node->key);
    if (order == 0) return node->value;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

bool JSNameMap::Insert(JSString* key, void* value, JSAllocContext* context) {
  if (buckets_.Count() == 0) {
    if (!buckets_.SetSize(kJSNameMapBuckets)) return false;
    std::memset(buckets_.Items(), 0, kJSNameMapBuckets * sizeof(void*));
  }
  uint32_t hash = KeyHash(key);
  auto** link = reinterpret_cast<JSNameMapNode**>(&buckets_[hash % buckets_.Count()]);
  while (JSNameMapNode* node = *link) {
    int order = static_cast<int32_t>(hash - node->hash);
    if (order == 0) order = CompareKeys(key, node->key);
    if (order == 0) {
      node->value = value;
      return true;
    }
    link = order < 0 ? &node->left : &node->right;
  }
  if (!context) return true;
  auto* node = static_cast<JSNameMapNode*>(JSEngine_Allocate(context, sizeof(JSNameMapNode)));
  if (!node) return false;
  std::memset(node, 0, sizeof(*node));
  node->hash = hash;
  node->key = key;
  node->value = value;
  JSList_LinkLast(first_, last_, node);
  *link = node;
  return true;
}

bool JSNameMap::Remove(const JSString* key) {
  if (buckets_.Count() == 0) return false;
  uint32_t hash = KeyHash(key);
  auto** link = reinterpret_cast<JSNameMapNode**>(&buckets_[hash % buckets_.Count()]);
  JSNameMapNode* node = *link;
  while (node) {
    int order = static_cast<int32_t>(hash - node->hash);
    if (order == 0) order = CompareKeys(key, node->key);
    if (order == 0) break;
    link = order < 0 ? &node->left : &node->right;
    node = *link;
  }
  if (!node) return false;
  if (!node->left) {
    *link = node->right;
  } else if (!node->right) {
    *link = node->left;
  } else {
    // The lowest node of the right subtree takes the removed node's place.
    JSNameMapNode** lowest = &node->right;
    while ((*lowest)->left) lowest = &(*lowest)->left;
    JSNameMapNode* successor = *lowest;
    *lowest = successor->right;
    successor->left = node->left;
    successor->right = node->right;
    *link = successor;
  }
  if (node->previous)
    node->previous->next = node->next;
  else
    first_ = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else
    last_ = node->previous;
  // A stale pointer to the node must keep neither its key nor its value.
  std::memset(node, 0, sizeof(*node));
  return true;
}
