// CPDF_Parser: loading objects on demand (from the file and from object
// streams, ISO 32000-1, 7.5.7), the queries about where objects lie in the
// file, and the linearized open (annex F).
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/kl_memory.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_xrefrecovery.h"

namespace parser_load_detail {

void* NumberKey(KL_UINT32 objnum) {
  return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(objnum));
}

struct StreamReleaser {
  void operator()(IKL_FileStream* stream) const {
    if (stream) stream->Release();
  }
};

// The next word as a number, when it is one. Every object loaded reads two
// of these, so the word is read from a copy on the stack rather than from a
// string made for it.
bool ReadNumber(CPDF_ObjectParser& parser, KL_INT64& value) {
  parser.GetNextWord();
  const CKL_ByteStringView word = parser.GetWord();
  if (!parser.IsNumberWord() || word.IsEmpty()) return false;
  char text[CPDF_ObjectParser::kMaxWordSize + 1];
  const size_t length = std::min(static_cast<size_t>(word.GetLength()), sizeof text - 1);
  memcpy(text, word.GetPtr(), length);
  text[length] = 0;
  value = KL_atoi64(text);
  return true;
}

// Whether the next word is the keyword, compared where the parser holds it.
bool ReadKeywordIs(CPDF_ObjectParser& parser, const char* keyword) {
  parser.GetNextWord();
  return parser.GetWord() == CKL_ByteStringView(keyword);
}

// An object parser over memory the caller keeps; no object cipher, since
// objects inside object streams are not encrypted again.
class MemoryParser {
 public:
  MemoryParser() = default;
  MemoryParser(const KL_BYTE* data, KL_UINT32 size) { Attach(data, size); }
  ~MemoryParser() { parser_.Attach(nullptr, 0); }
  // Borrowed: the data must outlive the parser.
  void Attach(const KL_BYTE* data, KL_UINT32 size) {
    parser_.Attach(nullptr, 0);
    stream_.reset(data ? KL_CreateMemoryStream(const_cast<KL_BYTE*>(data), size, false) : nullptr);
    if (stream_) parser_.Attach(stream_.get(), 0);
  }
  CPDF_ObjectParser& parser() { return parser_; }

 private:
  std::unique_ptr<IKL_FileStream, StreamReleaser> stream_;
  CPDF_ObjectParser parser_;
};

// Restores the object parser's position when it goes out of scope.
class PositionKeeper {
 public:
  explicit PositionKeeper(CPDF_ObjectParser& parser)
      : parser_(parser), saved_(parser.GetPosition()) {}
  ~PositionKeeper() { parser_.SetPosition(saved_); }

 private:
  CPDF_ObjectParser& parser_;
  KL_FILESIZE saved_;
};

// Reads "n g obj" at the parser's position. False when the words are not
// that (or n is not expected_objnum, when that is not 0).
bool ReadObjectHeader(CPDF_ObjectParser& parser, KL_UINT32 expected_objnum, KL_UINT32& objnum,
                      KL_UINT32& generation) {
  KL_INT64 number = 0;
  KL_INT64 gen = 0;
  if (!ReadNumber(parser, number) || number < 0 || number > 0xFFFFFFFF) return false;
  if (expected_objnum != 0 && number != expected_objnum) return false;
  if (!ReadNumber(parser, gen) || !ReadKeywordIs(parser, "obj")) return false;
  objnum = static_cast<KL_UINT32>(number);
  generation = static_cast<KL_UINT32>(gen);
  return true;
}

}  // namespace parser_load_detail

// A decoded object stream: its bytes, First, and the (object number,
// offset) pairs it lists, with an index of the pairs by object number.
struct CPDF_Parser::ObjectStream : public CKL_Object {
  struct Member {
    KL_UINT32 objnum;
    KL_UINT32 offset;
  };

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> data;
  KL_UINT32 size = 0;
  KL_UINT32 first = 0;
  // In the order listed.
  CKL_ArrayTemplate<Member> members;
  // Indexes into members, sorted by object number and then by listing
  // order, so that the first listed copy of a number is found.
  CKL_ArrayTemplate<KL_INT32> by_number;
  // Reads the objects from data.
  parser_load_detail::MemoryParser objects;
};

