// CPDF_Parser: reading the cross-reference (classic sections and
// cross-reference streams along their Prev chains, ISO 32000-1, 7.5.4 to
// 7.5.8) and the repair that rebuilds it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"
#include "base/kl_number.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_xrefrecovery.h"

namespace parser_xref_detail {

// Positions already read along a chain, so that a chain leading back to
// one of them ends.
class PositionSet {
 public:
  PositionSet() { positions_.InitHashTable(67, false); }
  // False when the position was there already, or cannot be recorded.
  [[nodiscard]] bool Insert(KL_INT64 position) {
    void* key = reinterpret_cast<void*>(static_cast<KL_UINTPTR>(position));
    if (positions_.GetValueAt(key)) return false;
    return positions_.SetAt(key, key == nullptr ? this : key);
  }

 private:
  CKL_MapPtrToPtr positions_;
};

// A direct number's integer value, 0 for anything else.
KL_INT64 DirectInteger(const CPDF_Object* object) {
  return object && object->IsNumber() ? object->AsNumber()->GetInteger() : 0;
}

// Prev of a trailer: true and its value (0 when absent) when it is absent
// or a number.
bool ReadPrev(const CPDF_Dictionary* trailer, KL_INT64& prev) {
  const CPDF_Object* object = trailer->GetRawValue("Prev");
  if (object && !object->IsNumber()) return false;
  prev = DirectInteger(object);
  return true;
}

bool IsDigit(KL_BYTE ch) { return ch >= '0' && ch <= '9'; }

// A big-endian unsigned field of width bytes.
KL_UINT64 ReadField(const KL_BYTE* data, KL_INT32 width) {
  KL_UINT64 value = 0;
  for (KL_INT32 i = 0; i < width; ++i) value = (value << 8) | data[i];
  return value;
}

// Appends with a growth step that keeps pace with the array, so that
// hundreds of thousands of entries cost few reallocations.
template <typename T>
bool AppendGrowing(CKL_ArrayTemplate<T>& array, T value) {
  const KL_INT32 size = array.GetSize();
  if (size == array.GetCapacity() &&
      !array.SetSize(size, std::max<KL_INT32>(1024, std::min<KL_INT32>(size, 1 << 20)))) {
    return false;
  }
  return array.Add(value);
}

}  // namespace parser_xref_detail

void CPDF_Parser::AddKnownPosition(KL_INT64 position) {
  if (IsInFile(position))
    (void)parser_xref_detail::AppendGrowing(known_positions_, static_cast<KL_FILESIZE>(position));
}

bool CPDF_Parser::ResizeXref(KL_INT32 size) {
  const KL_INT32 old_size = types_.GetSize();
  const KL_INT32 grow_by = std::max<KL_INT32>(1024, std::min<KL_INT32>(size / 8, 1 << 16));
  if (offsets_.SetSize(size, grow_by) && types_.SetSize(size, grow_by) &&
      generations_.SetSize(size, grow_by)) {
    return true;
  }
  // The three arrays stay the same size; shrinking back cannot fail.
  (void)offsets_.SetSize(old_size, -1);
  (void)types_.SetSize(old_size, -1);
  (void)generations_.SetSize(old_size, -1);
  return false;
}

bool CPDF_Parser::GrowXref(KL_INT64 size) {
  if (size <= types_.GetSize()) return true;
  if (size > CKL_BasicArray::kMaxBytes) return false;
  return ResizeXref(static_cast<KL_INT32>(size));
}

void CPDF_Parser::ClearEarlierTrailers() {
  for (KL_INT32 i = 0; i < earlier_trailers_.GetSize(); ++i) earlier_trailers_[i]->Release();
  earlier_trailers_.RemoveAll();
}

bool CPDF_Parser::AddEarlierTrailer(CPDF_Dictionary* trailer) {
  if (earlier_trailers_.Add(trailer)) return true;
  trailer->Release();
  return false;
}

CPDF_Dictionary* CPDF_Parser::ReadTrailer() {
  if (parser_.ReadKeyword() != "trailer") return nullptr;
  CPDF_Object* object = parser_.ReadObject(Table(), 0, 0, 0, nullptr);
  if (object && object->IsDictionary()) return object->AsDictionary();
  if (object) object->Release();
  return nullptr;
}

