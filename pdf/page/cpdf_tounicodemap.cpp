#include "pdf/page/cpdf_tounicodemap.h"

#include <algorithm>
#include <new>
#include <utility>

#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/pdf_cmap_words.h"

namespace tounicode_detail {

using cmap_words::HexValue;
using cmap_words::ReadNumber;

// A destination word in angle brackets as UTF-16 units, one per four hex
// digits (a shorter last group is one unit as well).
std::vector<char16_t> ReadUnits(const CKL_ByteStringView& word) {
  std::vector<char16_t> units;
  if (word.IsEmpty() || word[0] != '<') return units;
  KL_DWORD unit = 0;
  int digits = 0;
  for (int i = 1; i < word.GetLength(); ++i) {
    const int digit = HexValue(word[i]);
    if (digit < 0) break;
    unit = unit * 16 + static_cast<KL_DWORD>(digit);
    if (++digits == 4) {
      units.push_back(static_cast<char16_t>(unit));
      unit = 0;
      digits = 0;
    }
  }
  if (digits) units.push_back(static_cast<char16_t>(unit));
  return units;
}

KL_INT32 CollectionOfWord(const CKL_ByteStringView& word) {
  static constexpr const char* kNames[] = {"/Adobe-GB1-UCS2", "/Adobe-CNS1-UCS2",
                                           "/Adobe-Japan1-UCS2", "/Adobe-Korea1-UCS2"};
  for (KL_INT32 i = 0; i < 4; ++i) {
    if (word == CKL_ByteStringView(kNames[i])) return i + 1;
  }
  return 0;
}

}  // namespace tounicode_detail

bool CPDF_ToUnicodeMap::Load(const CPDF_Stream* stream) {
  if (!stream) return false;
  CPDF_StreamAccessor accessor;
  accessor.Load(stream);
  LoadText(CKL_ByteStringView(accessor.GetData(), static_cast<int>(accessor.GetSize())));
  return true;
}

void CPDF_ToUnicodeMap::Store(KL_DWORD code, std::vector<char16_t> units) {
  if (units.empty()) return;
  DropReverseIndex();
  // U+0000 is no text, and inside a longer result it would cut off whatever
  // follows wherever the text is handled as a terminated string. Writers
  // produce it from code points not split into UTF-16 ("<1F600>" reads as
  // 1F60 and a last group 0). A destination of nothing else stays one unit 0.
  if (units.size() > 1) {
    std::vector<char16_t> text;
    for (char16_t unit : units) {
      if (unit) text.push_back(unit);
    }
    units = text.empty() ? std::vector<char16_t>{0} : std::move(text);
  }
  // A glyph stands for a ligature or a short phrase; a destination of
  // thousands of units, repeated by every glyph of a page, would multiply
  // the page's text by its length.
  if (units.size() > kMaxUnitsPerCode) return;
  if (units.size() == 1 && units[0] != 0xFFFF) {
    map_.SetAt(code, reinterpret_cast<void*>(static_cast<KL_UINTPTR>(units[0])));
    return;
  }
  // The value's high 16 bits index the buffer; a string that would start
  // past that reach, or whose length word cannot hold it, is dropped rather
  // than wrapped onto another entry.
  const size_t index = buffer_.size();
  if (index > kMaxBufferUnits || units.size() > 0xFFFF ||
      index + 1 + units.size() > kMaxBufferUnits + 1) {
    return;
  }
  buffer_.push_back(static_cast<char16_t>(units.size()));
  buffer_.insert(buffer_.end(), units.begin(), units.end());
  const KL_UINTPTR value = (static_cast<KL_UINTPTR>(index) << 16) | 0xFFFF;
  map_.SetAt(code, reinterpret_cast<void*>(value));
}

void CPDF_ToUnicodeMap::LoadText(const CKL_ByteStringView& text) {
  using namespace tounicode_detail;
  map_.EstimateSize(text.GetLength() / 8, 0);
  CPDF_WordScanner scanner(text);
  while (true) {
    const CKL_ByteStringView word = scanner.NextWord();
    if (word.IsEmpty()) break;
    if (word == "beginbfchar") {
      while (true) {
        const CKL_ByteStringView source = scanner.NextWord();
        if (source.IsEmpty() || source == "endbfchar") break;
        const CKL_ByteStringView destination = scanner.NextWord();
        if (destination.IsEmpty()) break;
        Store(ReadNumber(source), ReadUnits(destination));
      }
    } else if (word == "beginbfrange") {
      while (true) {
        const CKL_ByteStringView low_word = scanner.NextWord();
        if (low_word.IsEmpty() || low_word == "endbfrange") break;
        const CKL_ByteStringView high_word = scanner.NextWord();
        const CKL_ByteStringView destination = scanner.NextWord();
        if (high_word.IsEmpty() || destination.IsEmpty()) break;
        const KL_DWORD low = ReadNumber(low_word);
        const KL_DWORD high = (low & ~0xFFu) | (ReadNumber(high_word) & 0xFF);
        // The codes count in 64 bits: a range that ends at the highest
        // 32-bit code would otherwise wrap to 0 and never end.
        if (destination == "[") {
          KL_UINT64 code = low;
          while (true) {
            const CKL_ByteStringView item = scanner.NextWord();
            if (item.IsEmpty() || item == "]") break;
            if (code <= high) Store(static_cast<KL_DWORD>(code), ReadUnits(item));
            ++code;
          }
          continue;
        }
        if (high < low) continue;
        std::vector<char16_t> units = ReadUnits(destination);
        if (units.size() > 1) {
          // A string destination: its last unit grows with the code.
          const char16_t last = units.back();
          for (KL_UINT64 code = low; code <= high; ++code) {
            units.back() = static_cast<char16_t>(last + (code - low));
            Store(static_cast<KL_DWORD>(code), units);
          }
          continue;
        }
        const KL_DWORD start = ReadNumber(destination);
        for (KL_UINT64 code = low; code <= high; ++code) {
          Store(static_cast<KL_DWORD>(code), {static_cast<char16_t>(start + (code - low))});
        }
      }
    } else if (const KL_INT32 collection = CollectionOfWord(word)) {
      collection_ = collection;
    }
  }
  if (collection_) {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    CPDF_PageModule* module = registry ? registry->GetPageModule() : nullptr;
    CPDF_FontGlobals* globals = module ? module->GetFontGlobals() : nullptr;
    if (globals) cid_to_unicode_ = globals->GetCID2UnicodeMap(collection_, false);
  }
}

