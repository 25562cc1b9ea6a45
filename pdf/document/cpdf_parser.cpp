#include "pdf/document/cpdf_parser.h"

#include <algorithm>
#include <cstring>

#include "base/kl_memory.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "pdf/document/cpdf_standardsecurityhandler.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_xrefrecovery.h"

namespace parser_detail {

constexpr char kSignature[] = "%PDF";
constexpr KL_INT32 kSignatureSize = 4;
constexpr char kStartxref[] = "startxref";
// The version taken when the header states none.
constexpr KL_INT32 kDefaultVersion = 14;

// The version a header states ("%PDF-1.7" gives 17); 14 when its bytes are
// no version.
KL_INT32 HeaderVersion(CPDF_ObjectParser& parser) {
  KL_BYTE major = 0;
  KL_BYTE dot = 0;
  KL_BYTE minor = 0;
  if (!parser.GetCharAt(5, major) || !parser.GetCharAt(6, dot) || !parser.GetCharAt(7, minor) ||
      major < '0' || major > '9' || dot != '.' || minor < '0' || minor > '9') {
    return kDefaultVersion;
  }
  return (major - '0') * 10 + (minor - '0');
}

// The version of a "%PDF-" header found further in than the header search
// looks (after junk of any length); 14 when the first bytes hold none.
KL_INT32 VersionAfterLateHeader(IKL_FileRead* reader) {
  constexpr KL_INT64 kSpan = 65536;
  const KL_INT64 span = std::min<KL_INT64>(reader->GetSize(), kSpan);
  if (span < 8) return kDefaultVersion;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> bytes(KL_AllocN<KL_BYTE>(static_cast<size_t>(span)));
  if (!bytes || !reader->ReadBlock(bytes.get(), 0, static_cast<size_t>(span)))
    return kDefaultVersion;
  const KL_BYTE* data = bytes.get();
  for (KL_INT64 i = 0; i + 8 <= span; ++i) {
    if (std::memcmp(data + i, "%PDF-", 5) != 0) continue;
    const KL_BYTE major = data[i + 5];
    const KL_BYTE minor = data[i + 7];
    if (major >= '0' && major <= '9' && data[i + 6] == '.' && minor >= '0' && minor <= '9')
      return (major - '0') * 10 + (minor - '0');
    return kDefaultVersion;
  }
  return kDefaultVersion;
}

KL_UINT32 ReferencedObjNum(const CPDF_Object* object) {
  return object && object->IsReference() ? object->AsReference()->GetRefObjNum() : 0;
}

}  // namespace parser_detail

KL_INT32 PDF_LocateHeader(IKL_FileRead* reader) {
  using namespace parser_detail;
  if (!reader) return -1;
  // One read covers every offset the signature may start at.
  KL_BYTE head[CPDF_Parser::kMaxHeaderOffset + kSignatureSize];
  const KL_INT64 span = std::min<KL_INT64>(reader->GetSize(), sizeof(head));
  if (span < kSignatureSize || !reader->ReadBlock(head, 0, static_cast<size_t>(span))) return -1;
  for (KL_INT32 offset = 0; offset + kSignatureSize <= span; ++offset) {
    if (std::memcmp(head + offset, kSignature, kSignatureSize) == 0) return offset;
  }
  return -1;
}

CPDF_Parser::CPDF_Parser() = default;

CPDF_Parser::~CPDF_Parser() {
  Close(false);
  PDF_WipeString(password_);
}

KL_INT64 CPDF_Parser::DataSize() const {
  return std::max<KL_INT64>(0, KL_INT64{parser_.GetFileSize()} - parser_.GetHeaderOffset());
}

CPDF_IndirectObjectTable* CPDF_Parser::Table() const {
  return document_ ? document_->GetObjectTable() : nullptr;
}

CKL_CriticalSection* CPDF_Parser::TableLock() const {
  return document_ ? document_->GetObjectTable()->GetLock() : nullptr;
}

