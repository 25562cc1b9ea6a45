#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/fonttables/cpdf_codemap.h"
#include "pdf/page/fonttables/tests/fonttables_test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;
using PackagePtr = std::unique_ptr<CPDF_CJKDataPackage, CPDF_CJKDataPackageCloser>;

void PutLE32(Bytes& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t LE32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24;
}
uint16_t LE16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

struct TestEntry {
  std::string name;
  Bytes data;
  bool compressed = false;
};

// A package of the entries, data stored after the directory.
Bytes MakePackage(const std::vector<TestEntry>& entries, uint32_t entry_size = 80) {
  Bytes file(20);
  std::memcpy(file.data(), "KLFC", 4);
  PutLE32(file, 8, static_cast<uint32_t>(entries.size()));
  PutLE32(file, 12, entry_size);
  PutLE32(file, 16, 20);
  const size_t data_start = 20 + entries.size() * entry_size;
  file.resize(data_start);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t entry = 20 + i * entry_size;
    std::memcpy(&file[entry], entries[i].name.data(), std::min<size_t>(64, entries[i].name.size()));
    PutLE32(file, entry + 64, static_cast<uint32_t>(file.size()));
    PutLE32(file, entry + 68, static_cast<uint32_t>(entries[i].data.size()));
    file[entry + 72] = entries[i].compressed ? 1 : 0;
    file.insert(file.end(), entries[i].data.begin(), entries[i].data.end());
  }
  return file;
}

// A CID-to-Unicode style map: "KLMP", codes first..last, 2-byte records.
Bytes MakeCodeMap(uint32_t first, const std::vector<uint16_t>& values) {
  Bytes data(28);
  std::memcpy(data.data(), "KLMP", 4);
  PutLE32(data, 8, first);
  PutLE32(data, 12, first + static_cast<uint32_t>(values.size()) - 1);
  PutLE32(data, 20, 28);
  PutLE32(data, 24, 2);
  for (uint16_t value : values) {
    data.push_back(static_cast<uint8_t>(value));
    data.push_back(static_cast<uint8_t>(value >> 8));
  }
  return data;
}

class CJKDataPackageTest : public pdf_test::CodecRegistrySuite<CJKDataPackageTest> {
 protected:
  // Opens a package written to a file of the test's own.
  PackagePtr OpenBytes(const Bytes& bytes) {
    const std::string path = (folder_.path() / ("package" + std::to_string(files_++))).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return PackagePtr(CPDF_CJKDataPackage::Open(path.c_str()));
  }
  static Bytes Compress(const Bytes& data) {
    KL_BYTE* out = nullptr;
    KL_UINT32 size = 0;
    EXPECT_TRUE(CPDF_ModuleRegistry::Instance()->FlateModule()->Encode(
        data.data(), static_cast<KL_UINT32>(data.size()), &out, &size));
    Bytes result(out, out + size);
    KL_Free(out);
    return result;
  }
  static std::string Read(CPDF_CJKDataPackage* package, const char* name) {
    KL_BYTE* data = nullptr;
    KL_UINT32 size = 0;
    if (!package->ReadEntry(name, &data, &size)) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
      return "(missing)";
    }
    std::string text(reinterpret_cast<char*>(data), size);
    KL_Free(data);
    return text;
  }

  pdf_test::TempDir folder_{"pagory-cjk"};
  int files_ = 0;
};

