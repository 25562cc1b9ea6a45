// File parser: hand-written files opened from memory. Headers and
// startxref, classic chains and their failures (loops included),
// incremental updates, cross-reference streams and their failures, object
// streams (hostile ones included), the catalog checks that lead to repair,
// object loading and the file queries, linearized and kept-document opens.
#include "pdf/document/cpdf_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"

// The file-parser fuzz target's body (fuzz/open_fuzzer.cpp).
int PDF_OpenFuzzOne(const uint8_t* data, size_t size);

namespace {

using parser_test::AddOnePage;
using parser_test::PdfFile;

constexpr const char* kRootAndInfo = "/Root 1 0 R";

// The one-page document with a classic table.
PdfFile OnePage(const std::string& prefix = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n") {
  PdfFile file(prefix);
  AddOnePage(file).XrefTable(kRootAndInfo);
  return file;
}

// Replaces the 10-digit placeholder "0000000000" after the key with the
// value, keeping every offset.
void Patch(std::string& data, const std::string& key, long long value, int nth = 0) {
  size_t at = data.find(key + " 0000000000");
  while (nth-- > 0 && at != std::string::npos) at = data.find(key + " 0000000000", at + 1);
  ASSERT_NE(at, std::string::npos) << key;
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%010lld", value);
  data.replace(at + key.size() + 1, 10, digits);
}

class ParserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    previous_modules_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_modules_);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  // Opens a copy of the bytes, which lives as long as the parser.
  KL_INT32 Open(const std::string& bytes) {
    parser_.reset(new CPDF_Parser);
    data_ = bytes;
    return parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(data_.data()),
                               static_cast<KL_UINT32>(data_.size()), false);
  }
  CPDF_Document* doc() { return parser_->GetDocument(); }
  CPDF_Object* Get(KL_UINT32 objnum) { return doc()->GetObjectTable()->GetObject(objnum); }
  // The object's text content for the tests' string objects, or "".
  std::string Text(KL_UINT32 objnum) {
    const CPDF_Object* object = Get(objnum);
    return object ? std::string(static_cast<const char*>(object->GetString())) : "";
  }
  std::string Bytes(KL_UINT32 objnum) {
    KL_UINT32 size = 0;
    KL_BYTE* bytes = parser_->GetObjectBytes(objnum, size);
    std::string result(reinterpret_cast<char*>(bytes), size);
    KL_Free(bytes);
    return result;
  }

  // Declared first: the parser reads it until it is destroyed.
  std::string data_;
  std::unique_ptr<CPDF_Parser> parser_;

 private:
  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
};

TEST_F(ParserTest, OpensAMinimalFile) {
  PdfFile file = OnePage();
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(doc()->PageCount(), 1);
  EXPECT_EQ(parser_->GetFileVersion(), 17);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_FALSE(parser_->IsXrefStream());
  EXPECT_EQ(parser_->GetXrefSize(), 4);
  EXPECT_EQ(parser_->RootObjectNumber(), 1u);
  EXPECT_EQ(parser_->GetStartxref(), file.Pos("xref"));
  EXPECT_EQ(parser_->GetEntryType(3), CPDF_Parser::kInFile);
  EXPECT_EQ(parser_->GetEntryOffset(3), file.Pos("3 0 obj"));
  EXPECT_EQ(parser_->GetEntryType(0), CPDF_Parser::kFree);
  ASSERT_NE(doc()->PageDictAt(0), nullptr);
  EXPECT_EQ(doc()->PageDictAt(0)->GetObjNum(), 3u);
  // Object numbers outside the cross-reference load nothing.
  EXPECT_EQ(Get(4), nullptr);
  EXPECT_EQ(parser_->LoadObject(doc()->GetObjectTable(), 4, nullptr), nullptr);
}

// Replaces the number after the last "startxref".
std::string WithStartxref(std::string bytes, const std::string& text) {
  const size_t start = bytes.rfind("startxref") + 10;
  bytes.replace(start, bytes.find('\n', start) - start, text);
  return bytes;
}

TEST_F(ParserTest, OpenResults) {
  const std::string body = OnePage().str();
  std::string no_startxref = body;
  no_startxref.replace(no_startxref.rfind("startxref"), 9, "startxreg");
  struct Case {
    const char* name;
    std::string bytes;
    KL_INT32 result;
    bool rebuilt;
  } cases[] = {
      {"plain", body, CPDF_Parser::kSuccess, false},
      {"300 bytes of junk before the header", OnePage(std::string(300, 'j') + "%PDF-1.4\n").str(),
       CPDF_Parser::kSuccess, false},
      {"header at offset 1024", OnePage(std::string(1024, 'j') + "%PDF-1.4\n").str(),
       CPDF_Parser::kSuccess, false},
      // Without a header in the first 1024 bytes the file is read from its
      // start, and the repair scan finds what the offsets miss.
      {"header at offset 1025", OnePage(std::string(1025, 'j') + "%PDF-1.4\n").str(),
       CPDF_Parser::kSuccess, true},
      {"no header", body.substr(1), CPDF_Parser::kSuccess, true},
      {"no header, offsets still right", "%XXX-1.4" + body.substr(8), CPDF_Parser::kSuccess, true},
      {"header only", "%PDF-1.7\n", CPDF_Parser::kFormatError, true},
      {"startxref beyond the search", body + "%" + std::string(5000, 'x') + "\n",
       CPDF_Parser::kSuccess, true},
      {"no startxref", no_startxref, CPDF_Parser::kSuccess, true},
      {"startxref before a non-number", WithStartxref(body, "abc"), CPDF_Parser::kSuccess, true},
      {"startxref outside the file", WithStartxref(body, "99999999999"), CPDF_Parser::kSuccess,
       true},
      {"startxref wrapping to a 32-bit offset", WithStartxref(body, "4294967296"),
       CPDF_Parser::kSuccess, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Open(c.bytes), c.result);
    if (c.result != CPDF_Parser::kSuccess) continue;
    EXPECT_EQ(parser_->IsRebuilt(), c.rebuilt);
    EXPECT_EQ(doc()->PageCount(), 1);
  }
  // A repair after a broken chain forgets the startxref it did not use.
  ASSERT_EQ(Open(WithStartxref(body, "99999999999")), CPDF_Parser::kSuccess);
  EXPECT_EQ(parser_->GetStartxref(), 0);
}

