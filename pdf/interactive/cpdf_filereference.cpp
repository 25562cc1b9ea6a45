#include "pdf/interactive/cpdf_filereference.h"

#include "base/ckl_bytestring.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_filepath.h"
#include "pdf/document/pdf_textstring.h"

namespace filespec_detail {

CKL_WideString FromLocalBytes(const CKL_ByteString& bytes) {
  return CKL_WideString::FromLocal(static_cast<const char*>(bytes), bytes.GetLength());
}

// A path handed in, in the PDF form of this system: POSIX text stays as it
// is; a Windows path ("/" counting as a separator) is encoded.
CKL_WideString PathToPDFForm(const CKL_WideString& path) {
  if (!PDF_IsWindowsFormPath(path)) return path;
  CKL_WideString windows;
  for (int i = 0; i < path.GetLength(); ++i) windows += path[i] == u'/' ? u'\\' : path[i];
  return PDF_EncodeFileName(windows);
}

bool IsPathSeparator(char16_t ch) { return ch == u'/' || ch == u':' || ch == u'\\'; }

bool CarriesBytes(const CKL_WideStringView& name) {
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] >= 0xDC80 && name[i] <= 0xDCFF &&
        (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF))
      return true;
  }
  return false;
}

// The "F" bytes of a name. A name that carries a file name's bytes that are
// not UTF-8 gets them back where the system code page is UTF-8, so that the
// file keeps its own name; its text form ("UF") can only show U+FFFD.
CKL_ByteString FileSpecBytes(const CKL_WideString& value) {
  CKL_ByteString bytes;
  if (KL_GetSystemCodePage() == KL_CODEPAGE_UTF8 && CarriesBytes(value) &&
      KL_SystemFileName(value, &bytes))
    return bytes;
  return CKL_ByteString::FromUnicode(value);
}

// The name "UF" and "F" give together: "F" holds the bytes of a file name
// whose text in "UF" shows U+FFFD for them, as written above.
CKL_WideString NameOfBoth(const CKL_WideString& text, const CKL_ByteString& bytes) {
  if (KL_GetSystemCodePage() != KL_CODEPAGE_UTF8 || text.Find(u'\xFFFD') < 0) return text;
  const CKL_WideString carried = KL_WideFileName(bytes);
  return KL_DisplayFileName(carried) == text ? carried : text;
}

}  // namespace filespec_detail

CKL_WideString PDF_ChangeSlashToPlatform(const CKL_WideStringView& text, int first) {
  CKL_WideString out;
  for (int i = first; i < text.GetLength(); ++i) out += text[i] == u'/' ? u'\\' : text[i];
  return out;
}

CKL_WideString PDF_ChangeSlashToPDF(const CKL_WideStringView& text, int first) {
  CKL_WideString out;
  for (int i = first; i < text.GetLength(); ++i)
    out += (text[i] == u'\\' || text[i] == u':') ? u'/' : text[i];
  return out;
}

CKL_WideString PDF_DecodeFileName(const CKL_WideStringView& text) {
  const int length = text.GetLength();
  // One character is mapped like any other text; the rules below look at
  // the second and third characters.
  if (length <= 1) return PDF_ChangeSlashToPlatform(text);
  if (text[0] != u'/') return PDF_ChangeSlashToPlatform(text);
  if (text[1] == u'/') return PDF_ChangeSlashToPlatform(text, 1);
  if (length > 2 && text[2] == u'/') {
    CKL_WideString out(static_cast<char16_t>(text[1]));
    out += u':';
    out += PDF_ChangeSlashToPlatform(text, 2);
    return out;
  }
  CKL_WideString out(u'\\');
  out += PDF_ChangeSlashToPlatform(text);
  return out;
}

CKL_WideString PDF_EncodeFileName(const CKL_WideStringView& text) {
  const int length = text.GetLength();
  if (length <= 1) return PDF_ChangeSlashToPDF(text);
  if (text[1] == u':') {
    CKL_WideString out(u'/');
    out += static_cast<char16_t>(text[0]);
    if (length < 3 || text[2] != u'\\') out += u'/';
    out += PDF_ChangeSlashToPDF(text, 2);
    return out;
  }
  if (text[0] == u'\\' && text[1] == u'\\') return PDF_ChangeSlashToPDF(text, 1);
  if (text[0] == u'\\') {
    CKL_WideString out(u'/');
    out += PDF_ChangeSlashToPDF(text);
    return out;
  }
  return PDF_ChangeSlashToPDF(text);
}

