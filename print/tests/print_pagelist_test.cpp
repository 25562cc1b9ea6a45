// The page range texts of the print dialog: syntax, pieces, entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "print/dialog/reader_printpagelist.h"
#include "print/job/creader_printoptions.h"

int Print_PageListFuzzOne(const uint8_t* data, size_t size);

namespace print_pagelist_test {

std::vector<int32_t> Pages(const CReader_PrintOptions& options) {
  std::vector<int32_t> pages;
  for (const auto& entry : options.pageEntries) pages.push_back(entry.pageIndex + 1);
  return pages;
}

// Split, normalise and build, as the page list box's change does.
std::vector<int32_t> PrintedPages(const std::u16string& text, int32_t count) {
  CReader_PrintOptions options;
  std::vector<std::u16string> pieces = Print_SplitPageList(text, count);
  Print_NormalisePieces(pieces, count);
  Print_BuildEntriesFromPieces(options, pieces, count);
  return Pages(options);
}

TEST(PrintPageList, SyntaxOfPageLists) {
  struct Case {
    const char16_t* text;
    bool ok;
  };
  const Case cases[] = {
      {u"1-5", true},   {u"2,4,9-12", true}, {u"10-3", true}, {u"1-3,", true}, {u" 1 - 3 ", true},
      {u"", false},     {u"-1", false},      {u",1", false},  {u"1-", false},  {u"1,,2", false},
      {u"1--2", false}, {u"1,-2", false},    {u"1;2", false}, {u"a", false},   {u"1 , 2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(Print_CheckRangeSyntax(c.text, print_range::kPageList, 10), c.ok);
  }
}

TEST(PrintPageList, SyntaxOfFromToAndOtherKinds) {
  EXPECT_TRUE(Print_CheckRangeSyntax(u"5", print_range::kFromTo, 5));
  EXPECT_FALSE(Print_CheckRangeSyntax(u"6", print_range::kFromTo, 5));
  EXPECT_FALSE(Print_CheckRangeSyntax(u"0", print_range::kFromTo, 5));
  EXPECT_FALSE(Print_CheckRangeSyntax(u" 2", print_range::kFromTo, 5));
  EXPECT_FALSE(Print_CheckRangeSyntax(u"", print_range::kFromTo, 5));
  // A huge number saturates instead of wrapping into the document.
  EXPECT_FALSE(Print_CheckRangeSyntax(u"4294967297", print_range::kFromTo, 5));
  EXPECT_TRUE(Print_CheckRangeSyntax(u",,", print_range::kAll, 5));
}

TEST(PrintPageList, PrintedPagesOfLists) {
  struct Case {
    const char16_t* text;
    int32_t count;
    std::vector<int32_t> pages;
  };
  const Case cases[] = {
      {u"1-3,", 5, {1, 2, 3}},
      {u"3-1", 5, {3, 2, 1}},
      {u"2,2", 5, {2, 2}},
      {u"2,4-5", 5, {2, 4, 5}},
      {u"99", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // normalised to the document
      {u"1,,2", 3, {1, 2, 3}},                       // refused: all pages
      {u"1-2-3", 5, {1, 2}},                         // the first "-" splits
      {u"4294967297", 3, {1, 2, 3}},
      {u"1", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(PrintedPages(c.text, c.count), c.pages);
  }
}

TEST(PrintPageList, BuildWithoutNormalisingFallsBackPerPiece) {
  CReader_PrintOptions options;
  Print_BuildEntriesFromPieces(options, {u"99", u"2-50", u"3"}, 4);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{1, 1, 2, 3, 4, 3}));
  // Rebuilding deletes the entries first.
  Print_BuildEntriesFromPieces(options, {u"2"}, 4);
  EXPECT_EQ(Pages(options), std::vector<int32_t>{2});
}

TEST(PrintPageList, FromAndToBoxes) {
  EXPECT_EQ(Print_FromIndex(u"2", 5), 1);
  EXPECT_EQ(Print_FromIndex(u"0", 5), 0);
  EXPECT_EQ(Print_FromIndex(u"9", 5), 0);
  EXPECT_EQ(Print_ToIndex(u"99", 5), 4);
  EXPECT_EQ(Print_ToIndex(u"", 5), 4);
  CReader_PrintOptions options;
  Print_BuildEntriesFromTo(options, Print_FromIndex(u"2", 5), Print_ToIndex(u"99", 5), 5);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{2, 3, 4, 5}));
  Print_BuildEntriesFromTo(options, 3, 1, 5);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{4, 3, 2}));
  Print_BuildEntriesFromTo(options, 0, -1, 0);
  EXPECT_TRUE(options.pageEntries.empty());
}

TEST(PrintPageList, StartUpText) {
  CReader_PrintOptions options;
  EXPECT_EQ(Print_PageListText(options, true, 7), u"1-7");
  Print_BuildEntriesFromPieces(options, {u"3", u"5-6"}, 7);
  EXPECT_EQ(Print_PageListText(options, true, 7), u"3,5,6");
  EXPECT_EQ(Print_PageListText(options, false, 7), u"1-7");
  // Entries the list never builds are still written whole: a blank filler
  // and the widest numbers, sign included.
  options.pageEntries.clear();
  for (int32_t index : {-1, INT32_MIN, INT32_MAX, 0, 9, 99})
    options.pageEntries.emplace_back(index);
  EXPECT_EQ(Print_PageListText(options, true, 7), u"0,-2147483647,2147483648,1,10,100");
}