TEST_F(ParserTest, OpenFailures) {
  CPDF_Parser parser;
  EXPECT_EQ(parser.OpenMemory(nullptr, 10, false), CPDF_Parser::kFormatError);
  const KL_BYTE byte = '%';
  EXPECT_EQ(parser.OpenMemory(&byte, 0, false), CPDF_Parser::kFormatError);
  EXPECT_EQ(parser.OpenFile("/nonexistent/dir/file.pdf", false), CPDF_Parser::kFileError);
  EXPECT_EQ(parser.OpenFileW(u"/nonexistent/dir/file.pdf", false), CPDF_Parser::kFileError);
  EXPECT_EQ(parser.Open(nullptr, false, true), CPDF_Parser::kFileError);
}

TEST_F(ParserTest, JunkBeforeTheHeaderShiftsEveryPosition) {
  PdfFile file = OnePage(std::string(300, 'j') + "%PDF-1.4\n");
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(parser_->GetObjectParser()->GetHeaderOffset(), 300);
  EXPECT_EQ(parser_->GetFileVersion(), 14);
  EXPECT_EQ(parser_->GetEntryOffset(2), file.Pos("2 0 obj"));
  EXPECT_EQ(Bytes(2).substr(0, 7), "2 0 obj");
}

TEST_F(ParserTest, OldestSectionTakesAFreeHeadEntryAsObjectZero) {
  // Object numbers 1-4 listed by a subsection that says it starts at 1:
  // the free head is object 0, and the entries after it keep their own
  // numbers (2-5), as writers that number the first subsection from 1
  // intend.
  PdfFile file;
  file.Obj(2, "<< /Type /Catalog /Pages 3 0 R >>")
      .Obj(3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>")
      .Obj(4, "<< /Type /Page /Parent 3 0 R >>")
      .Obj(5, "(five)");
  const long long xref = file.Here();
  std::string table = "xref\n1 5\n0000000000 65535 f\r\n";
  for (KL_UINT32 n = 2; n <= 5; ++n) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010lld 00000 n\r\n",
                  file.Pos(std::to_string(n) + " 0 obj"));
    table += line;
  }
  file.Raw(table + "trailer\n<< /Size 6 /Root 2 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n");
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(parser_->GetEntryType(0), CPDF_Parser::kFree);
  EXPECT_EQ(parser_->GetEntryType(1), CPDF_Parser::kFree);
  EXPECT_EQ(Text(5), "five");
  EXPECT_EQ(doc()->PageCount(), 1);
}

TEST_F(ParserTest, IncrementalUpdatesNewestEntriesWin) {
  PdfFile file(std::string(50, 'j') + "%PDF-1.7\n");
  AddOnePage(file).Obj(4, "(first)").XrefTable(kRootAndInfo);
  const long long eof1 = file.Here();
  file.Obj(4, "(second)").Obj(5, "<< /Type /Page /Parent 2 0 R >>");
  file.Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>").XrefTable(kRootAndInfo);
  const long long eof2 = file.Here();
  file.Obj(4, "(third)").XrefTable(kRootAndInfo);
  const long long eof3 = file.Here();

  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(Text(4), "third");
  EXPECT_EQ(doc()->PageCount(), 2);
  EXPECT_EQ(parser_->GetEarlierTrailerCount(), 2);
  EXPECT_EQ(parser_->GetXrefSize(), 6);
  // File offsets just after each "%%EOF", newest first.
  CKL_ArrayTemplate<KL_FILESIZE> ends;
  parser_->GetRevisionEnds(ends);
  ASSERT_EQ(ends.GetSize(), 3);
  EXPECT_EQ(ends[0], 50 + eof3 - 1);
  EXPECT_EQ(ends[1], 50 + eof2 - 1);
  EXPECT_EQ(ends[2], 50 + eof1 - 1);
}