CPDF_Dictionary* CPDF_Parser::GetEarlierTrailer(KL_INT32 index) const {
  if (index < 0 || index >= earlier_trailers_.GetSize()) return nullptr;
  return earlier_trailers_[index];
}

KL_BYTE CPDF_Parser::GetEntryType(KL_UINT32 objnum) const {
  return objnum < static_cast<KL_UINT32>(types_.GetSize()) ? types_[objnum] : kFree;
}

KL_FILESIZE CPDF_Parser::GetEntryOffset(KL_UINT32 objnum) const {
  return objnum < static_cast<KL_UINT32>(offsets_.GetSize()) ? offsets_[objnum] : 0;
}

KL_UINT16 CPDF_Parser::GetGeneration(KL_UINT32 objnum) const {
  return objnum < static_cast<KL_UINT32>(generations_.GetSize()) ? generations_[objnum] : 0;
}

void CPDF_Parser::Close(bool keep_document) {
  // Their references point into the document's table.
  repair_objects_.clear();
  repair_table_ = nullptr;
  repair_cipher_ = nullptr;
  if (!keep_document) document_.reset();
  trailer_.reset();
  parser_.SetObjectCipher(nullptr);
  parser_.SetClearStreamObjNum(0);
  cipher_.reset();
  security_handler_.reset();
  encrypt_dict_.reset();
  parser_.Attach(nullptr, 0);
  if (reader_ && owns_reader_) reader_->Release();
  reader_ = nullptr;
  KL_POSITION position = object_streams_.GetStartPosition();
  while (position) {
    void* key;
    void* value;
    object_streams_.GetNextAssoc(position, key, value);
    ObjectStreamDeleter()(static_cast<ObjectStream*>(value));
  }
  object_streams_.RemoveAll();
  offsets_.RemoveAll();
  types_.RemoveAll();
  known_positions_.RemoveAll();
  generations_.RemoveAll();
  scanned_ = false;
  scanned_offsets_.RemoveAll();
  scanned_types_.RemoveAll();
  scanned_generations_.RemoveAll();
  ClearEarlierTrailers();
  linearization_.reset();
  first_page_number_ = 0;
  nonzero_generation_ = 0;
}

KL_INT32 CPDF_Parser::OpenFile(const CKL_ByteStringView& path, bool keep_document) {
  IKL_FileRead* reader = KL_CreateFileRead(path);
  if (!reader) return kFileError;
  return Open(reader, keep_document, true);
}

KL_INT32 CPDF_Parser::OpenFileW(const CKL_WideStringView& path, bool keep_document) {
  IKL_FileRead* reader = KL_CreateFileRead(path);
  if (!reader) return kFileError;
  return Open(reader, keep_document, true);
}

KL_INT32 CPDF_Parser::OpenMemory(const KL_BYTE* buffer, KL_UINT32 size, bool keep_document) {
  if (!buffer || size == 0) return kFormatError;
  // The stream only reads the caller's bytes.
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<KL_BYTE*>(buffer), size, false);
  if (!stream) return kFileError;
  return Open(stream, keep_document, true);
}

KL_INT32 CPDF_Parser::LocateAndAttach(IKL_FileRead* reader, bool keep_document, bool owns_reader) {
  Close(keep_document);
  xref_stream_ = 0;
  startxref_ = 0;
  rebuilt_ = false;
  header_assumed_ = false;
  recovered_pages_.RemoveAll();
  last_subsection_start_ = 0;
  owns_reader_ = owns_reader ? 1 : 0;
  if (!reader) return kFileError;
  KL_INT32 header = PDF_LocateHeader(reader);
  // Without a header near the start (none at all, or junk of any length
  // before it) the file is read from its first byte: the cross-reference,
  // whose offsets then rarely fit, gives way to the repair scan over the
  // whole file.
  if (header < 0) {
    header = 0;
    header_assumed_ = true;
  }
  reader_ = reader;
  parser_.Attach(reader, header);
  file_version_ = header_assumed_ ? parser_detail::VersionAfterLateHeader(reader)
                                  : parser_detail::HeaderVersion(parser_);
  return kSuccess;
}

