#include "markup/types/attachment/creader_embeddedfile.h"

#include "base/ckl_datetime.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_filereference.h"

namespace embeddedfilespec_detail {

constexpr char kDefaultDate[] = "00000000000000-00'00'";

CKL_ByteString PDFDateOf(const SYSTEMTIME& time) {
  CKL_DateTime date;
  date.FromSystemTime(time);
  return date.ToPDFDateString();
}

void ReadDate(const CPDF_Dictionary* params, const char* key, SYSTEMTIME& out) {
  // Parsing stops at the first field it cannot read and leaves the rest as
  // they were, so start from the all-zero date rather than from now.
  CKL_DateTime date;
  date.ParsePDFDate(kDefaultDate);
  CKL_ByteString text = params->GetStringDefault(key, CKL_ByteString(kDefaultDate));
  date.ParsePDFDate(text);
  date.ToSystemTime(out);
}

CKL_WideString TextStringOf(const CPDF_Dictionary* dict, const char* key) {
  CKL_WideString text;
  if (dict) PDF_TextStringToWide(text, dict->GetString(key));
  return text;
}

CKL_ByteString TextBytesOf(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

}  // namespace embeddedfilespec_detail

using namespace embeddedfilespec_detail;

CReader_EmbeddedFileSpec::CReader_EmbeddedFileSpec(CPDF_Dictionary* spec) { Attach(spec); }

bool CReader_EmbeddedFileSpec::Attach(CPDF_Dictionary* spec) {
  dict_ = spec;
  stream_ = nullptr;
  return GetStream() != nullptr;
}

KL_UINT32 CReader_EmbeddedFileSpec::Create(CPDF_Document* document) {
  if (!document) return 0;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
  if (!stream_dict) return 0;
  stream_dict->PutName("Type", "EmbeddedFile");
  stream_dict->PutName("Subtype", "text/plain");
  // A stream that cannot be made has already released the dictionary.
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, stream_dict);
  if (!stream) return 0;
  if (!table->AddObject(stream)) {
    stream->Release();
    return 0;
  }
  CPDF_Dictionary* spec = CPDF_Dictionary::Create();
  CPDF_Dictionary* ef = CPDF_Dictionary::Create();
  if (!spec || !ef) {
    if (spec) spec->Release();
    if (ef) ef->Release();
    return 0;
  }
  spec->PutName("Type", "Filespec");
  spec->PutString("Desc", CKL_ByteString());
  ef->PutReference("F", table, stream->GetObjNum());
  spec->Put("EF", ef);
  KL_UINT32 objnum = table->AddObject(spec);
  if (!objnum) {
    spec->Release();
    return 0;
  }
  dict_ = spec;
  stream_ = stream;
  return objnum;
}

CPDF_Stream* CReader_EmbeddedFileSpec::GetStream() {
  if (stream_) return stream_;
  if (!dict_) return nullptr;
  stream_ = CPDF_FileSpec(dict_).GetFileStream();
  return stream_;
}

CPDF_Object* CReader_EmbeddedFileSpec::GetEFDict() const {
  return dict_ ? dict_->GetRawValue("EF") : nullptr;
}

void CReader_EmbeddedFileSpec::SetEFDict(CPDF_Object* ef, CPDF_Document* document) {
  if (!dict_) {
    if (ef && !ef->GetObjNum()) ef->Release();
    return;
  }
  dict_->Put("EF", ef, document ? document->GetObjectTable() : nullptr);
  stream_ = nullptr;
}

CKL_WideString CReader_EmbeddedFileSpec::GetFileName() const {
  if (!dict_) return CKL_WideString();
  if (dict_->HasKey("UF")) return TextStringOf(dict_, "UF");
  if (dict_->HasKey("F")) {
    CKL_ByteString bytes = dict_->GetString("F");
    return CKL_WideString::FromLocal(bytes, bytes.GetLength());
  }
  return CKL_WideString();
}

void CReader_EmbeddedFileSpec::SetUnicodeFileName(const CKL_WideString& name) {
  if (dict_) dict_->PutString("UF", TextBytesOf(name));
}

void CReader_EmbeddedFileSpec::SetFileName(const CKL_ByteString& name) {
  if (dict_) dict_->PutString("F", name);
}

CKL_WideString CReader_EmbeddedFileSpec::GetDescription() const {
  return TextStringOf(dict_, "Desc");
}

void CReader_EmbeddedFileSpec::SetDescription(const CKL_WideString& description) {
  if (dict_) dict_->PutString("Desc", TextBytesOf(description));
}

CPDF_Object* CReader_EmbeddedFileSpec::GetSubtype() {
  CPDF_Stream* stream = GetStream();
  CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  return dict ? dict->GetValue("Subtype") : nullptr;
}

void CReader_EmbeddedFileSpec::SetSubtype(const CKL_ByteString& mime_type) {
  CPDF_Stream* stream = GetStream();
  CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  if (dict) dict->PutName("Subtype", mime_type);
}

void CReader_EmbeddedFileSpec::GetParams(CReader_EmbeddedFileParams& params) {
  params = CReader_EmbeddedFileParams();
  CPDF_Stream* stream = GetStream();
  CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  CPDF_Dictionary* values = dict ? dict->GetDict("Params") : nullptr;
  if (!values) {
    params.size = -1;
    return;
  }
  params.size = values->GetIntegerDefault("Size", 0);
  ReadDate(values, "CreationDate", params.creation_time);
  ReadDate(values, "ModDate", params.modification_time);
  params.checksum = values->GetString("CheckSum");
}

void CReader_EmbeddedFileSpec::SetParams(KL_INT32 size, const SYSTEMTIME& creation,
                                         const SYSTEMTIME& modification,
                                         const CKL_ByteString& checksum) {
  CPDF_Stream* stream = GetStream();
  CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) return;
  CPDF_Dictionary* values = dict->GetDict("Params");
  if (!values) {
    values = CPDF_Dictionary::Create();
    if (!values) return;
    dict->Put("Params", values);
    // Put releases the value when it cannot store it.
    values = dict->GetDict("Params");
    if (!values) return;
  }
  values->PutInteger("Size", size);
  values->PutString("CreationDate", PDFDateOf(creation));
  values->PutString("ModDate", PDFDateOf(modification));
  values->PutString("CheckSum", checksum);
}

bool CReader_EmbeddedFileSpec::IsIndirect(CPDF_Document* document) const {
  return document && dict_ && dict_->GetObjNum() != 0;
}
