#include "plugins/tanvikstore/entry/store_xml.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "plugins/tanvikstore/entry/store_util.h"

namespace {

// More than the longest step the parser takes past a character.
constexpr size_t kPadding = 16;

}  // namespace

namespace {

bool ParsePadded(TiXmlDocument& document, std::string text, TiXmlEncoding encoding) {
  text.append(kPadding, '\0');
  document.Clear();
  document.Parse(text.c_str(), nullptr, encoding);
  return !document.Error();
}

}  // namespace

bool Store_ParsesAsXml(const std::string& text) {
  TiXmlDocument document;
  return ParsePadded(document, text, TIXML_ENCODING_UTF8) && document.RootElement();
}

bool Store_LoadXmlFile(TiXmlDocument& document, const std::u16string& path,
                       TiXmlEncoding encoding) {
  document.Clear();
  document.ClearError();
  const std::string file = Store_FilePath(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Only a file that is not there (a link to nothing included) is told
    // apart, as LoadFile tells it: that is an empty shelf, where a file
    // that is there but cannot be opened is one the caller keeps aside.
    std::error_code error;
    if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found)
      document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
    return false;
  }
  // Read by read(), which answers a failing read (a folder, an I/O error)
  // with badbit where the buffer's own reads would throw.
  std::string text;
  char chunk[16384];
  while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  // As LoadFile does: line ends become "\n".
  std::string normalised;
  normalised.reserve(text.size() + kPadding);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalised += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalised += text[i];
    }
  }
  return ParsePadded(document, std::move(normalised), encoding);
}
