#include "pdf/document/cpdf_xrefrecovery.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/kl_memory.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace xrefrecovery_detail {

constexpr char kEndStream[] = "endstream";

bool IsName(const CPDF_Dictionary* dict, const char* key, const char* name) {
  const CPDF_Object* value = dict->GetRawValue(key);
  return value && value->IsName() && value->AsName()->GetName() == name;
}

// The next word is a number: its value.
bool ReadNumberWord(CPDF_ObjectParser& parser, KL_INT64& value) {
  bool is_number = false;
  CKL_ByteString word = parser.ReadWord(is_number);
  if (!is_number || word.IsEmpty()) return false;
  value = KL_atoi64(word);
  return true;
}

// Indexed arrays grow geometrically: a scan may record numbers up to
// kMaxObjNum one by one.
template <typename T>
bool GrowTo(CKL_ArrayTemplate<T>& array, KL_INT32 size) {
  if (size <= array.GetSize()) return true;
  return array.SetSize(size, std::max<KL_INT32>(1024, array.GetSize()));
}

// A stream the scan made over file bytes carries its object number (the
// decryption key depends on it) without belonging to a table, so it is
// destroyed, not released.
struct StreamDestroyer {
  void operator()(CPDF_Stream* stream) const {
    if (stream) stream->Destroy();
  }
};

struct FileReleaser {
  void operator()(IKL_FileStream* stream) const {
    if (stream) stream->Release();
  }
};

// The parser reads without decryption for as long as the scope lives.
class ClearReading {
 public:
  explicit ClearReading(CPDF_ObjectParser& parser)
      : parser_(parser), cipher_(parser.GetObjectCipher()) {
    parser_.SetObjectCipher(nullptr);
  }
  ~ClearReading() { parser_.SetObjectCipher(cipher_); }
  ClearReading(const ClearReading&) = delete;
  ClearReading& operator=(const ClearReading&) = delete;

 private:
  CPDF_ObjectParser& parser_;
  CPDF_ObjectCipher* cipher_;
};

}  // namespace xrefrecovery_detail

CPDF_XrefRecovery::CPDF_XrefRecovery(CPDF_ObjectParser& parser, CPDF_IndirectObjectTable* table)
    : parser_(parser), table_(table) {}

bool CPDF_XrefRecovery::HasEntry(KL_UINT32 objnum) const {
  return objnum < static_cast<KL_UINT32>(offsets_.GetSize()) && offsets_[objnum] != 0;
}

bool CPDF_XrefRecovery::SetEntry(KL_UINT32 objnum, KL_BYTE type, KL_FILESIZE offset,
                                 KL_UINT16 generation, Kind kind) {
  using xrefrecovery_detail::GrowTo;
  const KL_INT32 old_size = offsets_.GetSize();
  const KL_INT32 index = static_cast<KL_INT32>(objnum);
  if (!GrowTo(offsets_, index + 1) || !GrowTo(types_, index + 1) ||
      !GrowTo(generations_, index + 1) || !GrowTo(kinds_, index + 1)) {
    // Shrinking back keeps the arrays the same size; it cannot fail.
    (void)offsets_.SetSize(old_size, -1);
    (void)types_.SetSize(old_size, -1);
    (void)generations_.SetSize(old_size, -1);
    (void)kinds_.SetSize(old_size, -1);
    return false;
  }
  offsets_[index] = offset;
  types_[index] = type;
  generations_[index] = generation;
  kinds_[index] = kind;
  // A candidate the memory cannot hold is simply not offered.
  if (kind == kCatalog) (void)catalog_candidates_.Add(objnum);
  if (kind == kInfo) (void)info_candidates_.Add(objnum);
  if (kind == kPage) (void)page_candidates_.Add(objnum);
  return true;
}

