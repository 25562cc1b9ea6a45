// The map behind PDF dictionaries: a short list of entries in insertion
// order, searched linearly, with short keys stored inside the entry.
#ifndef BASE_CKL_COMPACTSTRINGMAP_H_
#define BASE_CKL_COMPACTSTRINGMAP_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_segmentedarray.h"
#include "base/ckl_stringview.h"
#include "base/kl_position.h"
#include "base/kl_types.h"

// The key of an entry: 15 bytes of storage, then a tag byte. Tags 0-15 are
// inline keys of that many bytes, the storage past them zero; 255 is a long key (16 to 65535 bytes)
// whose bytes are a heap copy from the memory manager, its pointer kept in
// bytes[0..7] and its 16-bit length high byte first in bytes[8..9]; 254
// marks a removed entry. Most dictionary keys ("Resources", "ExtGState",
// "FormType", "Contents") fit inline.
struct CKL_CompactString {
  static constexpr KL_BYTE kLongTag = 255;
  static constexpr KL_BYTE kRemovedTag = 254;
  static constexpr int kMaxInline = 15;
  static constexpr int kMaxLength = 0xffff;

  alignas(KL_BYTE*) KL_BYTE bytes[kMaxInline];
  KL_BYTE tag;

  // Stores the key; whatever the record held before is overwritten, not
  // freed. False, with the record unchanged, for a length outside
  // 0..kMaxLength or when the heap copy cannot be made.
  bool Set(const KL_BYTE* key, int length);
  bool Equal(const KL_BYTE* key, int length) const;
  // The key as a string; empty for a removed entry (and on allocation
  // failure).
  CKL_ByteString ToByteString() const;
  // Borrowed: the key's bytes, valid until the record changes; empty for a
  // removed entry.
  CKL_ByteStringView View() const;
  // Frees the heap copy of a long key; other tags: nothing.
  void Free();
  bool IsRemoved() const { return tag == kRemovedTag; }

  // For a long key: its heap copy and length.
  KL_BYTE* Heap() const;
  int LongLength() const { return (bytes[8] << 8) | bytes[9]; }
};
static_assert(sizeof(CKL_CompactString) == 16);

// Entries keep their insertion order, which is the order in which a
// dictionary's keys are listed and written. A removed entry stays in place
// until a later SetAt of a new key reuses it. Values are not owned.
//
// A position is an entry index + 1 (0 ends an iteration).
class CKL_CompactStringMap {
 public:
  CKL_CompactStringMap();
  ~CKL_CompactStringMap();
  CKL_CompactStringMap(const CKL_CompactStringMap&) = delete;
  CKL_CompactStringMap& operator=(const CKL_CompactStringMap&) = delete;

  // Frees every long key and empties the map. Never fails.
  void RemoveAll();
  // The value of the first entry with the key; false when there is none.
  bool Lookup(const CKL_ByteStringView& key, void*& value) const;
  // The first entry with the key takes the value; otherwise the first removed
  // entry takes key and value; otherwise a new entry is appended. False, with
  // the map unchanged, for a key longer than 65535 bytes or when memory runs
  // out.
  bool SetAt(const CKL_ByteStringView& key, void* value);
  // Appends an entry without looking for the key, for callers that know it
  // is new. False as SetAt.
  bool AddValue(const CKL_ByteStringView& key, void* value);
  // SetAt for a key the caller has just found absent with Find: the first
  // removed entry takes key and value, otherwise a new entry is appended,
  // without a search for the key. False as SetAt.
  bool SetAbsent(const CKL_ByteStringView& key, void* value);
  // Marks the first entry with the key removed; nothing when absent.
  void RemoveKey(const CKL_ByteStringView& key);

  // One search serving a read and then a change of the same entry: the
  // position of the first entry with the key, or null. The position stays
  // valid until an entry is added or removed.
  KL_POSITION Find(const CKL_ByteStringView& key) const;
  // The value, the new value, or the removal of the entry at a position
  // from Find.
  void* GetValueAt(KL_POSITION position) const;
  void SetValueAt(KL_POSITION position, void* value);
  void RemoveAt(KL_POSITION position);
  // Entries that are not removed.
  KL_INT32 GetCount() const;

  // Calls visit with the value of every entry that is not removed, in
  // order. visit must not change the map.
  void ForEachValue(void (*visit)(void* value)) const;

  // Whether match(value, other value) holds for every entry of this map, in
  // order, where the other value is that of the other map's first entry with
  // the same key, or null when it has none. Stops at the first false.
  // Faster than a look-up for each key when the other map lists the same
  // keys in the same order.
  bool AllEntriesMatch(const CKL_CompactStringMap& other,
                       bool (*match)(void* value, void* other_value)) const;

  // The first entry that is not removed, or null for none.
  KL_POSITION GetStartPosition() const;
  // Returns the key and value at position and advances position to the next
  // entry that is not removed, or to null. A null position does nothing.
  void GetNextAssoc(KL_POSITION& position, CKL_ByteString& key, void*& value) const;
  // The same with the key as a view, which makes no copy. Borrowed: the
  // key, valid until its entry changes.
  void GetNextAssoc(KL_POSITION& position, CKL_ByteStringView& key, void*& value) const;
  // The same, returning only the value (null for a null position).
  void* GetNextValue(KL_POSITION& position) const;

 private:
  struct Entry {
    CKL_CompactString key;
    void* value;
  };

  Entry* EntryAt(KL_POSITION position) const;
  // The position of the first entry from index on that is not removed.
  KL_POSITION NextPosition(KL_INT32 index) const;
  // The first entry that matches and its index, or null.
  template <typename Match>
  Entry* FirstEntryWhere(Match match, KL_INT32* index) const;
  Entry* FindEntry(const CKL_ByteStringView& key, KL_INT32* index = nullptr) const;
  // The first removed entry, or null; no walk when none is removed.
  Entry* FirstRemoved() const;
  bool Append(const CKL_CompactString& key, void* value);
  void MarkRemoved(Entry* entry);

  // The first entries live in the map itself, so that a dictionary of a few
  // keys takes no block of its own for them; entry kInlineEntries + i is
  // element i of more_.
  static constexpr KL_INT32 kInlineEntries = 8;

  KL_INT32 Size() const { return inline_count_ + more_.GetSize(); }
  Entry* At(KL_INT32 index) const;

  Entry inline_[kInlineEntries];
  KL_INT32 inline_count_ = 0;
  CKL_SegmentedArray more_;
  KL_INT32 removed_ = 0;  // entries marked removed, not yet reused
  // Set by AddValue, which may repeat a key: until then each key is held
  // by one entry at most.
  bool may_repeat_ = false;
  // Set when a long key is stored: until then no entry holds a heap copy,
  // and emptying the map need not look at them.
  bool may_hold_long_ = false;
};

#endif  // BASE_CKL_COMPACTSTRINGMAP_H_
