// A map from engine strings to pointers: 256 buckets (made on the first
// insertion), each an unbalanced binary tree ordered by key hash and then by
// key, plus a list of the nodes in insertion order. Keys are referenced, not
// copied. Inserting null clears a value; Remove takes the key out.
#ifndef JS_ENGINE_JS_NAMEMAP_H_
#define JS_ENGINE_JS_NAMEMAP_H_

#include <cstdint>

#include "js/engine/js_ptrarray.h"
#include "js/engine/js_record.h"

struct JSString;

constexpr uint32_t kJSNameMapBuckets = 256;

struct JSNameMapNode {
  JSNameMapNode* left;
  JSNameMapNode* right;
  JSNameMapNode* next;      // insertion order
  JSNameMapNode* previous;  // insertion order
  uint32_t hash;
  JSString* key;
  void* value;
};

class JSNameMap : public JSRecord {
 public:
  JSNameMap() = default;
  // Clears every node and returns the bucket array.
  ~JSNameMap() override;

  const char* ClassName() const override { return "JSNameMap"; }

  // The value stored under key, or null (also for a map without buckets).
  void* Lookup(const JSString* key) const;
  // Replaces the value of an existing key. A new key needs an allocation
  // context: with none it is ignored. False only when the heap is exhausted.
  bool Insert(JSString* key, void* value, JSAllocContext* context);
  // Takes the key's node out of its tree and the insertion order; the
  // other nodes keep their order. False when the key is not in the map.
  bool Remove(const JSString* key);

  // First node in insertion order; walk with node->next.
  JSNameMapNode* First() const { return first_; }

  // The key hash (JSEngine_KeyHash) of an engine string.
  static uint32_t KeyHash(const JSString* key);
  // <0, 0, >0: shorter keys first, equal lengths by their bytes.
  static int CompareKeys(const JSString* a, const JSString* b);

 private:
  JSPtrArray buckets_;
  JSNameMapNode* first_ = nullptr;
  JSNameMapNode* last_ = nullptr;
};

#endif  // JS_ENGINE_JS_NAMEMAP_H_
