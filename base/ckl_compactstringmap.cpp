#include "base/ckl_compactstringmap.h"

#include <cstdint>
#include <cstring>

#include "base/kl_memory.h"

namespace compactstringmap_detail {

bool SameBytes(const KL_BYTE* a, const KL_BYTE* b, int length) {
  return length == 0 || std::memcmp(a, b, static_cast<size_t>(length)) == 0;
}

// Whether the stored key is these bytes; removed entries match nothing.
inline bool KeyIs(const CKL_CompactString& stored, const KL_BYTE* key, int length) {
  if (length < 0) return false;
  if (length <= CKL_CompactString::kMaxInline) {
    if (stored.tag != length) return false;
    // A few bytes, compared in place: a library call per candidate cost
    // more than the comparison.
    for (int i = 0; i < length; ++i) {
      if (stored.bytes[i] != key[i]) return false;
    }
    return true;
  }
  return stored.tag == CKL_CompactString::kLongTag && stored.LongLength() == length &&
         SameBytes(stored.Heap(), key, length);
}

// An inline key as the two words its record holds: Set clears the bytes
// past the key, so a record holds this key exactly when both words are
// equal (the tag, in the last byte, tells the length; a removed or long
// record's tag never equals an inline length).
struct InlineWords {
  uint64_t low;
  uint64_t high;
};
static_assert(sizeof(InlineWords) == sizeof(CKL_CompactString));

inline InlineWords WordsOf(const CKL_CompactString& stored) {
  InlineWords words;
  std::memcpy(&words, &stored, sizeof(words));
  return words;
}

inline InlineWords WordsOfKey(const KL_BYTE* key, int length) {
  CKL_CompactString probe{};
  if (length) std::memcpy(probe.bytes, key, static_cast<size_t>(length));
  probe.tag = static_cast<KL_BYTE>(length);
  return WordsOf(probe);
}

// Entries a segment holds (the array is made with this many).
constexpr KL_INT16 kEntriesPerSegment = 8;

KL_POSITION ToPosition(KL_INT32 index) {
  return reinterpret_cast<KL_POSITION>(static_cast<KL_UINTPTR>(index) + 1);
}

}  // namespace compactstringmap_detail

bool CKL_CompactString::Set(const KL_BYTE* key, int length) {
  if (length < 0 || length > kMaxLength) return false;
  if (length <= kMaxInline) {
    // The bytes past the key are cleared: look-ups compare whole records.
    std::memset(bytes, 0, sizeof(bytes));
    tag = static_cast<KL_BYTE>(length);
    if (length) std::memcpy(bytes, key, static_cast<size_t>(length));
    return true;
  }
  auto* copy = static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(length)));
  if (!copy) return false;
  std::memcpy(copy, key, static_cast<size_t>(length));
  tag = kLongTag;
  std::memcpy(bytes, &copy, sizeof(copy));
  bytes[8] = static_cast<KL_BYTE>(length >> 8);
  bytes[9] = static_cast<KL_BYTE>(length & 0xff);
  return true;
}

KL_BYTE* CKL_CompactString::Heap() const {
  KL_BYTE* heap = nullptr;
  std::memcpy(&heap, bytes, sizeof(heap));
  return heap;
}

bool CKL_CompactString::Equal(const KL_BYTE* key, int length) const {
  return compactstringmap_detail::KeyIs(*this, key, length);
}

CKL_ByteString CKL_CompactString::ToByteString() const {
  if (tag <= kMaxInline) return CKL_ByteString(bytes, tag);
  if (tag == kLongTag) return CKL_ByteString(Heap(), LongLength());
  return CKL_ByteString();
}

CKL_ByteStringView CKL_CompactString::View() const {
  if (tag <= kMaxInline) return CKL_ByteStringView(bytes, tag);
  if (tag == kLongTag) return CKL_ByteStringView(Heap(), LongLength());
  return CKL_ByteStringView();
}

void CKL_CompactString::Free() {
  if (tag != kLongTag) return;
  KL_Free(Heap());
  std::memset(bytes, 0, sizeof(KL_BYTE*));
}

CKL_CompactStringMap::CKL_CompactStringMap()
    : more_(sizeof(Entry), compactstringmap_detail::kEntriesPerSegment, 8) {}

CKL_CompactStringMap::~CKL_CompactStringMap() { RemoveAll(); }

CKL_CompactStringMap::Entry* CKL_CompactStringMap::At(KL_INT32 index) const {
  if (index < 0 || index >= Size()) return nullptr;
  if (index < kInlineEntries) return const_cast<Entry*>(&inline_[index]);
  return static_cast<Entry*>(more_.GetAt(index - kInlineEntries));
}

