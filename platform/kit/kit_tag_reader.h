// Reads skin description files: plain text with elements "<Name>content
// </Name>", no attributes and no XML parser. The file's lines are joined
// without separators into one buffer. Reading an element finds the first
// opening tag of that name anywhere in what is left of the buffer, takes its
// content (balanced against nested elements of the same name) trimmed of
// white space, and removes the element, so a second read of the name
// returns the next element. Typed reads answer false ("absent") for a
// missing element or an invalid value, so the caller keeps its default.
//
// Hostile input is expected: the file, names and the buffer are bounded,
// nesting is counted without recursion and every read is linear in the
// buffer.
#ifndef PLATFORM_KIT_KIT_TAG_READER_H_
#define PLATFORM_KIT_KIT_TAG_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_types.h"

class KitTagReader {
 public:
  // Files larger than this do not load (ReadResult::kReadError, error 8,
  // ERROR_NOT_ENOUGH_MEMORY).
  static constexpr size_t kMaxFileSize = 16u << 20;
  // Element names longer than this are never found.
  static constexpr size_t kMaxNameLength = 255;

  KitTagReader() = default;
  // A reader over text that is used as it stands (no line joining).
  explicit KitTagReader(std::string_view buffer) : buffer_(buffer) {}

  enum class ReadResult { kOk, kCannotOpen, kReadError };
  // Replaces the buffer with the file's lines joined without separators
  // (CR and LF removed). On failure the buffer is empty and *error (when
  // given) holds the system error number.
  ReadResult ReadFile(const std::u16string& path, DWORD* error = nullptr);
  void SetBuffer(std::string_view text);
  const std::string& GetBuffer() const { return buffer_; }

  // The trimmed content of the next element `name`, which is removed. False
  // when there is none or its closing tag is missing.
  bool ReadTag(std::string_view name, std::string* value);
  // The next section `name` as a reader over its content (removed here).
  bool ReadSection(std::string_view name, KitTagReader* section);

  // Typed reads of the next element `name`; false leaves *value unchanged.
  // A colour is "r, g, b" (decimal numbers keeping their low 8 bits, white
  // space around each allowed), three sub-elements <R>, <G> and <B>, or one
  // number taken as a raw COLORREF (0x00BBGGRR written in decimal, -1 being
  // "none"); another count of numbers or an <A> sub-element is invalid.
  bool ReadColor(std::string_view name, COLORREF* value);
  // True when the text is "TRUE" in any letter case, false for any other
  // text ("1" included).
  bool ReadBool(std::string_view name, bool* value);
  // A decimal number read like atol: leading white space, an optional
  // sign, digits up to the first other character (none gives 0); values
  // beyond 32 bits saturate.
  bool ReadInt(std::string_view name, int* value);
  bool ReadString(std::string_view name, std::string* value);
  // "left, top, right, bottom": exactly four numbers read as ReadInt does.
  bool ReadRect(std::string_view name, RECT* value);
  // Sub-elements <FaceName>, <Height>, <Weight>, <Italic> and <Underline>
  // (bools as ReadBool) override those fields of *value; absent when none
  // of them is present. Face names are cut to 31 characters.
  bool ReadFont(std::string_view name, LOGFONTW* value);

  // The number rule of ReadInt over one text.
  static int ParseInt(std::string_view text);

 private:
  std::string buffer_;
};

#endif  // PLATFORM_KIT_KIT_TAG_READER_H_
