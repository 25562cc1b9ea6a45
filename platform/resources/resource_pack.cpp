#include "platform/resources/resource_pack.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/kl_runlength.h"

static_assert(std::endian::native == std::endian::little,
              "pack directories are read as native 32-bit words");

namespace plat {

namespace resource_pack_detail {

constexpr uint32_t kRunLengthType = 2;
constexpr uint32_t kStringType = 6;
// Warnings about damaged packs are capped, so a hostile pack cannot flood
// the log.
std::atomic<int> warnings_left{64};

void Warn(const char* what, uint32_t id, uint32_t type) {
  if (warnings_left.fetch_sub(1) <= 0) return;
  std::fprintf(stderr, "resources: entry id %u type %u: %s; it has no payload\n", id, type, what);
}

// Inflates one zlib stream, refusing output beyond the limit. False for a
// damaged or truncated stream. The output goes straight into `out`, grown as
// needed; a stream that ends within the first buffer needs no window.
bool Inflate(const uint8_t* src, size_t size, std::vector<uint8_t>* out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(src);
  z.avail_in = static_cast<uInt>(size);
  // Text and templates shrink about threefold; one more byte than the limit
  // tells a payload at the limit from one beyond it.
  constexpr size_t kCap = ResourcePack::kMaxPayload + 1;
  out->resize(std::min(std::max<size_t>(size * 4, 256), kCap));
  int rc;
  for (;;) {
    z.next_out = out->data() + z.total_out;
    z.avail_out = static_cast<uInt>(out->size() - z.total_out);
    rc = inflate(&z, Z_FINISH);
    if (rc != Z_BUF_ERROR || z.avail_out != 0 || out->size() == kCap) break;
    out->resize(std::min(out->size() * 2, kCap));
  }
  const size_t produced = z.total_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END || produced > ResourcePack::kMaxPayload) return false;
  out->resize(produced);
  return true;
}

// A zlib stream made only of stored blocks (what the pack writer makes of
// payloads that deflate cannot shrink) holds its bytes as they are: they are
// read without inflating, and a stream of one block is used in place. Any
// other stream, or anything irregular (a bad header, a block that leaves the
// data, a wrong checksum), answers false and goes through Inflate, so the
// verdict on a damaged stream stays zlib's.
bool ReadStored(const uint8_t* src, size_t size, std::vector<uint8_t>* out,
                std::span<const uint8_t>* in_place) {
  if (size < 2 + 5 + 4) return false;
  const unsigned cmf = src[0], flg = src[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20)) {
    return false;
  }
  struct {
    size_t at = 0, length = 0;
  } first;
  size_t blocks = 0, total = 0, pos = 2;
  for (bool last = false; !last;) {
    if (size - pos < 5 || (src[pos] & 0x06) != 0) return false;  // not a stored block
    last = (src[pos] & 1) != 0;
    const size_t length = src[pos + 1] | size_t{src[pos + 2]} << 8;
    const size_t check = src[pos + 3] | size_t{src[pos + 4]} << 8;
    pos += 5;
    if ((length ^ check) != 0xFFFF || size - pos < length) return false;
    if (blocks++ == 0) first = {pos, length};
    total += length;
    if (total > ResourcePack::kMaxPayload) return false;
    pos += length;
  }
  if (size - pos < 4) return false;
  const uLong expected =
      uLong{src[pos]} << 24 | uLong{src[pos + 1]} << 16 | uLong{src[pos + 2]} << 8 | src[pos + 3];
  if (blocks == 1) {
    if (adler32(adler32(0, nullptr, 0), src + first.at, static_cast<uInt>(first.length)) !=
        expected) {
      return false;
    }
    *in_place = std::span<const uint8_t>(src + first.at, first.length);
    return true;
  }
  out->clear();
  out->reserve(total);
  pos = 2;
  for (size_t i = 0; i < blocks; ++i) {
    const size_t length = src[pos + 1] | size_t{src[pos + 2]} << 8;
    out->insert(out->end(), src + pos + 5, src + pos + 5 + length);
    pos += 5 + length;
  }
  if (adler32(adler32(0, nullptr, 0), out->data(), static_cast<uInt>(out->size())) != expected) {
    out->clear();
    return false;
  }
  return true;
}

}  // namespace resource_pack_detail