template <typename Match>
CKL_CompactStringMap::Entry* CKL_CompactStringMap::FirstEntryWhere(Match match,
                                                                   KL_INT32* index) const {
  using compactstringmap_detail::kEntriesPerSegment;
  // Block by block (the entries inside the map, then each segment), in
  // order, the entries looked at in place: every dictionary look-up comes
  // here, and a call through the array's walk for each entry cost more than
  // the comparisons.
  for (KL_INT32 i = 0; i < inline_count_; ++i) {
    if (!match(const_cast<Entry&>(inline_[i]))) continue;
    if (index) *index = i;
    return const_cast<Entry*>(&inline_[i]);
  }
  const KL_INT32 count = more_.GetSize();
  for (KL_INT32 first = 0; first < count; first += kEntriesPerSegment) {
    auto* entry = static_cast<Entry*>(more_.GetAt(first));
    if (!entry) continue;
    const KL_INT32 end = count - first < kEntriesPerSegment ? count : first + kEntriesPerSegment;
    for (KL_INT32 i = first; i < end; ++i, ++entry) {
      if (!match(*entry)) continue;
      if (index) *index = kInlineEntries + i;
      return entry;
    }
  }
  return nullptr;
}

CKL_CompactStringMap::Entry* CKL_CompactStringMap::FindEntry(const CKL_ByteStringView& key,
                                                             KL_INT32* index) const {
  const KL_BYTE* bytes = key.GetRawPtr();
  const int length = key.GetLength();
  // Nearly every dictionary key is inline. Entries of another length are
  // passed on their tag alone; the key's two words are made at the first
  // entry of its length, and from then on each such entry is one comparison
  // of two words instead of byte by byte. Most searches of a small
  // dictionary being built meet no entry of the length at all.
  if (length >= 0 && length <= CKL_CompactString::kMaxInline) {
    const auto tag = static_cast<KL_BYTE>(length);
    compactstringmap_detail::InlineWords words{};
    bool made = false;
    return FirstEntryWhere(
        [&](const Entry& entry) {
          if (entry.key.tag != tag) return false;
          if (!made) {
            words = compactstringmap_detail::WordsOfKey(bytes, length);
            made = true;
          }
          const compactstringmap_detail::InlineWords stored =
              compactstringmap_detail::WordsOf(entry.key);
          return stored.high == words.high && stored.low == words.low;
        },
        index);
  }
  return FirstEntryWhere(
      [bytes, length](const Entry& entry) {
        return compactstringmap_detail::KeyIs(entry.key, bytes, length);
      },
      index);
}

CKL_CompactStringMap::Entry* CKL_CompactStringMap::FirstRemoved() const {
  if (removed_ == 0) return nullptr;
  return FirstEntryWhere([](const Entry& entry) { return entry.key.IsRemoved(); }, nullptr);
}

void CKL_CompactStringMap::MarkRemoved(Entry* entry) {
  entry->key.Free();
  entry->key.tag = CKL_CompactString::kRemovedTag;
  ++removed_;
}

void CKL_CompactStringMap::RemoveAll() {
  // A walk that matches nothing, to free every long key in place.
  if (may_hold_long_) {
    FirstEntryWhere(
        [](Entry& entry) {
          entry.key.Free();
          return false;
        },
        nullptr);
  }
  inline_count_ = 0;
  more_.RemoveAll();
  removed_ = 0;
  may_repeat_ = false;
  may_hold_long_ = false;
}

bool CKL_CompactStringMap::Lookup(const CKL_ByteStringView& key, void*& value) const {
  Entry* entry = FindEntry(key);
  if (!entry) return false;
  value = entry->value;
  return true;
}

bool CKL_CompactStringMap::Append(const CKL_CompactString& key, void* value) {
  Entry* entry =
      inline_count_ < kInlineEntries ? &inline_[inline_count_++] : static_cast<Entry*>(more_.Add());
  if (!entry) return false;
  entry->key = key;
  entry->value = value;
  return true;
}

bool CKL_CompactStringMap::SetAt(const CKL_ByteStringView& key, void* value) {
  if (Entry* entry = FindEntry(key)) {
    entry->value = value;
    return true;
  }
  return SetAbsent(key, value);
}

bool CKL_CompactStringMap::SetAbsent(const CKL_ByteStringView& key, void* value) {
  // The key is copied before any entry is touched, so a failed copy changes
  // nothing.
  CKL_CompactString stored{};
  if (!stored.Set(key.GetRawPtr(), key.GetLength())) return false;
  if (stored.tag == CKL_CompactString::kLongTag) may_hold_long_ = true;
  if (Entry* removed = FirstRemoved()) {
    removed->key = stored;
    removed->value = value;
    --removed_;
    return true;
  }
  if (Append(stored, value)) return true;
  stored.Free();
  return false;
}

bool CKL_CompactStringMap::AddValue(const CKL_ByteStringView& key, void* value) {
  CKL_CompactString stored{};
  if (!stored.Set(key.GetRawPtr(), key.GetLength())) return false;
  if (stored.tag == CKL_CompactString::kLongTag) may_hold_long_ = true;
  may_repeat_ = true;
  if (Append(stored, value)) return true;
  stored.Free();
  return false;
}

void CKL_CompactStringMap::RemoveKey(const CKL_ByteStringView& key) {
  if (Entry* entry = FindEntry(key)) MarkRemoved(entry);
}