bool CPDF_Parser::ReadXrefTableChain(KL_INT64 startxref) {
  using namespace parser_xref_detail;
  if (!IsInFile(startxref) || !ReadXrefTable(startxref, 0, true, false)) return false;
  trailer_.reset(ReadTrailer());
  if (!trailer_) return false;
  const KL_INT64 size = DirectInteger(trailer_->GetRawValue("Size"));
  if (size < 1 || size > kMaxXrefSize) return false;
  offsets_.RemoveAll();
  types_.RemoveAll();
  generations_.RemoveAll();
  if (!ResizeXref(static_cast<KL_INT32>(size))) return false;
  ClearEarlierTrailers();

  // Sections newest first; read back oldest first, so newer entries win.
  CKL_ArrayTemplate<KL_FILESIZE> sections;
  CKL_ArrayTemplate<KL_FILESIZE> xref_stms;
  if (!sections.Add(static_cast<KL_FILESIZE>(startxref)) ||
      !xref_stms.Add(static_cast<KL_FILESIZE>(DirectInteger(trailer_->GetRawValue("XRefStm"))))) {
    return false;
  }
  PositionSet visited;
  KL_INT64 prev = 0;
  if (!visited.Insert(startxref) || !ReadPrev(trailer_.get(), prev)) return false;
  while (prev != 0) {
    if (!IsInFile(prev) || !visited.Insert(prev) || !sections.Add(static_cast<KL_FILESIZE>(prev)))
      return false;
    (void)ReadXrefTable(prev, 0, true, false);
    CPDF_ObjectPtr<CPDF_Dictionary> older(ReadTrailer());
    KL_INT64 older_prev = 0;
    if (!older || !ReadPrev(older.get(), older_prev) || older_prev == prev) return false;
    if (!xref_stms.Add(static_cast<KL_FILESIZE>(older->GetInteger("XRefStm"))) ||
        !AddEarlierTrailer(older.release())) {
      return false;
    }
    prev = older_prev;
  }
  for (KL_INT32 i = sections.GetSize() - 1; i >= 0; --i) {
    if (!ReadXrefTable(sections[i], xref_stms[i], false, i == sections.GetSize() - 1)) return false;
  }
  return true;
}

bool CPDF_Parser::ReadXrefTable(KL_INT64 position, KL_INT64 xref_stm, bool skip_entries,
                                bool is_oldest) {
  if (!IsInFile(position)) return false;
  parser_.SetPosition(static_cast<KL_FILESIZE>(position));
  if (parser_.ReadKeyword() != "xref") return false;
  AddKnownPosition(position);
  if (xref_stm != 0) AddKnownPosition(xref_stm);

  for (bool first = true;; first = false) {
    const KL_FILESIZE word_start = parser_.GetPosition();
    bool is_number = false;
    CKL_ByteString word = parser_.ReadWord(is_number);
    if (word.IsEmpty()) return false;
    if (!is_number) {
      // "trailer" follows the last subsection.
      parser_.SetPosition(word_start);
      if (xref_stm == 0) return true;
      KL_INT64 prev = 0;
      return ReadXrefStream(xref_stm, prev, false);
    }
    const KL_INT64 start = KL_atoi64(word);
    if (start < 0 || start >= kMaxXrefSize) return false;
    const KL_UINT32 count = parser_.ReadUnsigned();
    parser_.SkipWhitespace();
    const KL_INT64 entries_start = parser_.GetPosition();
    // A damaged count must not make the reader walk entries that do not
    // exist.
    const KL_INT64 entries_end = entries_start + KL_INT64{count} * kXrefEntrySize;
    if (entries_end > DataSize()) return false;
    last_subsection_start_ = static_cast<KL_UINT32>(start);
    if (!skip_entries && count > 0 &&
        !ReadXrefEntries(entries_start, static_cast<KL_UINT32>(start), count, is_oldest && first)) {
      return false;
    }
    parser_.SetPosition(static_cast<KL_FILESIZE>(entries_end));
  }
}