// After the definition: deleting the incomplete type would skip the
// destructor and free through the wrong allocator.
void CPDF_Parser::ObjectStreamDeleter::operator()(ObjectStream* stream) const { delete stream; }

bool CPDF_Parser::HasFileOffset(KL_UINT32 objnum) const {
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return false;
  return (types_[objnum] == kInFile || types_[objnum] == kObjectStream) && offsets_[objnum] != 0;
}

KL_INT64 CPDF_Parser::NextKnownPosition(KL_INT64 position) const {
  const KL_FILESIZE* begin = known_positions_.GetData();
  if (!begin) return -1;
  const KL_FILESIZE* end = begin + known_positions_.GetSize();
  const KL_FILESIZE* found = std::lower_bound(begin, end, position);
  if (found == end || *found != position) return -1;
  const KL_FILESIZE* next = std::upper_bound(found, end, position);
  return next == end ? -1 : *next;
}

CPDF_Object* CPDF_Parser::ReadIndirectObject(CPDF_IndirectObjectTable* table, KL_INT64 position,
                                             KL_UINT32 expected_objnum, CPDF_ParseOptions* options,
                                             bool strict) {
  if (!IsInFile(position)) return nullptr;
  parser_load_detail::PositionKeeper keeper(parser_);
  parser_.SetPosition(static_cast<KL_FILESIZE>(position));
  KL_UINT32 objnum = 0;
  KL_UINT32 generation = 0;
  if (!parser_load_detail::ReadObjectHeader(parser_, expected_objnum, objnum, generation))
    return nullptr;
  return strict ? parser_.ReadObjectStrict(table, objnum, generation, 0, options)
                : parser_.ReadObject(table, objnum, generation, 0, options);
}

CPDF_Object* CPDF_Parser::ReadIndirectObjectAt(CPDF_IndirectObjectTable* table, KL_INT64 position,
                                               KL_UINT32 expected_objnum,
                                               CPDF_ParseOptions* options) {
  return ReadIndirectObject(table, position, expected_objnum, options, false);
}

CPDF_Object* CPDF_Parser::ReadIndirectObjectAtStrict(CPDF_IndirectObjectTable* table,
                                                     KL_INT64 position, KL_UINT32 expected_objnum,
                                                     CPDF_ParseOptions* options) {
  return ReadIndirectObject(table, position, expected_objnum, options, true);
}

CPDF_Object* CPDF_Parser::LoadMisnumberedObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                                CPDF_ParseOptions* options) {
  const KL_FILESIZE entry = offsets_[objnum];
  {
    // Only an entry that leads to another object's header: other damage
    // keeps its own handling.
    parser_load_detail::PositionKeeper keeper(parser_);
    parser_.SetPosition(entry);
    KL_INT64 number = 0;
    if (!parser_load_detail::ReadNumber(parser_, number) || number == objnum) return nullptr;
  }
  ScanObjectHeadersOnce(table);
  if (objnum >= static_cast<KL_UINT32>(scanned_types_.GetSize()) ||
      scanned_types_[objnum] != kInFile || scanned_offsets_[objnum] == entry) {
    return nullptr;
  }
  CPDF_Object* object = ReadIndirectObjectAt(table, scanned_offsets_[objnum], objnum, options);
  if (!object) return nullptr;
  offsets_[objnum] = scanned_offsets_[objnum];
  rebuilt_ = true;
  return object;
}

void CPDF_Parser::ScanObjectHeadersOnce(CPDF_IndirectObjectTable* table) {
  if (scanned_) return;
  scanned_ = true;
  CPDF_XrefRecovery recovery(parser_, table);
  recovery.Run();
  scanned_offsets_ = std::move(recovery.Offsets());
  scanned_types_ = std::move(recovery.Types());
  scanned_generations_ = std::move(recovery.Generations());
}

