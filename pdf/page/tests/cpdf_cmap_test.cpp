#include "pdf/page/cpdf_cmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"
#include "pdf/page/fonttables/tests/fonttables_test_util.h"
#include "pdf/page/tests/font_test_util.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

CKL_ByteString BS(const std::string& text) {
  return CKL_ByteString(text.data(), static_cast<int>(text.size()));
}

std::string GeneratedPackage() {
  const std::string path = std::string(PAGORY_BIN_DIR) + "/ZOZEZED.IRA";
  return std::filesystem::exists(path) ? path : std::string();
}

using font_test::MakePackage;
using font_test::PutLE32;

// A kind-0 record: count CIDs from first_cid for the codes from first.
Bytes Kind0(KL_UINT32 first, KL_UINT32 count, KL_UINT16 first_cid, const std::string& parent,
            KL_UINT32 stated_count = 0) {
  Bytes record(24);
  record[5] = 0;
  PutLE32(record, 8, first);
  PutLE32(record, 16, stated_count ? stated_count : count);
  PutLE32(record, 20, 24);
  for (KL_UINT32 j = 0; j < count; ++j) {
    record.push_back(static_cast<KL_BYTE>(first_cid + j));
    record.push_back(static_cast<KL_BYTE>((first_cid + j) >> 8));
  }
  const size_t at = record.size();
  PutLE32(record, at, static_cast<KL_UINT32>(parent.size()));
  record.insert(record.end(), parent.begin(), parent.end());
  return record;
}

class CMapTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    globals_.RegisterBuiltinData(PDF_CHARSET_GB1);
    cache_ = globals_.GetCMapCache();
    cache_->SetDataFilePath(BS(dir_.path().string() + "/missing.ira"));
  }
  std::unique_ptr<CPDF_CMap> Embedded(const std::string& text) {
    auto cmap = std::make_unique<CPDF_CMap>();
    cmap->LoadEmbedded(reinterpret_cast<const KL_BYTE*>(text.data()),
                       static_cast<KL_UINT32>(text.size()));
    return cmap;
  }
  std::string WritePackage(const Bytes& bytes) {
    const std::string path = dir_.path().string() + "/test.ira";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static KL_INT32 CountNotice(const CKL_ByteString& name) {
    if (name == CPDF_ModuleRegistry::kCJKAddOnName) ++notices_;
    return 0;
  }

  pdf_test::TempDir dir_{"pagory-cmaps"};
  CPDF_FontGlobals globals_;
  CPDF_CMapCache* cache_ = nullptr;
  static inline int notices_ = 0;
};

TEST_F(CMapTest, PredefinedNames) {
  const struct {
    const char* name;
    bool loads;
    bool vertical;
    KL_INT32 charset, coding, type;
  } kCases[] = {
      {"Identity-H", true, false, 0, CPDF_CMap::kCodingIdentity, CPDF_CMap::kTwoBytes},
      {"Identity-V", true, true, 0, CPDF_CMap::kCodingIdentity, CPDF_CMap::kTwoBytes},
      {"UniJIS-UCS2-HW-V", false, true, 3, CPDF_CMap::kCodingUCS2, CPDF_CMap::kTwoBytes},
      {"90ms-RKSJ-H", false, false, 3, CPDF_CMap::kCodingShiftJIS, CPDF_CMap::kLeadBytes},
      {"GBK-EUC-H", true, false, 1, CPDF_CMap::kCodingGB, CPDF_CMap::kLeadBytes},
      {"UniGB-UCS2-V", true, true, 1, CPDF_CMap::kCodingUCS2, CPDF_CMap::kTwoBytes},
      {"NoSuch-H", false, false, 0, CPDF_CMap::kCodingNone, CPDF_CMap::kTwoBytes},
  };
  for (const auto& c : kCases) {
    CPDF_CMap cmap;
    EXPECT_EQ(cmap.LoadPredefined(cache_, c.name, false), c.loads) << c.name;
    EXPECT_EQ(cmap.IsVertical(), c.vertical) << c.name;
    EXPECT_EQ(cmap.GetCharset(), c.charset) << c.name;
    EXPECT_EQ(cmap.GetCoding(), c.coding) << c.name;
    EXPECT_EQ(cmap.GetCodespaceType(), c.type) << c.name;
  }
  // A failed load keeps the row's codespace but has no CIDs: codes stand
  // for themselves.
  CPDF_CMap rksj;
  rksj.LoadPredefined(cache_, "90ms-RKSJ-H", false);
  KL_INT32 position = 0;
  EXPECT_EQ(rksj.NextCode("\x82\xA0\x41", position), 0x82A0u);
  EXPECT_EQ(rksj.NextCode("\x82\xA0\x41", position), 0x41u);
  EXPECT_EQ(rksj.CIDFromCode(0x82A0), 0x82A0);
}