bool CPDF_Parser::MakeDocument(bool keep_document) {
  if (keep_document && document_) return true;
  document_.reset(new CPDF_Document(this));
  return document_ != nullptr;
}

KL_INT32 CPDF_Parser::Open(IKL_FileRead* reader, bool keep_document, bool owns_reader) {
  KL_INT32 result = LocateAndAttach(reader, keep_document, owns_reader);
  if (result != kSuccess) return result;
  if (!MakeDocument(keep_document)) return kFormatError;

  const KL_INT64 size = DataSize();
  bool found = false;
  if (size >= 9) {
    parser_.SetPosition(static_cast<KL_FILESIZE>(size - 9));
    found = parser_.FindKeyword(parser_detail::kStartxref, true, false, kStartxrefSearchLimit);
  }
  if (found) {
    AddKnownPosition(parser_.GetPosition());
    parser_.GetNextWord();
    bool is_number = false;
    CKL_ByteString word = parser_.ReadWord(is_number);
    // A "startxref" without an offset leads nowhere, like one into nothing.
    const KL_INT64 startxref = is_number && !word.IsEmpty() ? KL_atoi64(word) : -1;
    startxref_ = static_cast<KL_FILESIZE>(std::max<KL_INT64>(startxref, 0));
    if (startxref < 0 || (!ReadXrefTableChain(startxref) && !ReadXrefStreamChain(startxref))) {
      Repair();
      startxref_ = 0;
    }
  } else {
    Repair();
  }
  if (!trailer_) return kFormatError;
  return FinishOpen(keep_document, nullptr);
}

void CPDF_Parser::Repair() {
  RecoverXref();
  rebuilt_ = true;
}

KL_INT32 CPDF_Parser::SetupEncryption() {
  const CPDF_Object* encrypt = trailer_->GetRawValue("Encrypt");
  const CPDF_Dictionary* dict = nullptr;
  if (encrypt && encrypt->IsDictionary()) {
    dict = encrypt->AsDictionary();
  } else if (KL_UINT32 objnum = parser_detail::ReferencedObjNum(encrypt)) {
    const CPDF_Object* object = Table()->GetObject(objnum);
    dict = object ? object->GetDict() : nullptr;
  }
  if (!dict) return kSuccess;
  CPDF_Object* copy = dict->Clone(false);
  if (!copy) return kHandlerError;
  encrypt_dict_.reset(copy->AsDictionary());

  const CKL_ByteString filter = encrypt_dict_->GetString("Filter");
  std::unique_ptr<CPDF_SecurityHandler> handler;
  KL_INT32 refusal = kHandlerError;
  if (filter == "Standard") {
    handler.reset(new CPDF_StandardSecurityHandler);
    refusal = kPasswordError;
  } else if (filter == "Adobe.PubSec") {
    handler.reset(new CPDF_PublicKeySecurityHandler);
    refusal = kCertificateError;
  } else if (const CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
    handler.reset(registry->NewSecurityHandler(filter));
  }
  if (!handler) return kHandlerError;
  if (!handler->Setup(this, encrypt_dict_.get())) {
    // No password opens a dictionary the standard handler cannot use:
    // asking for one again and again would not help.
    CPDF_StandardSecurityHandler* standard = handler->AsStandardHandler();
    return standard && standard->IsDictionaryUnusable() ? kHandlerError : refusal;
  }
  security_handler_ = std::move(handler);
  std::unique_ptr<CPDF_ObjectCipher> cipher(security_handler_->NewObjectCipher());
  if (!cipher || !cipher->Setup(encrypt_dict_.get(), security_handler_.get())) return kHandlerError;
  cipher_ = std::move(cipher);
  parser_.SetObjectCipher(cipher_.get());
  return kSuccess;
}