bool CPDF_Parser::ReadXrefEntries(KL_INT64 entries_start, KL_UINT32 start, KL_UINT32 count,
                                  bool first_subsection_of_oldest) {
  using parser_xref_detail::IsDigit;
  // When memory runs out the entries beyond the arrays stay unwritten.
  (void)GrowXref(KL_INT64{start} + count);
  const KL_UINT32 xref_size = static_cast<KL_UINT32>(types_.GetSize());
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> block(
      KL_AllocN<KL_BYTE>(kXrefEntriesPerBlock * kXrefEntrySize));
  if (!block) return false;
  for (KL_UINT32 done = 0; done < count; done += kXrefEntriesPerBlock) {
    const KL_UINT32 n = std::min<KL_UINT32>(kXrefEntriesPerBlock, count - done);
    parser_.SetPosition(static_cast<KL_FILESIZE>(entries_start + KL_INT64{done} * kXrefEntrySize));
    if (!parser_.ReadBlock(block.get(), n * kXrefEntrySize)) return false;
    for (KL_UINT32 i = 0; i < n; ++i) {
      const KL_BYTE* entry = block.get() + i * kXrefEntrySize;
      KL_UINT32 objnum = start + done + i;
      const bool free = entry[17] == 'f';
      // Writers that number the first subsection from 1 still put the
      // free list's head (object 0) first.
      if (first_subsection_of_oldest && done + i == 0 && free) objnum = 0;
      if (objnum >= xref_size) continue;
      char text[kXrefEntrySize + 1];
      std::memcpy(text, entry, kXrefEntrySize);
      text[kXrefEntrySize] = 0;
      if (free) {
        offsets_[objnum] = 0;
        types_[objnum] = kFree;
        // A free entry lists the generation the number takes next (65535
        // for the head of the free list, object 0).
        generations_[objnum] = static_cast<KL_UINT16>(std::clamp(KL_atoi(text + 11), 0, 65535));
        continue;
      }
      const KL_INT64 offset = KL_atoi64(text);
      if (offset == 0 && !std::all_of(entry, entry + 10, IsDigit)) return false;
      const KL_INT32 generation = KL_atoi(text + 11);
      if (generation >= 1) nonzero_generation_ = 1;
      generations_[objnum] = static_cast<KL_UINT16>(generation);
      // An offset outside the file cannot be read; the number stays
      // unlisted rather than pointing anywhere.
      if (offset != 0 && !IsInFile(offset)) {
        offsets_[objnum] = 0;
        types_[objnum] = kFree;
        continue;
      }
      offsets_[objnum] = static_cast<KL_FILESIZE>(offset);
      types_[objnum] = kInFile;
      AddKnownPosition(offset);
    }
  }
  return true;
}

bool CPDF_Parser::ReadXrefStreamChain(KL_INT64 position) {
  // Sections a failed classic chain read are not this chain's.
  ClearEarlierTrailers();
  parser_xref_detail::PositionSet visited;
  KL_INT64 prev = 0;
  for (bool newest = true;; newest = false) {
    if (!IsInFile(position) || !visited.Insert(position)) return false;
    if (!ReadXrefStream(position, prev, newest)) return false;
    if (prev == 0) break;
    position = prev;
  }
  object_streams_.InitHashTable(kObjectStreamBuckets);
  xref_stream_ = 1;
  return true;
}

bool CPDF_Parser::ReadXrefStream(KL_INT64 position, KL_INT64& prev, bool is_newest) {
  using parser_xref_detail::ReadField;
  prev = 0;
  CPDF_ObjectPtr<CPDF_Object> object(ReadIndirectObjectAt(Table(), position, 0, nullptr));
  if (!object || !object->IsStream()) return false;
  const CPDF_Stream* stream = object->AsStream();
  const CPDF_Dictionary* dict = stream->GetDict();
  if (!dict) return false;
  prev = dict->GetInteger("Prev");
  const KL_INT64 size = dict->GetInteger("Size");
  if (size < 0 || size > kMaxXrefSize) return false;

  CPDF_Object* copy = dict->Clone(false);
  if (!copy) return false;
  if (is_newest) {
    trailer_.reset(copy->AsDictionary());
    offsets_.RemoveAll();
    types_.RemoveAll();
    generations_.RemoveAll();
    if (!ResizeXref(static_cast<KL_INT32>(size))) return false;
  } else if (!AddEarlierTrailer(copy->AsDictionary())) {
    return false;
  }

  KL_INT32 widths[3];
  const CPDF_Array* w = dict->GetArray("W");
  if (!w || w->GetCount() < 3) return false;
  KL_INT64 entry_size = 0;
  for (KL_INT32 i = 0; i < 3; ++i) {
    widths[i] = w->GetInteger(i);
    // Fields wider than 8 bytes cannot hold anything a file may use.
    if (widths[i] < 0 || widths[i] > 8) return false;
    entry_size += widths[i];
  }
  if (entry_size == 0) return false;

  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return false;
  const KL_BYTE* data = accessor.GetData();
  const KL_INT64 data_size = accessor.GetSize();

  // (start, count) ranges; without Index, the whole of Size.
  const CPDF_Array* index = dict->GetArray("Index");
  const KL_INT32 range_count = index ? index->GetCount() / 2 : 1;
  const KL_INT64 xref_size = types_.GetSize();
  KL_INT64 consumed = 0;
  for (KL_INT32 r = 0; r < range_count; ++r) {
    const KL_INT64 start = index ? index->GetInteger(2 * r) : 0;
    const KL_INT64 count = index ? index->GetInteger(2 * r + 1) : size;
    if (start < 0) continue;
    last_subsection_start_ = static_cast<KL_UINT32>(start);
    if (count <= 0 || start + count > xref_size || entry_size * (consumed + count) > data_size)
      continue;
    for (KL_INT64 j = 0; j < count; ++j) {
      const KL_BYTE* entry = data + (consumed + j) * entry_size;
      const KL_UINT64 type = widths[0] ? ReadField(entry, widths[0]) : kInFile;
      const KL_UINT64 field = ReadField(entry + widths[0], widths[1]);
      const KL_INT32 objnum = static_cast<KL_INT32>(start + j);
      const bool field_in_file = field < static_cast<KL_UINT64>(DataSize());
      if (types_[objnum] == kObjectStream) {
        // Named as an object stream by a newer entry: only its place is
        // still to be told.
        if (field_in_file) offsets_[objnum] = static_cast<KL_FILESIZE>(field);
        continue;
      }
      // Newer streams are read first and win.
      if (types_[objnum] != kFree) continue;
      if (type == kInFile) {
        if (!field_in_file) continue;
        offsets_[objnum] = static_cast<KL_FILESIZE>(field);
        types_[objnum] = kInFile;
        AddKnownPosition(static_cast<KL_INT64>(field));
        // The third field of an entry in the file is its generation.
        const KL_UINT64 generation =
            widths[2] ? ReadField(entry + widths[0] + widths[1], widths[2]) : 0;
        generations_[objnum] = static_cast<KL_UINT16>(std::min<KL_UINT64>(generation, 65535));
        if (generation >= 1) nonzero_generation_ = 1;
      } else if (type == kFree && widths[2]) {
        generations_[objnum] = static_cast<KL_UINT16>(
            std::min<KL_UINT64>(ReadField(entry + widths[0] + widths[1], widths[2]), 65535));
      } else if (type == kCompressed) {
        if (field >= static_cast<KL_UINT64>(xref_size)) return false;
        offsets_[objnum] = static_cast<KL_FILESIZE>(field);
        types_[objnum] = kCompressed;
        types_[static_cast<KL_INT32>(field)] = kObjectStream;
      }
      // Type 0 and types the standard does not define stay free.
    }
    consumed += count;
  }
  return true;
}