// An entry whose offset holds another object is looked up again through a
// repair scan, run once; an entry at damaged bytes still loads nothing.
TEST_F(ParserTest, EntryLeadingToAnotherObjectIsFoundByTheScan) {
  PdfFile file = OnePage();
  file.Obj(4, "(four)").Obj(5, "(five)").Obj(6, "(six)").XrefTable(kRootAndInfo);
  std::string data = file.str();
  char wrong[16];
  auto set_entry = [&](KL_UINT32 objnum, long long offset) {
    std::snprintf(wrong, sizeof(wrong), "%010lld", file.Pos(std::to_string(objnum) + " 0 obj"));
    const size_t at = data.find(std::string(wrong) + " 00000 n");
    ASSERT_NE(at, std::string::npos);
    std::snprintf(wrong, sizeof(wrong), "%010lld", offset);
    data.replace(at, 10, wrong);
  };
  set_entry(4, file.Pos("5 0 obj"));
  set_entry(6, file.Pos("(six)"));

  ASSERT_EQ(Open(data), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(Text(5), "five");
  EXPECT_EQ(Text(6), "");
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(Text(4), "four");
  EXPECT_TRUE(parser_->IsRebuilt());
  EXPECT_EQ(parser_->GetEntryOffset(4), file.Pos("4 0 obj"));
  EXPECT_EQ(Text(5), "five");
  EXPECT_EQ(doc()->PageCount(), 1);
}

// A later section whose first entry is the free head lists every object
// one number off: the object it calls free is loaded from the header the
// repair scan finds, whichever object is asked for first. A sound file's
// freed object stays free although its old body is still in the file.
TEST_F(ParserTest, ObjectListedFreeBySectionOneOffIsFoundByTheScan) {
  auto one_off = [](PdfFile& file) {
    AddOnePage(file).Obj(4, "(four)").Obj(5, "(five)").Obj(6, "(six)");
    std::string table = "xref\n0 4\n0000000000 65535 f\r\n";
    char line[32];
    for (KL_UINT32 n = 1; n <= 3; ++n) {
      std::snprintf(line, sizeof(line), "%010lld 00000 n\r\n",
                    file.Pos(std::to_string(n) + " 0 obj"));
      table += line;
    }
    table += "4 4\n0000000000 65535 f\r\n";
    for (KL_UINT32 n = 4; n <= 6; ++n) {
      std::snprintf(line, sizeof(line), "%010lld 00000 n\r\n",
                    file.Pos(std::to_string(n) + " 0 obj"));
      table += line;
    }
    const long long xref = file.Here();
    file.Raw(table + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
             "\n%%EOF\n");
  };
  for (const KL_UINT32 first : {4u, 5u}) {
    SCOPED_TRACE(first);
    PdfFile file;
    one_off(file);
    ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
    EXPECT_EQ(Text(first), first == 4 ? "four" : "five");
    EXPECT_EQ(Text(4), "four");
    EXPECT_EQ(Text(5), "five");
    EXPECT_EQ(Text(6), "six");
    EXPECT_TRUE(parser_->IsRebuilt());
    EXPECT_EQ(parser_->GetEntryType(4), CPDF_Parser::kInFile);
    EXPECT_EQ(parser_->GetEntryOffset(4), file.Pos("4 0 obj"));
  }

  PdfFile freed;
  AddOnePage(freed).Obj(4, "(four)").Obj(5, "(five)").XrefTable(kRootAndInfo);
  const long long prev = freed.Pos("xref");
  const long long xref = freed.Here();
  freed.Raw("xref\n0 1\n0000000004 65535 f\r\n4 1\n0000000000 00001 f\r\ntrailer\n<< /Size 6 " +
            std::string(kRootAndInfo) + " /Prev " + std::to_string(prev) + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n");
  ASSERT_EQ(Open(freed.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Text(4), "");
  EXPECT_EQ(Text(5), "five");
  EXPECT_FALSE(parser_->IsRebuilt());
}

// Every broken classic chain falls back to the repair, which finds the one
// page again; none may loop.
TEST_F(ParserTest, BrokenClassicChainsAreRepaired) {
  auto with_trailer = [](const std::string& entries) {
    PdfFile file;
    AddOnePage(file).XrefTable(std::string(kRootAndInfo) + " " + entries);
    return file.str();
  };
  // A -> B -> A: the oldest section's Prev leads back to the newest.
  PdfFile loop2;
  AddOnePage(loop2).XrefTable(std::string(kRootAndInfo) + " /Prev 0000000000");
  const long long b = loop2.Obj(4, "(x)").XrefTable(kRootAndInfo);
  Patch(loop2.str(), "/Prev", b);
  // C -> B -> A -> B.
  PdfFile loop3;
  AddOnePage(loop3).XrefTable(std::string(kRootAndInfo) + " /Prev 0000000000");
  const long long b3 = loop3.Obj(4, "(x)").XrefTable(kRootAndInfo);
  loop3.Obj(5, "(y)").XrefTable(kRootAndInfo);
  Patch(loop3.str(), "/Prev", b3);
  // Prev naming the section itself.
  PdfFile self;
  AddOnePage(self);
  const long long own = self.Here();
  self.XrefTable(std::string(kRootAndInfo) + " /Prev " + std::to_string(own));
  // A subsection whose count reaches past the end of the file.
  std::string long_count = OnePage().str();
  long_count.replace(long_count.find("0 4\n"), 4, "0 9999\n");

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"Size 0", with_trailer("/Size 0")},
      {"Size above the limit", with_trailer("/Size 1048577")},
      {"Size indirect", with_trailer("/Size 1 0 R")},
      {"Prev not a number", with_trailer("/Prev /Zero")},
      {"Prev outside the file", with_trailer("/Prev 99999999")},
      {"Prev at its own section", self.str()},
      {"Prev loop of two", loop2.str()},
      {"Prev loop of three", loop3.str()},
      {"entry count past the end", long_count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Open(c.bytes), CPDF_Parser::kSuccess);
    EXPECT_TRUE(parser_->IsRebuilt());
    EXPECT_EQ(doc()->PageCount(), 1);
  }
}

TEST_F(ParserTest, EntriesOutsideTheFileStayUnlisted) {
  PdfFile file;
  AddOnePage(file).Obj(4, "(four)").XrefTable(kRootAndInfo);
  std::string bytes = file.str();
  char line[32];
  std::snprintf(line, sizeof(line), "%010lld 00000 n", file.Pos("4 0 obj"));
  bytes.replace(bytes.find(line), 10, "0999999999");
  ASSERT_EQ(Open(bytes), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(parser_->GetEntryType(4), CPDF_Parser::kFree);
  EXPECT_EQ(Get(4), nullptr);
}

TEST_F(ParserTest, CrossReferenceStreamsWithObjectStreams) {
  PdfFile file;
  file.ObjStm(10, {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                   {4, "[1 2 (three)]"}})
      .Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  file.XrefStream(11, kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_TRUE(parser_->IsXrefStream());
  EXPECT_EQ(doc()->PageCount(), 1);
  EXPECT_EQ(parser_->GetEntryType(1), CPDF_Parser::kCompressed);
  EXPECT_EQ(parser_->GetEntryOffset(1), 10);
  EXPECT_EQ(parser_->GetEntryType(10), CPDF_Parser::kObjectStream);
  EXPECT_EQ(parser_->GetEntryOffset(10), file.Pos("10 0 obj"));
  const CPDF_Object* array = Get(4);
  ASSERT_TRUE(array && array->IsArray());
  EXPECT_EQ(array->AsArray()->GetString(2), "three");
  // The trailer is the stream's dictionary.
  EXPECT_EQ(parser_->GetTrailer()->GetString("Type"), "XRef");
  EXPECT_EQ(parser_->GetObjectFileOffset(4), file.Pos("10 0 obj"));
  EXPECT_EQ(parser_->GetObjectFileOffset(3), file.Pos("3 0 obj"));
  // The object stream itself is stored in the file at its offset.
  EXPECT_EQ(parser_->GetObjectFileOffset(10), file.Pos("10 0 obj"));
  // Type queries read the first words only.
  EXPECT_EQ(doc()->GetObjectTable()->GetObjectType(3), CPDF_Object::kDictionary);
  CPDF_Parser& parser = *parser_;
  EXPECT_EQ(parser.LoadObjectType(doc()->GetObjectTable(), 4), CPDF_Object::kArray);
  EXPECT_EQ(parser.LoadObjectType(doc()->GetObjectTable(), 9), 0);
  // Compressed objects' bytes are their text inside the decoded stream.
  EXPECT_EQ(Bytes(2), "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n");
  EXPECT_EQ(Bytes(4), "[1 2 (three)]\n");
  EXPECT_EQ(parser_->ObjectByteLength(4), parser_->ObjectByteLength(10));
}

TEST_F(ParserTest, CrossReferenceStreamChainAndIndexRanges) {
  PdfFile file;
  file.ObjStm(10, {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}})
      .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
      .Obj(4, "(old)");
  file.XrefStream(11, kRootAndInfo);
  file.Obj(4, "(new)").ObjStm(12, {{5, "(five)"}});
  file.XrefStream(13, kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_FALSE(parser_->IsRebuilt());
  EXPECT_EQ(Text(4), "new");
  EXPECT_EQ(Text(5), "five");
  EXPECT_EQ(parser_->GetEarlierTrailerCount(), 1);
  CKL_ArrayTemplate<KL_FILESIZE> ends;
  parser_->GetRevisionEnds(ends);
  EXPECT_EQ(ends.GetSize(), 2);
}

// Every broken stream chain falls back to the repair, which reads the
// object stream and the stream dictionary as trailer.
TEST_F(ParserTest, BrokenCrossReferenceStreamsAreRepaired) {
  auto with = [](const std::string& extra) {
    PdfFile file;
    file.ObjStm(10, {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}})
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>");
    file.XrefStream(11, std::string(kRootAndInfo) + " " + extra);
    return file.str();
  };
  PdfFile beyond;
  AddOnePage(beyond).Compressed(4, 99, 0);
  beyond.XrefStream(11, kRootAndInfo);
  // A -> B -> A through the streams' Prev.
  PdfFile loop;
  AddOnePage(loop);
  loop.XrefStream(11, std::string(kRootAndInfo) + " /Prev 0000000000");
  loop.Obj(4, "(x)");
  const long long b = loop.XrefStream(12, kRootAndInfo);
  Patch(loop.str(), "/Prev", b);

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"W of two fields", with("/W [1 4]")},
      {"W negative", with("/W [1 -4 2]")},
      {"W wider than 8 bytes", with("/W [1 9 2]")},
      {"W all 0", with("/W [0 0 0]")},
      {"Size negative", with("/Size -1")},
      {"Size above the limit", with("/Size 1048577")},
      {"object stream beyond the cross-reference", beyond.str()},
      {"Prev loop", loop.str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Open(c.bytes), CPDF_Parser::kSuccess);
    EXPECT_TRUE(parser_->IsRebuilt());
    EXPECT_EQ(doc()->PageCount(), 1);
  }
}

