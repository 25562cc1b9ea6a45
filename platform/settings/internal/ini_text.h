// The INI reader's line model, shared by the profile calls and the fuzz
// target.
#ifndef PLATFORM_SETTINGS_INTERNAL_INI_TEXT_H_
#define PLATFORM_SETTINGS_INTERNAL_INI_TEXT_H_

#include <string>
#include <vector>

namespace plat {
namespace profile_detail {

// kUnreadable: a text form marked as one this reader does not decode
// (UTF-32 in either byte order, big-endian UTF-16). Nothing is read from
// such a file and nothing is written to it.
enum class Form { kUtf8, kUtf8Bom, kUtf16, kUnreadable };

// One line of the file: its bytes as they are (ending included) and its
// text for interpretation.
struct Line {
  std::string raw;
  std::u16string text;  // without the line ending
};

struct IniFile {
  Form form = Form::kUtf8;
  std::string ending = "\r\n";
  std::vector<Line> lines;
};

// Splits a file into lines, each keeping its bytes as they are.
IniFile Parse(const std::string& bytes);
// The section a header line opens / a key line's key and value.
bool SectionOf(const Line& line, std::u16string* name);
bool EntryOf(const Line& line, std::u16string* key, std::u16string* value);

}  // namespace profile_detail
}  // namespace plat

#endif  // PLATFORM_SETTINGS_INTERNAL_INI_TEXT_H_
