#include "pdf/document/cpdf_filewriter.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string_view>

#include "base/ikl_pausecheck.h"
#include "base/kl_file.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/pdf_textstring.h"

namespace filewriter_detail {

constexpr KL_INT32 kPaused = 1;

struct KLFreeDeleter {
  void operator()(KL_BYTE* data) const { KL_Free(data); }
};
using OwnedBytes = std::unique_ptr<KL_BYTE, KLFreeDeleter>;

struct ReleaseDeleter {
  void operator()(CPDF_Object* object) const { object->Release(); }
};

bool ShouldPause(IKL_PauseCheck* pause) { return pause && pause->ShouldPause(); }

KL_UINT32 ReferencedObjNum(const CPDF_Object* object) {
  return object && object->IsReference() ? object->AsReference()->GetRefObjNum() : 0;
}

// Trailer keys that describe the old cross-reference section, not the
// document. DecodeParms belongs to the dropped Filter: kept, it would name a
// predictor for the unfiltered cross-reference stream written here.
bool IsSectionKey(const CKL_ByteString& key) {
  static constexpr const char* kKeys[] = {"Encrypt", "Size", "Filter",  "Index",      "Length",
                                          "Prev",    "W",    "XRefStm", "DecodeParms"};
  for (const char* k : kKeys) {
    if (key == CKL_ByteStringView(k)) return true;
  }
  return false;
}

void AppendUnsigned(CKL_ByteTextBuf& text, KL_UINT32 value) {
  char digits[16];
  int n = snprintf(digits, sizeof(digits), "%u", value);
  text << CKL_ByteStringView(digits, n);
}

// The generation of the stored "n g obj" header the bytes start with; -1
// when they do not start with one.
KL_INT64 StoredGeneration(const KL_BYTE* bytes, KL_UINT32 size) {
  KL_UINT32 i = 0;
  auto skip_space = [&] {
    while (i < size && PDF_IsWhitespace(bytes[i])) ++i;
  };
  auto number = [&]() -> KL_INT64 {
    KL_INT64 value = 0;
    const KL_UINT32 first = i;
    for (; i < size && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
      if (value < 1000000000) value = value * 10 + (bytes[i] - '0');
    }
    return i == first ? -1 : value;
  };
  skip_space();
  if (number() < 0) return -1;
  skip_space();
  return number();
}

// Whether the stored dictionary of an object (before its "stream") may
// name /XRef: a cheap filter before loading the object to be sure.
bool MayBeXrefStream(const KL_BYTE* bytes, KL_UINT32 size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const size_t stream = text.find("stream");
  if (stream == std::string_view::npos) return false;
  return text.substr(0, stream).find("XRef") != std::string_view::npos;
}

// Whether "endstream" follows the stated length of a body that starts at
// data_start of the size bytes the parser reads.
bool StatedEndsAtEndStream(CPDF_ObjectParser& parser, KL_INT64 data_start, KL_INT64 stated,
                           KL_UINT32 size) {
  if (stated < 0 || data_start + stated > size) return false;
  parser.SetPosition(static_cast<KL_FILESIZE>(data_start + stated));
  parser.GetNextWord();
  constexpr std::string_view kEndStream = "endstream";
  const CKL_ByteStringView word = parser.GetWord();
  return static_cast<size_t>(word.GetLength()) >= kEndStream.size() &&
         memcmp(word.GetRawPtr(), kEndStream.data(), kEndStream.size()) == 0;
}

// Whether the stored bytes of an object, when they hold a stream, state
// the length of its body: a number Length (through a reference) at whose
// end "endstream" follows, as the parser requires to trust it. The parser
// mends a wrong Length in the object it loads, but copied as they are the
// stored bytes would hand the damage on. True for bytes that hold no
// stream or that cannot be read here, which are copied as before.
bool StoredStreamStatesLength(const KL_BYTE* bytes, KL_UINT32 size,
                              CPDF_IndirectObjectTable* table) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  if (text.find("stream") == std::string_view::npos) return true;
  // The stream only reads the bytes.
  IKL_MemoryStream* memory = KL_CreateMemoryStream(const_cast<KL_BYTE*>(bytes), size, false);
  if (!memory) return true;
  struct MemoryRelease {
    void operator()(IKL_MemoryStream* stream) const { stream->Release(); }
  };
  std::unique_ptr<IKL_MemoryStream, MemoryRelease> owned(memory);
  CPDF_ObjectParser parser;
  parser.Attach(memory, 0);
  bool is_number = false;
  if (!parser.ReadWord(is_number).GetLength() || !is_number) return true;
  if (!parser.ReadWord(is_number).GetLength() || !is_number) return true;
  if (parser.ReadKeyword() != "obj") return true;
  CPDF_ParseOptions options;
  options.flags = CPDF_ParseOptions::kNoStreamData;
  std::unique_ptr<CPDF_Object, ReleaseDeleter> object(
      parser.ReadObject(nullptr, 0, 0, 0, &options));
  const CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr;
  if (!dict) return true;
  parser.GetNextWord();
  if (parser.GetWord() != "stream") return true;
  parser.SkipToEndOfLine();
  const KL_INT64 data_start = parser.GetPosition();
  const CPDF_Object* length = dict->GetRawValue("Length");
  if (const KL_UINT32 length_objnum = ReferencedObjNum(length)) {
    // Looked up without keeping what was not loaded before: a file may
    // give every stream a Length object of its own.
    const bool loaded = table->HoldsObject(length_objnum);
    length = table->GetObject(length_objnum);
    const bool number = length && length->IsNumber();
    const KL_INT64 value = number ? length->GetInteger() : -1;
    if (!loaded) table->FreeObject(length_objnum);
    if (!number) return false;
    return StatedEndsAtEndStream(parser, data_start, value, size);
  }
  if (!length || !length->IsNumber()) return false;
  return StatedEndsAtEndStream(parser, data_start, length->GetInteger(), size);
}