TEST_F(CMapTest, BuiltinGBKWorksWithoutThePackage) {
  CPDF_ModuleRegistry::Instance()->SetAddOnMissingHandler(&CountNotice);
  notices_ = 0;
  CPDF_CMap* gbk = cache_->GetPredefinedCMap("/GBK-EUC-H", true);
  ASSERT_NE(gbk, nullptr);
  EXPECT_TRUE(gbk->IsBuiltin());
  EXPECT_EQ(cache_->GetPredefinedCMap("GBK-EUC-H", true), gbk);
  // The GBK code of U+4E00 is D2BB; the space is CID 7716, ASCII from 814.
  EXPECT_EQ(gbk->CIDFromCode(0x20), 7716);
  EXPECT_EQ(gbk->CIDFromCode(0x41), 846);
  const CPDF_CID2UnicodeMap* unicode = cache_->GetCID2UnicodeMap(PDF_CHARSET_GB1, true);
  ASSERT_TRUE(unicode->IsLoaded());
  EXPECT_EQ(unicode->UnicodeFromCID(gbk->CIDFromCode(0xD2BB)), 0x4E00);
  EXPECT_EQ(unicode->UnicodeFromCID(34), u'A');
  EXPECT_EQ(notices_, 0);
  EXPECT_FALSE(cache_->HasNotified());
  CPDF_ModuleRegistry::Instance()->SetAddOnMissingHandler(nullptr);
}

TEST_F(CMapTest, MissingPackageIsReportedOnce) {
  CPDF_ModuleRegistry::Instance()->SetAddOnMissingHandler(&CountNotice);
  notices_ = 0;
  EXPECT_EQ(cache_->GetPredefinedCMap("90ms-RKSJ-H", true)->HasCIDTable(), false);
  EXPECT_EQ(notices_, 1);
  EXPECT_TRUE(cache_->HasNotified());
  EXPECT_FALSE(cache_->GetPredefinedCMap("83pv-RKSJ-H", true)->HasCIDTable());
  EXPECT_FALSE(cache_->GetCID2UnicodeMap(PDF_CHARSET_JAPAN1, true)->IsLoaded());
  EXPECT_EQ(notices_, 1);
  // Later requests still look for the package, silently.
  const std::string package = GeneratedPackage();
  if (!package.empty()) {
    cache_->SetDataFilePath(BS(package));
    EXPECT_TRUE(cache_->GetPredefinedCMap("Add-RKSJ-H", true)->HasCIDTable());
  }
  EXPECT_EQ(notices_, 1);
  CPDF_ModuleRegistry::Instance()->SetAddOnMissingHandler(nullptr);
}

TEST_F(CMapTest, ReloadAfterTheAddOnArrives) {
  const std::string package = GeneratedPackage();
  if (package.empty()) GTEST_SKIP() << "the CJK data package was not generated";
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CPDF_FontGlobals* globals = registry->GetFontGlobals();
  ASSERT_NE(globals, nullptr);
  CPDF_CMapCache* cache = globals->GetCMapCache();
  cache->ReloadAll(false);
  cache->SetDataFilePath(BS(dir_.path().string() + "/missing.ira"));
  CPDF_CMap* cmap = cache->GetPredefinedCMap("90ms-RKSJ-H", false);
  EXPECT_EQ(cmap->CIDFromCode(0x82A0), 0x82A0);  // no table: the code itself
  cache->SetDataFilePath(BS(package));
  PDF_NotifyAddOnAvailable(registry, CPDF_ModuleRegistry::kCJKAddOnName);
  EXPECT_EQ(cache->GetPredefinedCMap("90ms-RKSJ-H", false), cmap);
  EXPECT_TRUE(cmap->HasCIDTable());
  EXPECT_EQ(cmap->CIDFromCode(0x82A0), 843);  // HIRAGANA LETTER A
  EXPECT_EQ(cmap->CIDFromCode(0x41), 264);
  cache->ReloadAll(false);
  cache->SetDataFilePath(CKL_ByteString());
}

