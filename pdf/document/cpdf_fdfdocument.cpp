#include "pdf/document/cpdf_fdfdocument.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

#include "base/ckl_basicarray.h"
#include "base/ckl_binarybuf.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/pdf_filepath.h"
#include "pdf/document/pdf_objecttext.h"

namespace fdfdocument_detail {

struct ReleaseDeleter {
  void operator()(CPDF_Object* object) const { object->Release(); }
};

// The object number of "n g obj": decimal digits only, 1 up to the highest
// number the object table hands out; 0 for anything else (a sign, a
// fraction, a number that would wrap), which ends the reading.
KL_UINT32 ParseObjectNumber(const CKL_ByteString& word) {
  constexpr KL_UINT64 kLimit = CPDF_Object::kDeletedObjNum - 1;
  KL_UINT64 value = 0;
  for (int i = 0; i < word.GetLength(); ++i) {
    const char ch = word[i];
    if (ch < '0' || ch > '9') return 0;
    value = value * 10 + static_cast<KL_UINT64>(ch - '0');
    if (value > kLimit) return 0;
  }
  return static_cast<KL_UINT32>(value);
}

}  // namespace fdfdocument_detail

CFDF_Document::CFDF_Document() : CPDF_IndirectObjectTable(nullptr) {}

CFDF_Document::~CFDF_Document() {
  // Stream bodies were read into memory while parsing, so no object reads
  // from the reader any more.
  if (owns_reader_) reader_->Release();
}

std::unique_ptr<CFDF_Document> CFDF_Document::CreateNew() {
  std::unique_ptr<CFDF_Document> document(new (std::nothrow) CFDF_Document);
  if (!document) return nullptr;
  CPDF_Dictionary* root = CPDF_Dictionary::Create();
  if (!root) return nullptr;
  CPDF_Dictionary* fdf = CPDF_Dictionary::Create();
  if (!fdf) {
    root->Release();
    return nullptr;
  }
  root->Put("FDF", fdf);
  if (document->AddObject(root) == 0) {
    root->Release();
    return nullptr;
  }
  document->root_ = root;
  return document;
}

std::unique_ptr<CFDF_Document> CFDF_Document::ParseFile(const CKL_ByteStringView& path) {
  IKL_FileRead* reader = KL_CreateFileRead(path);
  return reader ? ParseReader(reader, true) : nullptr;
}

std::unique_ptr<CFDF_Document> CFDF_Document::ParseMemory(const KL_BYTE* buffer, KL_UINT32 size) {
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<KL_BYTE*>(buffer), size, 0);
  return stream ? ParseReader(stream, true) : nullptr;
}

std::unique_ptr<CFDF_Document> CFDF_Document::ParseReader(IKL_FileRead* reader, bool owns_reader) {
  if (!reader) return nullptr;
  std::unique_ptr<CFDF_Document> document(new (std::nothrow) CFDF_Document);
  if (!document) {
    if (owns_reader) reader->Release();
    return nullptr;
  }
  document->reader_ = reader;
  document->owns_reader_ = owns_reader ? 1 : 0;
  document->ReadObjects();
  if (!document->root_) return nullptr;
  return document;
}

void CFDF_Document::ReadObjects() {
  CPDF_ObjectParser parser;
  parser.Attach(reader_, 0);
  while (true) {
    bool is_number = false;
    CKL_ByteString word = parser.ReadWord(is_number);
    if (is_number && !word.IsEmpty()) {
      KL_UINT32 objnum = fdfdocument_detail::ParseObjectNumber(word);
      if (objnum == 0) return;
      parser.ReadWord(is_number);
      if (!is_number) return;
      if (parser.ReadWord(is_number) != CKL_ByteStringView("obj")) return;
      CPDF_Object* object = parser.ReadObject(this, objnum, 0, 0, nullptr);
      if (!object) return;
      if (!PutObjectAt(objnum, object)) {
        object->Release();
        return;
      }
      if (parser.ReadWord(is_number) != CKL_ByteStringView("endobj")) return;
      continue;
    }
    if (word == CKL_ByteStringView("trailer")) {
      std::unique_ptr<CPDF_Object, fdfdocument_detail::ReleaseDeleter> trailer(
          parser.ReadObject(this, 0, 0, 0, nullptr));
      if (trailer && trailer->IsDictionary()) KeepRoot(trailer->AsDictionary());
    }
    return;
  }
}