bool IsXrefStream(const CPDF_Object* object) {
  const CPDF_Stream* stream = object ? object->AsStream() : nullptr;
  const CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  return dict && dict->GetString("Type") == "XRef";
}

void AppendObjNumRef(CKL_ByteTextBuf& text, KL_UINT32 objnum, bool trailing_space) {
  text << " ";
  AppendUnsigned(text, objnum);
  text << (trailing_space ? " 0 R " : " 0 R");
}

// An encryption dictionary, in the clear. Some producers write /P as an
// unsigned mask (4294967292 for -4); read, the number saturates and keeps
// the mask only as its bits. Written back saturated, P would no longer be
// the P the file key was made from, and no password would open the copy:
// it goes out as the signed value of the same bits. False when memory runs
// out.
bool AppendEncryptDictText(CKL_ByteTextBuf& text, const CPDF_Dictionary* dict) {
  const CPDF_Object* p = dict ? dict->GetRawValue("P") : nullptr;
  const CPDF_Number* number = p ? p->AsNumber() : nullptr;
  if (!number || !number->IsInteger() || number->GetIntegerValue() == number->GetIntegerBits()) {
    PDF_AppendObjectText(text, dict);
    return true;
  }
  std::unique_ptr<CPDF_Object, ReleaseDeleter> copy(dict->Clone(false));
  CPDF_Dictionary* copied = copy ? copy->AsDictionary() : nullptr;
  if (!copied) return false;
  copied->PutInteger("P", number->GetIntegerBits());
  PDF_AppendObjectText(text, copied);
  return true;
}

}  // namespace filewriter_detail

CPDF_FileWriter::CPDF_FileWriter(CPDF_Document* document)
    : document_(document),
      parser_(document ? dynamic_cast<CPDF_Parser*>(document->GetLoader()) : nullptr) {
  if (!parser_) return;
  encrypt_dict_ = parser_->GetEncryptDict();
  cipher_ = parser_->GetObjectParser()->GetObjectCipher();
  // A file saved with its own encryption keeps its metadata as it was:
  // written in the clear only when its dictionary says so.
  if (encrypt_dict_) encrypt_metadata_ = encrypt_dict_->GetBoolean("EncryptMetadata", 1);
}

CPDF_FileWriter::~CPDF_FileWriter() {
  CloseOutput(false);
  ReleaseOwnEncryption();
  if (owns_cloned_dict_ && encrypt_dict_) encrypt_dict_->Release();
}

void CPDF_FileWriter::ReleaseOwnEncryption() {
  if (!owns_encryption_) return;
  if (encrypt_dict_) encrypt_dict_->Release();
  delete cipher_;
  encrypt_dict_ = nullptr;
  cipher_ = nullptr;
  owns_encryption_ = 0;
}

KL_UINT32 CPDF_FileWriter::LastObjNum() const {
  return document_->GetObjectTable()->GetLastObjNum();
}

KL_UINT32 CPDF_FileWriter::GetObjectOffset(KL_UINT32 objnum) const {
  return objnum < offsets_.size() ? offsets_[objnum] : 0;
}

KL_UINT32 CPDF_FileWriter::GetObjectSize(KL_UINT32 objnum) const {
  return objnum < sizes_.size() ? sizes_[objnum] : 0;
}

bool CPDF_FileWriter::BeginFileA(const CKL_ByteStringView& path, KL_DWORD flags) {
  return BeginNamedFile(CKL_ByteString(path), flags);
}

bool CPDF_FileWriter::BeginFile(const CKL_WideStringView& path, KL_DWORD flags) {
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == 0) return false;
  }
  // The file-name bytes the wide name stands for: its UTF-8 spelling would
  // name another file when the name is not UTF-8.
  CKL_ByteString name;
  if (!KL_SystemFileName(path, &name)) return false;
  return BeginNamedFile(name, flags);
}

