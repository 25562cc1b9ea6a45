#include "js/engine/js_nametable.h"

#include <cstddef>
#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_string.h"

NameTable::NameTable(uint32_t bucket_count, JSAllocContext* context)
    : bucketCount_(bucket_count ? bucket_count : 1),
      context_(context && context != &g_JSGlobalAllocContext ? *context : JSAllocContext{}) {}

NameTable::~NameTable() {
  if (!buckets_) return;
  for (uint32_t i = 0; i < bucketCount_; ++i) {
    // Rotating each left child up turns the tree into a right spine that is
    // then walked and cleared: constant stack whatever the tree's shape.
    NameEntry* entry = buckets_[i];
    while (entry) {
      if (entry->left) {
        NameEntry* left = entry->left;
        entry->left = left->right;
        left->right = entry;
        entry = left;
      } else {
        NameEntry* right = entry->right;
        entry->right = nullptr;
        entry = right;
      }
    }
    buckets_[i] = nullptr;
  }
  JSEngine_Free(buckets_);
  buckets_ = nullptr;
}

static_assert(offsetof(NameEntry, units) - offsetof(NameEntry, length) == JSString::kHeaderBytes);

JSString* NameTable::Intern(const char16_t* units, size_t count) {
  if (count > JSString::kMaxLength) return nullptr;
  if (!buckets_) {
    buckets_ = static_cast<NameEntry**>(
        JSEngine_Allocate(&context_, size_t{bucketCount_} * sizeof(NameEntry*)));
    if (!buckets_) return nullptr;
    std::memset(buckets_, 0, size_t{bucketCount_} * sizeof(NameEntry*));
  }
  uint32_t hash = JSEngine_HashName(units, count);
  NameEntry** link = &buckets_[hash % bucketCount_];
  size_t bytes = count * sizeof(char16_t);
  while (NameEntry* entry = *link) {
    int order;
    if (hash != entry->hash)
      order = hash < entry->hash ? -1 : 1;
    else if (count != entry->length)
      order = count < entry->length ? -1 : 1;
    else
      order = std::memcmp(units, entry->units, bytes);
    if (order == 0) return entry->AsString();
    link = order < 0 ? &entry->left : &entry->right;
  }
  auto* entry = static_cast<NameEntry*>(
      JSEngine_Allocate(&context_, sizeof(NameEntry) + bytes + sizeof(char16_t)));
  if (!entry) return nullptr;
  entry->left = nullptr;
  entry->right = nullptr;
  entry->hash = hash;
  entry->length = static_cast<uint32_t>(count);
  entry->form = JSString::kInline;
  if (bytes) std::memcpy(entry->units, units, bytes);
  entry->units[count] = 0;
  *link = entry;
  ++entryCount_;
  return entry->AsString();
}
