#include "js/engine/js_proptable.h"

#include <cstring>

#include "js/engine/js_alloc.h"

thread_local uint64_t g_JSPropGeneration = 0;

namespace js_proptable {

// Builds a balanced tree from entries[0 .. count): the middle entry is the
// root, the left part by recursion (depth log n), the right part in a loop.
JSProperty* BuildBalanced(JSProperty** entries, size_t count) {
  JSProperty* root = nullptr;
  JSProperty** link = &root;
  while (count) {
    size_t middle = count / 2;
    JSProperty* node = entries[middle];
    node->left = BuildBalanced(entries, middle);
    node->right = nullptr;
    *link = node;
    link = &node->right;
    entries += middle + 1;
    count -= middle + 1;
  }
  return root;
}

// In-order walk without a stack (threading through right links, which are
// restored). Calls visit(entry) for every entry.
template <typename Visit>
void WalkInOrder(JSProperty* node, Visit visit) {
  while (node) {
    if (!node->left) {
      visit(node);
      node = node->right;
      continue;
    }
    JSProperty* before = node->left;
    while (before->right && before->right != node) before = before->right;
    if (!before->right) {
      before->right = node;
      node = node->left;
    } else {
      before->right = nullptr;
      visit(node);
      node = node->right;
    }
  }
}

}  // namespace js_proptable

JSProperty** JSPropTable::BucketLink(uint32_t hash) const {
  return reinterpret_cast<JSProperty**>(&const_cast<JSPtrArray&>(buckets_)[hash % kJSPropBuckets]);
}

JSProperty* JSPropTable::FindOwn(const JSValue& key, uint32_t hash) const {
  if (!HasBuckets()) return nullptr;
  JSProperty* node = *BucketLink(hash);
  while (node) {
    int order;
    if (hash != node->hash)
      order = hash < node->hash ? -1 : 1;
    else
      order = key.CompareTo(node->key);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

JSProperty* JSPropTable::Find(const JSValue& key, uint32_t hash) const {
  for (const JSPropTable* table = this; table; table = table->parent_) {
    if (JSProperty* entry = table->FindOwn(key, hash)) return entry;
  }
  return nullptr;
}

JSPutResult JSPropTable::Put(JSAllocContext* context, const JSValue& key, uint32_t hash,
                             const JSValue& value, uint32_t attributes) {
  if (!HasBuckets()) {
    if (!buckets_.SetSize(kJSPropBuckets)) return JSPutResult::kNoMemory;
    std::memset(buckets_.Items(), 0, kJSPropBuckets * sizeof(void*));
  }
  JSProperty** link = BucketLink(hash);
  while (JSProperty* node = *link) {
    int order;
    if (hash != node->hash)
      order = hash < node->hash ? -1 : 1;
    else
      order = key.CompareTo(node->key);
    if (order == 0) {
      if ((attributes & kJSOnlyIfAbsent) || (node->attributes & kJSReadOnly))
        return node->attributes & kJSQuiet ? JSPutResult::kRefusedQuiet : JSPutResult::kRefused;
      if (parent_) {
        JSProperty* inherited = parent_->Find(key, hash);
        if (inherited && (inherited->attributes & kJSReadOnly)) {
          node->attributes |= kJSReadOnly;
          return JSPutResult::kRefused;
        }
      }
      node->value = value;
      // The hold bit is iteration state, not an attribute: it stays.
      node->attributes =
          ((attributes | (node->attributes & (kJSDontEnum | kJSDontDelete))) & ~kJSOnlyIfAbsent) |
          (node->attributes & kJSLocked);
      return JSPutResult::kStored;
    }
    link = order < 0 ? &node->left : &node->right;
  }
  auto* entry = static_cast<JSProperty*>(JSEngine_Allocate(context, sizeof(JSProperty)));
  if (!entry) return JSPutResult::kNoMemory;
  ++g_JSPropGeneration;
  std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  entry->attributes = attributes & ~(kJSOnlyIfAbsent | kJSLocked | kJSDeleted);
  entry->hash = hash;
  entry->key = key;
  entry->value = value;
  entry->previous = last_;
  if (last_)
    last_->next = entry;
  else
    first_ = entry;
  last_ = entry;
  *link = entry;
  return JSPutResult::kStored;
}

void JSPropTable::Unlink(JSProperty* entry) {
  if (entry->previous)
    entry->previous->next = entry->next;
  else if (first_ == entry)
    first_ = entry->next;
  if (entry->next)
    entry->next->previous = entry->previous;
  else if (last_ == entry)
    last_ = entry->previous;
}

bool JSPropTable::RebuildBucket(JSProperty** link) {
  size_t count = 0;
  js_proptable::WalkInOrder(*link, [&](JSProperty* e) { count += !(e->attributes & kJSDeleted); });
  JSProperty* local[128];
  JSProperty** entries = local;
  if (count >= 128) {
    entries = static_cast<JSProperty**>(JSEngine_Alloc(count * sizeof(JSProperty*)));
    if (!entries) return false;
  }
  size_t filled = 0;
  js_proptable::WalkInOrder(*link, [&](JSProperty* e) {
    if (!(e->attributes & kJSDeleted)) entries[filled++] = e;
  });
  *link = js_proptable::BuildBalanced(entries, filled);
  if (entries != local) JSEngine_Free(entries);
  return true;
}

bool JSPropTable::Delete(const JSValue& key, uint32_t hash) {
  if (!HasBuckets()) return true;
  JSProperty** link = BucketLink(hash);
  JSProperty** bucket = link;
  JSProperty* entry;
  while ((entry = *link) != nullptr) {
    int order;
    if (hash != entry->hash)
      order = hash < entry->hash ? -1 : 1;
    else
      order = key.CompareTo(entry->key);
    if (order == 0) break;
    link = order < 0 ? &entry->left : &entry->right;
  }
  if (!entry) return true;
  if (entry->attributes & kJSDontDelete) return false;
  ++g_JSPropGeneration;
  if (!entry->left) {
    *link = entry->right;
  } else if (!entry->right) {
    *link = entry->left;
  } else {
    entry->attributes |= kJSDeleted;
    if (!RebuildBucket(bucket)) {
      // No memory for the rebuild: the in-order successor takes the place.
      JSProperty** successor_link = &entry->right;
      while ((*successor_link)->left) successor_link = &(*successor_link)->left;
      JSProperty* successor = *successor_link;
      *successor_link = successor->right;
      successor->left = entry->left;
      successor->right = entry->right;
      *link = successor;
    }
  }
  entry->left = entry->right = nullptr;
  entry->attributes |= kJSDeleted;
  if (entry->holds) return true;  // released when the last iteration moves on
  Unlink(entry);
  std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  return true;
}

void JSPropTable::Hold(JSProperty* entry) {
  if (!entry) return;
  ++entry->holds;
  entry->attributes |= kJSLocked;
}

JSProperty* JSPropTable::ReleaseHold(JSPropTable* table, JSProperty* entry) {
  JSProperty* next = entry->next;
  if (entry->holds && --entry->holds == 0) entry->attributes &= ~kJSLocked;
  if (entry->holds == 0 && (entry->attributes & kJSDeleted)) {
    table->Unlink(entry);
    std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  }
  return next;
}

void JSPropTable::Clear() {
  ++g_JSPropGeneration;
  JSProperty* entry = first_;
  while (entry) {
    JSProperty* next = entry->next;
    std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
    entry = next;
  }
  first_ = last_ = nullptr;
  buckets_.Empty();
}
