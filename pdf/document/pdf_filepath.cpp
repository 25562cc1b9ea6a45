#include "pdf/document/pdf_filepath.h"

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"

namespace filepath_detail {

char16_t SwapSlash(char16_t ch) {
  if (ch == u'/') return u'\\';
  if (ch == u'\\') return u'/';
  return ch;
}

void AppendSwapped(CKL_WideString& out, const CKL_WideStringView& text, int first) {
  for (int i = first; i < text.GetLength(); ++i) out += SwapSlash(text[i]);
}

CKL_WideString LocalText(const CKL_ByteString& bytes) {
  return CKL_WideString::FromLocal(static_cast<const char*>(bytes), bytes.GetLength());
}

// A Windows path is a drive letter with ":\\" or ":/" after it, or a
// network path starting "\\\\". Anything else is a POSIX path, whatever
// colons or backslashes its names hold ("a:b.pdf" is a file name).
bool IsWindowsForm(const CKL_WideStringView& path) {
  const int n = path.GetLength();
  if (n >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/')) {
    const char16_t drive = static_cast<char16_t>(path[0]);
    return (drive >= u'A' && drive <= u'Z') || (drive >= u'a' && drive <= u'z');
  }
  return n >= 2 && path[0] == u'\\' && path[1] == u'\\';
}

// Windows takes "/" as a separator too; spelled as "\\" it converts as one.
CKL_WideString WindowsSeparators(const CKL_WideStringView& path) {
  CKL_WideString out;
  for (int i = 0; i < path.GetLength(); ++i) out += path[i] == u'/' ? u'\\' : path[i];
  return out;
}

}  // namespace filepath_detail

CKL_WideString PDF_FileSpecToWindowsPath(const CKL_WideStringView& spec) {
  CKL_WideString out;
  int n = spec.GetLength();
  if (n >= 3 && spec[0] == u'/' && spec[2] == u'/') {
    out += static_cast<char16_t>(spec[1]);
    out += u':';
    filepath_detail::AppendSwapped(out, spec, 2);
  } else if (n >= 1 && spec[0] == u'/') {
    out += u'\\';
    filepath_detail::AppendSwapped(out, spec, 0);
  } else {
    filepath_detail::AppendSwapped(out, spec, 0);
  }
  return out;
}

CKL_WideString PDF_WindowsPathToFileSpec(const CKL_WideStringView& path) {
  CKL_WideString out;
  int n = path.GetLength();
  if (n >= 2 && path[1] == u':') {
    out += u'/';
    out += static_cast<char16_t>(path[0]);
    if (n < 3 || path[2] != u'\\') out += u'/';
    filepath_detail::AppendSwapped(out, path, 2);
  } else if (n >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    filepath_detail::AppendSwapped(out, path, 1);
  } else {
    filepath_detail::AppendSwapped(out, path, 0);
  }
  return out;
}

CKL_WideString PDF_FileSpecToPath(const CPDF_Object* file_spec) {
  if (!file_spec) return CKL_WideString();
  CKL_WideString text;
  if (const CPDF_Dictionary* dict = file_spec->AsDictionary()) {
    text = dict->GetWideText("UF");
    if (text.IsEmpty()) text = filepath_detail::LocalText(dict->GetString("F"));
    if (dict->GetString("FS") == CKL_ByteStringView("URL")) return text;
    if (text.IsEmpty()) text = filepath_detail::LocalText(dict->GetString("DOS"));
  } else {
    text = filepath_detail::LocalText(file_spec->GetString());
  }
  return PDF_FileSpecTextToPath(text);
}

CKL_WideString PDF_FileSpecTextToPath(const CKL_WideStringView& text) {
  CKL_WideString path;
  for (int i = 0; i < text.GetLength(); ++i) path += text[i] == u'\\' ? u'/' : text[i];
  return path;
}

bool PDF_IsWindowsFormPath(const CKL_WideStringView& path) {
  return filepath_detail::IsWindowsForm(path);
}

void PDF_SetFileSpecPath(CPDF_Object* file_spec, const CKL_WideStringView& path) {
  if (!file_spec) return;
  CKL_WideString spec = filepath_detail::IsWindowsForm(path)
                            ? PDF_WindowsPathToFileSpec(filepath_detail::WindowsSeparators(path))
                            : CKL_WideString(path);
  CKL_ByteString local =
      CKL_ByteString::FromUnicode(static_cast<const char16_t*>(spec), spec.GetLength());
  if (file_spec->IsString()) {
    file_spec->SetString(local);
    return;
  }
  CPDF_Dictionary* dict = file_spec->AsDictionary();
  if (!dict) return;
  dict->PutString("F", local);
  CKL_ByteString text;
  PDF_WideToTextString(text, static_cast<const char16_t*>(spec), spec.GetLength());
  dict->PutString("UF", text);
  dict->Remove("FS");
}