CPDF_XrefRecovery::Kind CPDF_XrefRecovery::KindOf(const CPDF_Object* object) {
  using xrefrecovery_detail::IsName;
  const CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr;
  if (!dict) return object ? kOther : kUnread;
  if (IsName(dict, "Type", "Catalog")) return kCatalog;
  if (IsName(dict, "Type", "Page")) return kPage;
  if (dict->HasKey("Type")) return kOther;
  if (dict->HasKey("Pages")) return kRootLike;
  static const char* const kInfoKeys[] = {"Producer", "Creator", "CreationDate", "ModDate",
                                          "Title",    "Author",  "Subject",      "Keywords"};
  for (const char* key : kInfoKeys) {
    const CPDF_Object* value = dict->GetRawValue(key);
    if (value && (value->IsString() || value->IsReference())) return kInfo;
  }
  return kOther;
}

bool CPDF_XrefRecovery::IsCatalog(KL_UINT32 objnum) const {
  if (!HasEntry(objnum)) return false;
  const KL_BYTE kind = kinds_[static_cast<KL_INT32>(objnum)];
  return kind == kCatalog || kind == kRootLike;
}

bool CPDF_XrefRecovery::IsKnownNonCatalog(KL_UINT32 objnum) const {
  if (!HasEntry(objnum)) return true;
  const KL_BYTE kind = kinds_[static_cast<KL_INT32>(objnum)];
  return kind != kUnread && kind != kCatalog && kind != kRootLike;
}

void CPDF_XrefRecovery::ChooseFromCandidates() {
  auto newest_is = [this](KL_UINT32 objnum, Kind kind) {
    return HasEntry(objnum) && kinds_[static_cast<KL_INT32>(objnum)] == kind;
  };
  // Later updates come later in the file: the last catalog met wins.
  for (KL_INT32 i = catalog_candidates_.GetSize() - 1; i >= 0 && !catalog_objnum_; --i) {
    if (newest_is(catalog_candidates_[i], kCatalog)) catalog_objnum_ = catalog_candidates_[i];
  }
  for (KL_INT32 i = info_candidates_.GetSize() - 1; i >= 0 && !info_objnum_; --i) {
    if (newest_is(info_candidates_[i], kInfo)) info_objnum_ = info_candidates_[i];
  }
  // Each page once, where the file first holds it.
  CKL_ArrayTemplate<KL_BYTE> taken;
  if (!taken.SetSize(offsets_.GetSize(), -1)) return;
  std::fill(taken.GetData(), taken.GetData() + taken.GetSize(), KL_BYTE{0});
  for (KL_INT32 i = 0; i < page_candidates_.GetSize(); ++i) {
    const KL_UINT32 objnum = page_candidates_[i];
    if (!newest_is(objnum, kPage) || taken[static_cast<KL_INT32>(objnum)]) continue;
    taken[static_cast<KL_INT32>(objnum)] = 1;
    if (!page_objnums_.Add(objnum)) return;
  }
}

void CPDF_XrefRecovery::AddKnownPosition(KL_FILESIZE pos) {
  const KL_INT32 size = positions_.GetSize();
  if (xrefrecovery_detail::GrowTo(positions_, size + 1)) positions_[size] = pos;
}

void CPDF_XrefRecovery::ChargeParse(KL_FILESIZE start) {
  parse_budget_ -= std::max<KL_INT64>(1, KL_INT64{parser_.GetPosition()} - start);
}

CPDF_Object* CPDF_XrefRecovery::ParseObjectAt(KL_FILESIZE pos, KL_UINT32 objnum,
                                              CPDF_IndirectObjectTable* table,
                                              KL_FILESIZE& data_start, bool& matches_plain) {
  using xrefrecovery_detail::ReadNumberWord;
  data_start = -1;
  matches_plain = false;
  if (parse_budget_ <= 0) return nullptr;
  parser_.SetPosition(pos);
  KL_INT64 number = 0;
  KL_INT64 generation = 0;
  CPDF_Object* object = nullptr;
  if (ReadNumberWord(parser_, number) && (objnum == 0 || number == KL_INT64{objnum}) &&
      ReadNumberWord(parser_, generation) && parser_.ReadKeyword() == "obj") {
    // Only the dictionary of a stream is read: its data is checked and
    // jumped over by the scan, never searched or loaded.
    CPDF_ParseOptions options;
    options.flags = CPDF_ParseOptions::kNoStreamData;
    object =
        parser_.ReadObjectStrict(table, objnum, static_cast<KL_UINT32>(generation), 0, &options);
    matches_plain = parser_.StrictReadMatchesPlain();
    if (object && object->IsDictionary()) {
      const KL_FILESIZE after_dict = parser_.GetPosition();
      parser_.GetNextWord();
      if (parser_.GetWord() == "stream") {
        parser_.SkipToEndOfLine();
        data_start = parser_.GetPosition();
      } else {
        parser_.SetPosition(after_dict);
      }
    }
  }
  ChargeParse(pos);
  return object;
}

