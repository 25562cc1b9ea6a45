// Byte and text streams on real files and in-memory readers and writers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"

namespace {

namespace fs = std::filesystem;

struct StreamDeleter {
  void operator()(CKL_Stream* s) const {
    if (s) s->Release();
  }
};
using StreamPtr = std::unique_ptr<CKL_Stream, StreamDeleter>;

std::u16string Wide(const std::string& utf8) {
  CKL_WideString w = CKL_WideString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
  return std::u16string(static_cast<const char16_t*>(w), static_cast<size_t>(w.GetLength()));
}

class StreamTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xfa_stream_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::u16string WidePath(const char* name) const { return Wide(Path(name)); }
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs a shell command; false when it fails (a missing tool).
  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

  fs::path dir_;
};

// The text every encoding test reads: ASCII, two- and three-byte UTF-8
// characters and one beyond the BMP, long enough to cross many blocks.
const char kSample[] =
    "<?xml version=\"1.0\"?>\n<a x=\"\xC3\xA9t\xC3\xA9\">\xE4\xB8\xAD\xE6\x96\x87 text "
    "\xE2\x82\xAC 100 \xF0\x9F\x98\x80 \xE3\x81\x82\xE3\x81\x84\xE3\x81\x86 end</a>\n";

std::u16string ReadAll(CKL_Stream* stream, KL_INT32 block) {
  std::u16string text;
  char16_t buffer[64];
  for (int guard = 0; guard < 100000; ++guard) {
    bool eof = false;
    const KL_INT32 n = stream->ReadText(buffer, block, &eof, -1);
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (eof) break;
    if (n == 0) {
      ADD_FAILURE() << "no progress at block size " << block;
      break;
    }
  }
  return text;
}

TEST_F(StreamTest, ReadTextInEveryBlockSize) {
  // Files made by Python and iconv: marks of three kinds, plain UTF-8 and a
  // 936 text (read after switching the code page).
  Write("sample.txt", kSample);
  const std::string sample = Path("sample.txt");
  const std::string gbk_text =
      "\xE4\xB8\xAD\xE6\x96\x87 GBK \xE2\x82\xAC text \xE6\xB1\x89\xE5\xAD\x97\n";
  Write("gbk_src.txt", gbk_text);
  const bool made =
      Run("python3 -c \"import sys;t=open(sys.argv[1],encoding='utf-8').read();"
          "open(sys.argv[2],'wb').write(t.encode('utf-16'));"
          "open(sys.argv[3],'wb').write(b'\\xfe\\xff'+t.encode('utf-16-be'));"
          "open(sys.argv[4],'wb').write(t.encode('utf-8-sig'))\" " +
          sample + " " + Path("le.txt") + " " + Path("be.txt") + " " + Path("bom8.txt")) &&
      Run("iconv -f UTF-8 -t CP936 " + Path("gbk_src.txt") + " > " + Path("gbk.txt"));
  if (!made) GTEST_SKIP() << "python3 or iconv is missing";
  const std::u16string expected = Wide(kSample);
  const struct {
    const char* name;
    KL_UINT16 page;
    KL_INT32 mark;
    bool set_936;
  } files[] = {{"le.txt", 1200, 2, false},
               {"be.txt", 1201, 2, false},
               {"bom8.txt", 65001, 3, false},
               {"sample.txt", 65001, 0, false},
               {"gbk.txt", 936, 0, true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    for (KL_INT32 block = 1; block <= 64; ++block) {
      StreamPtr stream(
          KL_CreateStreamFromPath(WidePath(f.name).c_str(), KL_STREAM_TEXT | KL_STREAM_READ));
      ASSERT_NE(stream, nullptr);
      if (f.set_936) stream->SetCodePage(936);
      ASSERT_EQ(stream->GetCodePage(), f.page);
      KL_BYTE mark[3];
      ASSERT_EQ(stream->GetByteOrderMark(mark), f.mark);
      const std::u16string got = ReadAll(stream.get(), block);
      ASSERT_EQ(got, f.set_936 ? Wide(gbk_text) : expected) << "block " << block;
    }
  }
  // A marked file keeps its code page.
  StreamPtr marked(
      KL_CreateStreamFromPath(WidePath("le.txt").c_str(), KL_STREAM_TEXT | KL_STREAM_READ));
  EXPECT_EQ(marked->SetCodePage(936), 1200);
  EXPECT_EQ(marked->GetCodePage(), 1200);
}

// The text stream converts UTF-8, UTF-16 and the Windows code pages only:
// a UTF-32 file is a file without a known mark (the caller may still set
// a code page), never UTF-16 whose first character is U+0000.
TEST_F(StreamTest, RegressionAUtf32MarkIsNoUtf16Mark) {
  const std::string utf32le("\xFF\xFE\0\0t\0\0\0e\0\0\0x\0\0\0t\0\0\0", 20);
  const std::string utf32be("\0\0\xFE\xFF\0\0\0t\0\0\0e\0\0\0x\0\0\0t", 20);
  const KL_UINT16 system_page = static_cast<KL_UINT16>(KL_GetSystemCodePage());
  const struct {
    const char* name;
    std::string bytes;
    KL_UINT16 page;
    KL_INT32 mark;
  } files[] = {
      {"utf32le.txt", utf32le, system_page, 0},
      {"utf32be.txt", utf32be, system_page, 0},
      {"empty_utf32le.txt", utf32le.substr(0, 4), system_page, 0},
      // UTF-16 whose first character is U+0100, and a mark with a stray byte.
      {"utf16le.txt", std::string("\xFF\xFE\0\x01", 4), 1200, 2},
      {"utf16le_odd.txt", std::string("\xFF\xFE\0", 3), 1200, 2},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    Write(f.name, f.bytes);
    StreamPtr stream(
        KL_CreateStreamFromPath(WidePath(f.name).c_str(), KL_STREAM_TEXT | KL_STREAM_READ));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetCodePage(), f.page);
    KL_BYTE mark[3];
    EXPECT_EQ(stream->GetByteOrderMark(mark), f.mark);
    EXPECT_EQ(stream->GetPosition(), f.mark);
    // Only an unmarked file takes the caller's code page.
    EXPECT_EQ(stream->SetCodePage(936), f.page);
    EXPECT_EQ(stream->GetCodePage(), f.mark ? f.page : 936);
  }
}

