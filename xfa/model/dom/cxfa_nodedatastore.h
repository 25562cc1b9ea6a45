// The one per-document store of every node's attribute values, texts and
// user data, found by (node, key): nodes themselves hold no attribute
// storage.
#ifndef XFA_MODEL_DOM_CXFA_NODEDATASTORE_H_
#define XFA_MODEL_DOM_CXFA_NODEDATASTORE_H_

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Called with the pointer a user-data buffer holds when the buffer is
// replaced or released.
using XFA_FreeDataCallback = void (*)(void* data);

class CXFA_NodeDataStore {
 public:
  CXFA_NodeDataStore();
  ~CXFA_NodeDataStore();
  CXFA_NodeDataStore(const CXFA_NodeDataStore&) = delete;
  CXFA_NodeDataStore& operator=(const CXFA_NodeDataStore&) = delete;

  void SetValue(const void* node, KL_UINT32 key, KL_UINT32 value);
  bool GetValue(const void* node, KL_UINT32 key, KL_UINT32& value) const;

  // Replacing a buffer first calls its old free callback with the pointer
  // it held. The bytes are copied.
  void SetBuffer(const void* node, KL_UINT32 key, const void* bytes, KL_INT32 length,
                 XFA_FreeDataCallback free_callback);
  bool GetBuffer(const void* node, KL_UINT32 key, const void*& data, KL_INT32& length) const;

  // UTF-16 text as a buffer without callback; GetString's view points into
  // the store and lasts until the key is written or removed.
  void SetString(const void* node, KL_UINT32 key, CKL_WideStringView text);
  bool GetString(const void* node, KL_UINT32 key, CKL_WideStringView& text) const;

  // A user-data entry: a buffer holding one whole pointer.
  void SetPointer(const void* node, KL_UINT32 key, void* pointer,
                  XFA_FreeDataCallback free_callback);
  bool GetPointer(const void* node, KL_UINT32 key, void*& pointer) const;

  // Key 0 releases everything of the node and forgets it; any other key
  // releases that key's value and buffer.
  void RemoveData(const void* node, KL_UINT32 key);

  // Values and buffer copies (without free callbacks) of source into
  // destination; nothing when source has no data.
  void CopyData(const void* destination, const void* source);

  bool HasData(const void* node) const { return records_.count(node) != 0; }

 private:
  struct Buffer {
    XFA_FreeDataCallback free_callback = nullptr;
    std::vector<KL_BYTE> bytes;
  };
  struct Record {
    std::unordered_map<KL_UINT32, KL_UINT32> values;
    std::unordered_map<KL_UINT32, Buffer> buffers;
  };

  static void Release(Buffer& buffer);
  static void Store(Buffer& buffer, const void* bytes, KL_INT32 length,
                    XFA_FreeDataCallback free_callback);
  const Record* Find(const void* node) const;

  std::unordered_map<const void*, std::unique_ptr<Record>> records_;
};

#endif  // XFA_MODEL_DOM_CXFA_NODEDATASTORE_H_