CPDF_Object* CPDF_Parser::LoadFreeListedObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                               CPDF_ParseOptions* options) {
  if (!scanned_) {
    // A sound file may free an object that something still refers to; only
    // a section whose entries are one object off (its first entry the free
    // head) lists a real object as free, and then the next entry leads to
    // this object's header.
    const KL_UINT32 next = objnum + 1;
    if (next <= objnum || !HasFileOffset(next)) return nullptr;
    parser_load_detail::PositionKeeper keeper(parser_);
    parser_.SetPosition(offsets_[next]);
    KL_INT64 number = 0;
    if (!parser_load_detail::ReadNumber(parser_, number) || number != objnum) return nullptr;
  }
  ScanObjectHeadersOnce(table);
  if (objnum >= static_cast<KL_UINT32>(scanned_types_.GetSize()) ||
      scanned_types_[objnum] != kInFile || scanned_offsets_[objnum] == 0) {
    return nullptr;
  }
  CPDF_Object* object = ReadIndirectObjectAt(table, scanned_offsets_[objnum], objnum, options);
  if (!object) return nullptr;
  types_[objnum] = kInFile;
  offsets_[objnum] = scanned_offsets_[objnum];
  if (objnum < static_cast<KL_UINT32>(generations_.GetSize()) &&
      objnum < static_cast<KL_UINT32>(scanned_generations_.GetSize()))
    generations_[objnum] = scanned_generations_[objnum];
  rebuilt_ = true;
  return object;
}

CPDF_Object* CPDF_Parser::TakeRepairObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                           const CPDF_ParseOptions* options) {
  // A caller's options ask for the positions a read meets; a cipher set
  // since the scan decrypts strings the scan read as they are.
  if (repair_objects_.empty() || options) return nullptr;
  if (table != repair_table_ || parser_.GetObjectCipher() != repair_cipher_) {
    // No later load can take them either.
    std::vector<CPDF_ParsedObject>().swap(repair_objects_);
    return nullptr;
  }
  const auto found =
      std::lower_bound(repair_objects_.begin(), repair_objects_.end(), objnum,
                       [](const CPDF_ParsedObject& copy, KL_UINT32 n) { return copy.objnum < n; });
  if (found == repair_objects_.end() || found->objnum != objnum || !found->object ||
      GetEntryType(objnum) != kInFile || GetEntryOffset(objnum) != found->pos) {
    return nullptr;
  }
  return found->object.release();
}

