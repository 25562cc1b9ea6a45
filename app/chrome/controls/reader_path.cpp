#include "app/chrome/controls/reader_path.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/system/win_file.h"

namespace reader_path {

struct Components {
  std::u16string_view drive, folder, title, extension;
};

Components Split(std::u16string_view path) {
  Components parts;
  size_t start = 0;
  if (path.size() >= 2 && path[1] == u':') {
    parts.drive = path.substr(0, 2);
    start = 2;
  }
  size_t title_start = start;
  size_t last_dot = std::u16string_view::npos;
  for (size_t i = start; i < path.size(); ++i) {
    if (path[i] == u'\\' || path[i] == u'/')
      title_start = i + 1;
    else if (path[i] == u'.')
      last_dot = i;
  }
  parts.folder = path.substr(start, title_start - start);
  if (last_dot != std::u16string_view::npos && last_dot >= title_start) {
    parts.title = path.substr(title_start, last_dot - title_start);
    parts.extension = path.substr(last_dot);
  } else {
    parts.title = path.substr(title_start);
  }
  return parts;
}

std::u16string_view Cut(std::u16string_view part, size_t limit) {
  return part.substr(0, std::min(part.size(), limit));
}

CKL_WideString Make(std::u16string_view a, std::u16string_view b = {}) {
  std::u16string joined(Cut(a, kReaderPathComponentSize - 1));
  joined += Cut(b, kReaderPathComponentSize - 1);
  return CKL_WideString(joined.c_str(), static_cast<int>(joined.size()));
}

void Copy(std::u16string_view part, char16_t* out, size_t size) {
  if (!out) return;
  part = Cut(part, size - 1);
  std::copy(part.begin(), part.end(), out);
  out[part.size()] = 0;
}

Components SplitText(const char16_t* path) {
  return path ? Split(std::u16string_view(path)) : Components{};
}

}  // namespace reader_path

void Reader_SplitPath(const CKL_WideString& path, char16_t* drive, char16_t* folder,
                      char16_t* title, char16_t* extension) {
  const reader_path::Components parts =
      reader_path::Split(std::u16string_view(static_cast<const char16_t*>(path), path.GetLength()));
  reader_path::Copy(parts.drive, drive, kReaderPathDriveSize);
  reader_path::Copy(parts.folder, folder, kReaderPathComponentSize);
  reader_path::Copy(parts.title, title, kReaderPathComponentSize);
  reader_path::Copy(parts.extension, extension, kReaderPathComponentSize);
}

CKL_WideString Reader_GetPathDrive(const char16_t* path) {
  return reader_path::Make(reader_path::SplitText(path).drive);
}

CKL_WideString Reader_GetPathFolder(const char16_t* path) {
  const reader_path::Components parts = reader_path::SplitText(path);
  return reader_path::Make(parts.drive, parts.folder);
}

CKL_WideString Reader_GetPathTitle(const char16_t* path) {
  return reader_path::Make(reader_path::SplitText(path).title);
}

CKL_WideString Reader_GetPathExtension(const char16_t* path) {
  return reader_path::Make(reader_path::SplitText(path).extension);
}

CKL_WideString Reader_GetPathFileName(const char16_t* path) {
  const reader_path::Components parts = reader_path::SplitText(path);
  return reader_path::Make(parts.title, parts.extension);
}

CKL_WideString Reader_GetFullPath(const CKL_WideString& path) {
  if (path.IsEmpty()) return path;
  std::u16string buffer(4096, u'\0');
  DWORD length = GetFullPathNameW(path, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetFullPathNameW(path, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  }
  if (length == 0 || length >= buffer.size()) return path;
  return CKL_WideString(buffer.c_str(), static_cast<int>(length));
}

int32_t Reader_EnsureExtension(CKL_WideString& path, const CKL_WideString& extension,
                               int32_t append) {
  const CKL_WideString current = Reader_GetPathExtension(static_cast<const char16_t*>(path));
  if (current.CompareNoCase(static_cast<const char16_t*>(extension)) == 0) return 0;
  if (append) path += extension;
  return 1;
}
