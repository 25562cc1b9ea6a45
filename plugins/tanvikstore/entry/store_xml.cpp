#include "plugins/tanvikstore/entry/store_xml.h"

#include <fstream>
#include <iterator>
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
  std::ifstream in(Store_FilePath(path), std::ios::binary);
  if (!in) {
    // Told apart from a file that does not parse, as LoadFile tells it:
    // a missing file is no damaged one.
    document.Clear();
    document.ClearError();
    document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
