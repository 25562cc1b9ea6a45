// The chained hash map from byte strings to pointer-sized values.
#ifndef BASE_CKL_MAPBYTESTRINGTOPTR_H_
#define BASE_CKL_MAPBYTESTRINGTOPTR_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_position.h"
#include "base/kl_types.h"

struct CKL_Plex;

// Organised as CKL_MapPtrToPtr: singly linked buckets with new associations
// at the head, iteration by bucket number and newest first within a bucket,
// a table size that only the owner changes, associations from blocks of
// block_size recycled through a free list, and all memory returned when the
// last association goes. Keys are copied into the map; values are not
// owned.
class CKL_MapByteStringToPtr {
 public:
  struct CAssoc {
    CAssoc* next;
    KL_UINT32 bucket;
    CKL_ByteString key;
    void* value;
  };

  static constexpr KL_UINT32 kDefaultTableSize = 17;

  // A block size below 1 becomes 1.
  explicit CKL_MapByteStringToPtr(KL_INT32 block_size = 10);
  ~CKL_MapByteStringToPtr();
  CKL_MapByteStringToPtr(const CKL_MapByteStringToPtr&) = delete;
  CKL_MapByteStringToPtr& operator=(const CKL_MapByteStringToPtr&) = delete;

  KL_INT32 GetCount() const { return count_; }
  KL_UINT32 GetHashTableSize() const { return table_size_; }
  // Before the first association, or null for an empty map.
  KL_POSITION GetStartPosition() const {
    return count_ == 0 ? nullptr : reinterpret_cast<KL_POSITION>(intptr_t{-1});
  }

  // h = h x 33 + byte over the unsigned bytes, from 0, modulo 2^32.
  static KL_UINT32 HashKey(const CKL_ByteStringView& key);

  // Releases every key, frees the table and every block; the table size
  // stays. Never fails.
  void RemoveAll();
  // Sets the number of buckets (0 is ignored) and, when allocate_now is set,
  // allocates the table. Meant for an empty map; associations already present
  // are moved into the new table.
  void InitHashTable(KL_UINT32 table_size, bool allocate_now = true);

  // True and the value when the key is present.
  bool Lookup(const CKL_ByteStringView& key, void*& value) const;
  // The value slot of the key, inserted with value null when absent.
  // Borrowed: valid until the key is removed. When memory runs out the map is
  // unchanged and the reference is to a scratch slot outside it; use SetAt to
  // learn of that failure.
  void*& operator[](const CKL_ByteStringView& key);
  // Stores value under key. False, with the map unchanged, when memory runs
  // out.
  bool SetAt(const CKL_ByteStringView& key, void* value);
  // The association of the key, or null; bucket receives the key's bucket in
  // both cases. Borrowed: valid until the key is removed.
  CAssoc* GetAssocAt(const CKL_ByteStringView& key, KL_UINT32& bucket) const;
  // False when the key is absent.
  bool RemoveKey(const CKL_ByteStringView& key);

  // Returns the association at position (the key shares the map's buffer)
  // and advances position to the next one, or to null after the last. Start
  // from GetStartPosition(). The association just returned may be removed
  // before the next call.
  void GetNextAssoc(KL_POSITION& position, CKL_ByteString& key, void*& value) const;

 private:
  CAssoc* NewAssoc();
  void FreeAssoc(CAssoc* assoc);
  // Inserts an absent key into its bucket; null when memory runs out.
  CAssoc* InsertNew(const CKL_ByteStringView& key, KL_UINT32 bucket);

  CAssoc** table_ = nullptr;
  KL_UINT32 table_size_ = kDefaultTableSize;
  KL_INT32 count_ = 0;
  CAssoc* free_list_ = nullptr;
  CKL_Plex* blocks_ = nullptr;
  KL_INT32 block_size_;
  void* scratch_ = nullptr;
};

#endif  // BASE_CKL_MAPBYTESTRINGTOPTR_H_