TEST_F(ParserTest, HostileObjectStreamsLoadNothingAndEnd) {
  // Listed inside itself: the stream's own entry points into itself.
  PdfFile self;
  AddOnePage(self).ObjStm(10, {{10, "<< >>"}, {11, "(eleven)"}});
  self.XrefStream(12, kRootAndInfo);
  ASSERT_EQ(Open(self.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Get(11), nullptr);
  EXPECT_EQ(Get(10), nullptr);

  // Its Length is an object inside it.
  PdfFile length;
  AddOnePage(length).ObjStm(10, {{11, "(eleven)"}, {12, "1000"}}, "/Length 12 0 R");
  length.XrefStream(13, kRootAndInfo);
  ASSERT_EQ(Open(length.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Text(11), "eleven");

  // Two object streams, each holding the other's Length.
  PdfFile pair;
  AddOnePage(pair)
      .ObjStm(10, {{12, "(in ten)"}, {13, "50"}}, "/Length 15 0 R")
      .ObjStm(11, {{14, "(in eleven)"}, {15, "50"}}, "/Length 13 0 R");
  pair.XrefStream(16, kRootAndInfo);
  ASSERT_EQ(Open(pair.str()), CPDF_Parser::kSuccess);
  (void)Get(12);
  (void)Get(14);
  EXPECT_EQ(doc()->PageCount(), 1);
}

TEST_F(ParserTest, ObjectStreamMembers) {
  PdfFile file;
  AddOnePage(file).ObjStm(10, {{4, "(first copy)"}, {4, "(second copy)"}, {5, "(five)"}});
  file.XrefStream(11, kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  // The first listed copy wins.
  EXPECT_EQ(Text(4), "first copy");
  EXPECT_EQ(Bytes(4), "(first copy)\n");
  // The last member runs to the end of the decoded data.
  EXPECT_EQ(Bytes(5), "(five)\n");

  // Pairs out of order: the next pair's offset lies before this one's.
  PdfFile bad;
  AddOnePage(bad).Stream(10, "/Type /ObjStm /N 2 /First 10", "4 7 5 0   (five)\n(four)\n");
  bad.Compressed(4, 10, 0).Compressed(5, 10, 1);
  bad.XrefStream(11, kRootAndInfo);
  ASSERT_EQ(Open(bad.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Text(4), "four");
  EXPECT_EQ(Bytes(4), "");
  EXPECT_EQ(Bytes(5), "(five)\n(four)\n");
  // First beyond the data, a member past it, N larger than the pairs.
  for (const char* dict : {"/Type /ObjStm /N 1 /First 500", "/Type /ObjStm /N 9 /First 4",
                           "/Type /ObjStm /N 1 /First -3"}) {
    SCOPED_TRACE(dict);
    PdfFile odd;
    AddOnePage(odd).Stream(10, dict, "4 0 (four)\n").Compressed(4, 10, 0);
    odd.XrefStream(11, kRootAndInfo);
    ASSERT_EQ(Open(odd.str()), CPDF_Parser::kSuccess);
    (void)Get(4);
    (void)Bytes(4);
  }
}

TEST_F(ParserTest, ByteLengthsAndRawBytes) {
  PdfFile file;
  AddOnePage(file).Obj(4, "(last)").XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(parser_->ObjectByteLength(3), file.Pos("4 0 obj") - file.Pos("3 0 obj"));
  // The last object ends where the table begins.
  EXPECT_EQ(parser_->ObjectByteLength(4), file.Pos("xref") - file.Pos("4 0 obj"));
  EXPECT_EQ(Bytes(4), "4 0 obj\n(last)\nendobj\n");
  EXPECT_EQ(parser_->ObjectByteLength(0), 0u);
  EXPECT_EQ(parser_->ObjectByteLength(99), 0u);
  EXPECT_EQ(Bytes(0), "");
  EXPECT_EQ(parser_->GetObjectFileOffset(0), 0);
}

TEST_F(ParserTest, FormTestReadsOnlyTheDictionary) {
  PdfFile file;
  AddOnePage(file)
      .Stream(4, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "q Q")
      .Stream(5, "/Type /XObject /Subtype /Image /Width 1 /Height 1", "/Form")
      .Stream(6, "/Subtype /FormType", "x")
      .ObjStm(7, {{8, "<< /Subtype /Form >>"}});
  file.XrefStream(9, kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  struct Case {
    KL_UINT32 objnum;
    bool known;
    bool form;
  } cases[] = {{4, true, true},  {5, true, false}, {6, true, false},
               {8, true, false}, {0, true, false}, {99, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objnum);
    bool form = true;
    EXPECT_EQ(parser_->IsFormXObject(c.objnum, form), c.known);
    EXPECT_EQ(form, c.form);
  }
  // Nothing was loaded to answer.
  KL_POSITION position = doc()->GetObjectTable()->GetStartPosition();
  while (position) {
    KL_UINT32 objnum = 0;
    CPDF_Object* object = nullptr;
    doc()->GetObjectTable()->GetNextAssoc(position, objnum, object);
    EXPECT_NE(objnum, 4u);
    EXPECT_NE(objnum, 8u);
  }
  bool form = false;
  EXPECT_TRUE(doc()->IsFormXObject(4, form));
  EXPECT_TRUE(form);
}

TEST_F(ParserTest, StreamPositionsAndHeaderScan) {
  PdfFile file;
  AddOnePage(file).Stream(4, "/Length 5", "hello").Raw("% 12 5 0 obj\n");
  file.XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  KL_FILESIZE dict_start = 0, dict_end = 0, data_start = 0, data_end = 0;
  ASSERT_TRUE(parser_->GetStreamPositions(4, dict_start, dict_end, data_start, data_end));
  // The dictionary's reading starts right after "obj".
  EXPECT_EQ(dict_start, file.Pos("4 0 obj") + 7);
  EXPECT_EQ(dict_end, file.Pos(">>\nstream") + 2);
  EXPECT_EQ(data_start, file.Pos("hello"));
  EXPECT_EQ(data_end, file.Pos("hello") + 5);
  EXPECT_FALSE(parser_->GetStreamPositions(3, dict_start, dict_end, data_start, data_end));

  CKL_ArrayTemplate<KL_UINT32> objnums;
  CKL_ArrayTemplate<KL_FILESIZE> positions;
  ASSERT_TRUE(parser_->ScanObjectHeaders(objnums, positions, 0,
                                         static_cast<KL_FILESIZE>(file.str().size())));
  std::vector<KL_UINT32> numbers(objnums.GetData(), objnums.GetData() + objnums.GetSize());
  // "12 5 0 obj" inside the comment is no header.
  EXPECT_EQ(numbers, (std::vector<KL_UINT32>{1, 2, 3, 4}));
  EXPECT_EQ(positions[3], file.Pos("4 0 obj"));
  // A range that starts inside the file and one that starts beyond it.
  objnums.RemoveAll();
  positions.RemoveAll();
  ASSERT_TRUE(parser_->ScanObjectHeaders(objnums, positions,
                                         static_cast<KL_FILESIZE>(file.Pos("2 0 obj")), 20));
  ASSERT_EQ(objnums.GetSize(), 1);
  EXPECT_EQ(objnums[0], 2u);
  EXPECT_FALSE(parser_->ScanObjectHeaders(objnums, positions, 1 << 30, 10));
}

TEST_F(ParserTest, ScanTakesTheLastTwoNumbersBeforeObj) {
  PdfFile file;
  AddOnePage(file).Raw("12 34 5 0 obj (x) endobj\n");
  file.XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  CKL_ArrayTemplate<KL_UINT32> objnums;
  CKL_ArrayTemplate<KL_FILESIZE> positions;
  const KL_FILESIZE start = static_cast<KL_FILESIZE>(file.Pos("12 34"));
  ASSERT_TRUE(parser_->ScanObjectHeaders(objnums, positions, start, 30));
  ASSERT_EQ(objnums.GetSize(), 1);
  EXPECT_EQ(objnums[0], 5u);
  EXPECT_EQ(positions[0], file.Pos("5 0 obj"));
}

TEST_F(ParserTest, CatalogProblemsLeadToOneRepair) {
  // No pages: repaired once, then accepted.
  PdfFile empty;
  empty.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  empty.XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(empty.str()), CPDF_Parser::kSuccess);
  EXPECT_TRUE(parser_->IsRebuilt());
  EXPECT_EQ(doc()->PageCount(), 0);
  EXPECT_NE(parser_->GetStartxref(), 0);

  // Offsets that all point a little off: the repair finds the objects.
  std::string shifted = OnePage().str();
  shifted.insert(shifted.find("1 0 obj"), "xxxxx\n");
  ASSERT_EQ(Open(shifted), CPDF_Parser::kSuccess);
  EXPECT_TRUE(parser_->IsRebuilt());
  EXPECT_EQ(doc()->PageCount(), 1);

  // No Root in the trailer: the repair finds the catalog by its Type.
  PdfFile rootless;
  AddOnePage(rootless).XrefTable("");
  ASSERT_EQ(Open(rootless.str()), CPDF_Parser::kSuccess);
  EXPECT_TRUE(parser_->IsRebuilt());
  EXPECT_EQ(parser_->RootObjectNumber(), 1u);
  EXPECT_EQ(doc()->PageCount(), 1);

  // No catalog anywhere.
  PdfFile catalogless;
  catalogless.Obj(1, "<< /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
      .XrefTable("");
  EXPECT_EQ(Open(catalogless.str()), CPDF_Parser::kFormatError);
}

TEST_F(ParserTest, EncryptedFilesNeedTheirHandler) {
  PdfFile file;
  AddOnePage(file).Obj(4, "<< /Filter /NoSuchHandler /V 1 >>");
  file.XrefTable("/Root 1 0 R /Encrypt 4 0 R");
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kHandlerError);
  ASSERT_NE(parser_->GetEncryptDict(), nullptr);
  EXPECT_EQ(parser_->GetEncryptDict()->GetString("Filter"), "NoSuchHandler");
}

// A dictionary that no password can open is the handler's error, not a
// question for the password, which the reader would ask again and again; a
// well-formed one refuses a wrong password as the password error.
TEST_F(ParserTest, UnusableStandardDictionariesAreHandlerErrors) {
  const std::string h32 = "<" + std::string(64, 'a') + ">";
  const std::string h48 = "<" + std::string(96, 'b') + ">";
  const std::string h16 = "<" + std::string(32, 'c') + ">";
  const std::string r3 = "/Filter /Standard /V 2 /R 3 /P -4 /O " + h32;
  const std::string r6 = "/Filter /Standard /V 5 /R 6 /Length 256 /P -4 /StmF /StdCF /StrF /StdCF";
  const std::string aesv3 = " /CF << /StdCF << /CFM /AESV3 /Length 32 >> >>";
  const std::string r6_entries = " /O " + h48 + " /U " + h48 + " /OE " + h32 + " /UE " + h32;
  const struct {
    const char* what;
    std::string dict;
    KL_INT32 result;
  } cases[] = {
      {"revision 3, wrong password", r3 + " /Length 128 /U " + h32, CPDF_Parser::kPasswordError},
      {"revision 6, wrong password", r6 + aesv3 + r6_entries + " /Perms " + h16,
       CPDF_Parser::kPasswordError},
      {"only UE readable",
       r6 + aesv3 + " /O " + h48 + " /U " + h48 + " /UE " + h32 + " /Perms " + h16,
       CPDF_Parser::kPasswordError},
      {"V 5 without CF", r6 + r6_entries + " /Perms " + h16, CPDF_Parser::kHandlerError},
      {"StmF and StrF differ",
       "/Filter /Standard /V 4 /R 4 /P -4 /StmF /StdCF /StrF /Identity /CF << /StdCF << /CFM "
       "/AESV2 >> >> /O " +
           h32 + " /U " + h32,
       CPDF_Parser::kHandlerError},
      {"Length 0", r3 + " /Length 0 /U " + h32, CPDF_Parser::kHandlerError},
      {"Length beyond 128 bits", r3 + " /Length 256 /U " + h32, CPDF_Parser::kHandlerError},
      {"U of 8 bytes", r3 + " /Length 128 /U <0102030405060708>", CPDF_Parser::kHandlerError},
      {"revision 7 over 32-byte entries",
       "/Filter /Standard /V 2 /R 7 /P -4 /Length 128 /O " + h32 + " /U " + h32,
       CPDF_Parser::kHandlerError},
      {"revision 6, O of 32 bytes",
       r6 + aesv3 + " /O " + h32 + " /U " + h48 + " /OE " + h32 + " /UE " + h32 + " /Perms " + h16,
       CPDF_Parser::kHandlerError},
      {"revision 6 without Perms", r6 + aesv3 + r6_entries, CPDF_Parser::kHandlerError},
      {"revision 6 without OE and UE", r6 + aesv3 + " /O " + h48 + " /U " + h48 + " /Perms " + h16,
       CPDF_Parser::kHandlerError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PdfFile file;
    AddOnePage(file).Obj(4, "<< " + c.dict + " >>");
    file.XrefTable("/Root 1 0 R /Encrypt 4 0 R /ID [<0102> <0102>]");
    for (const char* password : {"", "password"}) {
      SCOPED_TRACE(password);
      parser_.reset(new CPDF_Parser);
      parser_->SetPassword(password);
      data_ = file.str();
      EXPECT_EQ(parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(data_.data()),
                                    static_cast<KL_UINT32>(data_.size()), false),
                c.result);
    }
  }
}

TEST_F(ParserTest, IndirectFileIdBecomesDirect) {
  PdfFile file;
  AddOnePage(file).Obj(4, "[<0102> <0304>]").XrefTable("/Root 1 0 R /ID 4 0 R");
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(doc()->GetID1(), CKL_ByteString("\x01\x02"));
  EXPECT_EQ(doc()->GetID2(), CKL_ByteString("\x03\x04"));
  ASSERT_NE(parser_->GetTrailer()->GetRawValue("ID"), nullptr);
  EXPECT_TRUE(parser_->GetTrailer()->GetRawValue("ID")->IsArray());
}

TEST_F(ParserTest, LinearizedOpenChecksTheFileLength) {
  PdfFile file;
  file.Obj(5, "<< /Linearized 1 /L 12 /N 1 /O 3 /E 0 /H [0 0] /T 0 >>");
  AddOnePage(file).XrefTable(kRootAndInfo);
  data_ = file.str();
  IKL_MemoryStream* reader =
      KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(data_.data()), data_.size(), false);
  parser_.reset(new CPDF_Parser);
  ASSERT_EQ(parser_->OpenLinearized(reader, false), CPDF_Parser::kSuccess);
  EXPECT_EQ(parser_->GetLinearizationDict(), nullptr);
  EXPECT_FALSE(doc()->IsLinearized());
  EXPECT_EQ(doc()->PageCount(), 1);
}

TEST_F(ParserTest, KeptDocumentSurvivesAReopenAndItsStreamsMove) {
  PdfFile file;
  AddOnePage(file).Obj(5, "<< /Kind /Font >>").Stream(4, "/Res 5 0 R", "payload");
  file.XrefTable(kRootAndInfo);
  parser_.reset(new CPDF_Parser);
  parser_->GetObjectParser()->SetFileStreams(true);
  std::string first = file.str();
  ASSERT_EQ(parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(first.data()),
                                static_cast<KL_UINT32>(first.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = doc();
  CPDF_Stream* stream = Get(4)->AsStream();
  ASSERT_NE(stream, nullptr);
  ASSERT_FALSE(stream->IsMemoryBased());

  // The same document saved again with an object in front of everything.
  PdfFile moved;
  moved.Obj(6, "(a comment object that shifts every offset)");
  AddOnePage(moved).Obj(5, "<< /Kind /Font >>").Stream(4, "/Res 5 0 R", "payload");
  moved.XrefTable(kRootAndInfo);
  std::string second = moved.str();
  ASSERT_EQ(parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(second.data()),
                                static_cast<KL_UINT32>(second.size()), true),
            CPDF_Parser::kSuccess);
  EXPECT_EQ(doc(), document);
  EXPECT_EQ(Get(4), stream);
  EXPECT_EQ(stream->GetFileOffset(), static_cast<KL_UINT32>(moved.Pos("payload")));
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(stream));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
            "payload");
  // The new dictionary's references resolve through the document.
  EXPECT_EQ(stream->GetDict()->GetDict("Res")->GetString("Kind"), "Font");
  parser_.reset();
}

// A memory body read from the file goes back to the very bytes it came
// from, also when the load measured it up to "endstream"; bytes that are no
// longer the body's keep it in memory.
TEST_F(ParserTest, StreamBodiesGoBackToTheirBytesInTheFile) {
  PdfFile file;
  AddOnePage(file)
      .Stream(4, "/Kind /Program", "payload")
      .Stream(5, "/Length 99", "measured")
      .Stream(6, "", "changed")
      .XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  CPDF_IndirectObjectTable* table = doc()->GetObjectTable();
  const struct {
    KL_UINT32 objnum;
    const char* bytes;
  } kMoved[] = {{4, "payload"}, {5, "measured"}};
  for (const auto& c : kMoved) {
    CPDF_Stream* stream = Get(c.objnum)->AsStream();
    ASSERT_NE(stream, nullptr) << c.objnum;
    ASSERT_TRUE(stream->IsMemoryBased()) << c.objnum;
    const CPDF_Dictionary* dict = stream->GetDict();
    const std::string body(reinterpret_cast<const char*>(stream->GetRawData()),
                           stream->GetRawSize());
    EXPECT_EQ(body.substr(0, strlen(c.bytes)), c.bytes);
    EXPECT_TRUE(table->ReleaseStreamBody(stream)) << c.objnum;
    EXPECT_FALSE(stream->IsMemoryBased()) << c.objnum;
    EXPECT_EQ(stream->GetFileOffset(), static_cast<KL_UINT32>(file.Pos(c.bytes))) << c.objnum;
    EXPECT_EQ(stream->GetDict(), dict) << c.objnum;
    EXPECT_FALSE(stream->IsModified()) << c.objnum;
    EXPECT_EQ(Get(c.objnum), stream) << c.objnum;
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream)) << c.objnum;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
              body);
  }
  EXPECT_EQ(Get(4)->GetDict()->GetString("Kind"), "Program");

  CPDF_Stream* changed = Get(6)->AsStream();
  ASSERT_NE(changed, nullptr);
  data_.replace(data_.find("changed"), 7, "CHANGED");
  EXPECT_FALSE(table->ReleaseStreamBody(changed));
  ASSERT_TRUE(changed->IsMemoryBased());
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(changed->GetRawData()), changed->GetRawSize()),
      "changed");
}