bool CPDF_FileWriter::BeginNamedFile(const CKL_ByteString& path, KL_DWORD flags) {
  if (path.IsEmpty() || !document_) return false;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == 0) return false;
  }
  CloseOutput(false);
  std::string temp(static_cast<const char*>(path), static_cast<size_t>(path.GetLength()));
  temp += ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; the saved file gets the mode the target
  // had, or the ordinary mode of a new file.
  struct stat info;
  if (stat(static_cast<const char*>(path), &info) == 0) {
    fchmod(fd, info.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  close(fd);
  IKL_FileWrite* output = KL_CreateFileWrite(CKL_ByteStringView(temp.c_str()));
  if (!output) {
    unlink(temp.c_str());
    return false;
  }
  CKL_ByteString temp_path(temp.c_str(), static_cast<int>(temp.size()));
  if (!Begin(output, flags | PDF_WRITE_PROGRESSIVE)) {
    output->Release();
    unlink(temp.c_str());
    return false;
  }
  owns_output_ = 1;
  temp_path_ = temp_path;
  target_path_ = path;
  if (flags & PDF_WRITE_PROGRESSIVE) return true;
  return Step(nullptr) == 0;
}

bool CPDF_FileWriter::Begin(IKL_FileWrite* output, KL_DWORD flags) {
  if (!output || !document_) return false;
  CloseOutput(false);
  output_ = output;
  flags_ = flags;
  stage_ = kStageSetup;
  offset_ = start_offset_;
  cursor_ = 0;
  if (flags & PDF_WRITE_PROGRESSIVE) return true;
  return Step(nullptr) == 0;
}

KL_INT32 CPDF_FileWriter::Step(IKL_PauseCheck* pause) {
  if (stage_ < 0) return -1;
  while (stage_ < kStageDone) {
    KL_INT32 next;
    if (stage_ < kStageObjectsStart) {
      next = RunStart(pause);
    } else if (stage_ < 30) {
      next = RunObjects(pause);
    } else if (stage_ < kStageTrailer) {
      next = RunXref(pause);
    } else {
      next = RunTrailer();
    }
    if (next < 0) {
      FinishRun(false);
      return -1;
    }
    if (next == filewriter_detail::kPaused && stage_ > kStageSetup) return stage_;
    stage_ = next;
  }
  return FinishRun(true) ? 0 : -1;
}

bool CPDF_FileWriter::FinishRun(bool success) {
  stage_ = -1;
  return CloseOutput(success);
}

bool CPDF_FileWriter::CloseOutput(bool success) {
  IKL_FileWrite* output = output_;
  output_ = nullptr;
  if (!output || !owns_output_) return success;
  owns_output_ = 0;
  if (success) success = output->Flush() != 0;
  output->Release();
  const char* temp = static_cast<const char*>(temp_path_);
  if (success) success = rename(temp, static_cast<const char*>(target_path_)) == 0;
  if (!success) unlink(temp);
  temp_path_.Empty();
  target_path_.Empty();
  return success;
}

bool CPDF_FileWriter::WriteBytes(const void* data, size_t size) {
  if (size == 0) return true;
  if (size > static_cast<size_t>(KL_MAX_FILESIZE - offset_)) return false;
  if (!output_->WriteBlock(data, size)) return false;
  offset_ += static_cast<KL_FILESIZE>(size);
  return true;
}

KL_INT32 CPDF_FileWriter::RunStart(IKL_PauseCheck* pause) {
  if (stage_ == kStageSetup) return Setup();
  if (stage_ == kStageCopy) return CopyOriginal(pause);
  if (flags_ & PDF_WRITE_INCREMENTAL) {
    CPDF_ObjectParser* reader = parser_->GetObjectParser();
    KL_FILESIZE size = reader->GetFileSize();
    if (size <= 0 || !reader->GetFileReader()) return -1;
    // Offsets of the update count from the header, as the parser reads the
    // existing ones.
    offset_ = size - reader->GetHeaderOffset();
    cursor_ = static_cast<KL_UINT32>(size);
    return kStageCopy;
  }
  KL_INT32 version = parser_ ? parser_->GetFileVersion() : 17;
  if (version < 10 || version > 99) version = 17;
  CKL_ByteTextBuf header;
  header << "%PDF-" << version / 10 << "." << version % 10;
  static constexpr KL_BYTE kMarks[] = {0x0D, 0x0A, 0x25, 0xA1, 0xB3, 0xC5, 0xD7, 0x0D, 0x0A};
  header.AppendBlock(kMarks, sizeof(kMarks));
  return Write(header) ? kStageObjectsStart : -1;
}

KL_INT32 CPDF_FileWriter::Setup() {
  if (!parser_) flags_ &= ~PDF_WRITE_INCREMENTAL;
  if (security_changed_ && !(flags_ & PDF_WRITE_NO_ORIGINAL)) flags_ &= ~PDF_WRITE_INCREMENTAL;
  // Objects and references are written with generation 0: appended to a
  // file whose objects carry other generations, an update would name
  // objects the old ones do not reach, so such a file is written whole.
  if (parser_ && parser_->HasNonZeroGeneration()) flags_ &= ~PDF_WRITE_INCREMENTAL;
  if (LosesAttachments()) return -1;
  metadata_ = nullptr;
  if (cipher_ && !encrypt_metadata_) {
    CPDF_Dictionary* root = document_->GetRoot();
    CPDF_Object* metadata = root ? root->GetValue("Metadata") : nullptr;
    metadata_ = metadata ? metadata->AsStream() : nullptr;
  }
  encrypt_objnum_ = 0;
  replaced_encrypt_objnum_ = 0;
  if (parser_ && parser_->GetTrailer()) {
    const KL_UINT32 file_encrypt =
        filewriter_detail::ReferencedObjNum(parser_->GetTrailer()->GetRawValue("Encrypt"));
    if (!security_changed_ && encrypt_dict_ == parser_->GetEncryptDict())
      encrypt_objnum_ = file_encrypt;
    else if (!encrypt_dict_ || encrypt_dict_->GetObjNum() != file_encrypt)
      replaced_encrypt_objnum_ = file_encrypt;
  }
  try {
    size_t count = static_cast<size_t>(LastObjNum()) + 1;
    offsets_.assign(count, 0);
    sizes_.assign(count, 0);
    held_.clear();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return kStageHeader;
}

bool CPDF_FileWriter::LosesAttachments() const {
  if (!security_changed_ || !parser_ || !PDF_HasOwnAttachmentFilter(parser_->GetEncryptDict()))
    return false;
  // The attachments were read as stored, still encrypted: only the file's
  // own key, under a dictionary that still names their filter, keeps them
  // readable.
  const bool file_key = encrypt_dict_ && !owns_encryption_ &&
                        cipher_ == parser_->GetObjectCipher() &&
                        (encrypt_dict_ == parser_->GetEncryptDict() || owns_cloned_dict_);
  return !file_key;
}

KL_INT32 CPDF_FileWriter::CopyOriginal(IKL_PauseCheck* pause) {
  CPDF_ObjectParser* reader = parser_->GetObjectParser();
  if (!(flags_ & PDF_WRITE_NO_ORIGINAL)) {
    IKL_FileRead* file = reader->GetFileReader();
    KL_FILESIZE size = reader->GetFileSize();
    KL_BYTE block[kCopyBlockSize];
    while (cursor_ > 0) {
      KL_UINT32 count = cursor_ < kCopyBlockSize ? cursor_ : kCopyBlockSize;
      KL_FILESIZE position = size - static_cast<KL_FILESIZE>(cursor_);
      // The copy does not move offset_: it already counts the whole file.
      if (!file->ReadBlock(block, position, count) || !output_->WriteBlock(block, count)) {
        return -1;
      }
      cursor_ -= count;
      if (cursor_ > 0 && filewriter_detail::ShouldPause(pause)) return filewriter_detail::kPaused;
    }
  }
  cursor_ = 0;
  if (parser_->GetStartxref() == 0) {
    // A repaired file gets a complete table, which lists the old objects too.
    KL_INT32 count = parser_->GetXrefSize();
    for (KL_INT32 n = 0; n < count && static_cast<size_t>(n) < offsets_.size(); ++n) {
      KL_BYTE type = parser_->GetEntryType(n);
      if (type == CPDF_Parser::kInFile || type == CPDF_Parser::kObjectStream) {
        offsets_[n] = static_cast<KL_UINT32>(parser_->GetEntryOffset(n));
      }
    }
  }
  return kStageObjectsStart;
}

KL_INT32 CPDF_FileWriter::RunObjects(IKL_PauseCheck* pause) {
  switch (stage_) {
    case kStageObjectsStart:
      if ((flags_ & PDF_WRITE_INCREMENTAL) || !parser_) return kStageHeldStart;
      cursor_ = 0;
      try {
        held_.assign(static_cast<size_t>(parser_->GetXrefSize()), false);
      } catch (const std::bad_alloc&) {
        return -1;
      }
      {
        CPDF_IndirectObjectTable* table = document_->GetObjectTable();
        KL_POSITION position = table->GetStartPosition();
        while (position) {
          KL_UINT32 objnum = 0;
          CPDF_Object* object = nullptr;
          table->GetNextAssoc(position, objnum, object);
          if (objnum < held_.size()) held_[objnum] = true;
        }
      }
      return kStageExistingObjects;
    case kStageExistingObjects:
      return WriteExistingObjects(pause);
    case kStageHeldStart:
      map_position_ = document_->GetObjectTable()->GetStartPosition();
      return kStageHeldObjects;
    default:
      return WriteHeldObjects(pause);
  }
}

KL_INT32 CPDF_FileWriter::WriteExistingObjects(IKL_PauseCheck* pause) {
  KL_UINT32 count = static_cast<KL_UINT32>(parser_->GetXrefSize());
  while (cursor_ < count) {
    KL_UINT32 objnum = cursor_++;
    KL_FILESIZE before = offset_;
    if (!WriteExistingObject(objnum)) return -1;
    if (offset_ != before && filewriter_detail::ShouldPause(pause)) {
      return filewriter_detail::kPaused;
    }
  }
  return kStageHeldStart;
}

bool CPDF_FileWriter::WriteExistingObject(KL_UINT32 objnum) {
  KL_BYTE type = parser_->GetEntryType(objnum);
  if (type == CPDF_Parser::kFree || type == CPDF_Parser::kObjectStream) return true;
  if (objnum == replaced_encrypt_objnum_) return true;
  bool held = objnum < held_.size() && held_[objnum];
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  filewriter_detail::OwnedBytes bytes;
  KL_UINT32 size = 0;
  // Objects of object streams were decrypted with their stream; copied as
  // they are they would land in clear in an encrypted file.
  bool rewrite = held || parser_->HasNonZeroGeneration() || security_changed_ ||
                 (type == CPDF_Parser::kCompressed && cipher_);
  if (!rewrite) {
    bytes.reset(parser_->GetObjectBytes(objnum, size));
    if (!bytes) return true;
    if (type == CPDF_Parser::kInFile) {
      // Every copy is listed with generation 0: a stored header naming
      // another generation is written anew from the table instead.
      if (filewriter_detail::StoredGeneration(bytes.get(), size) != 0) rewrite = true;
      // The old cross-reference streams' work is done by the new section.
      if (!rewrite && filewriter_detail::MayBeXrefStream(bytes.get(), size)) {
        CPDF_Object* object = table->GetObject(objnum);
        const bool xref = filewriter_detail::IsXrefStream(object);
        table->FreeObject(objnum);
        if (xref) return true;
      }
    }
  }
  if (rewrite) {
    CPDF_Object* object = table->GetObject(objnum);
    if (!object) return true;
    bool written = filewriter_detail::IsXrefStream(object) || WriteIndirectObject(objnum, object);
    if (!held) table->FreeObject(objnum);
    return written;
  }
  // A stream whose stored Length is wrong goes out as the parser read it,
  // with the length of its body; one the parser cannot read either is
  // copied as it stands. The parser of an encrypted file trusts a stream's
  // Length (its bytes may hold anything), so it has nothing to mend there.
  if (type == CPDF_Parser::kInFile && !parser_->GetObjectParser()->GetObjectCipher() &&
      !filewriter_detail::StoredStreamStatesLength(bytes.get(), size, table)) {
    CPDF_Object* object = table->GetObject(objnum);
    if (object && object->AsStream()) {
      const bool written = WriteIndirectObject(objnum, object);
      table->FreeObject(objnum);
      return written;
    }
    if (object) table->FreeObject(objnum);
  }
  KL_FILESIZE start = offset_;
  if (type == CPDF_Parser::kCompressed) {
    CKL_ByteTextBuf head;
    filewriter_detail::AppendUnsigned(head, objnum);
    head << " 0 obj\r\n";
    if (!Write(head) || !WriteBytes(bytes.get(), size) || !WriteBytes("\r\nendobj\r\n", 10)) {
      return false;
    }
  } else if (!WriteBytes(bytes.get(), size)) {
    return false;
  }
  if (objnum < offsets_.size()) {
    offsets_[objnum] = static_cast<KL_UINT32>(start);
    sizes_[objnum] = static_cast<KL_UINT32>(offset_ - start);
  }
  return true;
}

KL_INT32 CPDF_FileWriter::WriteHeldObjects(IKL_PauseCheck* pause) {
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  bool incremental = (flags_ & PDF_WRITE_INCREMENTAL) != 0;
  KL_UINT32 existing = parser_ ? static_cast<KL_UINT32>(parser_->GetXrefSize()) : 0;
  while (map_position_) {
    KL_UINT32 objnum = 0;
    CPDF_Object* object = nullptr;
    table->GetNextAssoc(map_position_, objnum, object);
    if (!object || object->GetObjNum() == CPDF_Object::kDeletedObjNum) continue;
    if (incremental) {
      if (!object->IsModified()) continue;
    } else if (objnum < existing && parser_->GetEntryType(objnum) != CPDF_Parser::kFree) {
      continue;
    }
    if (!WriteIndirectObject(objnum, object)) return -1;
    if (map_position_ && filewriter_detail::ShouldPause(pause)) return filewriter_detail::kPaused;
  }
  return kStageXrefStart;
}

bool CPDF_FileWriter::IsClearObject(KL_UINT32 objnum, const CPDF_Object* object) const {
  return object == encrypt_dict_ || (encrypt_objnum_ != 0 && objnum == encrypt_objnum_);
}

bool CPDF_FileWriter::WriteIndirectObject(KL_UINT32 objnum, const CPDF_Object* object) {
  KL_FILESIZE start = offset_;
  CKL_ByteTextBuf text;
  filewriter_detail::AppendUnsigned(text, objnum);
  text << " 0 obj\r\n";
  if (const CPDF_Stream* stream = object->AsStream()) {
    if (!WriteStreamObject(objnum, stream, text)) return false;
  } else {
    const bool clear = IsClearObject(objnum, object);
    const CPDF_Dictionary* dict = clear ? object->AsDictionary() : nullptr;
    const bool appended = dict ? filewriter_detail::AppendEncryptDictText(text, dict)
                               : AppendObject(text, object, clear ? 0 : objnum);
    if (!appended) return false;
    text << "\r\nendobj\r\n";
    if (!Write(text)) return false;
  }
  if (objnum < offsets_.size()) {
    offsets_[objnum] = static_cast<KL_UINT32>(start);
    sizes_[objnum] = static_cast<KL_UINT32>(offset_ - start);
  }
  return true;
}

bool CPDF_FileWriter::WriteStreamObject(KL_UINT32 objnum, const CPDF_Stream* stream,
                                        CKL_ByteTextBuf& text) {
  CPDF_StreamAccessor accessor;
  if (!accessor.LoadBriefly(stream, true)) return false;
  const KL_BYTE* body = accessor.GetData();
  KL_UINT32 size = accessor.GetSize();
  const CPDF_Dictionary* dict = stream->GetDict();
  std::unique_ptr<CPDF_Object, filewriter_detail::ReleaseDeleter> copy;
  filewriter_detail::OwnedBytes compressed;
  bool is_metadata = stream == metadata_;
  if (compress_ && !is_metadata && (!dict || !dict->HasKey("Filter"))) {
    KL_BYTE* encoded = nullptr;
    KL_UINT32 encoded_size = 0;
    if (PDF_Deflate(body, size, &encoded, &encoded_size)) {
      compressed.reset(encoded);
      copy.reset(dict ? dict->Clone(false) : CPDF_Dictionary::Create());
      if (!copy) return false;
      CPDF_Dictionary* copy_dict = copy->AsDictionary();
      copy_dict->PutInteger("Length", static_cast<KL_INT32>(encoded_size));
      copy_dict->PutName("Filter", "FlateDecode");
      copy_dict->Remove("DecodeParms");
      body = encoded;
      size = encoded_size;
      dict = copy_dict;
    }
  }
  filewriter_detail::OwnedBytes encrypted;
  if (cipher_ && !is_metadata) {
    KL_UINT32 bound = cipher_->CipherSizeBound(objnum, 0, body, size);
    if (bound == 0 && size != 0) return false;
    encrypted.reset(static_cast<KL_BYTE*>(KL_Alloc(bound ? bound : 1)));
    if (!encrypted) return false;
    KL_UINT32 encrypted_size = bound;
    if (!cipher_->Encrypt(objnum, 0, body, size, encrypted.get(), encrypted_size)) return false;
    body = encrypted.get();
    if (encrypted_size != size || !dict) {
      if (!copy) {
        copy.reset(dict ? dict->Clone(false) : CPDF_Dictionary::Create());
        if (!copy) return false;
        dict = copy->AsDictionary();
      }
      copy->AsDictionary()->PutInteger("Length", static_cast<KL_INT32>(encrypted_size));
    }
    size = encrypted_size;
  }
  if (!dict) {
    copy.reset(CPDF_Dictionary::Create());
    if (!copy) return false;
    copy->AsDictionary()->PutInteger("Length", static_cast<KL_INT32>(size));
    dict = copy->AsDictionary();
  }
  // The stored /Length counts the bytes as they were read: an AES-encrypted
  // stream written in the clear loses its IV and padding. A stream made in
  // memory has none until its data is set.
  if (!PDF_StatesLength(dict, size)) {
    if (!copy) {
      copy.reset(dict->Clone(false));
      if (!copy) return false;
      dict = copy->AsDictionary();
    }
    copy->AsDictionary()->PutInteger("Length", static_cast<KL_INT32>(size));
  }
  if (!AppendObject(text, dict, is_metadata ? 0 : objnum)) return false;
  text << "stream\r\n";
  if (!Write(text) || !WriteBytes(body, size)) return false;
  return WriteBytes("\r\nendstream\r\nendobj\r\n", 21);
}

bool CPDF_FileWriter::AppendEncryptedString(CKL_ByteTextBuf& text, const CPDF_String* string,
                                            KL_UINT32 objnum) {
  const CKL_ByteString& bytes = string->GetBytes();
  KL_UINT32 size = static_cast<KL_UINT32>(bytes.GetLength());
  const KL_BYTE* data = reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(bytes));
  KL_UINT32 bound = cipher_->CipherSizeBound(objnum, 0, data, size);
  if (bound == 0 && size != 0) return false;
  filewriter_detail::OwnedBytes out(static_cast<KL_BYTE*>(KL_Alloc(bound ? bound : 1)));
  if (!out) return false;
  KL_UINT32 out_size = bound;
  if (!cipher_->Encrypt(objnum, 0, data, size, out.get(), out_size)) return false;
  CKL_ByteString quoted;
  PDF_QuoteString(quoted, CKL_ByteStringView(out.get(), static_cast<int>(out_size)),
                  string->IsHex());
  text << CKL_ByteStringView(quoted);
  return true;
}

// objnum 0 writes strings in the clear.
bool CPDF_FileWriter::AppendObject(CKL_ByteTextBuf& text, const CPDF_Object* object,
                                   KL_UINT32 objnum) {
  using filewriter_detail::AppendObjNumRef;
  if (!cipher_ || objnum == 0 || !object) {
    PDF_AppendObjectText(text, object);
    return true;
  }
  switch (object->GetType()) {
    case CPDF_Object::kString:
      return AppendEncryptedString(text, object->AsString(), objnum);
    case CPDF_Object::kArray: {
      const CPDF_Array* array = object->AsArray();
      text << "[";
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        const CPDF_Object* element = array->GetRawValue(i);
        if (element && element->IsIndirect()) {
          AppendObjNumRef(text, element->GetObjNum(), false);
        } else if (!AppendObject(text, element, objnum)) {
          return false;
        }
      }
      text << "]";
      return true;
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* dict = object->AsDictionary();
      if (dict == encrypt_dict_) return filewriter_detail::AppendEncryptDictText(text, dict);
      text << "<<";
      CKL_ByteString key;
      KL_POSITION position = dict->FirstPosition();
      while (position) {
        const CPDF_Object* value = dict->NextEntry(position, key);
        text << "/" << CKL_ByteStringView(PDF_EscapeName(key));
        if (value && value->IsIndirect()) {
          AppendObjNumRef(text, value->GetObjNum(), true);
        } else if (!AppendObject(text, value, objnum)) {
          return false;
        }
      }
      text << ">>";
      return true;
    }
    default:
      PDF_AppendObjectText(text, object);
      return true;
  }
}