void CFDF_Document::KeepRoot(const CPDF_Dictionary* trailer) {
  CPDF_Dictionary* root = trailer->GetDict("Root");
  if (!root) return;
  if (root->GetObjNum() != 0) {
    root_ = root;
    return;
  }
  // A Root written inside the trailer dies with it; the document keeps a
  // copy under a number of its own, which is also how it is written back.
  CPDF_Object* copy = root->Clone();
  if (!copy) return;
  if (AddObject(copy) == 0) {
    copy->Release();
    return;
  }
  copy->SetModified(false);
  root_ = copy->AsDictionary();
}

bool CFDF_Document::WriteTo(CKL_ByteTextBuf& text) const {
  if (!root_) return false;
  // Every piece goes into one buffer whose loss is sticky: a piece that
  // could not get memory fails the whole write.
  CKL_ByteTextBuf out;
  out << "%FDF-1.2\r\n";
  KL_UINT32 last = const_cast<CFDF_Document*>(this)->GetLastObjNum();
  // Object-number order, so that the output does not depend on hashing.
  KL_POSITION position = GetStartPosition();
  CKL_ArrayTemplate<KL_UINT32> numbers;
  while (position) {
    KL_UINT32 objnum = 0;
    CPDF_Object* object = nullptr;
    GetNextAssoc(position, objnum, object);
    if (object && object->GetObjNum() != CPDF_Object::kDeletedObjNum && objnum <= last) {
      if (!numbers.Add(objnum)) return false;
    }
  }
  std::sort(numbers.GetData(), numbers.GetData() + numbers.GetSize());
  char digits[KL_I64TOA_BUFFER_SIZE];
  for (KL_INT32 i = 0; i < numbers.GetSize(); ++i) {
    CPDF_Object* object = const_cast<CFDF_Document*>(this)->GetObject(numbers[i]);
    if (!object) continue;
    out << KL_i64toa(numbers[i], digits) << " 0 obj\r\n";
    PDF_AppendObjectText(out, object);
    out << "\r\nendobj\r\n\r\n";
  }
  out << "trailer\r\n<</Root " << KL_i64toa(root_->GetObjNum(), digits) << " 0 R>>\r\n%%EOF\r\n";
  if (out.HasLostData()) return false;
  return text.AppendBlock(out.GetBuffer(), out.GetSize()) != 0;
}

bool CFDF_Document::WriteToFile(IKL_FileWrite* output) const {
  if (!output) return false;
  CKL_ByteTextBuf text;
  if (!WriteTo(text)) return false;
  if (!output->WriteBlock(text.GetBuffer(), static_cast<size_t>(text.GetSize()))) return false;
  return output->Flush() != 0;
}

bool CFDF_Document::SaveFile(const CKL_ByteStringView& path) const {
  if (path.IsEmpty()) return false;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == 0) return false;
  }
  // The text goes to a new file beside the target, which replaces the
  // target only once it is whole: a failed save leaves the old file as it
  // was.
  std::string target(reinterpret_cast<const char*>(path.GetPtr()),
                     static_cast<size_t>(path.GetLength()));
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; the saved file gets the mode the target
  // had, or the ordinary mode of a new file.
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    fchmod(fd, info.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  close(fd);
  IKL_FileWrite* output = KL_CreateFileWrite(CKL_ByteStringView(temp.c_str()));
  bool written = output && WriteToFile(output);
  if (output) output->Release();
  if (written) written = rename(temp.c_str(), target.c_str()) == 0;
  if (!written) unlink(temp.c_str());
  return written;
}

CKL_WideString CFDF_Document::GetTargetPath() const {
  const CPDF_Dictionary* fdf = root_ ? root_->GetDict("FDF") : nullptr;
  if (!fdf) return CKL_WideString();
  const CPDF_Object* target = fdf->GetValue("F");
  if (!target) return CKL_WideString();
  // A string F is read through the FDF dictionary itself, which then
  // answers like a specification dictionary (its F, or a UF beside it).
  return PDF_FileSpecToPath(target->IsString() ? fdf : target);
}