TEST_F(StreamTest, WritesXmlWithoutMarkAsUtf8) {
  StreamPtr stream(KL_CreateStreamFromPath(WidePath("out.xml").c_str(),
                                           KL_STREAM_TEXT | KL_STREAM_WRITE | KL_STREAM_CREATE));
  ASSERT_NE(stream, nullptr);
  stream->SetCodePage(65001);
  const std::u16string text = Wide(kSample);
  EXPECT_EQ(stream->WriteText(text.data(), static_cast<KL_INT32>(text.size())),
            static_cast<KL_INT32>(text.size()));
  stream.reset();
  EXPECT_EQ(Read("out.xml"), kSample);
}

TEST_F(StreamTest, OpenModes) {
  const std::u16string path = WidePath("f.bin");
  // Reading a missing file fails; writing with the create bit makes it.
  EXPECT_EQ(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_READ), nullptr);
  EXPECT_EQ(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_WRITE), nullptr);
  StreamPtr created(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_WRITE | KL_STREAM_CREATE));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetLength(), 0);
  EXPECT_EQ(created->WriteBytes("hello world", 11), 11);
  EXPECT_EQ(created->GetLength(), 11);
  created.reset();
  // Append writes at the end.
  StreamPtr append(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_WRITE | KL_STREAM_APPEND));
  ASSERT_NE(append, nullptr);
  EXPECT_EQ(append->WriteBytes("!", 1), 1);
  append.reset();
  EXPECT_EQ(Read("f.bin"), "hello world!");
  // Read and write in place, then SetLength.
  StreamPtr rw(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_READ | KL_STREAM_WRITE));
  ASSERT_NE(rw, nullptr);
  char head[5];
  EXPECT_EQ(rw->ReadBytes(head, 5), 5);
  EXPECT_EQ(rw->WriteBytes("_", 1), 1);
  EXPECT_EQ(rw->Seek(KL_SEEK_END, -1), 11);
  EXPECT_TRUE(rw->SetLength(5));
  EXPECT_EQ(rw->GetLength(), 5);
  rw.reset();
  EXPECT_EQ(Read("f.bin"), "hello");
  // Truncate empties it.
  StreamPtr truncated(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_WRITE | KL_STREAM_TRUNCATE));
  ASSERT_NE(truncated, nullptr);
  EXPECT_EQ(truncated->GetLength(), 0);
  truncated.reset();
  EXPECT_EQ(Read("f.bin"), "");
  // Read-only streams refuse writes.
  StreamPtr ro(KL_CreateStreamFromPath(path.c_str(), KL_STREAM_READ));
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(ro->WriteBytes("x", 1), -1);
  EXPECT_FALSE(ro->SetLength(0));
}

