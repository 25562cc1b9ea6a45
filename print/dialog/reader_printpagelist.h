// The print dialog's page range texts: the page list typed by the user
// ("1-5", "2,4,9-12", "10-3"), the from and to boxes, and the page entries
// of the options record built from them.
//
// Page numbers are read up to the first character that is not a digit
// (leading spaces skipped) and saturate at the largest 32-bit value, so an
// enormous number fails the range tests instead of wrapping.
#ifndef PRINT_DIALOG_READER_PRINTPAGELIST_H_
#define PRINT_DIALOG_READER_PRINTPAGELIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CReader_PrintOptions;

// The range kinds of the options record.
namespace print_range {
inline constexpr int32_t kAll = 0;
inline constexpr int32_t kCurrentView = 1;
inline constexpr int32_t kCurrentPage = 2;
inline constexpr int32_t kFromTo = 3;
inline constexpr int32_t kPageList = 4;
}  // namespace print_range

// The number at the start of text; 0 without digits. Never fails.
int32_t Print_ReadPageNumber(std::u16string_view text);

// Kind 3: a non-empty run of digits whose number lies in 1..page_count.
// Kind 4: the page list syntax. Every other kind passes.
bool Print_CheckRangeSyntax(std::u16string_view text, int32_t range_kind, int32_t page_count);

// The pieces of a page list: the non-empty stretches between commas when
// the text passes the syntax check, else the single piece "1-<count>".
std::vector<std::u16string> Print_SplitPageList(std::u16string_view text, int32_t page_count);

// True when the piece names pages that exist: n, or a-b with both ends.
bool Print_IsValidPiece(std::u16string_view piece, int32_t page_count);

// Replaces the pieces by "1-<count>" when any of them is not valid.
void Print_NormalisePieces(std::vector<std::u16string>& pieces, int32_t page_count);

// Deletes every entry of options and appends one per page named by the
// pieces, in piece order: an unknown single page becomes the first page, a
// range with an unknown end the whole document, a descending range counts
// down. A document without pages gets no entries.
void Print_BuildEntriesFromPieces(CReader_PrintOptions& options,
                                  const std::vector<std::u16string>& pieces, int32_t page_count);

// The from box as an index: its number less one, or 0 when that is no
// page. The to box likewise, or the last page.
int32_t Print_FromIndex(std::u16string_view text, int32_t page_count);
int32_t Print_ToIndex(std::u16string_view text, int32_t page_count);

// Deletes every entry and appends the pages from..to, counting down when
// to is smaller. Indices outside the document append nothing.
void Print_BuildEntriesFromTo(CReader_PrintOptions& options, int32_t from, int32_t to,
                              int32_t page_count);

// The page list box's start-up text: the entries' page numbers joined by
// "," when there are entries, else "1-<count>".
std::u16string Print_PageListText(const CReader_PrintOptions& options, bool use_entries,
                                  int32_t page_count);

// The texts of the range controls.
struct CReader_PrintRangeTexts {
  std::u16string pageList;
  std::u16string from;
  std::u16string to;
};

// Rebuilds the entries for a range kind, as its radio does: every page,
// the current page (for the current view or page), from..to, or the page
// list split and built (normalised too when normalise is set, as the page
// list box's change and the reverse box do). Also sets rangeKind and
// previewFirstEntry and previewSheet to 0.
void Print_RebuildEntries(CReader_PrintOptions& options, int32_t range_kind,
                          const CReader_PrintRangeTexts& texts, int32_t current_page,
                          bool normalise);

// The text with spaces trimmed at both ends.
std::u16string_view Print_TrimSpaces(std::u16string_view text);

#endif  // PRINT_DIALOG_READER_PRINTPAGELIST_H_
