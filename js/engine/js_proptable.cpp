#include "js/engine/js_proptable.h"

#include <cstring>

#include "js/engine/js_alloc.h"

thread_local uint64_t g_JSPropGeneration = 0;

namespace js_proptable {

// Priorities of new entries: a thread's own xorshift sequence, so that the
// tree shapes do not depend on key order.
thread_local uint32_t g_priorityState = 0x9E3779B9u;

uint32_t NextPriority() {
  uint32_t x = g_priorityState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  g_priorityState = x;
  return x;
}

// Order of (hash, key) against an entry: negative goes left.
inline int Order(const JSValue& key, uint32_t hash, const JSProperty* node) {
  if (hash != node->hash) return hash < node->hash ? -1 : 1;
  // Two numbers (array elements) compare as the number kind compares them,
  // without the call through the kind.
  if (key.kind == &kJSNumberKind && node->key.kind == &kJSNumberKind) {
    if (key.number > node->key.number) return 1;
    if (key.number < node->key.number) return -1;
    return 0;
  }
  return key.CompareTo(node->key);
}

// Joins two treaps whose keys all order before (low) and after (high) each
// other into *link.
void Merge(JSProperty** link, JSProperty* low, JSProperty* high) {
  while (low && high) {
    if (low->priority > high->priority) {
      *link = low;
      link = &low->right;
      low = low->right;
    } else {
      *link = high;
      link = &high->left;
      high = high->left;
    }
  }
  *link = low ? low : high;
}

// Puts the entry (no children yet) into the treap at *bucket: below the
// entries of higher priority on its search path, taking the subtree it
// lands on, split around its key, as its children.
void InsertNode(JSProperty** bucket, JSProperty* entry) {
  const JSValue& key = entry->key;
  const uint32_t hash = entry->hash;
  JSProperty** link = bucket;
  while (*link && (*link)->priority >= entry->priority)
    link = Order(key, hash, *link) < 0 ? &(*link)->left : &(*link)->right;
  JSProperty* rest = *link;
  *link = entry;
  JSProperty** low = &entry->left;
  JSProperty** high = &entry->right;
  while (rest) {
    if (Order(key, hash, rest) > 0) {
      *low = rest;
      low = &rest->right;
      rest = rest->right;
    } else {
      *high = rest;
      high = &rest->left;
      rest = rest->left;
    }
  }
  *low = *high = nullptr;
}

}  // namespace js_proptable

JSProperty** JSPropTable::BucketLink(uint32_t hash) const {
  // The count is a power of two.
  return reinterpret_cast<JSProperty**>(
      &const_cast<JSPtrArray&>(buckets_)[hash & (buckets_.Count() - 1)]);
}

bool JSPropTable::Rehash(size_t count) {
  JSPtrArray grown;
  if (!grown.SetSize(count)) return false;
  std::memset(grown.Items(), 0, count * sizeof(void*));
  buckets_.Swap(grown);
  for (JSProperty* entry = first_; entry; entry = entry->next) {
    if (entry->attributes & kJSDeleted) continue;
    entry->left = entry->right = nullptr;
    js_proptable::InsertNode(BucketLink(entry->hash), entry);
  }
  return true;
}

JSProperty* JSPropTable::FindOwn(const JSValue& key, uint32_t hash) const {
  if (!HasBuckets()) return nullptr;
  JSProperty* node = *BucketLink(hash);
  while (node) {
    int order = js_proptable::Order(key, hash, node);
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
    if (!buckets_.SetSize(kJSPropFirstBuckets)) return JSPutResult::kNoMemory;
    std::memset(buckets_.Items(), 0, kJSPropFirstBuckets * sizeof(void*));
  }
  JSProperty** link = BucketLink(hash);
  JSProperty** bucket = link;
  while (JSProperty* node = *link) {
    int order = js_proptable::Order(key, hash, node);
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
  if (key.kind != &kJSNumberKind) ++g_JSPropGeneration;
  std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  entry->attributes = attributes & ~(kJSOnlyIfAbsent | kJSLocked | kJSDeleted);
  entry->hash = hash;
  entry->key = key;
  entry->value = value;
  entry->priority = js_proptable::NextPriority();
  entry->previous = last_;
  if (last_)
    last_->next = entry;
  else
    first_ = entry;
  last_ = entry;
  js_proptable::InsertNode(bucket, entry);
  ++live_;
  // A failed growth leaves the table as it was, only slower.
  const size_t buckets = buckets_.Count();
  const size_t load = buckets < kJSPropLargeBuckets ? kJSPropBucketLoad : kJSPropLargeBucketLoad;
  if (live_ > buckets * load) (void)Rehash(buckets * 4);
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

bool JSPropTable::Delete(const JSValue& key, uint32_t hash) {
  if (!HasBuckets()) return true;
  JSProperty** link = BucketLink(hash);
  JSProperty* entry;
  while ((entry = *link) != nullptr) {
    int order = js_proptable::Order(key, hash, entry);
    if (order == 0) break;
    link = order < 0 ? &entry->left : &entry->right;
  }
  if (!entry) return true;
  if (entry->attributes & kJSDontDelete) return false;
  if (key.kind != &kJSNumberKind) ++g_JSPropGeneration;
  js_proptable::Merge(link, entry->left, entry->right);
  entry->left = entry->right = nullptr;
  entry->attributes |= kJSDeleted;
  --live_;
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
  live_ = 0;
  buckets_.Empty();
}
