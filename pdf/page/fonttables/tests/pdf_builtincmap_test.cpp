#include "pdf/page/fonttables/pdf_builtincmap.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/page/fonttables/tests/fonttables_test_util.h"

namespace {

const char* const kGB1Names[] = {
    "GB-EUC-H",     "GB-EUC-V",     "GBpc-EUC-H",    "GBpc-EUC-V",    "GBK-EUC-H",
    "GBK-EUC-V",    "GBKp-EUC-H",   "GBKp-EUC-V",    "GBK2K-H",       "GBK2K-V",
    "UniGB-UCS2-H", "UniGB-UCS2-V", "UniGB-UTF16-H", "UniGB-UTF16-V",
};

TEST(BuiltinCMapTest, FindsTheGB1RecordsByExactName) {
  for (const char* name : kGB1Names) {
    const PDF_BuiltinCMap* cmap = PDF_FindBuiltinCMap(name, PDF_CHARSET_GB1);
    ASSERT_NE(cmap, nullptr) << name;
    EXPECT_STREQ(cmap->name, name);
  }
  EXPECT_EQ(PDF_FindBuiltinCMap("gb-euc-h", PDF_CHARSET_GB1), nullptr);
  EXPECT_EQ(PDF_FindBuiltinCMap("GB-EUC", PDF_CHARSET_GB1), nullptr);
  EXPECT_EQ(PDF_FindBuiltinCMap("GB-EUC-H", PDF_CHARSET_JAPAN1), nullptr);
  EXPECT_EQ(PDF_FindBuiltinCMap("90ms-RKSJ-H", PDF_CHARSET_JAPAN1), nullptr);
}

TEST(BuiltinCMapTest, ParentLinks) {
  struct Case {
    const char* name;
    const char* parent;
  } cases[] = {
      {"GB-EUC-H", nullptr},      {"GB-EUC-V", "GB-EUC-H"},           {"GBKp-EUC-H", "GBK-EUC-H"},
      {"GBK2K-H", "GBK-EUC-H"},   {"GBKp-EUC-V", "GBKp-EUC-H"},       {"GBK2K-V", "GBK2K-H"},
      {"UniGB-UTF16-H", nullptr}, {"UniGB-UTF16-V", "UniGB-UTF16-H"},
  };
  for (const Case& c : cases) {
    const PDF_BuiltinCMap* cmap = PDF_FindBuiltinCMap(c.name, PDF_CHARSET_GB1);
    ASSERT_NE(cmap, nullptr);
    if (c.parent) {
      ASSERT_NE(cmap->parent, nullptr) << c.name;
      EXPECT_STREQ(cmap->parent->name, c.parent);
    } else {
      EXPECT_EQ(cmap->parent, nullptr) << c.name;
    }
  }
}

TEST(BuiltinCMapTest, TellingRows) {
  auto cid = [](const char* name, KL_UINT32 code) {
    return PDF_CMapCodeToCID(PDF_FindBuiltinCMap(name, PDF_CHARSET_GB1), code);
  };
  EXPECT_EQ(cid("GB-EUC-H", 0x20), 7716);
  EXPECT_EQ(cid("GB-EUC-H", 0x21), 814);
  EXPECT_EQ(cid("GB-EUC-H", 0x7E), 814 + 0x7E - 0x21);
  EXPECT_EQ(cid("GB-EUC-H", 0x1F), 0);
  const PDF_BuiltinCMap* gbkp = PDF_FindBuiltinCMap("GBKp-EUC-H", PDF_CHARSET_GB1);
  ASSERT_EQ(gbkp->range_count, 1u);
  EXPECT_EQ(gbkp->ranges[0], 0x20);
  EXPECT_EQ(gbkp->ranges[1], 0x7E);
  EXPECT_EQ(gbkp->ranges[2], 1);
  for (KL_UINT32 code = 0x20; code <= 0x7E; ++code) EXPECT_EQ(cid("GBKp-EUC-H", code), code - 31);
  EXPECT_EQ(cid("GBK2K-H", 0x20), 1);
  EXPECT_EQ(cid("GBK2K-H", 0xA2E3), 22353);
  EXPECT_EQ(cid("GBK-EUC-H", 0xA2E3), 0);
  EXPECT_EQ(cid("GBK2K-H", 0x10000), 0);
  EXPECT_EQ(cid("GBK2K-H", 0x81308130), 0);
  EXPECT_EQ(PDF_CMapCodeToCID(nullptr, 0x20), 0);
}

TEST(BuiltinCMapTest, CIDToUnicode) {
  const KL_UINT16* table = nullptr;
  KL_UINT32 count = 0;
  PDF_BuiltinCIDToUnicode(PDF_CHARSET_GB1, &table, &count);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(count, 29065u);
  EXPECT_EQ(table[0], 0xFFFD);
  for (KL_UINT32 cid = 1; cid <= 95; ++cid) EXPECT_EQ(table[cid], 0x1F + cid);
  EXPECT_EQ(table[96], 0x3000);
  EXPECT_EQ(table[22353], 0x20AC);
  for (KL_INT32 other : {0, 2, 3, 4, 5, 6}) {
    PDF_BuiltinCIDToUnicode(other, &table, &count);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(count, 0u);
  }
}

// Every 16-bit code of every record against the poppler-data file with its
// usecmap chain.
TEST(BuiltinCMapTest, RecordsMapAsTheirFiles) {
  const std::string folder = fonttables_test::PopplerDataFolder();
  if (folder.empty()) GTEST_SKIP() << "poppler-data is not installed";
  for (const char* name : kGB1Names) {
    const auto mapping = fonttables_test::ReferenceMappingWithParents(folder, name);
    ASSERT_FALSE(mapping.empty()) << name;
    const PDF_BuiltinCMap* cmap = PDF_FindBuiltinCMap(name, PDF_CHARSET_GB1);
    int mismatches = 0;
    for (KL_UINT32 code = 0; code <= 0xFFFF; ++code) {
      const auto found = mapping.find(code);
      const KL_UINT32 expected = found == mapping.end() ? 0 : found->second;
      if (PDF_CMapCodeToCID(cmap, code) != expected && ++mismatches < 5) {
        ADD_FAILURE() << name << " " << std::hex << code;
      }
    }
    EXPECT_EQ(mismatches, 0) << name;
  }
}

TEST(BuiltinCMapTest, CIDToUnicodeAsTheFile) {
  const std::string folder = fonttables_test::PopplerDataFolder();
  if (folder.empty()) GTEST_SKIP() << "poppler-data is not installed";
  const auto values = fonttables_test::ReferenceCIDToUnicode(folder, "GB1");
  const KL_UINT16* table = nullptr;
  KL_UINT32 count = 0;
  PDF_BuiltinCIDToUnicode(PDF_CHARSET_GB1, &table, &count);
  ASSERT_GE(values.size(), count);
  for (KL_UINT32 cid = 1; cid < count; ++cid) {
    EXPECT_EQ(table[cid], values[cid] <= 0xFFFF ? values[cid] : 0) << cid;
  }
}

}  // namespace
