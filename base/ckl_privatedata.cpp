#include "base/ckl_privatedata.h"

#include <utility>

CKL_PrivateData::~CKL_PrivateData() { ClearAll(); }

KL_INT32 CKL_PrivateData::Find(void* key) const {
  for (KL_INT32 i = 0; i < items_.GetSize(); ++i) {
    if (items_[i].key == key) return i;
  }
  return -1;
}

void CKL_PrivateData::FreeItem(const Item& item) {
  if (!item.data) return;
  if (item.owned) {
    delete static_cast<CKL_PrivateObject*>(item.data);
  } else if (item.callback) {
    item.callback(item.data);
  }
}

bool CKL_PrivateData::SetPrivateItem(void* key, void* data, KL_PrivateDataFreeCallback callback,
                                     bool owned) {
  if (!key) return false;
  const Item item = {key, data, callback, owned ? 1 : 0};
  KL_INT32 index = Find(key);
  if (index >= 0) {
    // The old data is freed before the new is stored; the callback may use
    // this store, so the item is looked up again afterwards.
    Item old = items_[index];
    items_[index].data = nullptr;
    FreeItem(old);
    index = Find(key);
    if (index >= 0) {
      items_[index] = item;
      return true;
    }
  }
  return items_.Add(item);
}

void* CKL_PrivateData::GetPrivateData(void* key) const {
  if (!key) return nullptr;
  KL_INT32 index = Find(key);
  return index >= 0 ? items_[index].data : nullptr;
}

void CKL_PrivateData::RemovePrivateData(void* key) {
  if (!key) return;
  KL_INT32 index = Find(key);
  if (index >= 0) items_.RemoveAt(index);
}

void CKL_PrivateData::ClearAll() {
  // Callbacks may set new data on this store while it is being cleared;
  // those items are freed in a following round.
  while (items_.GetSize() > 0) {
    CKL_ArrayTemplate<Item> items = std::move(items_);
    for (KL_INT32 i = 0; i < items.GetSize(); ++i) FreeItem(items[i]);
  }
  items_.RemoveAll();
}