CPDF_Parser::ObjectStream* CPDF_Parser::GetCompressedObjectStream(KL_UINT32 objnum) {
  using namespace parser_load_detail;
  void* cached = nullptr;
  if (object_streams_.Lookup(NumberKey(objnum), cached)) return static_cast<ObjectStream*>(cached);
  CPDF_IndirectObjectTable* table = Table();
  if (!table) return nullptr;
  // Through the table, whose re-entry guard ends an object stream that
  // holds itself or its own Length.
  const CPDF_Object* object = table->GetObject(objnum);
  if (!object || !object->IsStream()) return nullptr;
  const CPDF_Stream* stream = object->AsStream();
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream)) return nullptr;

  std::unique_ptr<ObjectStream, ObjectStreamDeleter> entry(new ObjectStream);
  if (!entry) return nullptr;
  const KL_UINT32 size = accessor.GetSize();
  // The table may free the stream object later; the cache keeps its own
  // bytes.
  if (size > 0) {
    entry->data.reset(accessor.TakeData());
    if (!entry->data) return nullptr;
    entry->size = size;
  }
  const CPDF_Dictionary* dict = stream->GetDict();
  const KL_INT64 count = dict ? dict->GetInteger("N") : 0;
  const KL_INT64 first = dict ? dict->GetInteger("First") : 0;
  // A stream whose N or First cannot be right lists nothing, but is still
  // cached so that it is decoded once.
  if (count > 0 && first > 0 && first <= size) {
    entry->first = static_cast<KL_UINT32>(first);
    // The pairs fill the bytes before First.
    MemoryParser pairs(entry->data.get(), entry->first);
    for (KL_INT64 i = 0; i < count; ++i) {
      KL_INT64 member = 0;
      KL_INT64 offset = 0;
      if (!ReadNumber(pairs.parser(), member) || !ReadNumber(pairs.parser(), offset)) break;
      if (member < 0 || member > 0xFFFFFFFF || offset < 0 || offset >= size - first) continue;
      if (!entry->members.Add({static_cast<KL_UINT32>(member), static_cast<KL_UINT32>(offset)}) ||
          !entry->by_number.Add(entry->members.GetSize() - 1)) {
        break;
      }
    }
    const ObjectStream::Member* members = entry->members.GetData();
    if (KL_INT32* begin = entry->by_number.GetData()) {
      std::sort(begin, begin + entry->by_number.GetSize(), [members](KL_INT32 a, KL_INT32 b) {
        return members[a].objnum != members[b].objnum ? members[a].objnum < members[b].objnum
                                                      : a < b;
      });
    }
  }
  entry->objects.Attach(entry->data.get(), entry->size);
  // Loading the stream can read objects of other object streams, which may
  // come back to this one and cache it first; keep that entry, since callers
  // may already hold it.
  if (object_streams_.Lookup(NumberKey(objnum), cached)) return static_cast<ObjectStream*>(cached);
  if (!object_streams_.SetAt(NumberKey(objnum), entry.get())) return nullptr;
  return entry.release();
}

KL_INT32 CPDF_Parser::FindMember(const ObjectStream& stream, KL_UINT32 objnum) {
  const KL_INT32* begin = stream.by_number.GetData();
  if (!begin) return -1;
  const KL_INT32* end = begin + stream.by_number.GetSize();
  const ObjectStream::Member* members = stream.members.GetData();
  const KL_INT32* found = std::lower_bound(
      begin, end, objnum,
      [members](KL_INT32 index, KL_UINT32 n) { return members[index].objnum < n; });
  return found != end && members[*found].objnum == objnum ? *found : -1;
}

CPDF_Object* CPDF_Parser::LoadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                     CPDF_ParseOptions* options) {
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return nullptr;
  if (HasFileOffset(objnum)) {
    if (CPDF_Object* object = TakeRepairObject(table, objnum, options)) return object;
    CPDF_Object* object = ReadIndirectObjectAt(table, offsets_[objnum], objnum, options);
    return object ? object : LoadMisnumberedObject(table, objnum, options);
  }
  if (types_[objnum] == kFree) return LoadFreeListedObject(table, objnum, options);
  if (types_[objnum] != kCompressed) return nullptr;
  ObjectStream* stream = GetCompressedObjectStream(static_cast<KL_UINT32>(offsets_[objnum]));
  const KL_INT32 member = stream ? FindMember(*stream, objnum) : -1;
  if (member < 0) return nullptr;
  // A stream Length inside the object may load another member through the
  // same parser; positions are restored around such loads.
  CPDF_ObjectParser& parser = stream->objects.parser();
  parser_load_detail::PositionKeeper keeper(parser);
  parser.SetPosition(static_cast<KL_FILESIZE>(stream->first + stream->members[member].offset));
  return parser.ReadObject(table, 0, 0, 0, options);
}

KL_BYTE CPDF_Parser::LoadObjectType(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) {
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return 0;
  if (HasFileOffset(objnum)) {
    parser_load_detail::PositionKeeper keeper(parser_);
    parser_.SetPosition(offsets_[objnum]);
    KL_UINT32 number = 0;
    KL_UINT32 generation = 0;
    if (!parser_load_detail::ReadObjectHeader(parser_, objnum, number, generation)) return 0;
    return parser_.ReadObjectType();
  }
  if (types_[objnum] != kCompressed) return 0;
  ObjectStream* stream = GetCompressedObjectStream(static_cast<KL_UINT32>(offsets_[objnum]));
  const KL_INT32 member = stream ? FindMember(*stream, objnum) : -1;
  if (member < 0) return 0;
  CPDF_ObjectParser& parser = stream->objects.parser();
  parser_load_detail::PositionKeeper keeper(parser);
  parser.SetPosition(static_cast<KL_FILESIZE>(stream->first + stream->members[member].offset));
  return parser.ReadObjectType();
}