bool CPDF_XrefRecovery::ResolveInteger(const CPDF_Object* object, KL_INT64& value) {
  if (!object) return false;
  if (object->IsNumber()) {
    value = object->AsNumber()->GetInteger();
    return true;
  }
  // Only an object found earlier in the file can be read here: the
  // document's table would load through the cross-reference being rebuilt.
  if (!object->IsReference()) return false;
  const KL_UINT32 objnum = object->AsReference()->GetRefObjNum();
  if (!HasEntry(objnum) || types_[static_cast<KL_INT32>(objnum)] != kInFile) return false;
  KL_FILESIZE data_start = -1;
  bool matches_plain = false;
  CPDF_ObjectPtr<CPDF_Object> target(ParseObjectAt(offsets_[static_cast<KL_INT32>(objnum)], objnum,
                                                   nullptr, data_start, matches_plain));
  if (!target || !target->IsNumber()) return false;
  value = target->AsNumber()->GetInteger();
  return true;
}

bool CPDF_XrefRecovery::IsStreamEnd(KL_FILESIZE data_start, KL_INT64 length) {
  const KL_INT64 data_end = KL_INT64{data_start} + length;
  if (length < 0 || data_end > KL_INT64{parser_.GetFileSize()} - parser_.GetHeaderOffset())
    return false;
  parser_.SetPosition(static_cast<KL_FILESIZE>(data_end));
  parser_.GetNextWord();
  CKL_ByteStringView word = parser_.GetWord();
  constexpr KL_INT32 kSize = sizeof(xrefrecovery_detail::kEndStream) - 1;
  return word.GetLength() >= kSize &&
         CKL_ByteStringView(word.GetPtr(), kSize) == xrefrecovery_detail::kEndStream;
}

void CPDF_XrefRecovery::OnObjectHeader(KL_UINT32 objnum, KL_UINT32 generation, KL_FILESIZE pos,
                                       KL_FILESIZE& resume) {
  using xrefrecovery_detail::IsName;
  if (objnum > kMaxObjNum) return;
  last_object_pos_ = pos;
  AddKnownPosition(pos);
  const KL_UINT16 generation16 = static_cast<KL_UINT16>(generation);

  KL_FILESIZE data_start = -1;
  bool matches_plain = false;
  CPDF_ObjectPtr<CPDF_Object> object(ParseObjectAt(pos, objnum, table_, data_start, matches_plain));
  const KL_FILESIZE object_end = parser_.GetPosition();
  KL_INT64 length = -1;
  bool object_stream = false;
  if (CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr) {
    if (data_start >= 0) {
      // A Length that does not end at "endstream" is not trusted: jumping
      // by it could pass over the objects that follow; the data is scanned
      // instead.
      if (ResolveInteger(dict->GetRawValue("Length"), length) && IsStreamEnd(data_start, length)) {
        resume = static_cast<KL_FILESIZE>(data_start + length);
        object_stream = IsName(dict, "Type", "ObjStm");
      }
      // A file whose cross-reference lives in streams has no "trailer";
      // the newest cross-reference stream's dictionary stands in for it.
      // It is never encrypted either: once the security handler is set up
      // its strings were read through the object cipher, and the file ID
      // among them is part of the key, so it is read again as written.
      if (IsName(dict, "Type", "XRef")) {
        CPDF_ObjectPtr<CPDF_Object> as_written;
        if (parser_.GetObjectCipher()) {
          xrefrecovery_detail::ClearReading clear(parser_);
          KL_FILESIZE clear_data_start = -1;
          bool clear_matches_plain = false;
          as_written.reset(
              ParseObjectAt(pos, objnum, table_, clear_data_start, clear_matches_plain));
        }
        CPDF_Object* copy =
            as_written && as_written->IsDictionary() ? as_written.release() : dict->Clone(false);
        xref_stream_dict_.reset(copy ? copy->AsDictionary() : nullptr);
      }
    }
  }

  if (HasEntry(objnum)) {
    // A copy met earlier stays unless this one reads.
    if (!object) return;
    if (generations_[static_cast<KL_INT32>(objnum)] != generation16) nonzero_generation_ = true;
  }
  if (!SetEntry(objnum, object_stream ? kObjectStream : kInFile, pos, generation16,
                KindOf(object.get())))
    return;
  // As when the cross-reference is read: an entry kept with a generation
  // above 0 sets the flag (a save then writes every object itself).
  if (generation16 != 0) nonzero_generation_ = true;
  if (object_stream) {
    IndexObjectStream(objnum, generation, object->AsDictionary(), data_start, length);
  } else if (object && data_start < 0 && matches_plain && objnum != 0) {
    KeepParsedObject(objnum, pos, object_end, object);
  }
}

