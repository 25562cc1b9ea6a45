#include "pdf/document/cpdf_fdfdocument.h"

#include <stdlib.h>

#include <algorithm>
#include <new>

#include "base/ckl_basicarray.h"
#include "base/ckl_binarybuf.h"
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
      KL_UINT32 objnum = static_cast<KL_UINT32>(atoll(static_cast<const char*>(word)));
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
      if (trailer && trailer->IsDictionary()) {
        root_ = trailer->AsDictionary()->GetDict("Root");
      }
    }
    return;
  }
}

bool CFDF_Document::WriteTo(CKL_ByteTextBuf& text) const {
  if (!root_) return false;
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
  for (KL_INT32 i = 0; i < numbers.GetSize(); ++i) {
    CPDF_Object* object = const_cast<CFDF_Document*>(this)->GetObject(numbers[i]);
    if (!object) continue;
    out << static_cast<int>(numbers[i]) << " 0 obj\r\n";
    PDF_AppendObjectText(out, object);
    out << "\r\nendobj\r\n\r\n";
  }
  out << "trailer\r\n<</Root " << static_cast<int>(root_->GetObjNum()) << " 0 R>>\r\n%%EOF\r\n";
  int before = text.GetSize();
  if (!text.AppendBlock(out.GetBuffer(), out.GetSize())) return false;
  return text.GetSize() == before + out.GetSize();
}

bool CFDF_Document::WriteToFile(IKL_FileWrite* output) const {
  if (!output) return false;
  CKL_ByteTextBuf text;
  if (!WriteTo(text)) return false;
  if (!output->WriteBlock(text.GetBuffer(), static_cast<size_t>(text.GetSize()))) return false;
  return output->Flush() != 0;
}

bool CFDF_Document::SaveFile(const CKL_ByteStringView& path) const {
  IKL_FileWrite* output = KL_CreateFileWrite(path);
  if (!output) return false;
  bool written = WriteToFile(output);
  output->Release();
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