bool CPDF_Parser::RecoverXref() {
  CPDF_XrefRecovery recovery(parser_, Table());
  recovery.KeepParsedObjects(kMaxRepairKeptBytes);
  recovery.Run();
  offsets_ = std::move(recovery.Offsets());
  types_ = std::move(recovery.Types());
  generations_ = std::move(recovery.Generations());
  known_positions_ = std::move(recovery.KnownPositions());
  trailer_.reset(recovery.TakeTrailer());
  if (recovery.FoundStartxref()) startxref_ = recovery.GetStartxref();
  if (recovery.FoundNonZeroGeneration()) nonzero_generation_ = 1;
  recovered_pages_ = std::move(recovery.PageObjNums());
  KeepRepairObjects(recovery.ParsedObjects());
  RestoreCatalog(recovery);
  return true;
}

void CPDF_Parser::KeepRepairObjects(std::vector<CPDF_ParsedObject>& parsed) {
  // Copies that a later one replaced, or that became an object stream's
  // members, go; what stays holds one copy per number.
  parsed.erase(std::remove_if(parsed.begin(), parsed.end(),
                              [this](const CPDF_ParsedObject& copy) {
                                return GetEntryType(copy.objnum) != kInFile ||
                                       GetEntryOffset(copy.objnum) != copy.pos;
                              }),
               parsed.end());
  std::sort(
      parsed.begin(), parsed.end(),
      [](const CPDF_ParsedObject& a, const CPDF_ParsedObject& b) { return a.objnum < b.objnum; });
  repair_objects_ = std::move(parsed);
  repair_table_ = Table();
  repair_cipher_ = parser_.GetObjectCipher();
}

void CPDF_Parser::RestoreCatalog(const CPDF_XrefRecovery& recovery) {
  const KL_UINT32 catalog = recovery.CatalogObjNum();
  const KL_UINT32 info = recovery.InfoObjNum();
  if (!trailer_) {
    if (!catalog) return;
    trailer_.reset(CPDF_Dictionary::Create());
    if (!trailer_) return;
    trailer_->PutInteger("Size", static_cast<KL_INT32>(MaxObjectNumber() + 1));
  }
  const KL_UINT32 root = RootObjectNumber();
  if (catalog && root != catalog &&
      (root == 0 || (!recovery.IsCatalog(root) && recovery.IsKnownNonCatalog(root)))) {
    trailer_->PutReference("Root", Table(), catalog);
  }
  const KL_UINT32 info_now = InfoObjectNumber();
  const CPDF_Object* raw_info = trailer_->GetRawValue("Info");
  const bool info_lost =
      info_now ? GetEntryType(info_now) == kFree : !(raw_info && raw_info->IsDictionary());
  if (info && info_lost) trailer_->PutReference("Info", Table(), info);
}