TEST_F(CJKDataPackageTest, EntriesByNameIgnoringCase) {
  const Bytes package = MakePackage({{"CIDInfo_GB1", {'o', 'n', 'e'}},
                                     {"cidinfo_gb1", {'t', 'w', 'o'}},
                                     {"Packed", Compress({'z', 'i', 'p'}), true},
                                     {std::string(64, 'L'), {'l', 'o', 'n', 'g'}}});
  PackagePtr opened = OpenBytes(package);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetEntryCount(), 4u);
  struct Case {
    const char* name;
    const char* data;
  } cases[] = {
      {"CIDInfo_GB1", "one"},  // the first of two equal names wins
      {"CIDINFO_gb1", "one"},        {"packed", "zip"}, {"CIDInfo_GB", "(missing)"},
      {"CIDInfo_GB12", "(missing)"}, {"", "(missing)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(opened.get(), c.name), c.data) << c.name;
  EXPECT_EQ(Read(opened.get(), std::string(64, 'l').c_str()), "long");
}

TEST_F(CJKDataPackageTest, DamagedHeadersDoNotOpen) {
  const Bytes good = MakePackage({{"A", {1, 2, 3}}});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool opens;
  } cases[] = {
      {"signature", 0, 0x4346414B /* "KAFC" */, false},
      {"entry size 72", 12, 72, false},
      {"entry size 129", 12, 129, false},
      {"directory past the end", 16, 0x7FFFFFF0, false},
      {"too many entries", 8, 2, false},
      {"entry count 0x40000000", 8, 0x40000000, false},
      {"not read bytes 4-7", 4, 0xFFFFFFFF, true},
      {"no entries", 8, 0, true},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    PutLE32(bytes, c.at, c.value);
    EXPECT_EQ(static_cast<bool>(OpenBytes(bytes)), c.opens) << c.what;
  }
  EXPECT_FALSE(OpenBytes(Bytes(good.begin(), good.begin() + 19)));
  EXPECT_FALSE(PackagePtr(CPDF_CJKDataPackage::Open("/nonexistent/ZOZEZED.IRA")));
  for (uint32_t size : {73u, 128u}) {
    PackagePtr opened = OpenBytes(MakePackage({{"A", {'x'}}}, size));
    ASSERT_TRUE(opened) << size;
    EXPECT_EQ(Read(opened.get(), "a"), "x") << size;
  }
}

TEST_F(CJKDataPackageTest, DamagedEntriesCountAsMissing) {
  const Bytes good = MakePackage({{"A", Compress({'a', 'b', 'c'}), true}, {"B", {'b'}}});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"offset past the end", 20 + 64, 0xFFFFFF00},
      {"size past the end", 20 + 68, 0x1000},
      {"offset plus size wraps", 20 + 64, 0xFFFFFFFF},
      {"empty", 20 + 68, 0},
      {"not zlib data", 20 + 64, 0},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    PutLE32(bytes, c.at, c.value);
    PackagePtr opened = OpenBytes(bytes);
    ASSERT_TRUE(opened) << c.what;
    EXPECT_EQ(Read(opened.get(), "A"), "(missing)") << c.what;
    EXPECT_EQ(Read(opened.get(), "B"), "b") << c.what;
  }
}

TEST_F(CJKDataPackageTest, CompressedEntryNeedsTheFlateModule) {
  PackagePtr opened = OpenBytes(MakePackage({{"A", Compress({'a'}), true}, {"B", {'b'}}}));
  ASSERT_TRUE(opened);
  CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
  EXPECT_EQ(Read(opened.get(), "A"), "(missing)");
  EXPECT_EQ(Read(opened.get(), "B"), "b");
  CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  EXPECT_EQ(Read(opened.get(), "A"), "a");
}

TEST_F(CJKDataPackageTest, CodeMapRecords) {
  PackagePtr opened = OpenBytes(
      MakePackage({{"CIDInfo_Test", Compress(MakeCodeMap(100, {0x41, 0x42, 0x4E00})), true}}));
  ASSERT_TRUE(opened);
  CPDF_CodeMap map;
  ASSERT_TRUE(map.Load(opened.get(), "cidinfo_test"));
  EXPECT_EQ(map.RecordSize(), 2u);
  struct Case {
    KL_UINT32 code;
    int value;  // -1: no record
  } cases[] = {{99, -1}, {100, 0x41}, {101, 0x42}, {102, 0x4E00}, {103, -1}, {0xFFFFFFFF, -1}};
  for (const Case& c : cases) {
    const KL_BYTE* record = map.Record(c.code);
    EXPECT_EQ(record ? LE16(record) : -1, c.value) << c.code;
  }
  EXPECT_FALSE(map.Load(opened.get(), "CIDInfo_Missing"));
  EXPECT_EQ(map.Record(100), nullptr);
  EXPECT_FALSE(map.Load(nullptr, "CIDInfo_Test"));
  CPDF_CodeMap empty;
  EXPECT_EQ(empty.Record(0), nullptr);
}

