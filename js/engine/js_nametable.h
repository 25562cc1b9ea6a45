// The interned name table: every identifier of a script becomes one shared
// engine string, so that names compare by pointer. Buckets are unbalanced
// binary trees ordered by hash, length and bytes; entries live on the
// collected heap, are never moved and stay while the table is reachable.
#ifndef JS_ENGINE_JS_NAMETABLE_H_
#define JS_ENGINE_JS_NAMETABLE_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_alloc.h"
#include "js/engine/js_record.h"

struct JSString;

// Bucket count the lexer asks for.
constexpr uint32_t kJSNameTableBuckets = 1009;

// One per distinct name; the length, form and units are the JSString handed
// out.
struct NameEntry {
  NameEntry* left;
  NameEntry* right;
  uint32_t hash;
  uint32_t length;
  uint32_t form;
  char16_t units[];

  JSString* AsString() { return reinterpret_cast<JSString*>(&length); }
  const JSString* AsString() const { return reinterpret_cast<const JSString*>(&length); }
};

class NameTable : public JSRecord {
 public:
  // All buckets empty. The bucket array is allocated on the first Intern.
  explicit NameTable(uint32_t bucket_count = kJSNameTableBuckets,
                     JSAllocContext* context = nullptr);
  // Unlinks every tree (without recursion) and returns the bucket array;
  // the entries are left to the collector.
  ~NameTable() override;

  const char* ClassName() const override { return "NameTable"; }

  // The one string for this text, made on first use. Borrowed: lives while
  // the table or the string is reachable. Null when the heap is exhausted.
  JSString* Intern(const char16_t* units, size_t count);

  uint32_t BucketCount() const { return bucketCount_; }
  size_t EntryCount() const { return entryCount_; }
  // Root of a bucket's tree, or null; for tests.
  const NameEntry* BucketRoot(uint32_t bucket) const {
    return buckets_ ? buckets_[bucket] : nullptr;
  }

 private:
  uint32_t bucketCount_;
  NameEntry** buckets_ = nullptr;
  size_t entryCount_ = 0;
  JSAllocContext context_;
};

#endif  // JS_ENGINE_JS_NAMETABLE_H_
