#include "media/core/media_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "base/kl_file.h"
#include "pdf/document/cpdf_array.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"

namespace media_files {
namespace {

// A wide file name's bytes, those that are not UTF-8 carried in it; a name
// with another unpaired surrogate, which the system never gives, as its
// UTF-8 text.
std::string SystemName(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) bytes = path.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::u16string_view View(const CKL_WideString& text) {
  return {static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength())};
}

CKL_WideString Wide(std::u16string_view text) {
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsAsciiAlnum(std::string_view text) {
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

struct TypeRow {
  std::string_view type;
  std::string_view extension;
};
constexpr TypeRow kTypeExtensions[] = {
    {"application/x-shockwave-flash", "swf"},
    {"application/futuresplash", "spl"},
    {"audio/basic", "au"},
    {"video/quicktime", "mov"},
    {"audio/x-pn-realaudio", "ram"},
    {"application/sdp", "sdp"},
    {"application/smil", "smi"},
    {"application/x-rtsp", "rtsp"},
    {"audio/vnd.qcelp", "qcp"},
    {"application/vnd.rn-realmedia", "rm"},
    {"application/vnd.rn-realmedia-secure", "rms"},
    {"application/vnd.rn-rn_music_package", "rmp"},
    {"audio/scpls", "pls"},
    {"audio/vnd.rn-realaudio", "ra"},
    {"audio/mpeg", "mp3"},
    {"audio/x-mpeg", "mp3"},
    {"video/x-mpeg", "mps"},
};

CKL_WideString TempFolder() {
  char16_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return CKL_WideString();
  return CKL_WideString(buffer, static_cast<int>(length));
}

}  // namespace
}  // namespace media_files

CKL_WideString Media_MakeUniqueFileName(const CKL_WideString& folder,
                                        const CKL_WideString& extension) {
  const std::string prefix = media_files::SystemName(folder);
  const std::string ext(extension.UTF8Encode());
  for (unsigned counter = 0;; ++counter) {
    char hex[9];
    std::snprintf(hex, sizeof(hex), "%08x", counter);
    const std::string name = prefix + hex + "." + ext;
    CKL_WideString wide =
        KL_WideFileName(CKL_ByteStringView(name.data(), static_cast<int>(name.size())));
    if (GetFileAttributesW(wide) == INVALID_FILE_ATTRIBUTES) return wide;
    if (counter == 0xFFFFFFFFu) return wide;  // every name taken: the last one
  }
}

CKL_WideString Media_MakeTempFilePath(const CKL_WideString& extension) {
  return Media_MakeUniqueFileName(media_files::TempFolder(), extension);
}

CKL_WideString Media_ExtensionForContentType(const CKL_ByteString& content_type) {
  const std::string_view type(static_cast<const char*>(content_type),
                              static_cast<size_t>(content_type.GetLength()));
  for (const auto& row : media_files::kTypeExtensions) {
    if (row.type == type)
      return CKL_WideString::FromUTF8(row.extension.data(), row.extension.size());
  }
  std::string_view extension;
  if (type.find("mpegurl") != std::string_view::npos) {
    extension = "m3u";
  } else if (type.find("msvideo") != std::string_view::npos) {
    extension = "avi";
  } else if (type.find("mpeg3") != std::string_view::npos) {
    extension = "mp3";
  } else if (size_t dash = type.rfind('-'); dash != std::string_view::npos) {
    extension = type.substr(dash + 1);
  } else if (size_t slash = type.rfind('/'); slash != std::string_view::npos) {
    extension = type.substr(slash + 1);
  }
  // The type comes from the document: an extension with separators or dots
  // would move the written file out of the private folder.
  if (!media_files::IsAsciiAlnum(extension)) return CKL_WideString();
  return CKL_WideString::FromUTF8(extension.data(), static_cast<int>(extension.size()));
}

CKL_WideString Media_MakeTempPathForContentType(const CKL_ByteString& content_type) {
  return Media_MakeTempFilePath(Media_ExtensionForContentType(content_type));
}

int Media_CreateFileExclusive(const CKL_WideString& path) {
  if (path.IsEmpty()) return -1;
  CKL_ByteString native;
  if (!KL_SystemFileName(path, &native)) return -1;
  return ::open(native, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

int Media_IsURL(const CKL_WideString& text) {
  const std::u16string_view view = media_files::View(text);
  for (std::u16string_view scheme : {u"http://", u"https://", u"ftp://", u"mms://"}) {
    if (media_files::StartsWithNoCase(view, scheme)) return 1;
  }
  return 0;
}

bool Media_IsAbsolutePath(const CKL_WideString& path) {
  const std::u16string_view view = media_files::View(path);
  if (view.empty()) return false;
  if (media_files::IsSeparator(view[0])) return true;
  const char16_t drive = media_files::Lower(view[0]);
  return view.size() >= 3 && drive >= u'a' && drive <= u'z' && view[1] == u':' &&
         media_files::IsSeparator(view[2]);
}

void Media_SplitFolder(const CKL_WideString& path, CKL_WideString& folder, CKL_WideString& name) {
  const std::u16string_view view = media_files::View(path);
  const size_t last = view.find_last_of(u"/\\");
  if (last == std::u16string_view::npos) {
    folder = CKL_WideString();
    name = path;
    return;
  }
  folder = media_files::Wide(view.substr(0, last + 1));
  name = media_files::Wide(view.substr(last + 1));
}

bool Media_IsFileLocation(const CKL_WideString& location) {
  if (Media_IsURL(location) || location.Find(u"://") >= 0) return false;
  return location.Find(u'\\') >= 0 || location.Find(u'/') >= 0;
}

CKL_WideString Media_ResolveRelativePathFrom(const CKL_WideString& document_path,
                                             const CKL_WideString& path) {
  if (document_path.IsEmpty() || path.Find(u"//") >= 0 || Media_IsAbsolutePath(path)) return path;
  // A drive-relative "D:a.avi" is not ours to resolve either.
  if (path.GetLength() >= 2 && path[1] == u':') return path;
  CKL_WideString folder_text, name;
  Media_SplitFolder(document_path, folder_text, name);
  std::u16string folder(media_files::View(folder_text));
  std::u16string_view rest = media_files::View(path);
  for (;;) {
    if (rest.size() >= 2 && rest[0] == u'.' && media_files::IsSeparator(rest[1])) {
      rest.remove_prefix(2);
    }
    if (rest.size() < 3 || rest[0] != u'.' || rest[1] != u'.' ||
        !media_files::IsSeparator(rest[2])) {
      break;
    }
    rest.remove_prefix(3);
    // Take the last folder off, keeping the root.
    if (folder.size() > 1) {
      const size_t previous = folder.find_last_of(u"/\\", folder.size() - 2);
      if (previous != std::u16string::npos) folder.resize(previous + 1);
    }
  }
  std::u16string result = folder + std::u16string(rest);
  if (!folder.empty() && folder[0] == u'/') {
    // A POSIX document folder: the stored separators become ours.
    for (char16_t& c : result) {
      if (c == u'\\') c = u'/';
    }
  }
  return media_files::Wide(result);
}

CReader_MediaColor Media_ParseColor(const CPDF_Array* array) {
  CReader_MediaColor color;
  if (!array) return color;
  const int count = array->GetCount();
  if (count != 1 && count != 3 && count != 4) return color;
  color.kind = count == 1   ? CReader_MediaColor::kGray
               : count == 3 ? CReader_MediaColor::kRGB
                            : CReader_MediaColor::kCMYK;
  for (int i = 0; i < count; ++i) color.components[i] = array->GetNumber(i);
  return color;
}