TEST_F(CJKDataPackageTest, DamagedCodeMapsDoNotLoad) {
  const Bytes good = MakeCodeMap(0, {1, 2, 3});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool loads;
  } cases[] = {
      {"signature", 0, 0x504D4C4A, false},       {"last below first", 8, 5, false},
      {"record size 1", 24, 1, false},           {"record size 0", 24, 0, false},
      {"records past the end", 12, 3, false},    {"huge record size", 24, 0x80000000, false},
      {"offset past the end", 20, 35, false},    {"offset wraps", 20, 0xFFFFFFFE, false},
      {"huge last code", 12, 0xFFFFFFFF, false}, {"fewer records", 12, 1, true},
      {"records at the end", 20, 28, true},
  };
  for (const Case& c : cases) {
    Bytes map_bytes = good;
    PutLE32(map_bytes, c.at, c.value);
    PackagePtr opened = OpenBytes(MakePackage({{"M", map_bytes}}));
    ASSERT_TRUE(opened);
    CPDF_CodeMap map;
    EXPECT_EQ(map.Load(opened.get(), "M"), c.loads) << c.what;
  }
  PackagePtr opened = OpenBytes(MakePackage({{"M", Bytes(good.begin(), good.begin() + 27)}}));
  CPDF_CodeMap map;
  EXPECT_FALSE(map.Load(opened.get(), "M"));
}

// The package the build writes, against poppler-data's files.
class GeneratedPackageTest : public CJKDataPackageTest {
 protected:
  void SetUp() override {
    folder_name_ = fonttables_test::PopplerDataFolder();
    if (folder_name_.empty()) GTEST_SKIP() << "poppler-data is not installed";
    CKL_ByteString path;
    CPDF_ModuleRegistry::Instance()->GetAddOnFilePath(path, CPDF_ModuleRegistry::kCJKAddOnName,
                                                      CPDF_CJKDataPackage::kFileName);
    package_.reset(CPDF_CJKDataPackage::Open(path));
    ASSERT_TRUE(package_) << "the build writes " << static_cast<const char*>(path);
  }

  // A kind-2 CMap record as the CMap loader reads it: the CID of every
  // 16-bit code the first of its ranges holding the code gives, and the
  // name of its parent.
  struct Record {
    static constexpr uint32_t kNoCID = UINT32_MAX;
    std::vector<uint32_t> cids;  // by code, kNoCID where no range holds it
    std::string parent;
  };

  const Record* LoadRecord(const std::string& name) {
    auto found = records_.find(name);
    if (found != records_.end()) return found->second.cids.empty() ? nullptr : &found->second;
    Record& record = records_[name];
    KL_BYTE* data = nullptr;
    KL_UINT32 size = 0;
    if (!package_->ReadEntry(name.c_str(), &data, &size)) return nullptr;
    const Bytes bytes(data, data + size);
    KL_Free(data);
    EXPECT_EQ(bytes[5], 2) << name;
    const uint32_t count = LE32(bytes.data() + 16), offset = LE32(bytes.data() + 20);
    // A range's first code and length are 16-bit each.
    record.cids.assign(0x20000, Record::kNoCID);
    // Filled from the last range back, so the first range holding a code
    // has the last word.
    for (uint32_t i = count; i-- > 0;) {
      const uint8_t* range = bytes.data() + offset + 6 * i;
      const uint32_t first = LE16(range), length = LE16(range + 2), cid = LE16(range + 4);
      for (uint32_t code = first; code < first + length; ++code)
        record.cids[code] = cid + code - first;
    }
    const uint8_t* tail = bytes.data() + offset + 6 * count;
    record.parent.assign(reinterpret_cast<const char*>(tail + 4), LE32(tail));
    return &record;
  }

