// Small shared services of the bookstore plug-in: its module and folders,
// folder creation and whole-file replacement, the font cache and the item
// cursor, time stamps, text conversions between UTF-8 and UTF-16, the
// check whether a book is open in the reader, and the preparation of a
// window's children for double-buffered painting. The pictures are in
// store_picture.h.
//
// Paths are UTF-16 texts that may use either separator; they become POSIX
// paths (UTF-8, "/") only where a file is touched. The caches (fonts,
// cursor, module handle) are used on the UI thread only; everything else
// keeps no state and may run on the plug-in's workers.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_UTIL_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system/win_types.h"

namespace Json {
class Value;
}

// The module that holds the plug-in's code (looked up from an address
// inside it, once); null when it cannot be found. Also the module whose
// resources the plug-in loads.
HMODULE Store_GetModuleHandle();

// The folder of the host's executable, without a trailing separator.
std::u16string Store_GetProgramFolder();
// The user's bookstore data folder, "<data home>/kelstreader/ebook/" with
// the trailing separator ($XDG_DATA_HOME, else ~/.local/share); empty when
// neither gives a folder. The reader's own helpers name the same folder.
std::u16string Store_GetDataFolder();
// An account name as one path component, by the reader's rule: every "/",
// "\", "%", NUL and control character becomes "%" and two hexadecimal
// digits per UTF-8 byte, a name made only of dots has each dot written
// "%2E", and an empty name is "LocalAccount". Other names are unchanged.
std::u16string Store_AccountFolderName(const std::u16string& account);

// A path is bytes, not text. Its wide form decodes valid UTF-8 and carries
// every other byte as U+DC80..U+DCFF (the host's rule for file names), so
// that Store_FilePath gives the very same bytes back. Never fails.
std::u16string Store_WideFileName(std::string_view bytes);
// The POSIX form of a path: its bytes (carried ones back as they were), "\"
// turned into "/".
std::string Store_FilePath(std::u16string_view path);
bool Store_PathExists(const std::u16string& path);
bool Store_IsFolder(const std::u16string& path);

// Creates every missing folder of the path up to its last separator (a
// folder path must end with one to get the folder itself). Nothing to do
// when the path names an existing folder or file. A folder that cannot be
// made shows "create directory path false!" and ends the walk.
void Store_CreateDirectoryPath(const std::u16string& path);

// Replaces the file with the bytes: they are written to a temporary file
// beside it, which is renamed over the old file only when complete, so a
// failed write leaves the old file as it was. A file that is a symbolic
// link stays one: its target is replaced (a link to a missing name makes
// that file; a loop of links fails). False on failure.
bool Store_ReplaceFile(const std::u16string& path, std::string_view bytes);
// For tests: called before each replacement with the POSIX path and the
// size; the answer is how many bytes are written before the write fails
// (the size for a write that succeeds). Null restores plain writing.
using Store_WriteHook = std::function<size_t(const std::string& path, size_t size)>;
void Store_SetWriteHook(Store_WriteHook hook);

// The cached font of the bookshelf's face. Borrowed: owned by the cache
// until Store_ReleaseCaches.
HFONT Store_GetFont(int height, bool bold, bool underline);
// The plug-in's cursor 1001, loaded once. Borrowed as the fonts.
HCURSOR Store_GetItemCursor();

// A child that takes its background from its parent's memory bitmap.
class IStore_BufferedChild {
 public:
  virtual void SetParentMemoryDC(HDC memory_dc) = 0;

 protected:
  ~IStore_BufferedChild() = default;
};
// For every visible child of the window, in z-order: its rectangle leaves
// the clipping region of dc (so the final copy of the memory bitmap does
// not paint over it), and a buffered child is handed memory_dc.
void Store_PaintTouchButtons(HWND window, HDC dc, HDC memory_dc);

// Frees the fonts, the cursor and the pictures and forgets the module
// handle (the unload procedure).
void Store_ReleaseCaches();

// The local time: "%4d_%02d_%02d %02d_%02d_%02d" for a file name, else
// "%4d/%02d/%02d %02d:%02d:%02d.%03d". Returns out.
std::u16string& Store_FormatTimeStamp(std::u16string& out, bool for_file_name);

// printf-style formatting (the base library's rules, "%s" takes UTF-16)
// into out; an empty or failed format leaves it empty. Returns out.
std::u16string& Store_FormatWide(std::u16string& out, const char16_t* format, ...);

// Text to and from UTF-8 (not for paths: see Store_WideFileName).
std::u16string Store_Utf8ToWide(std::string_view utf8);
std::string Store_WideToUtf8(std::u16string_view text);

// One decoded UTF-8 sequence: one unit, or a surrogate pair.
struct Store_Utf16Char {
  char16_t units[2] = {0, 0};
  int count = 0;
};
// Decodes one sequence: answers the bytes it used, or -1 for no bytes, a
// lead byte 0x80-0xBF, 0xFE or 0xFF, or a sequence cut short. Values above
// U+FFFF give a surrogate pair; values above U+10FFFF and lone surrogates
// give U+FFFD.
int Store_DecodeUtf8Char(Store_Utf16Char* out, const uint8_t* bytes, size_t count);
// Appends the decoded buffer to text; false at the first bad sequence
// (what was appended before it stays).
bool Store_AppendUtf8(std::u16string& text, const uint8_t* bytes, size_t count);
// A member of a JSON object read as UTF-16: when the member exists the
// text is replaced by its value decoded; false when it is absent (text
// untouched), not a scalar, or not UTF-8.
bool Store_ReadJsonString(const Json::Value& object, const char* name, std::u16string& text);

// The decimal number at the start of a text (after blanks and a sign); 0
// when it does not start with one.
double Store_LeadingNumber(std::u16string_view text);
int64_t Store_LeadingInteger(std::u16string_view text);

// Whether the book is open in the reader: a ".pdf" or ".tvf" among the
// reader's documents (paths compared without letter case; closed when
// close is set), an ".epub" or ".txt" by the reader's answer.
bool Store_IsBookOpen(const std::u16string& path, bool close);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_UTIL_H_
