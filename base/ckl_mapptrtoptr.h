// The chained hash map from pointer-sized keys to pointer-sized values.
#ifndef BASE_CKL_MAPPTRTOPTR_H_
#define BASE_CKL_MAPPTRTOPTR_H_

#include "base/kl_position.h"
#include "base/kl_types.h"

struct CKL_Plex;

// Buckets are singly linked lists; a new association goes to the head of its
// bucket, and iteration runs by bucket number, newest first within a bucket.
// Writers of files follow that order, so the table size is never changed
// behind the owner's back: owners that expect many entries call
// InitHashTable before the first insertion.
//
// Associations come from blocks of block_size and are recycled through a free
// list; all memory goes back when the last association is removed.
//
// The map owns nothing its keys or values point at.
class CKL_MapPtrToPtr {
 public:
  struct CAssoc {
    CAssoc* next;
    void* key;
    void* value;
  };

  static constexpr KL_UINT32 kDefaultTableSize = 17;

  // A block size below 1 becomes 1.
  explicit CKL_MapPtrToPtr(KL_INT32 block_size = 10);
  ~CKL_MapPtrToPtr();
  CKL_MapPtrToPtr(const CKL_MapPtrToPtr&) = delete;
  CKL_MapPtrToPtr& operator=(const CKL_MapPtrToPtr&) = delete;

  KL_INT32 GetCount() const { return count_; }
  KL_UINT32 GetHashTableSize() const { return table_size_; }
  // Before the first association, or null for an empty map.
  KL_POSITION GetStartPosition() const {
    return count_ == 0 ? nullptr : reinterpret_cast<KL_POSITION>(intptr_t{-1});
  }

  static KL_UINTPTR HashKey(void* key) { return reinterpret_cast<KL_UINTPTR>(key) >> 4; }

  // Frees the table and every block; the table size stays. Never fails.
  void RemoveAll();
  // Sets the number of buckets (0 is ignored) and, when allocate_now is set,
  // allocates the table. Meant for an empty map; associations already present
  // are moved into the new table.
  void InitHashTable(KL_UINT32 table_size, bool allocate_now = true);

  // True and the value when the key is present.
  bool Lookup(void* key, void*& value) const;
  // The value, or null when the key is absent.
  void* GetValueAt(void* key) const;
  // The value slot of the key, inserted with value null when absent.
  // Borrowed: valid until the key is removed. When memory runs out the map is
  // unchanged and the reference is to a scratch slot outside it; use SetAt to
  // learn of that failure.
  void*& operator[](void* key);
  // Stores value under key. False, with the map unchanged, when memory runs
  // out.
  bool SetAt(void* key, void* value);
  // The association of the key, or null; bucket receives the key's bucket in
  // both cases. Borrowed: valid until the key is removed.
  CAssoc* GetAssocAt(void* key, KL_UINT32& bucket) const;
  // False when the key is absent.
  bool RemoveKey(void* key);

  // Returns the association at position and advances position to the next
  // one, or to null after the last. Start from GetStartPosition(). The
  // association just returned may be removed before the next call.
  void GetNextAssoc(KL_POSITION& position, void*& key, void*& value) const;

 private:
  CAssoc* NewAssoc();
  void FreeAssoc(CAssoc* assoc);
  // Inserts an absent key into its bucket; null when memory runs out.
  CAssoc* InsertNew(void* key, KL_UINT32 bucket);

  CAssoc** table_ = nullptr;
  KL_UINT32 table_size_ = kDefaultTableSize;
  KL_INT32 count_ = 0;
  CAssoc* free_list_ = nullptr;
  CKL_Plex* blocks_ = nullptr;
  KL_INT32 block_size_;
  void* scratch_ = nullptr;
};

#endif  // BASE_CKL_MAPPTRTOPTR_H_
