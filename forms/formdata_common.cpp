#include "forms/internal/formdata_common.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "base/kl_file.h"
#include "base/kl_stream.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace formdata {

namespace common_detail {

struct ReleaseWriter {
  void operator()(IKL_FileWrite* file) const { file->Release(); }
};
struct ReleaseReader {
  void operator()(IKL_FileRead* file) const { file->Release(); }
};

}  // namespace common_detail

using common_detail::ReleaseReader;
using common_detail::ReleaseWriter;

bool IsExported(const CPDF_Field& field) {
  if (field.GetType() == CPDF_Field::kPushButton) return false;
  const int flags = field.GetFieldFlags();
  if (flags & (kFieldFlagNoExport | kFieldFlagFileSelect)) return false;
  if ((flags & kFieldFlagRequired) && field.GetValue().IsEmpty()) return false;
  return true;
}

std::vector<CPDF_Field*> SelectFields(const CPDF_InteractiveForm& form,
                                      const std::vector<CPDF_Field*>& list, bool include) {
  std::vector<CPDF_Field*> selected;
  const int count = form.CountFields();
  for (int i = 0; i < count; ++i) {
    CPDF_Field* field = form.GetField(i);
    if (!field) continue;
    const bool listed = std::find(list.begin(), list.end(), field) != list.end();
    if (listed != include) continue;
    if (IsExported(*field)) selected.push_back(field);
  }
  return selected;
}

bool IsPassword(const CPDF_Field& field) {
  return field.GetType() == CPDF_Field::kText && (field.GetFieldFlags() & kFieldFlagPassword);
}

CKL_WideString ValueToWrite(const CPDF_Field& field, bool for_submission) {
  if (!for_submission && IsPassword(field)) return {};
  return field.GetValue();
}

bool WriteWholeFile(const CKL_WideString& path, const CKL_ByteString& bytes) {
  if (path.IsEmpty()) return false;
  std::unique_ptr<IKL_FileWrite, ReleaseWriter> file(KL_CreateFileWrite(CKL_WideStringView(path)));
  if (!file) return false;
  if (bytes.GetLength() > 0 &&
      !file->WriteBlock(static_cast<const char*>(bytes), 0, static_cast<size_t>(bytes.GetLength())))
    return false;
  return file->Flush() != 0;
}

bool ReadWholeFile(const CKL_WideString& path, CKL_ByteString& bytes) {
  bytes.Empty();
  if (path.IsEmpty() || !FileExists(path)) return false;
  std::unique_ptr<IKL_FileRead, ReleaseReader> file(KL_CreateFileRead(CKL_WideStringView(path)));
  if (!file) return false;
  const KL_FILESIZE size = file->GetSize();
  if (size < 0 || size > KL_MAX_FILESIZE) return false;
  if (size == 0) return true;
  char* buffer = bytes.GetBuffer(static_cast<int>(size));
  const bool read = file->ReadBlock(buffer, 0, static_cast<size_t>(size)) != 0;
  bytes.ReleaseBuffer(read ? static_cast<int>(size) : 0);
  return read;
}

bool FileExists(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  CKL_WideString native = path;
  native.Replace(u"\\", u"/");
  struct stat info {};
  CKL_ByteString name;
  return KL_SystemFileName(native, &name) && stat(static_cast<const char*>(name), &info) == 0 &&
         S_ISREG(info.st_mode);
}

CKL_ByteString EscapeXMLBytes(const CKL_ByteString& bytes, bool quote) {
  CKL_ByteString out;
  for (int i = 0; i < bytes.GetLength(); ++i) {
    const char c = bytes[i];
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (quote && c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

CKL_ByteString EscapeXML(const CKL_WideString& text, bool quote) {
  return EscapeXMLBytes(text.UTF8Encode(), quote);
}

CPDF_Field* FirstFieldNamed(const CPDF_InteractiveForm& form, const CKL_WideString& name) {
  return form.GetField(0, name);
}

}  // namespace formdata