namespace filewriter_detail {
constexpr char kXrefHead[] = "xref\r\n0 1\r\n0000000000 65535 f\r\n";
}  // namespace filewriter_detail

KL_INT32 CPDF_FileWriter::RunXref(IKL_PauseCheck* pause) {
  using filewriter_detail::kXrefHead;
  if (stage_ == kStageXrefFull) return WriteFullXref(pause);
  if (stage_ == kStageXrefIncremental) return WriteIncrementalXref(pause);
  xref_offset_ = offset_;
  bool incremental = (flags_ & PDF_WRITE_INCREMENTAL) != 0;
  if (incremental && parser_->IsXrefStream()) return kStageTrailer;
  if (incremental && parser_->GetStartxref() != 0) {
    map_position_ = document_->GetObjectTable()->GetStartPosition();
    entries_since_pause_ = 0;
    // The head of the free list opens every section, so an update that
    // changed no object still writes a well-formed (non-empty) section.
    return WriteBytes(kXrefHead, sizeof(kXrefHead) - 1) ? kStageXrefIncremental : -1;
  }
  cursor_ = 1;
  return WriteBytes(kXrefHead, sizeof(kXrefHead) - 1) ? kStageXrefFull : -1;
}

KL_INT32 CPDF_FileWriter::WriteFullXref(IKL_PauseCheck* pause) {
  KL_UINT32 end = static_cast<KL_UINT32>(offsets_.size());
  while (cursor_ < end) {
    if (offsets_[cursor_] == 0) {
      ++cursor_;
      continue;
    }
    KL_UINT32 first = cursor_;
    while (cursor_ < end && offsets_[cursor_] != 0) ++cursor_;
    CKL_ByteTextBuf text;
    char line[32];
    int n = snprintf(line, sizeof(line), "%u %u\r\n", first, cursor_ - first);
    text << CKL_ByteStringView(line, n);
    for (KL_UINT32 i = first; i < cursor_; ++i) {
      n = snprintf(line, sizeof(line), "%010u 00000 n\r\n", offsets_[i]);
      text << CKL_ByteStringView(line, n);
    }
    if (text.GetSize() == 0 || !Write(text)) return -1;
    if (cursor_ < end && filewriter_detail::ShouldPause(pause)) return filewriter_detail::kPaused;
  }
  return kStageTrailer;
}