void CPDF_XrefRecovery::KeepParsedObject(KL_UINT32 objnum, KL_FILESIZE pos, KL_FILESIZE end,
                                         CPDF_ObjectPtr<CPDF_Object>& object) {
  const KL_INT64 span = std::max<KL_INT64>(1, KL_INT64{end} - pos);
  if (span > keep_budget_) return;
  try {
    parsed_.push_back(CPDF_ParsedObject{objnum, pos, std::move(object)});
  } catch (const std::bad_alloc&) {
    // The document reads the object again instead.
    return;
  }
  keep_budget_ -= span;
}

void CPDF_XrefRecovery::IndexObjectStream(KL_UINT32 objnum, KL_UINT32 generation,
                                          const CPDF_Dictionary* dict, KL_FILESIZE data_start,
                                          KL_INT64 length) {
  using namespace xrefrecovery_detail;
  KL_INT64 count = 0;
  KL_INT64 first = 0;
  if (!ResolveInteger(dict->GetRawValue("N"), count) ||
      !ResolveInteger(dict->GetRawValue("First"), first) || count <= 0 || first <= 0 ||
      decode_budget_ <= 0) {
    return;
  }
  CPDF_Object* dict_copy = dict->Clone(false);
  std::unique_ptr<CPDF_Stream, StreamDestroyer> stream(CPDF_Stream::Create(nullptr, 0, nullptr));
  if (!dict_copy || !stream) {
    if (dict_copy) dict_copy->Release();
    return;
  }
  stream->SetObjNum(objnum);
  stream->InitOverFile(parser_.GetFileReader(), parser_.GetObjectCipher(),
                       static_cast<KL_UINT32>(parser_.GetHeaderOffset() + data_start),
                       static_cast<KL_UINT32>(length), dict_copy->AsDictionary(),
                       static_cast<KL_INT32>(generation));
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream.get())) return;
  decode_budget_ -= accessor.GetSize();
  if (!accessor.GetData() || first > accessor.GetSize()) return;

  // The pairs (object number, offset) fill the bytes before First.
  std::unique_ptr<IKL_FileStream, FileReleaser> pairs_data(KL_CreateMemoryStream(
      const_cast<KL_BYTE*>(accessor.GetData()), static_cast<size_t>(first), false));
  if (!pairs_data) return;
  CPDF_ObjectParser pairs;
  pairs.Attach(pairs_data.get(), 0);
  // Data that did not decode (an unknown filter, damage) must not turn into
  // entries: the listing is taken only when all N pairs read, with offsets
  // in order inside the data, as ISO 32000-1 7.5.7 has them.
  CKL_ArrayTemplate<KL_UINT32> members;
  CKL_ArrayTemplate<KL_INT64> member_offsets;
  const KL_INT64 data_size = KL_INT64{accessor.GetSize()} - first;
  KL_INT64 last_offset = 0;
  for (KL_INT64 i = 0; i < count; ++i) {
    KL_INT64 member = 0;
    KL_INT64 offset = 0;
    if (!ReadNumberWord(pairs, member) || !ReadNumberWord(pairs, offset) || offset < last_offset ||
        offset >= data_size ||
        !members.Add(static_cast<KL_UINT32>(std::clamp<KL_INT64>(member, 0, kMaxObjNum + 1))) ||
        !member_offsets.Add(offset)) {
      pairs.Attach(nullptr, 0);
      return;
    }
    last_offset = offset;
  }
  pairs.Attach(nullptr, 0);
  // The members are read too, to tell catalogs and pages among them; the
  // bytes read count against the decoding budget.
  std::unique_ptr<IKL_FileStream, FileReleaser> member_data(KL_CreateMemoryStream(
      const_cast<KL_BYTE*>(accessor.GetData()), static_cast<size_t>(accessor.GetSize()), false));
  CPDF_ObjectParser reader;
  if (member_data) reader.Attach(member_data.get(), 0);
  for (KL_INT32 i = 0; i < members.GetSize(); ++i) {
    const KL_UINT32 member = members[i];
    if (member == 0 || member > kMaxObjNum || member == objnum) continue;
    Kind kind = kUnread;
    if (member_data && decode_budget_ > 0) {
      CPDF_ParseOptions options;
      options.flags = CPDF_ParseOptions::kNoStreamData;
      const KL_FILESIZE start = static_cast<KL_FILESIZE>(first + member_offsets[i]);
      reader.SetPosition(start);
      CPDF_ObjectPtr<CPDF_Object> object(reader.ReadObject(nullptr, 0, 0, 0, &options));
      decode_budget_ -= std::max<KL_INT64>(1, KL_INT64{reader.GetPosition()} - start);
      kind = KindOf(object.get());
    }
    // Entries of a top-level object met later replace these in turn.
    (void)SetEntry(member, kCompressed, static_cast<KL_FILESIZE>(objnum), 0, kind);
  }
  reader.Attach(nullptr, 0);
}