// The dialog's upper end: every page listed, in order, each number whole.
TEST(PrintPageList, TextOfTheLongestDocumentListsEveryPage) {
  constexpr int32_t kPages = 100000;
  CReader_PrintOptions options;
  Print_BuildEntriesFromPieces(options, {u"99999-100000", u"1-100000", u"9"}, kPages);
  ASSERT_EQ(options.pageEntries.size(), size_t{kPages} + 3);
  const std::u16string text = Print_PageListText(options, true, kPages);
  // 9 one-digit, 90 two-digit ... and one six-digit number, with commas.
  const size_t digits = 9 + 90 * 2 + 900 * 3 + 9000 * 4 + 90000 * 5 + 6;
  EXPECT_EQ(text.size(), digits + 5 + 6 + 1 + size_t{kPages} + 2);
  EXPECT_EQ(text.substr(0, 20), u"99999,100000,1,2,3,4");
  EXPECT_EQ(text.substr(text.size() - 20), u"99998,99999,100000,9");
}

// A long list grown one page at a time (the list moves as it grows) and
// by ranges both ways keeps every entry, in order, each with its page and
// the defaults of a new entry; building again replaces the list.
TEST(PrintPageList, ALongListKeepsItsEntriesAndTheirOrder) {
  constexpr int32_t kPages = 100000;
  std::vector<std::u16string> pieces;
  std::vector<int32_t> expected;
  for (int32_t k = 0; k < 70000; ++k) {
    const int32_t page = static_cast<int32_t>((int64_t{k} * 7919) % kPages) + 1;
    const std::string digits = std::to_string(page);
    pieces.emplace_back(digits.begin(), digits.end());
    expected.push_back(page);
  }
  pieces.push_back(u"100000-1");
  for (int32_t page = kPages; page >= 1; --page) expected.push_back(page);
  pieces.push_back(u"3-5");
  expected.insert(expected.end(), {3, 4, 5});
  CReader_PrintOptions options;
  Print_BuildEntriesFromPieces(options, pieces, kPages);
  ASSERT_EQ(options.pageEntries.size(), expected.size());
  EXPECT_EQ(Pages(options), expected);
  size_t fresh = 0;
  for (const CReader_PrintPageEntry& entry : options.pageEntries) {
    fresh += entry.sheet == 0 && entry.selected == 0 && entry.scale == 1.0 &&
             entry.previewZoom == 1.0 && entry.tileScaled == 1 && entry.rotation == 0;
  }
  EXPECT_EQ(fresh, expected.size());
  Print_BuildEntriesFromPieces(options, {u"99999-100000", u"2"}, kPages);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{99999, 100000, 2}));
}

TEST(PrintPageList, RebuildPerRangeKind) {
  CReader_PrintOptions options;
  options.pageCount = 5;
  options.previewSheet = 2;
  options.previewFirstEntry = 4;
  const CReader_PrintRangeTexts texts{u"5,99", u"4", u"2"};
  Print_RebuildEntries(options, print_range::kAll, texts, 2, false);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(options.previewSheet, 0);
  EXPECT_EQ(options.previewFirstEntry, 0);
  Print_RebuildEntries(options, print_range::kCurrentPage, texts, 2, false);
  EXPECT_EQ(Pages(options), std::vector<int32_t>{3});
  EXPECT_EQ(options.rangeKind, 2);
  Print_RebuildEntries(options, print_range::kCurrentView, texts, 7, false);
  EXPECT_TRUE(options.pageEntries.empty());
  Print_RebuildEntries(options, print_range::kFromTo, texts, 0, false);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{4, 3, 2}));
  // The radio builds without normalising; the box's change normalises.
  Print_RebuildEntries(options, print_range::kPageList, texts, 0, false);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{5, 1}));
  Print_RebuildEntries(options, print_range::kPageList, texts, 0, true);
  EXPECT_EQ(Pages(options), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(PrintPageListFuzz, SeedCorpusAndGeneratedInputs) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/pagelist_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Print_PageListFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
  std::mt19937 random(217);
  const char kAlphabet[] = "0123456789,- 9\0x";
  for (int i = 0; i < 500; ++i) {
    std::vector<uint8_t> bytes(3 + random() % 40);
    bytes[0] = static_cast<uint8_t>(random());
    bytes[1] = static_cast<uint8_t>(random() % 4);
    bytes[2] = 0;
    for (size_t k = 3; k < bytes.size(); ++k) {
      bytes[k] = static_cast<uint8_t>(kAlphabet[random() % (sizeof(kAlphabet) - 1)]);
    }
    Print_PageListFuzzOne(bytes.data(), bytes.size());
  }
}

}  // namespace print_pagelist_test