void PDF_SetFileSpecString(CPDF_Object* object, const CKL_WideString& value) {
  if (!object) return;
  const CKL_ByteString local = filespec_detail::FileSpecBytes(value);
  if (object->IsString()) {
    object->SetString(local);
    return;
  }
  CPDF_Dictionary* dict = object->AsDictionary();
  if (!dict) return;
  dict->PutString("F", local);
  CKL_ByteString text;
  PDF_WideToTextString(text, static_cast<const char16_t*>(value), value.GetLength());
  dict->PutString("UF", text);
}

CPDF_FileSpec::CPDF_FileSpec() : object_(nullptr) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return;
  dict->PutName("Type", "Filespec");
  object_ = dict;
}

bool CPDF_FileSpec::GetFileName(CKL_WideString& name) const {
  name.Empty();
  if (!object_) return false;
  if (const CPDF_Dictionary* dict = object_->AsDictionary()) {
    name = filespec_detail::NameOfBoth(dict->GetWideText("UF"), dict->GetString("F"));
    if (name.IsEmpty()) name = filespec_detail::FromLocalBytes(dict->GetString("F"));
    if (dict->GetString("FS") == CKL_ByteStringView("URL")) return true;
    if (name.IsEmpty()) {
      static const char* const kPlatformKeys[] = {"DOS", "Mac", "Unix"};
      bool found = false;
      for (const char* key : kPlatformKeys) {
        if (dict->HasKey(key)) {
          name = filespec_detail::FromLocalBytes(dict->GetString(key));
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
  } else {
    name = filespec_detail::FromLocalBytes(object_->GetString());
  }
  name = PDF_FileSpecTextToPath(name);
  return true;
}

bool CPDF_FileSpec::IsURL() const {
  const CPDF_Dictionary* dict = object_ ? object_->AsDictionary() : nullptr;
  return dict && dict->GetString("FS") == CKL_ByteStringView("URL");
}

CPDF_Stream* CPDF_FileSpec::GetFileStream() const {
  if (!object_) return nullptr;
  if (CPDF_Stream* stream = object_->AsStream()) return stream;
  const CPDF_Dictionary* dict = object_->AsDictionary();
  const CPDF_Dictionary* files = dict ? dict->GetDict("EF") : nullptr;
  if (!files) return nullptr;
  // An "EF" may hold the stream under "UF" alone.
  CPDF_Stream* stream = files->GetStream("F");
  return stream ? stream : files->GetStream("UF");
}

void CPDF_FileSpec::SetFileName(const CKL_WideString& name, bool url) {
  if (!object_) return;
  if (url) {
    if (CPDF_Dictionary* dict = object_->AsDictionary()) dict->PutName("FS", "URL");
    PDF_SetFileSpecString(object_, name);
    return;
  }
  PDF_SetFileSpecString(object_, filespec_detail::PathToPDFForm(name));
}

void CPDF_FileSpec::SetEmbeddedFile(CPDF_Document* document, IKL_FileRead* file,
                                    const CKL_WideString& path) {
  if (!object_ || !document || !file) return;
  int start = path.GetLength();
  while (start > 0 && !filespec_detail::IsPathSeparator(path[start - 1])) --start;
  CKL_WideString base = path.Mid(start);
  base.TrimLeft();
  base.TrimRight();
  if (base.IsEmpty()) base = u"Embedded File";
  PDF_SetFileSpecString(object_, filespec_detail::PathToPDFForm(base));

  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
  if (!stream) return;
  stream->ResetWithFileReader(file, nullptr);
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 objnum = table->AddObject(stream);
  if (!objnum) {
    stream->Release();
    return;
  }
  if (object_->IsStream()) {
    object_ = stream;
    return;
  }
  CPDF_Dictionary* dict = object_->AsDictionary();
  if (!dict) return;
  CPDF_Dictionary* files = dict->GetDict("EF");
  if (!files) {
    files = CPDF_Dictionary::Create();
    if (!files) return;
    dict->Put("EF", files);
    files = dict->GetDict("EF");
    if (!files) return;
  }
  files->PutReference("F", table, objnum);
}
