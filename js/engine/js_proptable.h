// The property table of an engine object: buckets (made on the first
// insertion, grown as below), each a binary search tree ordered by key hash
// and then by the key's CompareTo, and a list of all entries in insertion
// order. The trees are kept balanced as treaps (each entry draws a random
// priority; a parent's priority is never below its children's), so index
// keys, whose hashes come in order, do not degrade them. A table links to
// the table of its object's prototype, so lookups continue along the
// prototype chain.
//
// A table may also keep an element vector (arrays turn it on): entries whose
// key is an array index below the vector's capacity sit in the vector's slot
// of that index instead of a bucket tree, so the elements of a dense array
// are found, stored and removed without a tree walk. Index keys hash to the
// index exclusive-or 0x55555555, so a lookup of any key finds the one slot
// that could hold it from the hash alone. The entries stay in the insertion
// list as every other entry does: enumeration and everything that walks the
// table see no difference.
#ifndef JS_ENGINE_JS_PROPTABLE_H_
#define JS_ENGINE_JS_PROPTABLE_H_

#include <cstdint>

#include "js/engine/js_value.h"

struct JSAllocContext;

// Attribute bits.
constexpr uint32_t kJSReadOnly = 0x01;
constexpr uint32_t kJSDontEnum = 0x02;
constexpr uint32_t kJSDontDelete = 0x04;
constexpr uint32_t kJSDeleted = 0x10;       // removed, still held by a for-in iteration
constexpr uint32_t kJSLocked = 0x20;        // a for-in iteration holds the entry
constexpr uint32_t kJSOnlyIfAbsent = 0x40;  // request bit of a put, never stored
constexpr uint32_t kJSQuiet = 0x80;         // a refused put of the entry reports success

// A table starts with one bucket and grows its bucket count (a power of
// two) by four times whenever it holds more than kJSPropBucketLoad entries
// per bucket: small tables (a call's variables) stay small. From
// kJSPropLargeBuckets buckets on the load is kJSPropLargeBucketLoad, so that
// the trees of large tables (long arrays), whose nodes are far apart in
// memory, stay short.
constexpr uint32_t kJSPropFirstBuckets = 1;
constexpr uint32_t kJSPropBucketLoad = 8;
constexpr uint32_t kJSPropLargeBuckets = 64;
constexpr uint32_t kJSPropLargeBucketLoad = 2;

// The element vector starts with this many slots; it grows (doubling at
// least) to take an index only while the index stays below twice the number
// of elements in it plus this, so a sparse array keeps its indices in the
// trees.
constexpr uint32_t kJSPropFirstElements = 8;

struct JSProperty {
  JSProperty* left;
  JSProperty* right;
  JSProperty* next;      // insertion order
  JSProperty* previous;  // insertion order
  uint32_t attributes;
  uint32_t hash;
  // Iterations holding the entry; kJSLocked is set while it is above 0.
  uint32_t holds;
  // Treap priority: fills the padding before the key, keeping the size.
  uint32_t priority;
  JSValue key;
  JSValue value;
};

// The binding generation of the calling thread: it changes whenever an
// entry with a text key is added to or removed from a property table that
// has been searched for a text key, a table is cleared or an object's
// prototype changes, so that caches of lookups can tell that a lookup may
// now answer differently. A cached lookup searched every table it passed,
// so a table never searched (a new array, a call's fresh variables) is on
// no cached path and may change freely. The cached lookups are of names,
// which never equal a number key, so the elements that arrays gain and lose
// leave it as it is.
extern thread_local uint64_t g_JSPropGeneration;
inline uint64_t JSPropTable_Generation() { return g_JSPropGeneration; }

// The array index a property key stands for: a number or a canonical
// decimal text below 2^32 - 1.
bool JSPropKey_Index(const JSValue& key, uint32_t* index);

enum class JSPutResult { kStored, kRefused, kRefusedQuiet, kNoMemory };

class JSPropTable {
 public:
  JSPropTable() = default;
  JSPropTable(const JSPropTable&) = delete;
  JSPropTable& operator=(const JSPropTable&) = delete;

