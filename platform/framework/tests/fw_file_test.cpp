// Files, memory files and archives, and a document save that fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/tests/fw_doc_test_classes.h"

namespace fw_file_test {

namespace {

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/fwfileXXXXXX";
    folder = mkdtemp(templ);
  }
  void TearDown() override {
    chmod(folder.c_str(), 0700);
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string Make(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }
  std::string folder;
};

TEST_F(FileTest, OpenModesAnswerAndReportTheCause) {
  const bool root = geteuid() == 0;
  const std::string plain = Make("plain.bin", "0123456789");
  const std::string locked = Make("locked.bin", "abc", 0444);
  const struct Case {
    std::string path;
    UINT flags;
    bool opens;
    int cause;
    std::string after;  // the file's bytes after the open
  } cases[] = {
      {folder + "/missing.bin", FwFile::modeRead, false, FwFileException::fileNotFound, ""},
      {plain, FwFile::modeRead | FwFile::shareDenyWrite | FwFile::typeBinary, true, 0,
       "0123456789"},
      {plain, FwFile::modeRead | FwFile::shareExclusive, true, 0, "0123456789"},
      {plain, FwFile::modeReadWrite | FwFile::modeCreate | FwFile::modeNoTruncate, true, 0,
       "0123456789"},
      {locked, FwFile::modeWrite, root, root ? 0 : FwFileException::accessDenied, "abc"},
      {folder, FwFile::modeRead, false, FwFileException::accessDenied, ""},
      {folder + "/new.bin", FwFile::modeWrite | FwFile::modeCreate, true, 0, ""},
      {plain, FwFile::modeWrite | FwFile::modeCreate, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.flags));
    FwFile file;
    FwFileException error;
    EXPECT_EQ(file.Open(U16(c.path).c_str(), c.flags, &error), c.opens ? TRUE : FALSE);
    EXPECT_EQ(error.m_cause, c.cause);
    if (!c.opens) {
      EXPECT_EQ(std::u16string(error.m_strFileName), U16(c.path));
      char16_t message[256];
      EXPECT_TRUE(error.GetErrorMessage(message, 256));
      EXPECT_NE(std::u16string(message).find(U16(c.path)), std::u16string::npos);
      continue;
    }
    EXPECT_EQ(std::u16string(file.GetFilePath()), U16(c.path));
    file.Close();
    EXPECT_EQ(Slurp(c.path), c.after);
  }
}

// A FIFO nobody writes to must not hold the open for ever; with nothing
// written it reads as empty.
TEST_F(FileTest, AFifoWithoutAWriterOpensAtOnce) {
  const std::string path = folder + "/fifo.pdf";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  FwFile file;
  ASSERT_TRUE(file.Open(U16(path).c_str(), FwFile::modeRead, nullptr));
  char head[20];
  EXPECT_EQ(file.Read(head, sizeof head), 0u);
  file.Close();
}

TEST_F(FileTest, ReadWriteSeekAndLength) {
  FwFile file;
  ASSERT_TRUE(
      file.Open(U16(folder + "/rw.bin").c_str(), FwFile::modeReadWrite | FwFile::modeCreate));
  EXPECT_TRUE(file.Write("hello world", 11));
  EXPECT_EQ(file.GetLength(), 11u);
  EXPECT_EQ(file.Seek(6, FwFile::begin), 6);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 16), 5u);
  EXPECT_EQ(std::string(buffer), "world");
  EXPECT_EQ(file.Seek(-5, FwFile::end), 6);
  EXPECT_EQ(file.GetPosition(), 6u);
  EXPECT_EQ(file.Seek(-1, FwFile::begin), -1);
  EXPECT_EQ(std::u16string(file.GetFileName()), u"rw.bin");
  file.Close();
  EXPECT_EQ(file.Read(buffer, 1), 0u);
  EXPECT_FALSE(file.Write("x", 1));
}

TEST(MemFile, GrowsInStepsAndDetachesItsBlock) {
  FwMemFile file(1024);
  std::string data(1500, 'a');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(file.Write(data.data(), 1000));
  EXPECT_EQ(file.GetBufferSize(), 1024u);
  ASSERT_TRUE(file.Write(data.data() + 1000, 500));
  EXPECT_EQ(file.GetBufferSize(), 2048u);
  EXPECT_EQ(file.GetLength(), 1500u);
  // Writing past the end leaves zeros in the gap.
  EXPECT_EQ(file.Seek(1600, FwFile::begin), 1600);
  ASSERT_TRUE(file.Write("z", 1));
  EXPECT_EQ(file.GetLength(), 1601u);
  char back[1601];
  EXPECT_EQ(file.Seek(0, FwFile::begin), 0);
  EXPECT_EQ(file.Read(back, sizeof back), 1601u);
  EXPECT_EQ(std::string(back, 1500), data);
  EXPECT_EQ(back[1550], 0);
  BYTE* block = file.Detach();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 1500), data);
  std::free(block);
  EXPECT_EQ(file.GetLength(), 0u);
  // A fixed caller's block refuses to grow and stays the caller's.
  BYTE fixed[4] = {};
  FwMemFile over(fixed, sizeof fixed);
  EXPECT_TRUE(over.Write("abcd", 4));
  EXPECT_FALSE(over.Write("e", 1));
  EXPECT_EQ(over.Detach(), fixed);
}