TEST_F(CMapTest, CodespaceRanges) {
  std::unique_ptr<CPDF_CMap> mixed_owner = Embedded(
      "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
      "1 begincidrange <8140> <8150> 600 endcidrange");
  CPDF_CMap& mixed = *mixed_owner;
  ASSERT_EQ(mixed.GetCodespaceType(), CPDF_CMap::kRanges);
  const struct {
    std::string bytes;
    std::vector<KL_DWORD> codes;
  } kCases[] = {
      {"\x81\x20", {0x8120}},  // the second byte outside its bounds
      {"\x41\x81\x40", {0x41, 0x8140}},
      {"\x81", {0}},      // cut by the end: no byte past it is read
      {"\xA0\x41", {0}},  // no range completes: code 0, the bytes consumed
  };
  for (const auto& c : kCases) {
    std::vector<KL_DWORD> codes;
    KL_INT32 position = 0;
    const CKL_ByteStringView bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    while (position < bytes.GetLength()) codes.push_back(mixed.NextCode(bytes, position));
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(position, bytes.GetLength());
    EXPECT_EQ(mixed.CountChars(bytes), static_cast<KL_INT32>(c.codes.size()));
  }
  EXPECT_EQ(mixed.CIDFromCode(0x8145), 605);
  char buffer[4];
  EXPECT_EQ(mixed.AppendChar(buffer, 0x20), 1);
  EXPECT_EQ(buffer[0], 0x20);
  EXPECT_EQ(mixed.AppendChar(buffer, 0x8140), 2);
  EXPECT_EQ(mixed.CharSize(0x8140), 2);

  std::unique_ptr<CPDF_CMap> two_owner =
      Embedded("1 begincodespacerange <0000> <FFFF> endcodespacerange");
  CPDF_CMap& two = *two_owner;
  EXPECT_EQ(two.GetCodespaceType(), CPDF_CMap::kTwoBytes);
  EXPECT_EQ(two.AppendChar(buffer, 0x20), 2);
  EXPECT_EQ(std::string(buffer, 2), std::string("\x00\x20", 2));
  KL_INT32 position = 0;
  EXPECT_EQ(two.NextCode("\x12", position), 0x1200u);  // the missing byte reads as 0
  EXPECT_EQ(position, 1);

  // Ranges with no bytes, more than four or of two lengths are ignored; with
  // none left the CMap stays two-byte.
  std::unique_ptr<CPDF_CMap> bad_owner = Embedded(
      "3 begincodespacerange <> <> <0102030405> <0102030405> <00> <FFFF> endcodespacerange");
  CPDF_CMap& bad = *bad_owner;
  EXPECT_EQ(bad.GetCodespaceType(), CPDF_CMap::kTwoBytes);
  EXPECT_TRUE(bad.GetRanges().empty());
}

TEST_F(CMapTest, EmbeddedMappings) {
  std::unique_ptr<CPDF_CMap> cmap_owner = Embedded(
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> def\n"
      "/WMode 1 def\n"
      "2 begincodespacerange <00> <7F> <010000> <01FFFF> endcodespacerange\n"
      "2 begincidchar <41> 34 <010005> 77 endcidchar\n"
      "2 begincidrange <20> <22> 1 <010010> <010020> 100 <30> <2F> 9 endcidrange\n");
  CPDF_CMap& cmap = *cmap_owner;
  EXPECT_EQ(cmap.GetCharset(), PDF_CHARSET_JAPAN1);
  EXPECT_TRUE(cmap.IsVertical());
  const std::pair<KL_DWORD, KL_UINT16> kCids[] = {
      {0x41, 34},     {0x21, 2},    {0x10005, 77}, {0x10010, 100},
      {0x10020, 116}, {0x10021, 0}, {0x30, 0},  // high below low is ignored
  };
  for (const auto& [code, cid] : kCids) EXPECT_EQ(cmap.CIDFromCode(code), cid) << std::hex << code;
  KL_INT32 position = 0;
  EXPECT_EQ(cmap.NextCode(CKL_ByteStringView("\x01\x00\x05", 3), position), 0x10005u);
  char buffer[4];
  EXPECT_EQ(cmap.AppendChar(buffer, 0x10005), 3);
}