CKL_WideString CPDF_ToUnicodeMap::Lookup(KL_DWORD code) const {
  CKL_WideString text;
  if (identity_) {
    if (code && code <= 0xFFFF) text += static_cast<char16_t>(code);
    return text;
  }
  void* stored = nullptr;
  if (map_.Lookup(code, stored)) {
    const KL_UINTPTR value = reinterpret_cast<KL_UINTPTR>(stored);
    if ((value & 0xFFFF) != 0xFFFF) {
      text += static_cast<char16_t>(value & 0xFFFF);
      return text;
    }
    const size_t index = (value >> 16) & 0xFFFF;
    if (index >= buffer_.size()) return text;
    const size_t length = buffer_[index];
    if (index + 1 + length > buffer_.size()) return text;
    for (size_t i = 0; i < length; ++i) text += buffer_[index + 1 + i];
    return text;
  }
  if (cid_to_unicode_) text += static_cast<char16_t>(cid_to_unicode_->UnicodeFromCID(code));
  return text;
}

KL_DWORD CPDF_ToUnicodeMap::ReverseLookup(KL_DWORD unicode) const {
  if (identity_) return unicode <= 0xFFFF ? unicode : 0;
  // 0xFFFF marks a buffered value, never a one-unit one.
  if (unicode >= 0xFFFF) return 0;
  // Typing into a field asks once per character; without the index each
  // question would walk the whole map.
  if (!MakeReverseIndex()) return ScanReverse(unicode);
  const char16_t unit = static_cast<char16_t>(unicode);
  const auto it = std::lower_bound(
      reverse_.begin(), reverse_.end(), unit,
      [](const ReverseEntry& entry, char16_t value) { return entry.first < value; });
  return it != reverse_.end() && it->first == unit ? it->second : 0;
}

template <typename Visit>
bool CPDF_ToUnicodeMap::VisitOneUnitValues(Visit&& visit) const {
  KL_POSITION position = map_.GetStartPosition();
  while (position) {
    KL_UINT32 code = 0;
    void* stored = nullptr;
    map_.GetNextAssoc(position, code, stored);
    const KL_UINTPTR value = reinterpret_cast<KL_UINTPTR>(stored);
    if ((value & 0xFFFF) != 0xFFFF && visit(static_cast<char16_t>(value), code)) return true;
  }
  return false;
}

bool CPDF_ToUnicodeMap::MakeReverseIndex() const {
  if (reverse_ready_.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(reverse_lock_);
  if (reverse_ready_.load(std::memory_order_relaxed)) return true;
  try {
    std::vector<ReverseEntry> entries;
    entries.reserve(static_cast<size_t>(map_.GetCount()));
    VisitOneUnitValues([&entries](char16_t unit, KL_DWORD code) {
      entries.emplace_back(unit, code);
      return false;
    });
    // The map walks in code order, so a stable sort by value leaves each
    // value's first code in front.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const ReverseEntry& a, const ReverseEntry& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const ReverseEntry& a, const ReverseEntry& b) {
                                return a.first == b.first;
                              }),
                  entries.end());
    entries.shrink_to_fit();
    reverse_ = std::move(entries);
  } catch (const std::bad_alloc&) {
    return false;
  }
  reverse_ready_.store(true, std::memory_order_release);
  return true;
}

void CPDF_ToUnicodeMap::DropReverseIndex() {
  if (!reverse_ready_.load(std::memory_order_relaxed)) return;
  reverse_ready_.store(false, std::memory_order_relaxed);
  std::vector<ReverseEntry>().swap(reverse_);
}

KL_DWORD CPDF_ToUnicodeMap::ScanReverse(KL_DWORD unicode) const {
  KL_DWORD found = 0;
  VisitOneUnitValues([unicode, &found](char16_t unit, KL_DWORD code) {
    if (unit != unicode) return false;
    found = code;
    return true;
  });
  return found;
}