// A record of mixed sizes written and read field by field.
struct Record {
  uint8_t small = 0;
  uint32_t middle = 0;
  std::string big;
  void Serialize(FwArchive& ar) {
    if (ar.IsStoring()) {
      const uint32_t n = static_cast<uint32_t>(big.size());
      ar.Write(&small, 1);
      ar.Write(&middle, 4);
      ar.Write(&n, 4);
      ar.Write(big.data(), n);
    } else {
      uint32_t n = 0;
      ar.Read(&small, 1);
      ar.Read(&middle, 4);
      ar.Read(&n, 4);
      big.resize(n);
      ar.Read(big.data(), n);
    }
  }
};

TEST(Archive, RoundTripsThroughSmallAndLargeBuffers) {
  for (int buffer : {1, 4096}) {
    SCOPED_TRACE(buffer);
    FwMemFile file;
    Record out[3];
    for (int i = 0; i < 3; ++i) {
      out[i].small = static_cast<uint8_t>(i + 1);
      out[i].middle = 0x01020304u * (i + 1);
      out[i].big.assign(static_cast<size_t>(1000 * i * i + 7), static_cast<char>('A' + i));
    }
    {
      FwArchive ar(&file, FwArchive::store, buffer);
      EXPECT_TRUE(ar.IsStoring());
      for (Record& r : out) r.Serialize(ar);
    }  // flushed by the destructor
    EXPECT_EQ(file.GetLength(), 3u * 9 + 7 + 1007 + 4007);
    file.Seek(0, FwFile::begin);
    FwArchive ar(&file, FwArchive::load, buffer);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_EQ(ar.GetFile(), &file);
    for (const Record& expected : out) {
      Record in;
      in.Serialize(ar);
      EXPECT_EQ(in.small, expected.small);
      EXPECT_EQ(in.middle, expected.middle);
      EXPECT_EQ(in.big, expected.big);
    }
    char extra;
    EXPECT_EQ(ar.Read(&extra, 1), 0u);
  }
}

class SaveFailureTest : public FileTest {};

TEST_F(SaveFailureTest, AFailedSaveKeepsTheOldFileByteForByte) {
  fwdoc::EnsurePack();
  const std::string old_bytes = "the old contents\n";
  const std::string target = Make("kept.tst", old_bytes);
  plat::test::UiSession ui;
  fwdoc::TextDoc* doc = new fwdoc::TextDoc;
  doc->m_bAutoDelete = FALSE;
  doc->text.assign(200000, 'n');
  int boxes = 0;
  ui.OnModal(
      {.class_name = u"#32770"},
      [&](plat::test::UiSession&, HWND box) {
        ++boxes;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      },
      false);
  // A file-size limit makes the new file's writes fail on any account.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_FALSE(doc->OnSaveDocument(U16(target).c_str()));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_EQ(Slurp(target), old_bytes);
  // A folder that may not be written (root writes anyway).
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0500);
    EXPECT_FALSE(doc->OnSaveDocument(U16(target).c_str()));
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(Slurp(target), old_bytes);
  }
  EXPECT_GE(boxes, 1);
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::system(("test $(ls -A '" + folder + "' | wc -l) -eq 1").c_str()), 0);
  // And a save that works replaces it.
  doc->text = "new";
  EXPECT_TRUE(doc->OnSaveDocument(U16(target).c_str()));
  EXPECT_EQ(Slurp(target), "new");
  delete doc;
}

// A save replaces a file keeping its mode, and writes a new file with the
// mode any new file gets under the umask, not the temporary file's private
// one, so a document saved under a new name can be shared as usual.
TEST_F(FileTest, SavedFileTakesTheOldModeOrTheUmaskOnes) {
  fwdoc::EnsurePack();
  fwdoc::TextDoc* doc = new fwdoc::TextDoc;
  doc->m_bAutoDelete = FALSE;
  doc->text = "saved";
  const std::string kept = Make("kept.tst", "old", 0640);
  const mode_t old_mask = umask(0027);
  EXPECT_TRUE(doc->OnSaveDocument(U16(kept).c_str()));
  const std::string fresh = folder + "/fresh.tst";
  EXPECT_TRUE(doc->OnSaveDocument(U16(fresh).c_str()));
  umask(0022);
  const std::string other = folder + "/other.tst";
  EXPECT_TRUE(doc->OnSaveDocument(U16(other).c_str()));
  umask(old_mask);
  struct stat st {};
  for (const auto& [path, mode] : {std::pair{kept, 0640}, {fresh, 0640}, {other, 0644}}) {
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode)) << path;
    EXPECT_EQ(Slurp(path), "saved") << path;
  }
  delete doc;
}

}  // namespace

}  // namespace fw_file_test