KL_FILESIZE CPDF_Parser::GetObjectFileOffset(KL_UINT32 objnum) const {
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return 0;
  if (types_[objnum] == kInFile || types_[objnum] == kObjectStream) return offsets_[objnum];
  if (types_[objnum] == kCompressed)
    return GetEntryOffset(static_cast<KL_UINT32>(offsets_[objnum]));
  return 0;
}

KL_UINT32 CPDF_Parser::ObjectByteLength(KL_UINT32 objnum) {
  KL_ScopedLock lock(TableLock());
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return 0;
  if (types_[objnum] == kCompressed) objnum = static_cast<KL_UINT32>(offsets_[objnum]);
  if (!HasFileOffset(objnum)) return 0;
  const KL_INT64 next = NextKnownPosition(offsets_[objnum]);
  return next < 0 ? 0 : static_cast<KL_UINT32>(next - offsets_[objnum]);
}

KL_BYTE* CPDF_Parser::GetObjectBytes(KL_UINT32 objnum, KL_UINT32& size) {
  KL_ScopedLock lock(TableLock());
  size = 0;
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize())) return nullptr;
  if (types_[objnum] == kInFile) {
    const KL_INT64 offset = offsets_[objnum];
    const KL_INT64 next = offset != 0 ? NextKnownPosition(offset) : -1;
    if (next < 0) return nullptr;
    const KL_UINT32 length = static_cast<KL_UINT32>(next - offset);
    std::unique_ptr<KL_BYTE, KL_FreeDeleter> bytes(KL_AllocN<KL_BYTE>(length));
    if (!bytes ||
        !reader_->ReadBlock(bytes.get(),
                            static_cast<KL_FILESIZE>(parser_.GetHeaderOffset() + offset), length)) {
      return nullptr;
    }
    size = length;
    return bytes.release();
  }
  if (types_[objnum] != kCompressed) return nullptr;
  const ObjectStream* stream = GetCompressedObjectStream(static_cast<KL_UINT32>(offsets_[objnum]));
  const KL_INT32 member = stream ? FindMember(*stream, objnum) : -1;
  if (member < 0) return nullptr;
  // The object runs to the next pair's object, or to the end of the data.
  const KL_INT64 begin = KL_INT64{stream->first} + stream->members[member].offset;
  const KL_INT64 end = member + 1 < stream->members.GetSize()
                           ? KL_INT64{stream->first} + stream->members[member + 1].offset
                           : stream->size;
  if (begin >= end || end > stream->size) return nullptr;
  const KL_UINT32 length = static_cast<KL_UINT32>(end - begin);
  KL_BYTE* bytes = KL_AllocN<KL_BYTE>(length);
  if (!bytes) return nullptr;
  std::memcpy(bytes, stream->data.get() + begin, length);
  size = length;
  return bytes;
}

bool CPDF_Parser::IsFormXObject(KL_UINT32 objnum, bool& is_form) {
  KL_ScopedLock lock(TableLock());
  is_form = false;
  // Free and compressed objects are never streams.
  if (!HasFileOffset(objnum)) return true;
  const KL_FILESIZE offset = offsets_[objnum];
  const KL_FILESIZE* begin = known_positions_.GetData();
  const KL_FILESIZE* end = begin + known_positions_.GetSize();
  if (!begin || !std::binary_search(begin, end, offset)) return true;
  const KL_INT64 next = NextKnownPosition(offset);
  if (next < 0) return false;
  parser_load_detail::PositionKeeper keeper(parser_);
  parser_.SetPosition(offset);
  static constexpr char kKeywords[] = "/Form\0stream";
  is_form = parser_.FindAnyKeyword(CKL_ByteStringView(kKeywords, sizeof(kKeywords) - 1), true,
                                   static_cast<KL_FILESIZE>(next - offset)) == 0;
  return true;
}