// First decodes run under the pack's one lock, double-checked against
// `done`, rather than under a once flag per slot: glibc ends every once call
// with a wake-up system call whether anyone waits or not, and a start decodes
// hundreds of entries. An uncontended lock makes no system call, and the
// decode never calls back into the pack, so the lock cannot be taken twice.
struct ResourcePack::Slot {
  const ResourcePack* pack = nullptr;
  uint32_t handle = 0;
  std::atomic<bool> done{false};
  bool present = false;
  std::vector<uint8_t> bytes;
  std::span<const uint8_t> view;
};

struct ResourcePack::Lazy {
  std::mutex lock;
  std::atomic<bool> indexed{false};
  std::unordered_map<uint64_t, uint32_t> first;
};

ResourcePack::ResourcePack(const uint32_t* directory, size_t directory_words, const uint8_t* data,
                           size_t data_size)
    : directory_(directory),
      directory_words_(directory ? directory_words : 0),
      data_(data),
      data_size_(data_size),
      lazy_(std::make_unique<Lazy>()) {
  count_ = directory ? directory_words / 4 : 0;
  if (directory && directory_words % 4 != 0) {
    std::fprintf(stderr, "resources: a directory of %zu words ends with a partial entry\n",
                 directory_words);
  }
  if (count_ > kMaxEntries) count_ = kMaxEntries;
  slots_ = std::make_unique<Slot[]>(count_ ? count_ : 1);
  for (size_t i = 0; i < count_; ++i) {
    slots_[i].pack = this;
    slots_[i].handle = static_cast<uint32_t>(i + 1);
  }
}

ResourcePack::~ResourcePack() = default;

bool ResourcePack::ReadEntry(size_t index, Entry* entry) const {
  if (index >= count_) return false;
  const uint32_t* w = directory_ + index * 4;
  *entry = Entry{w[0], w[1], w[2], w[3]};
  return true;
}

std::span<const uint8_t> ResourcePack::PackedBytes(size_t index) const {
  Entry e;
  if (!ReadEntry(index, &e) || !data_ || e.offset > data_size_ || e.size > data_size_ - e.offset) {
    return {};
  }
  return std::span<const uint8_t>(data_ + e.offset, e.size);
}

uint32_t ResourcePack::Find(uint32_t id, uint32_t type) const {
  // The first entry of each (type, id) in directory order, so lookups keep
  // the first-match rule without walking the directory each time.
  if (!lazy_->indexed.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(lazy_->lock);
    if (!lazy_->indexed.load(std::memory_order_relaxed)) {
      lazy_->first.reserve(count_);
      for (size_t i = 0; i < count_; ++i) {
        const uint32_t* w = directory_ + i * 4;
        lazy_->first.emplace(uint64_t{w[1]} << 32 | w[0], static_cast<uint32_t>(i + 1));
      }
      lazy_->indexed.store(true, std::memory_order_release);
    }
  }
  const auto it = lazy_->first.find(uint64_t{type} << 32 | id);
  return it == lazy_->first.end() ? 0 : it->second;
}

bool ResourcePack::HasType(uint32_t type) const {
  for (size_t i = 0; i < count_; ++i) {
    if (directory_[i * 4 + 1] == type) return true;
  }
  return false;
}

const std::span<const uint8_t>* ResourcePack::Decode(Slot& slot) const {
  if (!slot.done.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(lazy_->lock);
    if (!slot.done.load(std::memory_order_relaxed)) {
      DecodeInto(slot);
      slot.done.store(true, std::memory_order_release);
    }
  }
  return slot.present ? &slot.view : nullptr;
}