TEST_F(CMapTest, ParentsOfEmbeddedCMaps) {
  const std::string package = GeneratedPackage();
  if (package.empty()) GTEST_SKIP() << "the CJK data package was not generated";
  cache_->SetDataFilePath(BS(package));
  page_test::TestDocument doc;
  doc.Add(
      {font_test::Stream(1, "/Type /CMap /UseCMap /90ms-RKSJ-H",
                         "1 begincodespacerange <00> <FF> endcodespacerange\n"
                         "1 begincidchar <41> 9999 endcidchar"),
       font_test::Stream(2, "/Type /CMap",
                         "/GBK-EUC-H usecmap\n1 begincidchar <8140> 7 endcidchar"),
       font_test::Stream(3, "/Type /CMap /UseCMap 4 0 R", "1 begincidchar <0001> 11 endcidchar"),
       font_test::Stream(4, "/Type /CMap /UseCMap 3 0 R", "1 begincidchar <0002> 12 endcidchar")});
  CPDF_CMap by_entry;
  ASSERT_TRUE(by_entry.LoadEmbeddedStream(cache_, doc.Object(1)->AsStream()));
  EXPECT_EQ(by_entry.CIDFromCode(0x41), 9999);
  EXPECT_EQ(by_entry.CIDFromCode(0x82A0), 843);  // from 90ms-RKSJ-H
  CPDF_CMap by_word;
  ASSERT_TRUE(by_word.LoadEmbeddedStream(cache_, doc.Object(2)->AsStream()));
  EXPECT_EQ(by_word.GetUseCMapName(), "GBK-EUC-H");
  EXPECT_EQ(by_word.CIDFromCode(0x8140), 7);
  EXPECT_EQ(by_word.CIDFromCode(0x41), 846);
  // Two streams naming each other end after one round.
  CPDF_CMap loop;
  ASSERT_TRUE(loop.LoadEmbeddedStream(cache_, doc.Object(3)->AsStream()));
  EXPECT_EQ(loop.CIDFromCode(1), 11);
  EXPECT_EQ(loop.CIDFromCode(2), 12);
  EXPECT_EQ(loop.CIDFromCode(3), 0);
}

TEST_F(CMapTest, DamagedPackageRecords) {
  Bytes truncated = Kind0(0x20, 10, 1, "");
  truncated.resize(30);
  const std::vector<std::pair<std::string, Bytes>> entries = {
      {"Add-RKSJ-H", Kind0(0x8140, 4, 633, "")},             // first code + j
      {"Add-RKSJ-V", Kind0(0x8141, 2, 7000, "Add-RKSJ-V")},  // its own parent
      {"EUC-H", Kind0(0xFFFE, 4, 1, "")},                    // past the table
      {"EUC-V", Kind0(0x20, 2, 1, "", 0x7FFFFFFF)},          // count past the record
      {"90pv-RKSJ-H", truncated},
      {"83pv-RKSJ-H", Kind0(0x20, 1, 5, "83pv-RKSJ-V")},
      {"83pv-RKSJ-V", Kind0(0x21, 1, 6, "83pv-RKSJ-H")},  // a loop of two
  };
  cache_->SetDataFilePath(BS(WritePackage(MakePackage(entries))));
  CPDF_CMap* add = cache_->GetPredefinedCMap("Add-RKSJ-H", false);
  EXPECT_EQ(add->CIDFromCode(0x8140), 633);
  EXPECT_EQ(add->CIDFromCode(0x8143), 636);
  EXPECT_EQ(add->CIDFromCode(0x8144), 0);
  CPDF_CMap* self = cache_->GetPredefinedCMap("Add-RKSJ-V", false);
  EXPECT_EQ(self->CIDFromCode(0x8142), 7001);
  EXPECT_EQ(self->CIDFromCode(0x8150), 0);
  for (const char* name : {"EUC-H", "EUC-V", "90pv-RKSJ-H"}) {
    EXPECT_FALSE(cache_->GetPredefinedCMap(name, false)->HasCIDTable()) << name;
  }
  CPDF_CMap* loop = cache_->GetPredefinedCMap("83pv-RKSJ-H", false);
  EXPECT_EQ(loop->CIDFromCode(0x20), 5);
  EXPECT_EQ(loop->CIDFromCode(0x21), 6);
  EXPECT_EQ(loop->CIDFromCode(0x22), 0);
}

