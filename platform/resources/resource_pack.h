// A resource package: a directory of 32-bit little-endian words, four per
// entry {id, type, offset, size}, over one block of packed payloads. Type 2
// payloads are RunLength data, every other type a zlib stream. Both arrays
// are used in place (they are the constant arrays rescomp generates).
//
// Lookups keep the package rules the program's data relies on: the first
// entry in directory order whose id and type match wins, and an entry of
// size 0 has no payload and ends the lookup; walks count at most 65,535
// entries. The reader also refuses what a damaged pack could do: an entry
// whose bytes leave the payload block, a directory length that is not a
// multiple of four words (the partial entry is ignored), a payload that does
// not decode or unpacks beyond 64 MiB. Such an entry has no payload and a
// warning goes to the layer's log; nothing outside the block is read.
//
// Unpacked payloads are cached per entry, once, for the pack's lifetime, so
// pointers into them stay valid as long as the pack. A zlib stream of stored
// blocks is read without inflating, and when it is one block whose bytes are
// aligned as an allocation would be the payload is those bytes in place.
// Thread-safe.
#ifndef PLATFORM_RESOURCES_RESOURCE_PACK_H_
#define PLATFORM_RESOURCES_RESOURCE_PACK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace plat {

class ResourcePack {
 public:
  struct Entry {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  // Most walks count entries in 16 bits.
  static constexpr size_t kMaxEntries = 65535;
  // The largest unpacked payload accepted.
  static constexpr size_t kMaxPayload = 64u << 20;

  // The arrays are borrowed: they must outlive the pack. directory_words is
  // the directory's length in 32-bit words.
  ResourcePack(const uint32_t* directory, size_t directory_words, const uint8_t* data,
               size_t data_size);
  ~ResourcePack();
  ResourcePack(const ResourcePack&) = delete;
  ResourcePack& operator=(const ResourcePack&) = delete;

  // The arrays as given. Borrowed: the caller's.
  const uint32_t* Directory() const { return directory_; }
  size_t DirectoryWords() const { return directory_words_; }
  const uint8_t* Data() const { return data_; }
  size_t DataSize() const { return data_size_; }

  // Entries the pack offers: whole entries only, at most kMaxEntries.
  size_t EntryCount() const { return count_; }
  // Entry `index` (0-based); false past the end.
  bool ReadEntry(size_t index, Entry* entry) const;

  // The packed bytes of entry `index` as stored; empty when they leave the
  // payload block. Borrowed: the pack's arrays.
  std::span<const uint8_t> PackedBytes(size_t index) const;

  // The 1-based handle of the first entry with this id and type, 0 when none.
  uint32_t Find(uint32_t id, uint32_t type) const;
  // True when some entry has this type.
  bool HasType(uint32_t type) const;

  // The unpacked payload of a handle. Returns null for handle 0, an entry of
  // size 0, or a payload that is damaged. Borrowed: valid for the pack's
  // lifetime.
  const std::span<const uint8_t>* Payload(uint32_t handle) const;
  // Find, then Payload: null when the first match has no payload.
  const std::span<const uint8_t>* Unpack(uint32_t id, uint32_t type) const;

  // String `id` of the string blocks (block id / 16 + 1, index id mod 16).
  // Empty when the block or the string is missing. Borrowed: valid for the
  // pack's lifetime.
  std::u16string_view String(uint32_t id) const;

  // Calls fn(id) for each entry of the type, in directory order; fn answers
  // false to stop. Returns false when it was stopped.
  bool EnumNames(uint32_t type, const std::function<bool(uint32_t id)>& fn) const;
  // Calls fn(type) once per distinct type, in the order of first appearance.
  bool EnumTypes(const std::function<bool(uint32_t type)>& fn) const;

  // The named types: "PNG" 0xF001, "XML" 0xF002, "CONFIGRES" 0xF003,
  // "PDF" 0xF004, "GIF" 0xF005; 0 for any other name. Case is ignored.
  static uint32_t NamedType(std::u16string_view name);

  // Internal slot of an entry; the Win32 calls hand its address out as the
  // HRSRC. Null past the end.
  const void* SlotAddress(uint32_t handle) const;
  // The handle of a slot address of this pack, 0 when it is not one.
  uint32_t HandleOfSlot(const void* slot) const;

 private:
  struct Slot;
  const std::span<const uint8_t>* Decode(Slot& slot) const;
  void DecodeInto(Slot& slot) const;

  const uint32_t* directory_;
  size_t directory_words_;
  const uint8_t* data_;
  size_t data_size_;
  size_t count_;
  std::unique_ptr<Slot[]> slots_;
  // The lock of first decodes and the (type, id) -> first handle index,
  // built on the first lookup.
  struct Lazy;
  std::unique_ptr<Lazy> lazy_;
};

}  // namespace plat

#endif  // PLATFORM_RESOURCES_RESOURCE_PACK_H_