KL_POSITION CKL_CompactStringMap::Find(const CKL_ByteStringView& key) const {
  KL_INT32 index = 0;
  return FindEntry(key, &index) ? compactstringmap_detail::ToPosition(index) : nullptr;
}

void* CKL_CompactStringMap::GetValueAt(KL_POSITION position) const {
  Entry* entry = EntryAt(position);
  return entry ? entry->value : nullptr;
}

void CKL_CompactStringMap::SetValueAt(KL_POSITION position, void* value) {
  if (Entry* entry = EntryAt(position)) entry->value = value;
}

void CKL_CompactStringMap::RemoveAt(KL_POSITION position) {
  Entry* entry = EntryAt(position);
  if (entry && !entry->key.IsRemoved()) MarkRemoved(entry);
}

KL_INT32 CKL_CompactStringMap::GetCount() const { return Size() - removed_; }

void CKL_CompactStringMap::ForEachValue(void (*visit)(void* value)) const {
  // In place, as look-ups walk: a dictionary's values are released this way
  // when it goes, and a step through positions cost more than the release
  // of a number.
  FirstEntryWhere(
      [visit](const Entry& entry) {
        if (!entry.key.IsRemoved()) visit(entry.value);
        return false;
      },
      nullptr);
}

bool CKL_CompactStringMap::AllEntriesMatch(const CKL_CompactStringMap& other,
                                           bool (*match)(void* value, void* other_value)) const {
  using compactstringmap_detail::InlineWords;
  using compactstringmap_detail::WordsOf;
  // Where the other map holds each key once, its entry at the same index
  // with the same key is the one a look-up finds: maps built alike (a copy
  // and its original, dictionaries written by one routine) then need no
  // search at all.
  const bool other_unique = !other.may_repeat_;
  const KL_INT32 other_size = other.Size();
  bool failed = false;
  KL_INT32 index = 0;
  FirstEntryWhere(
      [&](const Entry& entry) {
        const KL_INT32 at = index++;
        if (entry.key.IsRemoved()) return false;
        const Entry* theirs = nullptr;
        const Entry* same_place = other_unique && at < other_size ? other.At(at) : nullptr;
        if (same_place) {
          const InlineWords mine = WordsOf(entry.key);
          const InlineWords candidate = WordsOf(same_place->key);
          const bool same_key =
              entry.key.tag <= CKL_CompactString::kMaxInline
                  ? mine.high == candidate.high && mine.low == candidate.low
                  : compactstringmap_detail::KeyIs(same_place->key, entry.key.Heap(),
                                                   entry.key.LongLength());
          if (same_key) theirs = same_place;
        }
        if (!theirs) theirs = other.FindEntry(entry.key.View());
        if (match(entry.value, theirs ? theirs->value : nullptr)) return false;
        failed = true;
        return true;
      },
      nullptr);
  return !failed;
}

KL_POSITION CKL_CompactStringMap::NextPosition(KL_INT32 index) const {
  // Without removed entries every index is an entry: no need to read them.
  if (removed_ == 0) {
    return index >= 0 && index < Size() ? compactstringmap_detail::ToPosition(index) : nullptr;
  }
  for (; index < Size(); ++index) {
    if (!At(index)->key.IsRemoved()) {
      return compactstringmap_detail::ToPosition(index);
    }
  }
  return nullptr;
}

KL_POSITION CKL_CompactStringMap::GetStartPosition() const { return NextPosition(0); }

CKL_CompactStringMap::Entry* CKL_CompactStringMap::EntryAt(KL_POSITION position) const {
  KL_UINTPTR index = reinterpret_cast<KL_UINTPTR>(position) - 1;
  if (index >= static_cast<KL_UINTPTR>(Size())) return nullptr;
  return At(static_cast<KL_INT32>(index));
}

void CKL_CompactStringMap::GetNextAssoc(KL_POSITION& position, CKL_ByteString& key,
                                        void*& value) const {
  const Entry* entry = position ? EntryAt(position) : nullptr;
  CKL_ByteStringView view;
  GetNextAssoc(position, view, value);
  if (entry) key = entry->key.ToByteString();
}

void CKL_CompactStringMap::GetNextAssoc(KL_POSITION& position, CKL_ByteStringView& key,
                                        void*& value) const {
  if (!position) return;
  Entry* entry = EntryAt(position);
  if (!entry) {
    position = nullptr;
    return;
  }
  key = entry->key.View();
  value = entry->value;
  position = NextPosition(static_cast<KL_INT32>(reinterpret_cast<KL_UINTPTR>(position)));
}

void* CKL_CompactStringMap::GetNextValue(KL_POSITION& position) const {
  if (!position) return nullptr;
  Entry* entry = EntryAt(position);
  if (!entry) {
    position = nullptr;
    return nullptr;
  }
  position = NextPosition(static_cast<KL_INT32>(reinterpret_cast<KL_UINTPTR>(position)));
  return entry->value;
}