TEST_F(StreamTest, RangeStreams) {
  Write("twelve.bin", "0123456789AB");
  StreamPtr stream(KL_CreateStreamFromPath(WidePath("twelve.bin").c_str(), KL_STREAM_READ));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->CreateRangeStream(KL_STREAM_READ, 10, 5), nullptr);
  EXPECT_EQ(stream->CreateRangeStream(KL_STREAM_READ, 12, 0), nullptr);
  EXPECT_EQ(stream->CreateRangeStream(KL_STREAM_READ, -1, 2), nullptr);
  EXPECT_EQ(stream->CreateRangeStream(KL_STREAM_READ, 1, 0x7fffffff), nullptr);
  EXPECT_EQ(stream->CreateRangeStream(KL_STREAM_WRITE, 0, 2), nullptr);
  StreamPtr range(stream->CreateRangeStream(KL_STREAM_READ, 10, 2));
  ASSERT_NE(range, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(range->ReadBytes(bytes, 8), 2);
  EXPECT_EQ(std::string(bytes, 2), "AB");
  EXPECT_TRUE(range->IsEOF());
  EXPECT_EQ(range->Seek(KL_SEEK_END, 0), 2);
  EXPECT_EQ(range->Seek(KL_SEEK_BEGIN, -5), 0);
  // The parent keeps its own position; the range keeps the parent alive.
  EXPECT_EQ(stream->ReadBytes(bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "012");
  stream.reset();
  EXPECT_EQ(range->ReadBytes(bytes, 1), 1);
  EXPECT_EQ(bytes[0], 'A');
}

TEST_F(StreamTest, WriteOnlyRangeStopsAtCapacity) {
  Write("w.bin", "..........");
  StreamPtr stream(
      KL_CreateStreamFromPath(WidePath("w.bin").c_str(), KL_STREAM_READ | KL_STREAM_WRITE));
  ASSERT_NE(stream, nullptr);
  StreamPtr range(stream->CreateRangeStream(KL_STREAM_WRITE, 2, 5));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetLength(), 0);
  EXPECT_EQ(range->WriteBytes("abc", 3), 3);
  EXPECT_EQ(range->GetLength(), 3);
  EXPECT_EQ(range->WriteBytes("defgh", 5), 2);
  EXPECT_EQ(range->WriteBytes("x", 1), 0);
  range.reset();
  stream.reset();
  EXPECT_EQ(Read("w.bin"), "..abcde...");
}

// An in-memory reader for the file-read streams.
class MemoryRead final : public IKL_FileRead {
 public:
  explicit MemoryRead(std::string data) : data_(std::move(data)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || offset + size > data_.size()) return false;
    std::memcpy(buffer, data_.data() + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  std::string data_;
};

class MemoryWrite final : public IKL_FileWrite {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data.size()); }
  KL_BOOL Flush() override { return true; }
  KL_BOOL WriteBlock(const void* bytes, KL_FILESIZE offset, size_t size) override {
    if (data.size() < offset + size) data.resize(offset + size);
    std::memcpy(data.data() + offset, bytes, size);
    return true;
  }
  using IKL_FileWrite::WriteBlock;
  std::string data;
};

TEST(MemoryStreamTest, FileReadAndFileWriteSources) {
  MemoryRead read("\xEF\xBB\xBFhi \xE2\x82\xAC");
  EXPECT_EQ(KL_CreateStreamFromFileRead(&read, KL_STREAM_READ | KL_STREAM_WRITE), nullptr);
  StreamPtr text(KL_CreateStreamFromFileRead(&read, KL_STREAM_READ | KL_STREAM_TEXT));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetCodePage(), 65001);
  EXPECT_EQ(text->GetAccessFlags() & KL_STREAM_TEXT, KL_STREAM_TEXT);
  EXPECT_EQ(ReadAll(text.get(), 1), u"hi \u20AC");
  EXPECT_EQ(text->WriteText(u"x", 1), -1);

  MemoryWrite write;
  write.data = "old";
  EXPECT_EQ(KL_CreateStreamFromFileWrite(&write, KL_STREAM_READ | KL_STREAM_WRITE), nullptr);
  StreamPtr out(
      KL_CreateStreamFromFileWrite(&write, KL_STREAM_WRITE | KL_STREAM_APPEND | KL_STREAM_TEXT));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->SetCodePage(65001), 65001);  // the system code page is UTF-8
  EXPECT_EQ(out->WriteText(u"\u00E9\U0001F600", 3), 3);
  EXPECT_EQ(write.data, "old\xC3\xA9\xF0\x9F\x98\x80");
  out->SetCodePage(1201);
  EXPECT_EQ(out->WriteText(u"A", 1), 1);
  EXPECT_EQ(write.data.substr(9), std::string("\x00\x41", 2));
}

TEST(MemoryStreamTest, FileReadAdapter) {
  MemoryRead read("0123456789");
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&read, KL_STREAM_READ);
  IKL_FileRead* file = KL_CreateFileReadFromStream(stream, true);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 10);
  char bytes[4] = {};
  EXPECT_TRUE(file->ReadBlock(bytes, 6, 4));
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_FALSE(file->ReadBlock(bytes, 8, 4));
  EXPECT_FALSE(file->ReadBlock(bytes, -1, 1));
  file->Release();
}

TEST(MemoryStreamTest, OneUnitReadsOfASurrogatePair) {
  MemoryRead read(
      "a\xF0\x9F\x98\x80"
      "b");
  StreamPtr text(KL_CreateStreamFromFileRead(&read, KL_STREAM_READ | KL_STREAM_TEXT));
  ASSERT_NE(text, nullptr);
  text->SetCodePage(65001);
  EXPECT_EQ(ReadAll(text.get(), 1), u"a\U0001F600b");
  // A character cut off by the end of the data is dropped, not looped on.
  MemoryRead cut("ab\xE4\xB8");
  StreamPtr cut_text(KL_CreateStreamFromFileRead(&cut, KL_STREAM_READ | KL_STREAM_TEXT));
  EXPECT_EQ(ReadAll(cut_text.get(), 1), u"ab");
}

}  // namespace
