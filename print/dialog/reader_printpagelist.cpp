#include "print/dialog/reader_printpagelist.h"

#include <limits>
#include <memory>
#include <string>

#include "print/job/creader_printoptions.h"

namespace reader_printpagelist {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string WholeDocument(int32_t page_count) {
  std::u16string piece = u"1-";
  for (char c : std::to_string(page_count)) piece += static_cast<char16_t>(c);
  return piece;
}

void AppendEntry(CReader_PrintOptions& options, int32_t index) {
  options.pageEntries.emplace_back(index);
}

bool InDocument(int32_t index, int32_t page_count) { return index >= 0 && index < page_count; }

void AppendRange(CReader_PrintOptions& options, int32_t from, int32_t to, int32_t page_count) {
  if (!InDocument(from, page_count) || !InDocument(to, page_count)) return;
  const int32_t step = to < from ? -1 : 1;
  // A whole document of 100,000 pages is one range: the entries are made
  // in one go (the list grows geometrically over several ranges) and then
  // numbered, instead of appended one by one.
  const size_t count = static_cast<size_t>(to < from ? from - to : to - from) + 1;
  const size_t start = options.pageEntries.size();
  options.pageEntries.resize(start + count, CReader_PrintPageEntry(from));
  CReader_PrintPageEntry* entry = options.pageEntries.data() + start;
  for (int32_t index = from;; index += step, ++entry) {
    entry->pageIndex = index;
    if (index == to) break;
  }
}

// Writes number in decimal at out and returns the end of what it wrote.
char16_t* WriteNumber(char16_t* out, int64_t number) {
  uint64_t magnitude =
      number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  if (number < 0) *out++ = u'-';
  size_t length = 1;
  for (uint64_t rest = magnitude / 10; rest != 0; rest /= 10) ++length;
  char16_t* const end = out + length;
  for (char16_t* at = end; at != out; magnitude /= 10)
    *--at = static_cast<char16_t>(u'0' + magnitude % 10);
  return end;
}

}  // namespace reader_printpagelist

int32_t Print_ReadPageNumber(std::u16string_view text) {
  using reader_printpagelist::IsDigit;
  size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - u'0');
    if (value > kMax) value = kMax;
  }
  return static_cast<int32_t>(value);
}

bool Print_CheckRangeSyntax(std::u16string_view text, int32_t range_kind, int32_t page_count) {
  using reader_printpagelist::IsDigit;
  if (range_kind == print_range::kFromTo) {
    if (text.empty()) return false;
    for (char16_t c : text) {
      if (!IsDigit(c)) return false;
    }
    const int32_t n = Print_ReadPageNumber(text);
    return n >= 1 && n <= page_count;
  }
  if (range_kind != print_range::kPageList) return true;
  if (text.empty() || text.front() == u'-' || text.front() == u',' || text.back() == u'-') {
    return false;
  }
  auto digit_or_space = [](char16_t c) { return IsDigit(c) || c == u' '; };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsDigit(c) || c == u' ') continue;
    if (c != u',' && c != u'-') return false;
    if (i == 0 || i + 1 == text.size()) continue;
    if (!digit_or_space(text[i - 1]) || !digit_or_space(text[i + 1])) return false;
  }
  return true;
}

