#include "platform/system/handle_table.h"

#include <vector>

#include "platform/system/internal/layer_lock.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace plat {

std::mutex& LayerMutex() {
  static std::mutex mutex;
  return mutex;
}

namespace handle_table_detail {

constexpr uintptr_t kSlotBits = 16;
constexpr uintptr_t kGenerationBits = 10;
constexpr uintptr_t kKindShift = kSlotBits + kGenerationBits;
constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotBits) - 1;
constexpr uintptr_t kGenerationMask = (uintptr_t{1} << kGenerationBits) - 1;
constexpr size_t kMaxSlots = size_t{1} << kSlotBits;
constexpr size_t kGrowth = 256;
constexpr uint32_t kNoSlot = 0xFFFFFFFF;

struct Slot {
  std::shared_ptr<HandleObject> object;
  HandleKind kind = HandleKind::kNone;
  uint16_t generation = 0;
  uint32_t next_free = kNoSlot;
};

struct Table {
  std::vector<Slot> slots;
  uint32_t free_head = kNoSlot;
  uint32_t free_tail = kNoSlot;
  size_t live = 0;
  size_t live_of_kind[32] = {};
};

Table& TheTable() {
  static Table* table = new Table();  // never destroyed: handles may be closed during exit
  return *table;
}

void PushFree(Table& t, uint32_t index) {
  t.slots[index].next_free = kNoSlot;
  if (t.free_tail == kNoSlot) {
    t.free_head = t.free_tail = index;
  } else {
    t.slots[t.free_tail].next_free = index;
    t.free_tail = index;
  }
}

uintptr_t Encode(HandleKind kind, uint16_t generation, uint32_t slot) {
  return static_cast<uintptr_t>(kind) << kKindShift |
         (static_cast<uintptr_t>(generation) & kGenerationMask) << kSlotBits | slot;
}

// The live slot a value names, or null. Caller holds the layer lock.
Slot* Find(Table& t, uintptr_t value) {
  if (value > 0x7FFFFFFF || value <= 0xFFFF) return nullptr;
  const uintptr_t index = value & kSlotMask;
  if (index >= t.slots.size()) return nullptr;
  Slot& slot = t.slots[index];
  if (!slot.object) return nullptr;
  if (static_cast<uintptr_t>(slot.kind) != value >> kKindShift) return nullptr;
  if ((slot.generation & kGenerationMask) != ((value >> kSlotBits) & kGenerationMask)) {
    return nullptr;
  }
  return &slot;
}

}  // namespace handle_table_detail

uintptr_t AllocateHandle(HandleKind kind, std::shared_ptr<HandleObject> object) {
  using namespace handle_table_detail;
  if (kind == HandleKind::kNone || kind > HandleKind::kLast || !object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  Table& t = TheTable();
  if (t.free_head == kNoSlot) {
    const size_t old_size = t.slots.size();
    if (old_size >= kMaxSlots) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return 0;
    }
    t.slots.resize(old_size + kGrowth);
    for (size_t i = old_size; i < t.slots.size(); ++i) PushFree(t, static_cast<uint32_t>(i));
  }
  const uint32_t index = t.free_head;
  Slot& slot = t.slots[index];
  t.free_head = slot.next_free;
  if (t.free_head == kNoSlot) t.free_tail = kNoSlot;
  slot.next_free = kNoSlot;
  slot.kind = kind;
  slot.object = std::move(object);
  ++t.live;
  ++t.live_of_kind[static_cast<size_t>(kind)];
  return Encode(kind, slot.generation, index);
}

std::shared_ptr<HandleObject> LookupHandle(uintptr_t value, HandleKind kind) {
  using namespace handle_table_detail;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Slot* slot = Find(TheTable(), value);
    if (slot && slot->kind == kind) return slot->object;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void LookupHandles(std::span<const uintptr_t> values, std::span<const HandleKind> kinds,
                   std::span<std::shared_ptr<HandleObject>> objects) {
  using namespace handle_table_detail;
  std::lock_guard<std::mutex> lock(LayerMutex());
  Table& t = TheTable();
  for (size_t i = 0; i < values.size() && i < kinds.size() && i < objects.size(); ++i) {
    Slot* slot = Find(t, values[i]);
    objects[i] = slot && slot->kind == kinds[i] ? slot->object : nullptr;
  }
}

std::shared_ptr<HandleObject> LookupAnyHandle(uintptr_t value, HandleKind* kind) {
  using namespace handle_table_detail;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Slot* slot = Find(TheTable(), value);
    if (slot) {
      if (kind) *kind = slot->kind;
      return slot->object;
    }
  }
  if (kind) *kind = HandleKind::kNone;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HandleKind KindOfHandleValue(uintptr_t value) {
  if (value > 0x7FFFFFFF || value <= 0xFFFF) return HandleKind::kNone;
  return static_cast<HandleKind>(value >> handle_table_detail::kKindShift);
}

std::shared_ptr<HandleObject> ReleaseHandle(uintptr_t value, HandleKind kind) {
  using namespace handle_table_detail;
  std::shared_ptr<HandleObject> object;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Table& t = TheTable();
    Slot* slot = Find(t, value);
    if (slot && slot->kind == kind) {
      object = std::move(slot->object);
      slot->object.reset();
      slot->kind = HandleKind::kNone;
      slot->generation = static_cast<uint16_t>((slot->generation + 1) & kGenerationMask);
      --t.live;
      --t.live_of_kind[static_cast<size_t>(kind)];
      PushFree(t, static_cast<uint32_t>(value & kSlotMask));
    }
  }
  // The object may be destroyed here, outside the lock.
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

size_t LiveHandleCount(HandleKind kind) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return handle_table_detail::TheTable().live_of_kind[static_cast<size_t>(kind) & 31];
}

size_t LiveHandleCount() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return handle_table_detail::TheTable().live;
}

std::vector<uintptr_t> LiveHandlesOfKind(HandleKind kind) {
  using namespace handle_table_detail;
  std::vector<uintptr_t> values;
  std::lock_guard<std::mutex> lock(LayerMutex());
  const Table& t = TheTable();
  for (size_t i = 0; i < t.slots.size(); ++i) {
    const Slot& slot = t.slots[i];
    if (slot.object && slot.kind == kind) {
      values.push_back(Encode(kind, slot.generation, static_cast<uint32_t>(i)));
    }
  }
  return values;
}

size_t HandleTableCapacity() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return handle_table_detail::TheTable().slots.size();
}

}  // namespace plat
