#include "xfa/model/dom/cxfa_nodedatastore.h"

#include <atomic>
#include <cstring>

#include "xfa/model/dom/cxfa_node.h"

namespace xfa_nodedatastore {

// One sequence for all stores, so that no two ever show the same revision.
std::atomic<KL_UINT64> revisions{0};

KL_UINT64 NextRevision() { return revisions.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace xfa_nodedatastore

CXFA_NodeDataStore::Key::Key(const CXFA_Node* node)
    : object_(node), slot_(node ? &node->data_record_ : nullptr) {}

CXFA_NodeDataStore::CXFA_NodeDataStore() : revision_(xfa_nodedatastore::NextRevision()) {
  // Every document has hundreds of nodes with data; start with room for them.
  records_.reserve(512);
}

CXFA_NodeDataStore::~CXFA_NodeDataStore() {
  for (auto& [node, record] : records_) {
    if (record->slot) *record->slot = nullptr;
    record->slot = nullptr;
  }
  for (auto& [node, record] : records_) {
    for (auto& [key, buffer] : record->buffers) Release(buffer);
  }
}

void CXFA_NodeDataStore::Release(Buffer& buffer) {
  // The callback takes the pointer a user-data buffer holds; only a buffer
  // long enough to hold one has one to give.
  if (buffer.free_callback && buffer.bytes.size() >= sizeof(void*)) {
    void* pointer = nullptr;
    std::memcpy(&pointer, buffer.bytes.data(), sizeof(void*));
    XFA_FreeDataCallback callback = buffer.free_callback;
    buffer.free_callback = nullptr;
    callback(pointer);
  }
  buffer.free_callback = nullptr;
}

void CXFA_NodeDataStore::Store(Buffer& buffer, const void* bytes, KL_INT32 length,
                               XFA_FreeDataCallback free_callback) {
  Release(buffer);
  const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  buffer.bytes.resize(size);
  if (size && bytes) std::memcpy(buffer.bytes.data(), bytes, size);
  buffer.free_callback = free_callback;
}

CXFA_NodeDataStore::Record* CXFA_NodeDataStore::Find(Key node) const {
  if (node.slot_) return *node.slot_;
  auto it = records_.find(node.object_);
  return it == records_.end() ? nullptr : it->second.get();
}

CXFA_NodeDataStore::Record& CXFA_NodeDataStore::Make(Key node) {
  if (node.slot_ && *node.slot_) return **node.slot_;
  auto& record = records_[node.object_];
  if (!record) record = std::make_unique<Record>();
  if (node.slot_) {
    *node.slot_ = record.get();
    record->slot = node.slot_;
  }
  return *record;
}

void CXFA_NodeDataStore::NoteChange() { revision_ = xfa_nodedatastore::NextRevision(); }

void CXFA_NodeDataStore::SetValue(Key node, KL_UINT32 key, KL_UINT32 value) {
  NoteChange();
  Make(node).values[key] = value;
}

bool CXFA_NodeDataStore::GetValue(Key node, KL_UINT32 key, KL_UINT32& value) const {
  const Record* record = Find(node);
  if (!record) return false;
  auto it = record->values.find(key);
  if (it == record->values.end()) return false;
  value = it->second;
  return true;
}

void CXFA_NodeDataStore::SetBuffer(Key node, KL_UINT32 key, const void* bytes, KL_INT32 length,
                                   XFA_FreeDataCallback free_callback) {
  NoteChange();
  Buffer& buffer = Make(node).buffers[key];
  Store(buffer, bytes, length, free_callback);
  buffer.pointer = false;
}

bool CXFA_NodeDataStore::GetBuffer(Key node, KL_UINT32 key, const void*& data,
                                   KL_INT32& length) const {
  const Record* record = Find(node);
  if (!record) return false;
  auto it = record->buffers.find(key);
  if (it == record->buffers.end()) return false;
  data = it->second.bytes.data();
  length = static_cast<KL_INT32>(it->second.bytes.size());
  return true;
}

void CXFA_NodeDataStore::SetString(Key node, KL_UINT32 key, CKL_WideStringView text) {
  const KL_INT32 length = text.GetLength() > 0 ? text.GetLength() : 0;
  SetBuffer(node, key, text.GetPtr(), length * static_cast<KL_INT32>(sizeof(char16_t)), nullptr);
}

bool CXFA_NodeDataStore::GetString(Key node, KL_UINT32 key, CKL_WideStringView& text) const {
  const void* data = nullptr;
  KL_INT32 length = 0;
  if (!GetBuffer(node, key, data, length)) return false;
  text = CKL_WideStringView(static_cast<const char16_t*>(data),
                            length / static_cast<KL_INT32>(sizeof(char16_t)));
  return true;
}

void CXFA_NodeDataStore::SetPointer(Key node, KL_UINT32 key, void* pointer,
                                    XFA_FreeDataCallback free_callback) {
  Buffer& buffer = Make(node).buffers[key];
  // A text turned into a pointer is a text removed.
  if (!buffer.pointer && !buffer.bytes.empty()) NoteChange();
  Store(buffer, &pointer, static_cast<KL_INT32>(sizeof(void*)), free_callback);
  buffer.pointer = true;
}

bool CXFA_NodeDataStore::GetPointer(Key node, KL_UINT32 key, void*& pointer) const {
  const void* data = nullptr;
  KL_INT32 length = 0;
  if (!GetBuffer(node, key, data, length) || length != static_cast<KL_INT32>(sizeof(void*)))
    return false;
  std::memcpy(&pointer, data, sizeof(void*));
  return true;
}

void CXFA_NodeDataStore::RemoveData(Key node, KL_UINT32 key) {
  if (!Find(node)) return;
  auto it = records_.find(node.object_);
  if (it == records_.end()) return;
  Record& record = *it->second;
  if (key == 0) {
    NoteChange();
    // Taken out of the store first: a free callback may reach back into it.
    std::unique_ptr<Record> owned = std::move(it->second);
    records_.erase(it);
    if (owned->slot) *owned->slot = nullptr;
    owned->slot = nullptr;
    for (auto& [buffer_key, buffer] : owned->buffers) Release(buffer);
    return;
  }
  if (record.values.erase(key)) NoteChange();
  auto buffer = record.buffers.find(key);
  if (buffer == record.buffers.end()) return;
  if (!buffer->second.pointer) NoteChange();
  Buffer owned = std::move(buffer->second);
  record.buffers.erase(buffer);
  Release(owned);
}

void CXFA_NodeDataStore::CopyData(Key destination, Key source) {
  if (destination.object_ == source.object_) return;
  const Record* from = Find(source);
  if (!from) return;
  NoteChange();
  // records_ may rehash; the source record itself does not move.
  Record& record = Make(destination);
  for (const auto& [key, value] : from->values) record.values[key] = value;
  for (const auto& [key, buffer] : from->buffers) {
    Buffer& copy = record.buffers[key];
    Store(copy, buffer.bytes.data(), static_cast<KL_INT32>(buffer.bytes.size()), nullptr);
    copy.pointer = buffer.pointer;
  }
}