// Loading an object allocates the blocks of what it makes and nothing for
// the "n g obj" before it: a page of thousands of small annotations paid
// three string blocks (and their frees) for each header.
TEST_F(ParserTest, LoadingAnObjectAllocatesOnlyWhatItMakes) {
  PdfFile file;
  AddOnePage(file)
      .Obj(4, "42")
      .Obj(5, "<< /A 1 >>")
      .Obj(6, "(text)")
      .Obj(7, "<74657874>")
      .Obj(8, "/Annot")
      .Obj(9, "/An#6Eot")
      .Obj(10, "<< /Subtype /Text /T (me) >>")
      .Obj(11, "()");
  file.XrefTable(kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  const struct {
    KL_UINT32 objnum;
    int blocks;
  } cases[] = {
      {4, 1},   // the number
      {5, 2},   // the dictionary and its number
      {6, 1},   // the string, its bytes in the same block
      {7, 1},   // the same for a hexadecimal string
      {8, 1},   // the name and its bytes
      {9, 2},   // the unescaped bytes, then the name with a copy of them
      {10, 3},  // the dictionary, its name and its string
      {11, 1},  // the empty string has no bytes to keep
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objnum);
    ScopedTestAllocator allocator;
    CPDF_Object* object = parser_->LoadObject(doc()->GetObjectTable(), c.objnum, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(allocator.requests(), c.blocks);
    object->Destroy();
  }
}

TEST_F(ParserTest, CloseReleasesEverything) {
  PdfFile file;
  AddOnePage(file).ObjStm(10, {{4, "(x)"}});
  file.XrefStream(11, kRootAndInfo);
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Text(4), "x");
  parser_->Close(false);
  EXPECT_EQ(parser_->GetDocument(), nullptr);
  EXPECT_EQ(parser_->GetTrailer(), nullptr);
  EXPECT_EQ(parser_->GetXrefSize(), 0);
  EXPECT_EQ(parser_->MaxObjectNumber(), 0u);
  // And the parser opens again.
  ASSERT_EQ(Open(file.str()), CPDF_Parser::kSuccess);
  EXPECT_EQ(Text(4), "x");
}

TEST_F(ParserTest, FuzzSeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/open_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_OpenFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