void CPDF_XrefRecovery::OnTrailer(KL_FILESIZE pos) {
  last_trailer_pos_ = pos;
  if (parse_budget_ <= 0) return;
  parser_.SetPosition(pos + 7);
  CPDF_ParseOptions options;
  options.flags = CPDF_ParseOptions::kNoStreamData;
  // A trailer is never encrypted. A repair that runs once the security
  // handler is set up (a file whose page tree gives no page) must not
  // decrypt its strings: the file ID is part of the key.
  CPDF_ObjectPtr<CPDF_Object> object;
  {
    xrefrecovery_detail::ClearReading clear(parser_);
    object.reset(parser_.ReadObject(table_, 0, 0, 0, &options));
  }
  ChargeParse(pos);
  if (!object || !object->IsDictionary()) return;

  if (!trailer_) {
    trailer_.reset(object.release()->AsDictionary());
    if (parser_.ReadKeyword() == "startxref") {
      KL_INT64 offset = 0;
      if (xrefrecovery_detail::ReadNumberWord(parser_, offset)) {
        startxref_ = static_cast<KL_FILESIZE>(offset);
        startxref_found_ = true;
      }
    }
    return;
  }
  // Keys of later trailers win, unless the later trailer's Root names an
  // object that is not in the file.
  const CPDF_Dictionary* later = object->AsDictionary();
  if (const CPDF_Object* root = later->GetRawValue("Root")) {
    if (!root->IsReference() || !HasEntry(root->AsReference()->GetRefObjNum())) return;
  }
  KL_POSITION position = later->FirstPosition();
  CKL_ByteString key;
  while (position) {
    const CPDF_Object* value = later->NextEntry(position, key);
    if (value) trailer_->Put(key, value->Clone(false));
  }
}