KL_INT32 CPDF_Parser::FinishOpen(bool keep_document, const CPDF_Dictionary* linearization) {
  KL_INT32 result = SetupEncryption();
  if (result != kSuccess) return result;

  auto read_catalog = [this, linearization] {
    if (linearization)
      document_->ReadCatalogLinearized(linearization);
    else
      document_->ReadCatalog();
  };
  read_catalog();
  if (!document_->GetRoot() || document_->PageCount() == 0) {
    // A file read through a repair already had its catalog made good by
    // it; any other is repaired now.
    const bool repaired_before = rebuilt_;
    if (!repaired_before) {
      Repair();
      read_catalog();
    }
    if (!document_->GetRoot()) return kFormatError;
    // A page tree that gives no page, in a file that holds page objects:
    // the pages are taken in file order.
    if (document_->PageCount() == 0 && recovered_pages_.GetSize() > 0)
      document_->SetPageObjects(recovered_pages_);
    if (repaired_before && document_->PageCount() == 0) return kFormatError;
  }
  SortKnownPositions();
  if (RootObjectNumber() == 0) {
    Repair();
    read_catalog();
    SortKnownPositions();
    if (RootObjectNumber() == 0) return kFormatError;
  }
  if (keep_document) document_->GetObjectTable()->RefreshFileStreams();
  // Metadata kept in the clear is read without decryption.
  if (security_handler_ && !security_handler_->EncryptsMetadata()) {
    parser_.SetClearStreamObjNum(
        parser_detail::ReferencedObjNum(document_->GetRoot()->GetRawValue("Metadata")));
  }
  return kSuccess;
}

void CPDF_Parser::SortKnownPositions() {
  KL_FILESIZE* begin = known_positions_.GetData();
  if (!begin) return;
  KL_FILESIZE* end = begin + known_positions_.GetSize();
  std::sort(begin, end);
  // Shrinking cannot fail.
  (void)known_positions_.SetSize(static_cast<KL_INT32>(std::unique(begin, end) - begin), -1);
}

KL_UINT32 CPDF_Parser::RootObjectNumber() {
  return trailer_ ? parser_detail::ReferencedObjNum(trailer_->GetRawValue("Root")) : 0;
}

KL_UINT32 CPDF_Parser::InfoObjectNumber() {
  return trailer_ ? parser_detail::ReferencedObjNum(trailer_->GetRawValue("Info")) : 0;
}

KL_UINT32 CPDF_Parser::MaxObjectNumber() {
  return offsets_.GetSize() > 0 ? static_cast<KL_UINT32>(offsets_.GetSize() - 1) : 0;
}

CPDF_Array* CPDF_Parser::GetFileID() {
  if (!trailer_) return nullptr;
  CPDF_Object* id = trailer_->GetRawValue("ID");
  if (KL_UINT32 objnum = parser_detail::ReferencedObjNum(id)) {
    // Kept direct, so the identifier outlives any change to the table.
    id = LoadObject(Table(), objnum, nullptr);
    trailer_->Put("ID", id);
    id = trailer_->GetRawValue("ID");
  }
  return id && id->IsArray() ? id->AsArray() : nullptr;
}

KL_DWORD CPDF_Parser::PermissionBits() {
  return security_handler_ ? static_cast<KL_DWORD>(security_handler_->PermissionBits())
                           : 0xFFFFFFFF;
}

bool CPDF_Parser::HasOwnerAccess() {
  return security_handler_ ? security_handler_->HasOwnerAccess() : true;
}

void CPDF_Parser::FreeXrefEntry(KL_UINT32 objnum) {
  if (objnum < static_cast<KL_UINT32>(types_.GetSize())) types_[objnum] = kFree;
}
