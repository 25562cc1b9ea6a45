#include "shell/frame/reader_handover.h"

#include "shell/startup/creader_switchparser.h"

#include <cstring>
#include <string_view>

namespace reader_handover {

constexpr std::u16string_view kUpdaterPrefix = u"Kelst_Updater:";

std::u16string_view View(const CKL_WideString& text) {
  return {static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength())};
}

// The pieces of text that a separator ends; the rest after the last
// separator is dropped.
std::vector<std::u16string_view> Terminated(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::u16string_view::npos;
       end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace reader_handover

CKL_WideString Reader_CopyDataText(const void* data, uint32_t size) {
  if (!data) return {};
  const auto* bytes = static_cast<const unsigned char*>(data);
  const size_t units = size / sizeof(char16_t);
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    // The block need not be aligned for 16-bit reads.
    char16_t unit;
    std::memcpy(&unit, bytes + i * sizeof(char16_t), sizeof unit);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

bool Reader_IsUpdaterNotice(const CKL_WideString& text) {
  const std::u16string_view prefix = reader_handover::kUpdaterPrefix;
  if (text.GetLength() < static_cast<int>(prefix.size())) return false;
  return text.Left(static_cast<int>(prefix.size())).CompareNoCase(prefix.data()) == 0;
}

std::vector<CKL_WideString> Reader_UpdaterNoticeNames(const CKL_WideString& text) {
  std::vector<CKL_WideString> names;
  if (!Reader_IsUpdaterNotice(text)) return names;
  const std::u16string_view rest =
      reader_handover::View(text).substr(reader_handover::kUpdaterPrefix.size());
  for (std::u16string_view name : reader_handover::Terminated(rest, u':'))
    names.emplace_back(name.data(), static_cast<int>(name.size()));
  return names;
}

std::vector<std::u16string> Reader_HandOverArguments(const CKL_WideString& text) {
  std::vector<std::u16string> arguments;
  const std::u16string_view view = reader_handover::View(text);
  if (!view.empty() && view.front() == u'|') return arguments;
  for (std::u16string_view piece : reader_handover::Terminated(view, u'|'))
    arguments.emplace_back(piece);
  return arguments;
}

CKL_WideString Reader_HandOverPath(const CKL_WideString& path,
                                   const std::u16string& sender_folder) {
  if (path.IsEmpty() || path[0] == u'/' || sender_folder.empty()) return path;
  std::u16string joined = sender_folder;
  if (joined.back() != u'/') joined += u'/';
  joined.append(static_cast<const char16_t*>(path), static_cast<size_t>(path.GetLength()));
  return CKL_WideString(joined.c_str(), static_cast<int>(joined.size()));
}

void Reader_ParseHandOverText(const CKL_WideString& text, CReader_SwitchParser& parser) {
  const std::vector<std::u16string> arguments = Reader_HandOverArguments(text);
  std::vector<const char16_t*> argv;
  argv.reserve(arguments.size());
  for (const std::u16string& argument : arguments) argv.push_back(argument.c_str());
  parser.Parse(static_cast<int>(argv.size()), argv.data());
}