TEST_F(CMapTest, AgreesWithPopplerData) {
  const std::string folder = fonttables_test::PopplerDataFolder();
  if (folder.empty()) GTEST_SKIP() << "poppler-data is not installed";
  const std::string package = GeneratedPackage();
  std::vector<std::string> names = {"GB-EUC-H",      "GB-EUC-V",     "GBpc-EUC-H",   "GBpc-EUC-V",
                                    "GBK-EUC-H",     "GBK-EUC-V",    "GBKp-EUC-H",   "GBKp-EUC-V",
                                    "GBK2K-H",       "GBK2K-V",      "UniGB-UCS2-H", "UniGB-UCS2-V",
                                    "UniGB-UTF16-H", "UniGB-UTF16-V"};
  if (!package.empty()) {
    cache_->SetDataFilePath(BS(package));
    for (const char* ordering : {"CNS1", "Japan1", "Korea1"}) {
      for (const auto& entry :
           std::filesystem::directory_iterator(folder + "/cMap/Adobe-" + ordering)) {
        names.push_back(entry.path().filename().string());
      }
    }
  }
  int checked = 0;
  for (const std::string& name : names) {
    CPDF_CMap predefined;
    if (!predefined.LoadPredefined(cache_, BS(name), false)) continue;
    const fonttables_test::ReferenceCMap reference =
        fonttables_test::ReadReferenceCMap(folder, name);
    ASSERT_TRUE(reference.found) << name;
    std::ifstream file;
    for (const char* ordering : {"GB1", "CNS1", "Japan1", "Korea1"}) {
      file.open(folder + "/cMap/Adobe-" + ordering + "/" + name, std::ios::binary);
      if (file) break;
      file.clear();
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const bool own_codespace = text.find("begincodespacerange") != std::string::npos;
    CPDF_CMap embedded;
    embedded.LoadEmbedded(reinterpret_cast<const KL_BYTE*>(text.data()),
                          static_cast<KL_UINT32>(text.size()));
    for (const auto& [code, cid] : reference.mapping) {
      if (code > 0xFFFF) continue;
      // Bytes of the code as the file's codespace writes it.
      // Files that take their codespace from a parent are written in the
      // parent's, the predefined table's.
      char buffer[4];
      const KL_INT32 length =
          own_codespace ? embedded.AppendChar(buffer, code) : predefined.AppendChar(buffer, code);
      KL_INT32 position = 0;
      const CKL_ByteStringView bytes(buffer, length);
      // The predefined table's lead bytes of HKscs-B5 start at 88; newer
      // files also use 87.
      const bool outside_leads = name.rfind("HKscs-B5", 0) == 0 && (code >> 8) == 0x87;
      if (!outside_leads) {
        EXPECT_EQ(predefined.NextCode(bytes, position), code) << name;
      }
      EXPECT_EQ(predefined.CIDFromCode(code), cid) << name << " " << std::hex << code;
      EXPECT_EQ(embedded.CIDFromCode(code), cid) << name << " " << std::hex << code;
      if (HasFailure()) return;
    }
    ++checked;
  }
  EXPECT_GE(checked, 14);
}

TEST_F(CMapTest, ThreadsShareCachedMaps) {
  const std::string package = GeneratedPackage();
  if (!package.empty()) cache_->SetDataFilePath(BS(package));
  constexpr int kThreads = 8;
  std::vector<std::vector<const void*>> seen(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (const char* name :
           {"GBK-EUC-H", "90ms-RKSJ-H", "UniJIS-UCS2-H", "KSCms-UHC-H", "ETen-B5-V"}) {
        CPDF_CMap* cmap = cache_->GetPredefinedCMap(name, true);
        seen[t].push_back(cmap);
        seen[t].push_back(
            reinterpret_cast<const void*>(static_cast<uintptr_t>(cmap->CIDFromCode(0x8140))));
      }
      for (KL_INT32 charset = 1; charset <= 5; ++charset) {
        seen[t].push_back(cache_->GetCID2UnicodeMap(charset, true));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
