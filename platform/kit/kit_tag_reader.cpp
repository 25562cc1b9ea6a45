#include "platform/kit/kit_tag_reader.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace kit_tag_reader_detail {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Whether buffer[at] starts the tag "<name>" (close: "</name>").
bool TagAt(const std::string& buffer, size_t at, std::string_view name, bool close) {
  size_t p = at + 1;
  if (close) {
    if (p >= buffer.size() || buffer[p] != '/') return false;
    ++p;
  }
  return buffer.size() - p > name.size() && buffer.compare(p, name.size(), name) == 0 &&
         buffer[p + name.size()] == '>';
}

std::vector<std::string_view> SplitCommas(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t comma = s.find(',');
    parts.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    s.remove_prefix(comma + 1);
  }
}

}  // namespace kit_tag_reader_detail

using namespace kit_tag_reader_detail;

KitTagReader::ReadResult KitTagReader::ReadFile(const std::u16string& path, DWORD* error) {
  buffer_.clear();
  auto fail = [&](ReadResult result, DWORD code) {
    buffer_.clear();
    if (error) *error = code;
    return result;
  };
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(ReadResult::kCannotOpen, GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    return fail(ReadResult::kReadError, code);
  }
  if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > kMaxFileSize) {
    CloseHandle(file);
    return fail(ReadResult::kReadError, ERROR_NOT_ENOUGH_MEMORY);
  }
  std::string raw(static_cast<size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  const BOOL ok =
      raw.empty() || ::ReadFile(file, raw.data(), static_cast<DWORD>(raw.size()), &got, nullptr);
  const DWORD code = ok ? 0 : GetLastError();
  CloseHandle(file);
  if (!ok) return fail(ReadResult::kReadError, code);
  raw.resize(std::min<size_t>(got, raw.size()));
  // The lines joined without their separators.
  raw.erase(std::remove_if(raw.begin(), raw.end(), [](char c) { return c == '\n' || c == '\r'; }),
            raw.end());
  buffer_ = std::move(raw);
  if (error) *error = 0;
  return ReadResult::kOk;
}

void KitTagReader::SetBuffer(std::string_view text) { buffer_.assign(text); }

bool KitTagReader::ReadTag(std::string_view name, std::string* value) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  std::string open;
  open.reserve(name.size() + 2);
  open.append("<").append(name).append(">");
  const size_t start = buffer_.find(open);
  if (start == std::string::npos) return false;
  const size_t content = start + open.size();
  // Balanced against nested elements of the same name, counted as we go:
  // each '<' is looked at once, so a read is linear in the buffer.
  size_t depth = 1;
  size_t at = content;
  for (;;) {
    at = buffer_.find('<', at);
    if (at == std::string::npos) return false;
    if (TagAt(buffer_, at, name, false)) {
      ++depth;
      at += open.size();
    } else if (TagAt(buffer_, at, name, true)) {
      if (--depth == 0) break;
      at += open.size() + 1;
    } else {
      ++at;
    }
  }
  if (value) value->assign(Trim(std::string_view(buffer_).substr(content, at - content)));
  buffer_.erase(start, at + open.size() + 1 - start);
  return true;
}

bool KitTagReader::ReadSection(std::string_view name, KitTagReader* section) {
  std::string content;
  if (!ReadTag(name, &content)) return false;
  if (section) section->buffer_ = std::move(content);
  return true;
}

int KitTagReader::ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-v);
  return static_cast<int>(std::min<int64_t>(v, INT_MAX));
}

bool KitTagReader::ReadColor(std::string_view name, COLORREF* value) {
  std::string text;
  if (!ReadTag(name, &text)) return false;
  if (text.find('<') != std::string::npos) {
    KitTagReader parts(text);
    int r = 0, g = 0, b = 0;
    if (!parts.ReadInt("R", &r) || !parts.ReadInt("G", &g) || !parts.ReadInt("B", &b)) return false;
    if (parts.ReadTag("A", nullptr)) return false;
    if (value) *value = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
    return true;
  }
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() == 1) {
    if (value) *value = static_cast<COLORREF>(ParseInt(parts[0]));
    return true;
  }
  if (parts.size() != 3) return false;
  if (value)
    *value = RGB(ParseInt(parts[0]) & 0xFF, ParseInt(parts[1]) & 0xFF, ParseInt(parts[2]) & 0xFF);
  return true;
}

bool KitTagReader::ReadBool(std::string_view name, bool* value) {
  std::string text;
  if (!ReadTag(name, &text)) return false;
  const bool is_true = text.size() == 4 && (text[0] | 0x20) == 't' && (text[1] | 0x20) == 'r' &&
                       (text[2] | 0x20) == 'u' && (text[3] | 0x20) == 'e';
  if (value) *value = is_true;
  return true;
}

bool KitTagReader::ReadInt(std::string_view name, int* value) {
  std::string text;
  if (!ReadTag(name, &text)) return false;
  if (value) *value = ParseInt(text);
  return true;
}

bool KitTagReader::ReadString(std::string_view name, std::string* value) {
  return ReadTag(name, value);
}

bool KitTagReader::ReadRect(std::string_view name, RECT* value) {
  std::string text;
  if (!ReadTag(name, &text)) return false;
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() != 4) return false;
  if (value)
    *value = RECT{ParseInt(parts[0]), ParseInt(parts[1]), ParseInt(parts[2]), ParseInt(parts[3])};
  return true;
}

bool KitTagReader::ReadFont(std::string_view name, LOGFONTW* value) {
  std::string text;
  if (!ReadTag(name, &text)) return false;
  KitTagReader parts(text);
  LOGFONTW font = value ? *value : LOGFONTW{};
  bool any = false;
  std::string face;
  if (parts.ReadString("FaceName", &face)) {
    any = true;
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    // ASCII names are copied as they are; other bytes are not characters
    // of any face name we could map and end the name.
    for (size_t i = 0; i < face.size() && i < 31; ++i) {
      if (static_cast<unsigned char>(face[i]) >= 0x80) break;
      font.lfFaceName[i] = static_cast<char16_t>(face[i]);
    }
  }
  int n = 0;
  if (parts.ReadInt("Height", &n)) {
    any = true;
    font.lfHeight = n;
  }
  if (parts.ReadInt("Weight", &n)) {
    any = true;
    font.lfWeight = n;
  }
  bool flag = false;
  if (parts.ReadBool("Italic", &flag)) {
    any = true;
    font.lfItalic = flag ? 1 : 0;
  }
  if (parts.ReadBool("Underline", &flag)) {
    any = true;
    font.lfUnderline = flag ? 1 : 0;
  }
  if (!any) return false;
  if (value) *value = font;
  return true;
}