void CPDF_Parser::RefreshStreamOffset(CPDF_Stream* stream) {
  KL_ScopedLock lock(TableLock());
  const KL_UINT32 objnum = stream->GetObjNum();
  if (!HasFileOffset(objnum)) return;
  parser_load_detail::PositionKeeper keeper(parser_);
  parser_.SetPosition(offsets_[objnum]);
  KL_UINT32 number = 0;
  KL_UINT32 generation = 0;
  if (!parser_load_detail::ReadObjectHeader(parser_, objnum, number, generation)) return;
  CPDF_ParseOptions options;
  options.flags = CPDF_ParseOptions::kNoStreamData;
  // References in the new dictionary resolve through the document, like
  // those of the dictionary it replaces.
  CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(Table(), objnum, generation, 0, &options));
  if (!object || !object->IsDictionary() || parser_.ReadKeyword() != "stream") return;
  parser_.SkipToEndOfLine();
  CPDF_ObjectCipher* cipher =
      objnum == parser_.GetClearStreamObjNum() ? nullptr : parser_.GetObjectCipher();
  stream->RebindFileData(
      reader_, cipher,
      static_cast<KL_UINT32>(parser_.GetHeaderOffset() + KL_INT64{parser_.GetPosition()}),
      object.release()->AsDictionary());
}

bool CPDF_Parser::MoveStreamBodyToFile(CPDF_Stream* stream) {
  KL_ScopedLock lock(TableLock());
  if (!stream || !stream->IsMemoryBased() || !reader_) return false;
  const KL_BYTE* body = stream->GetRawData();
  const KL_UINT32 body_size = stream->GetRawSize();
  CPDF_Dictionary* dict = stream->GetDict();
  const KL_UINT32 objnum = stream->GetObjNum();
  if (!body || body_size == 0 || !dict || objnum >= static_cast<KL_UINT32>(types_.GetSize()) ||
      types_[objnum] != kInFile || offsets_[objnum] == 0) {
    return false;
  }
  KL_INT64 data_start = 0;
  KL_UINT32 generation = 0;
  {
    parser_load_detail::PositionKeeper keeper(parser_);
    parser_.SetPosition(offsets_[objnum]);
    KL_UINT32 number = 0;
    if (!parser_load_detail::ReadObjectHeader(parser_, objnum, number, generation)) return false;
    CPDF_ParseOptions options;
    options.flags = CPDF_ParseOptions::kNoStreamData;
    CPDF_ObjectPtr<CPDF_Object> head(parser_.ReadObject(Table(), objnum, generation, 0, &options));
    if (!head || !head->IsDictionary() || parser_.ReadKeyword() != "stream") return false;
    parser_.SkipToEndOfLine();
    data_start = parser_.GetHeaderOffset() + KL_INT64{parser_.GetPosition()};
  }
  // As the body was read: a clear one is the stored bytes themselves, an
  // encrypted one was decrypted from its declared Length.
  CPDF_ObjectCipher* cipher = parser_.GetObjectCipher();
  if (objnum == parser_.GetClearStreamObjNum() || dict->GetString("Type") == "XRef")
    cipher = nullptr;
  const KL_INT64 stored = cipher ? KL_INT64{dict->GetInteger("Length")} : KL_INT64{body_size};
  if (stored <= 0 || stored > CPDF_ObjectParser::kMaxStreamLength ||
      data_start + stored > KL_INT64{0xFFFFFFFF}) {
    return false;
  }
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> bytes(KL_AllocN<KL_BYTE>(static_cast<size_t>(stored)));
  if (!bytes || !reader_->ReadBlock(bytes.get(), static_cast<KL_FILESIZE>(data_start),
                                    static_cast<size_t>(stored))) {
    return false;
  }
  const KL_BYTE* found = bytes.get();
  size_t found_size = static_cast<size_t>(stored);
  CKL_BinaryBuf plain;
  if (cipher) {
    if (!cipher->DecryptData(objnum, generation, bytes.get(), static_cast<KL_UINT32>(stored),
                             plain)) {
      return false;
    }
    found = plain.GetBuffer();
    found_size = static_cast<size_t>(plain.GetSize());
  }
  // Only the very bytes the body holds: a file changed or repaired since
  // the load keeps the body where it is.
  if (found_size != body_size || memcmp(found, body, body_size) != 0) return false;
  stream->InitOverFile(reader_, cipher, static_cast<KL_UINT32>(data_start),
                       static_cast<KL_UINT32>(stored), dict, static_cast<KL_INT32>(generation));
  return true;
}