  // The entry for key in this table only (not deleted), or null.
  JSProperty* FindOwn(const JSValue& key, uint32_t hash) const;
  // The first entry for key along this table and its parents, or null.
  JSProperty* Find(const JSValue& key, uint32_t hash) const;
  // Stores key = value with the attributes; entries come from context.
  JSPutResult Put(JSAllocContext* context, const JSValue& key, uint32_t hash, const JSValue& value,
                  uint32_t attributes);
  // False only for a not-deletable entry. An entry held by an iteration
  // stays in the insertion list, marked deleted, until the last iteration
  // moves past it (see ReleaseHold).
  bool Delete(const JSValue& key, uint32_t hash);
  // Releases every entry and the buckets; the table is empty.
  void Clear();

  // For-in holds on an entry.
  static void Hold(JSProperty* entry);
  // Drops one hold. When the entry was deleted and no iteration holds it any
  // more, it is unlinked from the insertion list of `table` and released.
  // Returns the entry that followed it in insertion order.
  static JSProperty* ReleaseHold(JSPropTable* table, JSProperty* entry);

  JSProperty* First() const { return first_; }
  JSPropTable* Parent() const { return parent_; }
  // Lets index keys live in the element vector (made on the first index
  // put); for the tables of arrays.
  void AllowElements() { elementsAllowed_ = 1; }
  // The slots of the element vector (entries or null), for tests.
  uint32_t ElementCapacity() const { return elementCap_; }
  // The entry of index i when it sits in the element vector, else null.
  JSProperty* Element(uint32_t i) const { return i < elementCap_ ? elements_[i] : nullptr; }
  // True when every entry whose key may equal a number key sits in the
  // element vector: Element() then answers for every index, null being a
  // hole.
  bool ElementsOnly() const { return numericKeys_ == 0; }
  // The number of entries in the element vector.
  uint32_t ElementCount() const { return elementCount_; }
  // False when no key of the table can be an array index.
  bool MayHoldIndices() const { return elementCount_ != 0 || numericKeys_ != 0; }
  void SetParent(JSPropTable* parent) { parent_ = parent; }
  bool HasBuckets() const { return bucketCount_ != 0; }
  uint32_t BucketCount() const { return bucketCount_; }
  JSProperty* BucketRoot(uint32_t bucket) const {
    return bucket < bucketCount_ ? buckets_[bucket] : nullptr;
  }

 private:
  JSProperty** BucketLink(uint32_t hash) const;
  void Unlink(JSProperty* entry);
  // Moves every entry into a bucket array `count` long (a power of two);
  // false, with the table unchanged, when the heap is exhausted.
  bool Rehash(size_t count);
  // The tree lookup behind FindOwn.
  JSProperty* FindInTree(const JSValue& key, uint32_t hash) const;
  // The element slot holding entry, or null when it sits in a tree.
  JSProperty** ElementSlot(const JSProperty* entry) const;
  // Whether a new entry for key (with its hash) goes into the element
  // vector, growing it when that pays; sets *index.
  bool TakesElement(const JSValue& key, uint32_t hash, uint32_t* index);
  // Makes the vector `capacity` slots long. False when the heap is
  // exhausted. Index entries already in the trees stay there.
  bool GrowElements(uint32_t capacity);

  // The bucket array: bucketCount_ (a power of two) tree roots on the
  // collected heap, or null before the first tree entry.
  JSProperty** buckets_ = nullptr;
  uint32_t bucketCount_ = 0;
  // Bit (hash % 32) is set for every entry in the trees (and stays set when
  // the entry goes): a lookup whose bit is clear misses without a walk.
  uint32_t treeHashes_ = 0;
  // Entries in the bucket trees (entries deleted while held are not).
  uint32_t live_ = 0;
  // Tree entries whose key may equal a number key: number keys and texts
  // that may be a number's text. While 0, number keys are looked up in the
  // element vector only.
  uint32_t numericKeys_ = 0;
  JSProperty* first_ = nullptr;
  JSProperty* last_ = nullptr;
  JSPropTable* parent_ = nullptr;
  // The element vector: elementCap_ slots on the collected heap.
  JSProperty** elements_ = nullptr;
  // A cleared entry of a deleted element, reused by the next new entry.
  JSProperty* spare_ = nullptr;
  uint32_t elementCap_ = 0;
  uint32_t elementCount_ : 30 = 0;
  uint32_t elementsAllowed_ : 1 = 0;
  // Set by the first lookup of a text key (see g_JSPropGeneration).
  mutable uint32_t searched_ : 1 = 0;
};

#endif  // JS_ENGINE_JS_PROPTABLE_H_
