// The global store: its set operations, its file (read back here and by an
// independent reader in data/globalstore_file.py), damaged files, the size
// bound, and saves that must not lose the previous file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_globalstore.h"

int KL_JSApiGlobalStoreFuzzOne(const uint8_t* data, size_t size);

namespace js_api_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> TestKey() {
  std::vector<uint8_t> key(CJS_GlobalStore::kKeyLength);
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7 + 3);
  return key;
}

std::string KeyHex(const std::vector<uint8_t>& key) {
  std::string hex;
  char digits[3];
  for (uint8_t byte : key) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class TempFolder {
 public:
  TempFolder() {
    std::string templ = (fs::temp_directory_path() / "js_api_globalstore.XXXXXX").string();
    path_ = mkdtemp(templ.data());
  }
  ~TempFolder() {
    fs::permissions(path_, fs::perms::owner_all, error_);
    fs::remove_all(path_, error_);
  }
  const std::string& path() const { return path_; }
  fs::path file() const { return CJS_GlobalStore::MakePath(path_); }
  size_t Count() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {}));
  }

 private:
  std::string path_;
  std::error_code error_;
};

// Little-endian file builder for the reader's cases.
class FileBytes {
 public:
  FileBytes& U16(uint32_t v) { return Put(v, 2); }
  FileBytes& U32(uint64_t v) { return Put(v, 4); }
  FileBytes& Double(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return Put(bits, 8);
  }
  FileBytes& Text(const std::string& s) {
    U32(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  FileBytes& Put(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Header with the given count and the true data length (plus `skew`).
  std::vector<uint8_t> File(uint32_t count, int skew = 0, uint16_t magic = 0x4C4B,
                            uint16_t version = 3) const {
    FileBytes header;
    header.U16(magic).U16(version).U32(count).U32(bytes.size() + skew);
    header.bytes.insert(header.bytes.end(), bytes.begin(), bytes.end());
    return header.bytes;
  }
  std::vector<uint8_t> bytes;
};

std::string Describe(const CJS_GlobalStore& store) {
  std::ostringstream out;
  for (int i = 0; i < store.GetCount(); ++i) {
    const CJS_GlobalEntry* entry = store.GetAt(i);
    out << static_cast<const char*>(entry->data.name) << ":" << entry->data.kind << ":";
    switch (entry->data.kind) {
      case kJSGlobalNumber:
        out << entry->data.number;
        break;
      case kJSGlobalBoolean:
        out << entry->data.boolean;
        break;
      case kJSGlobalString:
        out << static_cast<const char*>(entry->data.text);
        break;
      default:
        break;
    }
    out << (entry->persistent ? "p" : "") << ";";
  }
  return out.str();
}

TEST(GlobalStore, SetOperationsTrimAndKeepPersistence) {
  CJS_GlobalStore store("", TestKey());
  store.SetNumber("  n \t", 1);
  store.SetString("   ", "ignored");
  store.SetBoolean("", true);
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_EQ(store.FindEntryIndex("n"), 0);
  EXPECT_EQ(store.FindEntryIndex(" n"), -1);  // lookups do not trim
  EXPECT_TRUE(store.SetPersistent(" n ", true));
  EXPECT_FALSE(store.SetPersistent("missing", true));
  EXPECT_FALSE(store.SetPersistent("  ", true));
  store.SetString("n", "text");  // another kind keeps the flag
  store.SetNumber("m", 3);
  store.SetNull("m");  // only the kind changes
  EXPECT_EQ(Describe(store), "n:2:textp;m:4:;");
  EXPECT_EQ(store.FindEntry("m")->data.number, 3);
  EXPECT_FALSE(store.DeleteEntry("missing"));
  EXPECT_FALSE(store.DeleteEntry(" "));
  EXPECT_TRUE(store.DeleteEntry(" n"));
  EXPECT_EQ(Describe(store), "m:4:;");
  EXPECT_EQ(store.GetAt(1), nullptr);
  EXPECT_EQ(store.GetAt(-1), nullptr);
}

TEST(GlobalStore, ObjectsAreCopiedDeeply) {
  CJS_GlobalObjectData inner;
  auto leaf = std::make_unique<CJS_GlobalObjectRow>();
  leaf->name = "leaf";
  leaf->kind = kJSGlobalString;
  leaf->text = "deep";
  inner.Add(std::move(leaf));
  CJS_GlobalObjectData outer;
  auto nested = std::make_unique<CJS_GlobalObjectRow>();
  nested->name = "inner";
  nested->kind = kJSGlobalObject;
  nested->object_data.CopyFrom(inner);
  outer.Add(std::move(nested));

  CJS_GlobalStore store("", TestKey());
  store.SetObject("o", outer);
  outer.Clear();
  inner.GetAt(0)->text = "changed";
  const CJS_GlobalObjectData& kept = store.FindEntry("o")->data.object_data;
  ASSERT_EQ(kept.GetCount(), 1);
  ASSERT_EQ(kept.GetAt(0)->object_data.GetCount(), 1);
  EXPECT_EQ(kept.GetAt(0)->object_data.GetAt(0)->text, "deep");
  CJS_GlobalObjectData self;
  self.CopyFrom(kept);
  self.CopyFrom(self);
  EXPECT_EQ(self.GetCount(), 1);
}

TEST(GlobalStore, PathAndKeys) {
  EXPECT_EQ(CJS_GlobalStore::MakePath("/d"), "/d/Reader_JsGlobal.Data");
  EXPECT_EQ(CJS_GlobalStore::MakePath("/d/"), "/d/Reader_JsGlobal.Data");
  EXPECT_EQ(CJS_GlobalStore::MakePath("C:\\d\\"), "C:\\d\\Reader_JsGlobal.Data");
  EXPECT_EQ(CJS_GlobalStore::MakePath(""), "");
  std::vector<uint8_t> key;
  EXPECT_TRUE(CJS_GlobalStore::ParseKey(KeyHex(TestKey()), key));
  EXPECT_EQ(key, TestKey());
  for (std::string bad :
       {std::string(198, 'a'), std::string(202, 'a'), std::string(199, 'a') + "g"})
    EXPECT_FALSE(CJS_GlobalStore::ParseKey(bad, key)) << bad.size();
  EXPECT_EQ(CJS_GlobalStore::DefaultKey().size(), 100u);
  EXPECT_NE(CJS_GlobalStore::DefaultKey()[0] | CJS_GlobalStore::DefaultKey()[99], 0);
}

void FillSample(CJS_GlobalStore& store) {
  store.SetNumber("num", 2.5);
  store.SetBoolean("flag", true);
  store.SetString("text", "h\xC3\xA9llo");
  store.SetNull("nothing");
  CJS_GlobalObjectData object;
  auto row = std::make_unique<CJS_GlobalObjectRow>();
  row->name = "a";
  row->kind = kJSGlobalNumber;
  object.Add(std::move(row));
  store.SetObject("obj", object);
  store.SetNumber("transient", 9);
  for (const char* name : {"num", "flag", "text", "nothing", "obj"})
    store.SetPersistent(name, true);
}

TEST(GlobalStore, PersistentEntriesSurviveTheStore) {
  TempFolder folder;
  {
    CJS_GlobalStore store(folder.path(), TestKey());
    FillSample(store);
  }
  struct stat info {};
  ASSERT_EQ(stat(folder.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.Count(), 1u);

  CJS_GlobalStore reread(folder.path(), TestKey());
  EXPECT_EQ(Describe(reread), "num:0:2.5p;flag:1:1p;text:2:h\xC3\xA9llop;nothing:4:p;");
  std::vector<uint8_t> other = TestKey();
  other[0] ^= 1;
  CJS_GlobalStore foreign(folder.path(), other);
  EXPECT_EQ(foreign.GetCount(), 0);
}

TEST(GlobalStore, IndependentReaderAgrees) {
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  TempFolder folder;
  {
    CJS_GlobalStore store(folder.path(), TestKey());
    FillSample(store);
  }
  const std::string script = std::string(PAGORY_TEST_DATA) + "/globalstore_file.py";
  const std::string out = folder.path() + "/decoded.txt";
  ASSERT_EQ(std::system(("python3 " + script + " decode " + folder.file().string() + " " +
                         KeyHex(TestKey()) + " >" + out)
                            .c_str()),
            0);
  std::ifstream decoded(out);
  std::stringstream text;
  text << decoded.rdbuf();
  const std::vector<uint8_t> file = ReadBytes(folder.file());
  EXPECT_EQ(text.str(), "header 0x4c4b 3 4 " + std::to_string(file.size() - 12) + " " +
                            std::to_string(file.size()) +
                            "\nnum 0 2.5\nflag 1 1\ntext 2 h\xC3\xA9llo\nnothing 4 -\nend True\n");

  fs::remove(out);
  ASSERT_EQ(std::system(("python3 " + script + " write-v1 " + folder.file().string() + " " +
                         KeyHex(TestKey()))
                            .c_str()),
            0);
  CJS_GlobalStore store(folder.path(), TestKey());
  ASSERT_NE(store.FindEntry("big"), nullptr);
  EXPECT_EQ(store.FindEntry("big")->data.number, 4294967295.0);
}

TEST(GlobalStore, EmptyStoreWritesHeaderOnly) {
  TempFolder folder;
  {
    CJS_GlobalStore store(folder.path(), TestKey());
    store.SetNumber("x", 1);
  }
  EXPECT_EQ(fs::file_size(folder.file()), 12u);
}

TEST(GlobalStore, RecordsPastTheBoundAreLeftOut) {
  CJS_GlobalStore store("", TestKey());
  // Records of 4 + 2 + 2 + 4 + 1000 = 1012 bytes: four fit (4048), the fifth
  // would cross 4088, and the small sixth one is dropped as well.
  for (char c : std::string("abcde")) {
    store.SetString(std::string(2, c).c_str(), std::string(1000, c).c_str());
    store.SetPersistent(std::string(2, c).c_str(), true);
  }
  store.SetObject("obj", CJS_GlobalObjectData());
  store.SetPersistent("obj", true);
  store.SetBoolean("f", true);
  store.SetPersistent("f", true);
  std::vector<uint8_t> bytes = store.BuildDeciphered();
  EXPECT_EQ(bytes.size(), 12u + 4 * 1012);
  CJS_GlobalStore reread("", TestKey());
  reread.LoadDeciphered(bytes);
  EXPECT_EQ(reread.GetCount(), 4);
  EXPECT_EQ(reread.FindEntry("f"), nullptr);
}

TEST(GlobalStore, DamagedFilesLoadWhatPrecedesTheDamage) {
  FileBytes good;
  good.Text("a").U16(0).Double(1.5).Text("b").U16(1).U16(1);
  FileBytes kind3 = good;
  kind3.Text("c").U16(3).Text("d").U16(2).Text("x");
  FileBytes truncated = good;
  truncated.Text("c").U16(2).U32(100).Put(0, 3);
  FileBytes huge_name = good;
  huge_name.U32(0xFFFFFFFF).Put(0, 8);
  FileBytes other_version;
  other_version.Text("n").U16(0).Text("s").U16(2).Text("v");
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* loaded;
  } cases[] = {
      {"good", good.File(2), "a:0:1.5p;b:1:1p;"},
      {"count above the records", good.File(9), "a:0:1.5p;b:1:1p;"},
      {"count below the records", good.File(1), "a:0:1.5p;"},
      {"zero count", good.File(0), ""},
      {"length field too big", good.File(2, 1), ""},
      {"length field too small", good.File(2, -1), ""},
      {"foreign magic", good.File(2, 0, 0x4B4C), ""},
      {"kind 3 reads on after the kind", kind3.File(4), "a:0:1.5p;b:1:1p;d:2:xp;"},
      {"truncated text", truncated.File(3), "a:0:1.5p;b:1:1p;"},
      {"name length past the end", huge_name.File(3), "a:0:1.5p;b:1:1p;"},
      {"unknown version reads no number", other_version.File(2, 0, 0x4C4B, 7), "n:0:0p;s:2:vp;"},
      {"short header", {0x4B, 0x4C, 3, 0}, ""},
  };
  for (const Case& c : cases) {
    CJS_GlobalStore store("", TestKey());
    store.LoadDeciphered(c.file);
    EXPECT_EQ(Describe(store), c.loaded) << c.what;
  }
}

TEST(GlobalStore, DamagedFileKeepsEarlierRecordsAcrossASave) {
  TempFolder folder;
  FileBytes records;
  records.Text("keep").U16(0).Double(7).Text("lost").U16(2).U32(50);
  std::vector<uint8_t> file = records.File(2);
  CJS_GlobalStore("", TestKey()).Crypt(file);
  WriteBytes(folder.file(), file);
  { CJS_GlobalStore store(folder.path(), TestKey()); }
  CJS_GlobalStore reread(folder.path(), TestKey());
  EXPECT_EQ(Describe(reread), "keep:0:7p;");
}

class FailedSave : public ::testing::Test {
 protected:
  void SaveFirst() {
    CJS_GlobalStore store(folder_.path(), TestKey());
    FillSample(store);
  }
  void SaveBigger() {
    CJS_GlobalStore store(folder_.path(), TestKey());
    store.SetString("more", std::string(2000, 'm').c_str());
    store.SetPersistent("more", true);
    EXPECT_FALSE(store.Save());
  }
  TempFolder folder_;
};

TEST_F(FailedSave, FileSizeLimitKeepsTheOldFile) {
  SaveFirst();
  const std::vector<uint8_t> before = ReadBytes(folder_.file());
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit limit = old_limit;
  limit.rlim_cur = before.size() + 100;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  SaveBigger();  // the destructor's save fails the same way
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ReadBytes(folder_.file()), before);
  EXPECT_EQ(folder_.Count(), 1u);
}

TEST_F(FailedSave, ReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  SaveFirst();
  const std::vector<uint8_t> before = ReadBytes(folder_.file());
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  SaveBigger();
  fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(folder_.file()), before);
  EXPECT_EQ(folder_.Count(), 1u);
}

// Places no user can write to, root included: the save fails, says so, and
// leaves what was there and no temporary file.
TEST_F(FailedSave, UnwritablePlacesFailForEveryUser) {
  // The data folder is a regular file.
  const std::string plain = folder_.path() + "/plain";
  const std::vector<uint8_t> plain_bytes = {'n', 'o', 't', ' ', 'a', ' ', 'd', 'i', 'r'};
  WriteBytes(plain, plain_bytes);
  {
    CJS_GlobalStore store(plain, TestKey());
    store.SetNumber("x", 1);
    store.SetPersistent("x", true);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(ReadBytes(plain), plain_bytes);
  EXPECT_EQ(folder_.Count(), 1u);
  fs::remove(plain);

  // The store file's name is taken by a folder that is not empty: the
  // temporary file is written, then cannot replace it.
  fs::create_directory(folder_.file());
  WriteBytes(folder_.file() / "inside", plain_bytes);
  {
    CJS_GlobalStore store(folder_.path(), TestKey());
    store.SetNumber("x", 1);
    store.SetPersistent("x", true);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_TRUE(fs::is_directory(folder_.file()));
  EXPECT_EQ(ReadBytes(folder_.file() / "inside"), plain_bytes);
  EXPECT_EQ(folder_.Count(), 1u) << "no temporary file left";
}

TEST(GlobalStoreFuzzReplay, Seeds) {
  int replayed = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(PAGORY_TEST_DATA) / "globalstore_seeds")) {
    const std::vector<uint8_t> bytes = ReadBytes(entry.path());
    KL_JSApiGlobalStoreFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 3);
}

}  // namespace
}  // namespace js_api_test