bool CPDF_Parser::GetStreamPositions(KL_UINT32 objnum, KL_FILESIZE& dict_start,
                                     KL_FILESIZE& dict_end, KL_FILESIZE& data_start,
                                     KL_FILESIZE& data_end) {
  KL_ScopedLock lock(TableLock());
  if (objnum >= static_cast<KL_UINT32>(types_.GetSize()) || types_[objnum] != kInFile ||
      offsets_[objnum] == 0) {
    return false;
  }
  parser_load_detail::PositionKeeper keeper(parser_);
  parser_.SetPosition(offsets_[objnum]);
  KL_UINT32 number = 0;
  KL_UINT32 generation = 0;
  if (!parser_load_detail::ReadObjectHeader(parser_, 0, number, generation)) return false;
  CPDF_ParseOptions options;
  CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, number, generation, 0, &options));
  if (!object || !object->IsStream()) return false;
  dict_start = options.dict_start;
  dict_end = options.dict_end;
  data_start = options.data_start;
  data_end = options.data_end;
  return true;
}

bool CPDF_Parser::ScanObjectHeaders(CKL_ArrayTemplate<KL_UINT32>& objnums,
                                    CKL_ArrayTemplate<KL_FILESIZE>& positions, KL_FILESIZE start,
                                    KL_FILESIZE length) {
  KL_ScopedLock lock(TableLock());
  if (start < 0 || start > DataSize()) return false;
  const KL_INT64 end =
      std::min<KL_INT64>(KL_INT64{start} + std::max<KL_FILESIZE>(length, 0), DataSize());
  parser_load_detail::PositionKeeper keeper(parser_);
  parser_.SetPosition(start);
  while (parser_.GetPosition() < end) {
    parser_.SkipWhitespace();
    const KL_FILESIZE word_start = parser_.GetPosition();
    if (word_start >= end) break;
    KL_INT64 number = 0;
    if (!parser_load_detail::ReadNumber(parser_, number)) {
      if (parser_.GetWord().IsEmpty()) break;
      continue;
    }
    // The second number may begin the next header, as in "12 5 0 obj".
    const KL_FILESIZE after_first = parser_.GetPosition();
    KL_INT64 generation = 0;
    if (parser_load_detail::ReadNumber(parser_, generation) &&
        parser_load_detail::ReadKeywordIs(parser_, "obj")) {
      if (number >= 0 && number <= 0xFFFFFFFF &&
          (!objnums.Add(static_cast<KL_UINT32>(number)) || !positions.Add(word_start))) {
        break;
      }
      continue;
    }
    parser_.SetPosition(after_first);
  }
  return true;
}