  // The CID of a code through a kind-2 CMap record and its parents.
  uint32_t RecordCID(const std::string& name, uint32_t code, int depth = 0) {
    const Record* record = LoadRecord(name);
    if (!record) return 0;
    if (record->cids[code] != Record::kNoCID) return record->cids[code];
    if (record->parent.empty() || depth > 4) return 0;
    return RecordCID(record->parent, code, depth + 1);
  }

  std::string folder_name_;
  PackagePtr package_;
  std::map<std::string, Record> records_;
};

TEST_F(GeneratedPackageTest, CMapsMapAsTheirFiles) {
  const char* stems[] = {
      "GB-EUC",       "GBpc-EUC",       "GBK-EUC",      "GBKp-EUC",    "GBK2K",
      "UniGB-UCS2",   "UniGB-UTF16",    "B5pc",         "HKscs-B5",    "ETen-B5",
      "ETenms-B5",    "UniCNS-UCS2",    "UniCNS-UTF16", "83pv-RKSJ",   "90ms-RKSJ",
      "90msp-RKSJ",   "90pv-RKSJ",      "Add-RKSJ",     "EUC",         "Ext-RKSJ",
      "UniJIS-UCS2",  "UniJIS-UCS2-HW", "UniJIS-UTF16", "KSC-EUC",     "KSCms-UHC",
      "KSCms-UHC-HW", "KSCpc-EUC",      "UniKS-UCS2",   "UniKS-UTF16",
  };
  std::vector<std::string> names = {"H", "V"};
  for (const char* stem : stems) {
    names.push_back(std::string(stem) + "-H");
    names.push_back(std::string(stem) + "-V");
  }
  int checked = 0;
  for (const std::string& name : names) {
    if (!fonttables_test::ReadReferenceCMap(folder_name_, name).found) {
      EXPECT_TRUE(name == "83pv-RKSJ-V") << name;
      continue;
    }
    ++checked;
    const auto mapping = fonttables_test::ReferenceMappingWithParents(folder_name_, name);
    int mismatches = 0;
    for (const auto& [code, cid] : mapping) {
      if (code >= 0xFFFF) continue;  // the records hold 16-bit codes
      if (RecordCID(name, code) != cid && ++mismatches < 5) {
        ADD_FAILURE() << name << " code " << std::hex << code << " gives " << std::dec
                      << RecordCID(name, code) << ", the file " << cid;
      }
    }
    EXPECT_EQ(mismatches, 0) << name;
  }
  EXPECT_EQ(checked, 59);
}

TEST_F(GeneratedPackageTest, CIDToUnicodeMapsGiveTheFilesValues) {
  for (const char* ordering : {"GB1", "CNS1", "Japan1", "Korea1"}) {
    const auto values = fonttables_test::ReferenceCIDToUnicode(folder_name_, ordering);
    CPDF_CodeMap map;
    ASSERT_TRUE(map.Load(package_.get(), (std::string("CIDInfo_") + ordering).c_str()));
    EXPECT_EQ(map.FirstCode(), 0u);
    EXPECT_EQ(map.LastCode() + 1, values.size()) << ordering;
    int mismatches = 0;
    for (uint32_t cid = 0; cid < values.size(); ++cid) {
      const KL_BYTE* record = map.Record(cid);
      const uint32_t expected = values[cid] <= 0xFFFF ? values[cid] : 0;
      if ((!record || LE16(record) != expected) && ++mismatches < 5) {
        ADD_FAILURE() << ordering << " CID " << cid;
      }
    }
    EXPECT_EQ(mismatches, 0) << ordering;
  }
}

}  // namespace
