// The one per-document store of every node's attribute values, texts and
// user data, found by (node, key): nodes themselves hold no attribute
// storage, only the address of their entries in the store, so that a
// node's reads and writes skip the lookup by its address.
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

class CXFA_Node;

class CXFA_NodeDataStore {
 public:
  struct Record;
  // What entries are filed under: an object's address. A DOM node also
  // keeps the address of its record, so a live node's entries are reached
  // through the node itself, never through its address as a plain pointer
  // (which is how a deleted node's address is asked about).
  class Key {
   public:
    Key(const void* object) : object_(object) {}  // NOLINT: implicit by design
    Key(const CXFA_Node* node);                   // NOLINT: implicit by design

   private:
    friend class CXFA_NodeDataStore;
    const void* object_;
    // The node's record slot; null for other objects.
    Record** slot_ = nullptr;
  };

  CXFA_NodeDataStore();
  ~CXFA_NodeDataStore();
  CXFA_NodeDataStore(const CXFA_NodeDataStore&) = delete;
  CXFA_NodeDataStore& operator=(const CXFA_NodeDataStore&) = delete;

  void SetValue(Key node, KL_UINT32 key, KL_UINT32 value);
  bool GetValue(Key node, KL_UINT32 key, KL_UINT32& value) const;

  // Replacing a buffer first calls its old free callback with the pointer
  // it held. The bytes are copied.
  void SetBuffer(Key node, KL_UINT32 key, const void* bytes, KL_INT32 length,
                 XFA_FreeDataCallback free_callback);
  bool GetBuffer(Key node, KL_UINT32 key, const void*& data, KL_INT32& length) const;

  // UTF-16 text as a buffer without callback; GetString's view points into
  // the store and lasts until the key is written or removed.
  void SetString(Key node, KL_UINT32 key, CKL_WideStringView text);
  bool GetString(Key node, KL_UINT32 key, CKL_WideStringView& text) const;

  // A user-data entry: a buffer holding one whole pointer.
  void SetPointer(Key node, KL_UINT32 key, void* pointer, XFA_FreeDataCallback free_callback);
  bool GetPointer(Key node, KL_UINT32 key, void*& pointer) const;

  // Key 0 releases everything of the node and forgets it; any other key
  // releases that key's value and buffer.
  void RemoveData(Key node, KL_UINT32 key);

  // Values and buffer copies (without free callbacks) of source into
  // destination; nothing when source has no data.
  void CopyData(Key destination, Key source);

  bool HasData(Key node) const { return Find(node) != nullptr; }

  // Moves on with every value or text written or removed (not with
  // pointers: user data, objects, contents) and with every change of the
  // tree that the nodes report through NoteChange, and is never the same in
  // two stores: a result read from the tree's shape and its attribute
  // values (names among them) is current while the revision it was read at
  // is.
  KL_UINT64 GetRevision() const { return revision_; }
  void NoteChange();

  struct Buffer {
    XFA_FreeDataCallback free_callback = nullptr;
    std::vector<KL_BYTE> bytes;
    // Written by SetPointer.
    bool pointer = false;
  };
  // One object's entries (the store's own; nodes only hold its address).
  struct Record {
    std::unordered_map<KL_UINT32, KL_UINT32> values;
    std::unordered_map<KL_UINT32, Buffer> buffers;
    // The slot of the node that keeps this record's address, or null.
    Record** slot = nullptr;
  };

 private:
  static void Release(Buffer& buffer);
  static void Store(Buffer& buffer, const void* bytes, KL_INT32 length,
                    XFA_FreeDataCallback free_callback);
  Record* Find(Key node) const;
  // The object's record, made when it has none.
  Record& Make(Key node);

  std::unordered_map<const void*, std::unique_ptr<Record>> records_;
  KL_UINT64 revision_;
};

#endif  // XFA_MODEL_DOM_CXFA_NODEDATASTORE_H_