void ResourcePack::DecodeInto(Slot& slot) const {
  Entry e;
  ReadEntry(slot.handle - 1, &e);
  if (e.size == 0 || !data_) return;
  if (e.offset > data_size_ || e.size > data_size_ - e.offset) {
    resource_pack_detail::Warn("payload leaves the payload block", e.id, e.type);
    return;
  }
  const uint8_t* src = data_ + e.offset;
  if (e.type == resource_pack_detail::kRunLengthType) {
    const KL_RunLengthMeasure m = KL_RunLengthScan(src, e.size);
    if (!m.ended || m.decoded_size > kMaxPayload) {
      resource_pack_detail::Warn(m.ended ? "unpacks beyond the limit" : "RunLength data has no end",
                                 e.id, e.type);
      return;
    }
    slot.bytes.resize(m.decoded_size);
    KL_RunLengthDecodeInto(src, e.size, slot.bytes.data());
  } else {
    std::span<const uint8_t> in_place;
    if (resource_pack_detail::ReadStored(src, e.size, &slot.bytes, &in_place)) {
      // Used in place only where a copy would be no better aligned:
      // callers read the payload as records, strings as UTF-16 units.
      const bool aligned =
          reinterpret_cast<uintptr_t>(in_place.data()) % alignof(std::max_align_t) == 0;
      if (!in_place.empty() && !aligned) {
        slot.bytes.assign(in_place.begin(), in_place.end());
      } else if (!in_place.empty()) {
        slot.view = in_place;
        slot.present = true;
        return;
      }
    } else if (!resource_pack_detail::Inflate(src, e.size, &slot.bytes)) {
      slot.bytes = {};
      resource_pack_detail::Warn("zlib payload does not decode", e.id, e.type);
      return;
    }
  }
  // An empty payload still gets an address, as aligned as any other
  // payload's: where the linker places a lone byte is its own choice.
  alignas(std::max_align_t) static const uint8_t kNothing = 0;
  slot.view = slot.bytes.empty() ? std::span<const uint8_t>(&kNothing, 0)
                                 : std::span<const uint8_t>(slot.bytes);
  slot.present = true;
}

const std::span<const uint8_t>* ResourcePack::Payload(uint32_t handle) const {
  if (handle == 0 || handle > count_) return nullptr;
  return Decode(slots_[handle - 1]);
}

const std::span<const uint8_t>* ResourcePack::Unpack(uint32_t id, uint32_t type) const {
  return Payload(Find(id, type));
}

std::u16string_view ResourcePack::String(uint32_t id) const {
  const std::span<const uint8_t>* block = Unpack(id / 16 + 1, resource_pack_detail::kStringType);
  if (!block) return {};
  const uint8_t* p = block->data();
  size_t left = block->size();
  for (uint32_t index = 0;; ++index) {
    if (left < 2) return {};
    uint16_t length;
    std::memcpy(&length, p, 2);
    p += 2;
    left -= 2;
    if (size_t{length} * 2 > left) return {};
    if (index == id % 16) {
      // Payloads are allocator-aligned (copies, or stored bytes in place
      // only when as aligned), and every string starts at an even offset,
      // so the units are aligned.
      return std::u16string_view(reinterpret_cast<const char16_t*>(p), length);
    }
    p += size_t{length} * 2;
    left -= size_t{length} * 2;
  }
}

bool ResourcePack::EnumNames(uint32_t type, const std::function<bool(uint32_t id)>& fn) const {
  for (size_t i = 0; i < count_; ++i) {
    const uint32_t* w = directory_ + i * 4;
    if (w[1] == type && !fn(w[0])) return false;
  }
  return true;
}

bool ResourcePack::EnumTypes(const std::function<bool(uint32_t type)>& fn) const {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i < count_; ++i) {
    const uint32_t type = directory_[i * 4 + 1];
    bool known = false;
    for (uint32_t t : seen) known = known || t == type;
    if (known) continue;
    seen.push_back(type);
    if (!fn(type)) return false;
  }
  return true;
}

const void* ResourcePack::SlotAddress(uint32_t handle) const {
  if (handle == 0 || handle > count_) return nullptr;
  return &slots_[handle - 1];
}

uint32_t ResourcePack::HandleOfSlot(const void* slot) const {
  if (count_ == 0) return 0;
  const auto* first = &slots_[0];
  const auto* s = static_cast<const Slot*>(slot);
  // Compare as integers: the address may belong to another pack.
  const auto a = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(first);
  if (a < b || a >= b + count_ * sizeof(Slot)) return 0;
  if ((a - b) % sizeof(Slot) != 0) return 0;
  return static_cast<uint32_t>((a - b) / sizeof(Slot) + 1);
}

uint32_t ResourcePack::NamedType(std::u16string_view name) {
  static constexpr std::string_view kNames[] = {"PNG", "XML", "CONFIGRES", "PDF", "GIF"};
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i].size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) {
      char16_t c = name[k];
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      same = c == static_cast<char16_t>(kNames[i][k]);
    }
    if (same) return 0xF001 + static_cast<uint32_t>(i);
  }
  return 0;
}

}  // namespace plat