void CPDF_Parser::GetRevisionEnds(CKL_ArrayTemplate<KL_FILESIZE>& offsets) {
  if (!trailer_ || !reader_) return;
  CKL_ArrayTemplate<KL_INT64> revisions;
  if (!revisions.Add(startxref_)) return;
  const KL_INT64 prev = trailer_->GetInteger("Prev");
  if (prev != 0) {
    if (prev < startxref_)
      (void)revisions.Add(prev);
    else
      revisions[0] = prev;
  }
  for (KL_INT32 i = 0; i < earlier_trailers_.GetSize(); ++i) {
    const KL_INT64 earlier = earlier_trailers_[i]->GetInteger("Prev");
    if (earlier == 0) break;
    KL_INT64& last = revisions[revisions.GetSize() - 1];
    if (earlier >= last)
      last = earlier;
    else if (!revisions.Add(earlier))
      break;
  }
  // A parser of its own, so that the shared one keeps its window. The
  // revisions' positions count from the header; the ends are file offsets,
  // as the file's bytes are copied by them.
  CPDF_ObjectParser search;
  search.Attach(reader_, parser_.GetHeaderOffset());
  for (KL_INT32 i = 0; i < revisions.GetSize(); ++i) {
    if (!IsInFile(revisions[i])) continue;
    search.SetPosition(static_cast<KL_FILESIZE>(revisions[i]));
    if (!search.FindKeyword("startxref", true, true, 0) ||
        !search.FindKeyword("%%EOF", true, true, 0))
      continue;
    (void)offsets.Add(
        static_cast<KL_FILESIZE>(parser_.GetHeaderOffset() + KL_INT64{search.GetPosition()} + 5));
  }
  search.Attach(nullptr, 0);
}

bool CPDF_Parser::LoadLinearizationDict(IKL_FileRead* reader, KL_INT32 header_offset) {
  parser_.Attach(reader, header_offset);
  // Past "%PDF-1.x" and its end of line; the binary comment that usually
  // follows is skipped as a comment.
  parser_.SetPosition(9);
  KL_UINT32 objnum = 0;
  KL_UINT32 generation = 0;
  if (!parser_load_detail::ReadObjectHeader(parser_, 0, objnum, generation)) return false;
  CPDF_ObjectPtr<CPDF_Object> object(parser_.ReadObject(nullptr, objnum, generation, 0, nullptr));
  const CPDF_Dictionary* dict = object ? object->GetDict() : nullptr;
  if (!dict || !dict->HasKey("Linearized")) return false;
  parser_.GetNextWord();
  const CPDF_Object* length = dict->GetRawValue("L");
  if (!length || !length->IsNumber() || length->GetInteger() != reader->GetSize()) return false;
  const CPDF_Object* first_page = dict->GetRawValue("P");
  if (first_page && first_page->IsNumber()) first_page_number_ = first_page->GetInteger();
  const CPDF_Object* main_xref = dict->GetRawValue("T");
  if (main_xref && main_xref->IsNumber()) startxref_ = main_xref->GetInteger();
  linearization_ = std::move(object);
  return true;
}

KL_INT32 CPDF_Parser::OpenLinearized(IKL_FileRead* reader, bool keep_document) {
  KL_INT32 result = LocateAndAttach(reader, keep_document, true);
  if (result != kSuccess) return result;
  if (!LoadLinearizationDict(reader, static_cast<KL_INT32>(parser_.GetHeaderOffset()))) {
    // Open starts afresh and takes the reader over again.
    reader_ = nullptr;
    return Open(reader, keep_document, true);
  }
  if (!MakeDocument(keep_document)) return kFormatError;

  const KL_FILESIZE position = parser_.GetPosition();
  if (ReadXrefTable(position, 0, false, false)) {
    trailer_.reset(ReadTrailer());
    if (!trailer_) return kFormatError;
    const CPDF_Object* size_object = trailer_->GetRawValue("Size");
    const KL_INT64 size = size_object && size_object->IsNumber() ? size_object->GetInteger() : 0;
    if (size < 1 || size > kMaxXrefSize || !ResizeXref(static_cast<KL_INT32>(size)))
      return kFormatError;
  } else if (KL_INT64 prev = 0; ReadXrefStream(position, prev, true)) {
    object_streams_.InitHashTable(kObjectStreamBuckets);
    xref_stream_ = 1;
  } else {
    Repair();
    startxref_ = 0;
  }
  if (!trailer_) return kFormatError;
  const CPDF_Dictionary* linearization = linearization_->GetDict();
  return FinishOpen(keep_document, linearization);
}