KL_INT32 CPDF_FileWriter::WriteIncrementalXref(IKL_PauseCheck* pause) {
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CKL_ByteTextBuf text;
  while (map_position_) {
    KL_UINT32 objnum = 0;
    CPDF_Object* object = nullptr;
    table->GetNextAssoc(map_position_, objnum, object);
    if (!object || object->GetObjNum() == CPDF_Object::kDeletedObjNum || !object->IsModified()) {
      continue;
    }
    char line[48];
    int n =
        snprintf(line, sizeof(line), "%u 1\r\n%010u 00000 n\r\n", objnum, GetObjectOffset(objnum));
    text << CKL_ByteStringView(line, n);
    if (++entries_since_pause_ >= kXrefEntriesPerPause) {
      entries_since_pause_ = 0;
      if (!Write(text)) return -1;
      text.Clear();
      if (map_position_ && filewriter_detail::ShouldPause(pause)) {
        return filewriter_detail::kPaused;
      }
    }
  }
  return Write(text) ? kStageTrailer : -1;
}

KL_INT32 CPDF_FileWriter::RunTrailer() {
  CKL_ByteTextBuf text;
  if (!BuildTrailer(text) || text.GetSize() == 0) return -1;
  return Write(text) ? kStageDone : -1;
}

bool CPDF_FileWriter::BuildTrailer(CKL_ByteTextBuf& text) {
  using filewriter_detail::AppendUnsigned;
  bool incremental = (flags_ & PDF_WRITE_INCREMENTAL) != 0;
  bool xref_stream = incremental && parser_->IsXrefStream();
  KL_UINT32 last = LastObjNum();
  if (xref_stream) {
    AppendUnsigned(text, last + 1);
    text << " 0 obj <<";
  } else {
    text << "trailer\r\n<<";
  }
  CPDF_Dictionary* trailer = parser_ ? parser_->GetTrailer() : nullptr;
  if (parser_) {
    if (trailer) {
      CKL_ByteString key;
      KL_POSITION position = trailer->FirstPosition();
      while (position) {
        const CPDF_Object* value = trailer->NextEntry(position, key);
        if (filewriter_detail::IsSectionKey(key)) continue;
        text << "/" << CKL_ByteStringView(PDF_EscapeName(key));
        if (value && value->IsIndirect()) {
          filewriter_detail::AppendObjNumRef(text, value->GetObjNum(), true);
        } else {
          PDF_AppendObjectText(text, value);
        }
      }
    }
  } else {
    text << "\r\n/Root ";
    CPDF_Dictionary* root = document_->GetRoot();
    AppendUnsigned(text, root ? root->GetObjNum() : 0);
    text << " 0 R\r\n";
    if (CPDF_Dictionary* info = document_->GetInfo()) {
      text << "/Info ";
      AppendUnsigned(text, info->GetObjNum());
      text << " 0 R\r\n";
    }
  }
  if (!made_file_id_.IsEmpty() && !(trailer && trailer->GetRawValue("ID"))) {
    text << "/ID[";
    for (int i = 0; i < 2; ++i) {
      text << "<";
      for (int b = 0; b < made_file_id_.GetLength(); ++b) {
        static const char kHex[] = "0123456789abcdef";
        const char pair[2] = {kHex[made_file_id_[b] >> 4], kHex[made_file_id_[b] & 15]};
        text << CKL_ByteStringView(pair, 2);
      }
      text << ">";
    }
    text << "]";
  }
  if (encrypt_dict_) {
    text << "/Encrypt";
    if (encrypt_objnum_) {
      filewriter_detail::AppendObjNumRef(text, encrypt_objnum_, true);
    } else if (encrypt_dict_->IsIndirect()) {
      filewriter_detail::AppendObjNumRef(text, encrypt_dict_->GetObjNum(), true);
    } else if (!filewriter_detail::AppendEncryptDictText(text, encrypt_dict_)) {
      return false;
    }
  }
  // A full save's table ends at the highest object written (objects left
  // out, such as the old cross-reference streams, do not count).
  KL_UINT32 size = last + (xref_stream ? 2 : 1);
  if (!incremental) {
    size = static_cast<KL_UINT32>(offsets_.size());
    while (size > 1 && offsets_[size - 1] == 0) --size;
  }
  text << "/Size ";
  AppendUnsigned(text, size);
  if (incremental && parser_->GetStartxref() != 0) {
    text << "/Prev ";
    char digits[24];
    int n =
        snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(parser_->GetStartxref()));
    text << CKL_ByteStringView(digits, n);
  }
  if (xref_stream) {
    CPDF_IndirectObjectTable* table = document_->GetObjectTable();
    CKL_BinaryBuf entries;
    text << "/W[0 4 1]/Index[";
    KL_UINT32 count = 0;
    KL_POSITION position = table->GetStartPosition();
    while (position) {
      KL_UINT32 objnum = 0;
      CPDF_Object* object = nullptr;
      table->GetNextAssoc(position, objnum, object);
      if (!object || object->GetObjNum() == CPDF_Object::kDeletedObjNum || !object->IsModified()) {
        continue;
      }
      AppendUnsigned(text, objnum);
      text << " 1 ";
      KL_UINT32 offset = GetObjectOffset(objnum);
      KL_BYTE entry[5] = {static_cast<KL_BYTE>(offset >> 24), static_cast<KL_BYTE>(offset >> 16),
                          static_cast<KL_BYTE>(offset >> 8), static_cast<KL_BYTE>(offset), 0};
      entries.AppendBlock(entry, 5);
      ++count;
    }
    // The stream lists itself too, so that Size is one above the highest
    // number a reader finds listed.
    AppendUnsigned(text, last + 1);
    text << " 1";
    KL_UINT32 self = static_cast<KL_UINT32>(xref_offset_);
    KL_BYTE entry[5] = {static_cast<KL_BYTE>(self >> 24), static_cast<KL_BYTE>(self >> 16),
                        static_cast<KL_BYTE>(self >> 8), static_cast<KL_BYTE>(self), 0};
    entries.AppendBlock(entry, 5);
    ++count;
    text << "]/Length ";
    AppendUnsigned(text, 5 * count);
    text << ">>stream\r\n";
    text.AppendBlock(entries.GetBuffer(), entries.GetSize());
    text << "\r\nendstream\r\nendobj\r\n";
  } else {
    text << ">>";
  }
  text << "\r\nstartxref\r\n";
  AppendUnsigned(text, static_cast<KL_UINT32>(xref_offset_));
  text << "\r\n%%EOF\r\n";
  return true;
}