std::vector<std::u16string> Print_SplitPageList(std::u16string_view text, int32_t page_count) {
  if (!Print_CheckRangeSyntax(text, print_range::kPageList, page_count)) {
    return {reader_printpagelist::WholeDocument(page_count)};
  }
  std::vector<std::u16string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(u',', start);
    if (comma == std::u16string_view::npos) comma = text.size();
    if (comma > start) pieces.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

bool Print_IsValidPiece(std::u16string_view piece, int32_t page_count) {
  const size_t dash = piece.find(u'-');
  if (dash == std::u16string_view::npos) {
    const int32_t n = Print_ReadPageNumber(piece);
    return n >= 1 && n <= page_count;
  }
  const int32_t a = Print_ReadPageNumber(piece.substr(0, dash));
  const int32_t b = Print_ReadPageNumber(piece.substr(dash + 1));
  return a >= 1 && b >= 1 && a <= page_count && b <= page_count;
}

void Print_NormalisePieces(std::vector<std::u16string>& pieces, int32_t page_count) {
  for (const std::u16string& piece : pieces) {
    if (!Print_IsValidPiece(piece, page_count)) {
      pieces.assign(1, reader_printpagelist::WholeDocument(page_count));
      return;
    }
  }
}

void Print_BuildEntriesFromPieces(CReader_PrintOptions& options,
                                  const std::vector<std::u16string>& pieces, int32_t page_count) {
  using reader_printpagelist::InDocument;
  options.pageEntries.clear();
  if (page_count <= 0) return;
  for (const std::u16string& text : pieces) {
    const std::u16string_view piece(text);
    const size_t dash = piece.find(u'-');
    if (dash == std::u16string_view::npos) {
      const int32_t index = Print_ReadPageNumber(piece) - 1;
      reader_printpagelist::AppendEntry(options, InDocument(index, page_count) ? index : 0);
      continue;
    }
    int32_t first = Print_ReadPageNumber(piece.substr(0, dash)) - 1;
    int32_t last = Print_ReadPageNumber(piece.substr(dash + 1)) - 1;
    if (!InDocument(first, page_count) || !InDocument(last, page_count)) {
      first = 0;
      last = page_count - 1;
    }
    reader_printpagelist::AppendRange(options, first, last, page_count);
  }
}

int32_t Print_FromIndex(std::u16string_view text, int32_t page_count) {
  const int32_t index = Print_ReadPageNumber(text) - 1;
  return reader_printpagelist::InDocument(index, page_count) ? index : 0;
}

int32_t Print_ToIndex(std::u16string_view text, int32_t page_count) {
  const int32_t index = Print_ReadPageNumber(text) - 1;
  return reader_printpagelist::InDocument(index, page_count) ? index : page_count - 1;
}

void Print_BuildEntriesFromTo(CReader_PrintOptions& options, int32_t from, int32_t to,
                              int32_t page_count) {
  options.pageEntries.clear();
  reader_printpagelist::AppendRange(options, from, to, page_count);
}

std::u16string Print_PageListText(const CReader_PrintOptions& options, bool use_entries,
                                  int32_t page_count) {
  if (!use_entries || options.pageEntries.empty()) {
    return reader_printpagelist::WholeDocument(page_count);
  }
  // A page number has at most 11 characters with its sign, 12 with its
  // comma: the text of a long document (up to some 800,000 numbers) is
  // written into one buffer of that bound and copied out once.
  const size_t bound = options.pageEntries.size() * 12;
  const auto buffer = std::make_unique_for_overwrite<char16_t[]>(bound);
  char16_t* at = buffer.get();
  for (const auto& entry : options.pageEntries) {
    if (at != buffer.get()) *at++ = u',';
    at = reader_printpagelist::WriteNumber(at, int64_t{entry.pageIndex} + 1);
  }
  return std::u16string(buffer.get(), static_cast<size_t>(at - buffer.get()));
}

std::u16string_view Print_TrimSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

void Print_RebuildEntries(CReader_PrintOptions& options, int32_t range_kind,
                          const CReader_PrintRangeTexts& texts, int32_t current_page,
                          bool normalise) {
  const int32_t count = options.pageCount;
  options.rangeKind = range_kind;
  options.previewFirstEntry = 0;
  options.previewSheet = 0;
  switch (range_kind) {
    case print_range::kCurrentView:
    case print_range::kCurrentPage:
      options.pageEntries.clear();
      if (reader_printpagelist::InDocument(current_page, count)) {
        reader_printpagelist::AppendEntry(options, current_page);
      }
      break;
    case print_range::kFromTo:
      Print_BuildEntriesFromTo(options, Print_FromIndex(texts.from, count),
                               Print_ToIndex(texts.to, count), count);
      break;
    case print_range::kPageList: {
      std::vector<std::u16string> pieces = Print_SplitPageList(texts.pageList, count);
      if (normalise) Print_NormalisePieces(pieces, count);
      Print_BuildEntriesFromPieces(options, pieces, count);
      break;
    }
    default:
      options.rangeKind = print_range::kAll;
      Print_BuildEntriesFromTo(options, 0, count - 1, count);
      break;
  }
}
