#include "js/engine/js_proptable.h"

#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_ptrlist.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"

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

// The hash of an index key is the index exclusive-or this.
constexpr uint32_t kIndexHash = 0x55555555u;

// Whether a key may compare equal to a number key: a number, or a text
// that may be a number's text (digits, a sign, NaN, Infinity).
bool MayEqualNumber(const JSValue& key) {
  if (key.kind == &kJSNumberKind) return true;
  if (key.kind != &kJSStringKind || !key.string || key.string->length == 0) return false;
  const char16_t unit = key.string->units[0];
  return (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'N' || unit == u'I';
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
  // Two texts (names) compare by their units; the same text is found
  // without comparing.
  if (key.kind == &kJSStringKind && node->key.kind == &kJSStringKind)
    return key.string == node->key.string ? 0 : StringOrder(key.string, node->key.string);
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

bool JSPropKey_Index(const JSValue& key, uint32_t* index) {
  if (key.kind == &kJSNumberKind) {
    const double n = key.number;
    if (!(n >= 0 && n < 4294967295.0)) return false;
    const auto i = static_cast<uint32_t>(n);
    if (static_cast<double>(i) != n) return false;
    *index = i;
    return true;
  }
  if (key.kind != &kJSStringKind || !key.string || key.string->length == 0) return false;
  const char16_t unit = key.string->units[0];
  if (unit < u'0' || unit > u'9') return false;
  uint32_t value;
  if (!key.IsArrayIndex(&value) || value == 4294967295u) return false;
  *index = value;
  return true;
}

JSProperty** JSPropTable::BucketLink(uint32_t hash) const {
  // The count is a power of two.
  return &buckets_[hash & (bucketCount_ - 1)];
}

JSProperty** JSPropTable::ElementSlot(const JSProperty* entry) const {
  const uint32_t slot = entry->hash ^ js_proptable::kIndexHash;
  return slot < elementCap_ && elements_[slot] == entry ? &elements_[slot] : nullptr;
}

bool JSPropTable::Rehash(size_t count) {
  auto* grown = static_cast<JSProperty**>(JSEngine_AllocZeroed(count, sizeof(JSProperty*)));
  if (!grown) return false;
  JSEngine_Free(buckets_);
  buckets_ = grown;
  bucketCount_ = static_cast<uint32_t>(count);
  for (JSProperty* entry = first_; entry; entry = entry->next) {
    if ((entry->attributes & kJSDeleted) || ElementSlot(entry)) continue;
    entry->left = entry->right = nullptr;
    js_proptable::InsertNode(BucketLink(entry->hash), entry);
  }
  return true;
}

bool JSPropTable::GrowElements(uint32_t capacity) {
  auto* grown = static_cast<JSProperty**>(JSEngine_Alloc(capacity * sizeof(JSProperty*)));
  if (!grown) return false;
  if (elementCap_) std::memcpy(grown, elements_, elementCap_ * sizeof(JSProperty*));
  std::memset(grown + elementCap_, 0, (capacity - elementCap_) * sizeof(JSProperty*));
  JSEngine_Free(elements_);
  elements_ = grown;
  elementCap_ = capacity;
  return true;
}

bool JSPropTable::TakesElement(const JSValue& key, uint32_t hash, uint32_t* index) {
  uint32_t i;
  if (!elementsAllowed_ || !JSPropKey_Index(key, &i) || (i ^ js_proptable::kIndexHash) != hash)
    return false;
  if (i >= elementCap_) {
    if (uint64_t{i} > 2 * uint64_t{elementCount_} + kJSPropFirstElements) return false;
    uint64_t capacity = uint64_t{elementCap_} * 2;
    if (capacity < kJSPropFirstElements) capacity = kJSPropFirstElements;
    if (capacity <= i) capacity = uint64_t{i} + 1;
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    // A failed growth leaves the index to the trees.
    if (!GrowElements(static_cast<uint32_t>(capacity))) return false;
  }
  *index = i;
  return true;
}

inline JSProperty* JSPropTable::FindInTree(const JSValue& key, uint32_t hash) const {
  if (!(treeHashes_ & (uint32_t{1} << (hash & 31)))) return nullptr;
  JSProperty* node = *BucketLink(hash);
  while (node) {
    int order = js_proptable::Order(key, hash, node);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

JSProperty* JSPropTable::FindOwn(const JSValue& key, uint32_t hash) const {
  // Only an index key's entry can sit in the slot its hash names.
  const uint32_t slot = hash ^ js_proptable::kIndexHash;
  if (slot < elementCap_) {
    JSProperty* entry = elements_[slot];
    if (entry && js_proptable::Order(key, hash, entry) == 0) return entry;
  }
  if (key.kind == &kJSNumberKind) {
    if (numericKeys_ == 0) return nullptr;
  } else if (!searched_) {
    searched_ = 1;
  }
  return FindInTree(key, hash);
}

JSProperty* JSPropTable::Find(const JSValue& key, uint32_t hash) const {
  for (const JSPropTable* table = this; table; table = table->parent_) {
    if (JSProperty* entry = table->FindOwn(key, hash)) return entry;
  }
  return nullptr;
}

JSPutResult JSPropTable::Put(JSAllocContext* context, const JSValue& key, uint32_t hash,
                             const JSValue& value, uint32_t attributes) {
  // The table's own search, which leaves it unmarked as searched.
  JSProperty* node = nullptr;
  const uint32_t slot = hash ^ js_proptable::kIndexHash;
  if (slot < elementCap_ && elements_[slot] && js_proptable::Order(key, hash, elements_[slot]) == 0)
    node = elements_[slot];
  else if (numericKeys_ != 0 || key.kind != &kJSNumberKind)
    node = FindInTree(key, hash);
  if (node) {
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
  uint32_t index = 0;
  const bool element = TakesElement(key, hash, &index);
  if (!element && !HasBuckets()) {
    buckets_ =
        static_cast<JSProperty**>(JSEngine_AllocZeroed(kJSPropFirstBuckets, sizeof(JSProperty*)));
    if (!buckets_) return JSPutResult::kNoMemory;
    bucketCount_ = kJSPropFirstBuckets;
  }
  JSProperty* entry = spare_;
  if (entry) {
    spare_ = nullptr;
  } else {
    entry = static_cast<JSProperty*>(JSEngine_Allocate(context, sizeof(JSProperty)));
    if (!entry) return JSPutResult::kNoMemory;
  }
  if (searched_ && key.kind != &kJSNumberKind) ++g_JSPropGeneration;
  std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  entry->attributes = attributes & ~(kJSOnlyIfAbsent | kJSLocked | kJSDeleted);
  entry->hash = hash;
  entry->key = key;
  entry->value = value;
  JSList_LinkLast(first_, last_, entry);
  if (element) {
    elements_[index] = entry;
    ++elementCount_;
    return JSPutResult::kStored;
  }
  entry->priority = js_proptable::NextPriority();
  js_proptable::InsertNode(BucketLink(hash), entry);
  treeHashes_ |= uint32_t{1} << (hash & 31);
  ++live_;
  if (js_proptable::MayEqualNumber(key)) ++numericKeys_;
  // A failed growth leaves the table as it was, only slower.
  const size_t buckets = bucketCount_;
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
  JSProperty* entry = nullptr;
  bool element = false;
  const uint32_t slot = hash ^ js_proptable::kIndexHash;
  if (slot < elementCap_ && elements_[slot] &&
      js_proptable::Order(key, hash, elements_[slot]) == 0) {
    entry = elements_[slot];
    element = true;
    if (entry->attributes & kJSDontDelete) return false;
    if (searched_ && key.kind != &kJSNumberKind) ++g_JSPropGeneration;
    elements_[slot] = nullptr;
    --elementCount_;
  } else {
    if (!(treeHashes_ & (uint32_t{1} << (hash & 31))) ||
        (numericKeys_ == 0 && key.kind == &kJSNumberKind))
      return true;
    JSProperty** link = BucketLink(hash);
    while ((entry = *link) != nullptr) {
      int order = js_proptable::Order(key, hash, entry);
      if (order == 0) break;
      link = order < 0 ? &entry->left : &entry->right;
    }
    if (!entry) return true;
    if (entry->attributes & kJSDontDelete) return false;
    if (searched_ && key.kind != &kJSNumberKind) ++g_JSPropGeneration;
    js_proptable::Merge(link, entry->left, entry->right);
    entry->left = entry->right = nullptr;
    --live_;
    if (js_proptable::MayEqualNumber(entry->key)) --numericKeys_;
  }
  entry->attributes |= kJSDeleted;
  if (entry->holds) return true;  // released when the last iteration moves on
  Unlink(entry);
  std::memset(static_cast<void*>(entry), 0, sizeof(JSProperty));
  // The element given up last makes the next entry: a push after a pop, or
  // after a shift, takes no new block.
  if (element) spare_ = entry;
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
  numericKeys_ = 0;
  treeHashes_ = 0;
  JSEngine_Free(buckets_);
  buckets_ = nullptr;
  bucketCount_ = 0;
  JSEngine_Free(elements_);
  elements_ = nullptr;
  spare_ = nullptr;
  elementCap_ = 0;
  elementCount_ = 0;
}
