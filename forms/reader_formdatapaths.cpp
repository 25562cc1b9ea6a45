#include "forms/reader_formdatapaths.h"

#include <limits.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/objects/document/ireader_document.h"
#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "platform/system/win_file.h"

namespace formdatapaths_detail {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool EqualNoCase(const CKL_WideString& a, const CKL_WideString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

CKL_WideString TrimmedLeft(const CKL_WideString& text) {
  CKL_WideString copy = text;
  copy.TrimLeft();
  return copy;
}

// The full form of the path (the platform's GetFullPathNameW); empty when
// it cannot be made.
CKL_WideString FullPath(const CKL_WideString& path) {
  if (path.IsEmpty()) return {};
  char16_t buffer[MAX_PATH + 1] = {};
  const DWORD length =
      GetFullPathNameW(static_cast<const char16_t*>(path), MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH) return {};
  return CKL_WideString(buffer, static_cast<int>(length));
}

// realpath on the file-name bytes; empty when the path does not exist.
std::string Canonical(const CKL_WideString& path) {
  CKL_ByteString name;
  if (!KL_SystemFileName(path, &name)) return std::string();
  std::unique_ptr<char, decltype(&free)> resolved(realpath(static_cast<const char*>(name), nullptr),
                                                  &free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace formdatapaths_detail

int Reader_FindLastSlash(const CKL_WideString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (formdatapaths_detail::IsSeparator(path[i])) return i;
  return 0;
}

void Reader_SplitPathFolders(const CKL_WideString& path, std::vector<CKL_WideString>& folders) {
  int start = 0;
  for (int i = 0; i <= path.GetLength(); ++i) {
    if (i < path.GetLength() && path[i] != u'/') continue;
    if (i > start) folders.push_back(path.Mid(start, i - start));
    start = i + 1;
  }
}

CKL_WideString Reader_MakeRelativePath(const CKL_WideString& fdf_path,
                                       const CKL_WideString& document_path) {
  using namespace formdatapaths_detail;
  CKL_WideString fdf = TrimmedLeft(fdf_path);
  CKL_WideString doc = TrimmedLeft(document_path);
  if (fdf.IsEmpty() || doc.IsEmpty() || fdf[0] != doc[0]) return document_path;
  fdf.Replace(u"\\", u"/");
  doc.Replace(u"\\", u"/");
  const int fdf_cut = Reader_FindLastSlash(fdf);
  const int doc_cut = Reader_FindLastSlash(doc);
  const CKL_WideString fdf_folder = fdf.Left(fdf_cut);
  const CKL_WideString doc_folder = doc.Left(doc_cut);
  // Without any slash the whole path is the file name.
  const CKL_WideString doc_name = doc_cut == 0 && doc[0] != u'/' ? doc : doc.Mid(doc_cut + 1);
  if (EqualNoCase(fdf_folder, doc_folder)) return doc_name;
  std::vector<CKL_WideString> fdf_parts, doc_parts;
  Reader_SplitPathFolders(fdf_folder, fdf_parts);
  Reader_SplitPathFolders(doc_folder, doc_parts);
  size_t common = 0;
  while (common < fdf_parts.size() && common < doc_parts.size() &&
         EqualNoCase(fdf_parts[common], doc_parts[common]))
    ++common;
  CKL_WideString result;
  for (size_t i = common; i < fdf_parts.size(); ++i) result += u"../";
  for (size_t i = common; i < doc_parts.size(); ++i) result += doc_parts[i] + u"/";
  return result + doc_name;
}

CKL_WideString Reader_GetDocumentFileName(IReader_Document* document) {
  using namespace formdatapaths_detail;
  if (!document) return {};
  CKL_WideString path;
  document->GetFilePath(path, 0);
  const CKL_WideString full = FullPath(path);
  if (full.IsEmpty()) return path;
  const int cut = Reader_FindLastSlash(full);
  return IsSeparator(full[cut]) ? full.Mid(cut + 1) : full;
}

CKL_WideString Reader_ResolvePathInDocumentFolder(const CKL_WideString& path,
                                                  const CKL_WideString& document_path) {
  using namespace formdatapaths_detail;
  if (path.IsEmpty() || document_path.IsEmpty()) return {};
  // A document named relative to the current folder lies in it.
  CKL_WideString document_full = FullPath(document_path);
  if (document_full.IsEmpty()) return {};
  const int cut = Reader_FindLastSlash(document_full);
  if (!IsSeparator(document_full[cut])) return {};
  CKL_WideString folder = document_full.Left(cut + 1);
  folder.Replace(u"\\", u"/");
  // Only a document that is a file on disk has a folder to trust.
  const std::string canonical_folder = Canonical(folder);
  if (canonical_folder.empty()) return {};
  CKL_WideString target = path;
  target.Replace(u"\\", u"/");
  if (target[0] != u'/') target = folder + target;
  const std::string canonical_target = Canonical(target);
  if (canonical_target.empty()) return {};
  std::string prefix = canonical_folder;
  if (prefix.back() != '/') prefix += '/';
  if (canonical_target.compare(0, prefix.size(), prefix) != 0) return {};
  // The very bytes that were checked: a name read as UTF-8 would lose those
  // that are not, and could then name a file outside the folder.
  return KL_WideFileName(
      CKL_ByteStringView(canonical_target.data(), static_cast<int>(canonical_target.size())));
}
