// The mapping tables between Win32's printing vocabulary and IPP's: papers
// (DMPAPER codes, Windows form names, PWG media names and sizes), trays,
// printer states and reasons, job states; and the parsers of PWG media
// names and resolutions.
#ifndef PLATFORM_PRINT_INTERNAL_PRINT_TABLES_H_
#define PLATFORM_PRINT_INTERNAL_PRINT_TABLES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/printer_backend.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_types.h"

namespace plat::print {

struct PaperRow {
  short code;
  int width;  // tenths of a millimetre, portrait
  int length;
  const char16_t* form;
  const char* pwg;
};
std::span<const PaperRow> PaperTable();
const PaperRow* PaperByCode(short code);
// The row whose size equals width x length (hundredths of a millimetre,
// as the sheet stands) within 1 mm; null when none.
const PaperRow* PaperBySize(int width, int length);

// Width and length in hundredths of a millimetre of a PWG 5101.1 name
// ("iso_a4_210x297mm", "oe_photo-l_3.5x5in"). False when the name does not
// end in a size.
bool ParsePwgSize(std::string_view name, int* width, int* length);

// The queue's papers with the codes the layer gives them: table codes by
// size, the rest from DMPAPER_FIRST_QUEUE up in the queue's order.
struct QueuePaper {
  short code;
  std::u16string form;  // the table's form name, else the PWG name
  PrinterMedia media;
};
std::vector<QueuePaper> QueuePapers(const PrinterCaps& caps);

// Trays: DMBIN codes of media-source keywords; keywords outside the table
// get DMBIN_USER and up in the queue's order.
struct QueueBin {
  short code;
  std::string keyword;
};
std::vector<QueueBin> QueueBins(const PrinterCaps& caps);

// PRINTER_STATUS_* bits of an IPP printer state, its reasons and whether
// it accepts jobs.
DWORD PrinterStatusBits(int state, const std::vector<std::string>& reasons, bool accepting);

// JOB_STATUS_* bits of an IPP job state (3 pending ... 9 completed) and its
// reasons.
DWORD JobStatusBits(int state, const std::vector<std::string>& reasons);

// "300dpi", "600x300dpi" (or "dpcm") into dots per inch; false otherwise.
bool ParseResolution(std::string_view text, int* x_dpi, int* y_dpi);

inline std::u16string Utf16(std::string_view utf8) { return Utf8ToUtf16(utf8); }
inline std::string Utf8(std::u16string_view utf16) { return Utf16ToUtf8(utf16); }

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_PRINT_TABLES_H_
