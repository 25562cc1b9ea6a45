// Per-module data attached to a shared object under a key of the module's own.
#ifndef BASE_CKL_PRIVATEDATA_H_
#define BASE_CKL_PRIVATEDATA_H_

#include "base/ckl_basicarray.h"
#include "base/kl_types.h"

// Frees data stored with SetPrivateData.
using KL_PrivateDataFreeCallback = void (*)(void* data);

// Base of objects handed over with SetPrivateObj: the store deletes them
// through this virtual destructor.
class CKL_PrivateObject {
 public:
  virtual ~CKL_PrivateObject() = default;
};

// Items are kept in the order they were first set. The key is any non-null
// pointer that identifies a module, usually the address of something it owns.
// Stored data belongs to the store from a successful set until it is replaced
// (then freed), removed (then the caller's again) or the store dies (freed).
// Free callbacks may use the store; each item's data is freed exactly once.
class CKL_PrivateData {
 public:
  struct Item {
    void* key;
    void* data;
    KL_PrivateDataFreeCallback callback;
    KL_BOOL owned;  // data is a CKL_PrivateObject*
  };

  CKL_PrivateData() = default;
  ~CKL_PrivateData();
  CKL_PrivateData(const CKL_PrivateData&) = delete;
  CKL_PrivateData& operator=(const CKL_PrivateData&) = delete;

  // Stores data under key. An item with the key has its old data freed first
  // and then takes data, callback and owned. False for a null key, or when
  // memory for a new item runs out: the data then stays the caller's.
  bool SetPrivateItem(void* key, void* data, KL_PrivateDataFreeCallback callback, bool owned);
  // data is freed through callback (when not null).
  bool SetPrivateData(void* key, void* data, KL_PrivateDataFreeCallback callback) {
    return SetPrivateItem(key, data, callback, false);
  }
  // object is deleted through its virtual destructor.
  bool SetPrivateObj(void* key, CKL_PrivateObject* object) {
    return SetPrivateItem(key, static_cast<void*>(object), nullptr, true);
  }
  // Borrowed: the data under key, or null when none or for a null key. Data
  // stored with SetPrivateObj comes back as the CKL_PrivateObject* it was
  // given (cast it back through that type).
  void* GetPrivateData(void* key) const;
  // Removes the item without freeing its data, which is the caller's again.
  void RemovePrivateData(void* key);
  // Frees every item's data, in order, and empties the store. Never fails.
  void ClearAll();

  // Frees one item's data: nothing for null data; an owned object is
  // deleted; otherwise the callback, when present, is called with the data.
  static void FreeItem(const Item& item);

 private:
  KL_INT32 Find(void* key) const;

  CKL_ArrayTemplate<Item> items_;
};

#endif  // BASE_CKL_PRIVATEDATA_H_
