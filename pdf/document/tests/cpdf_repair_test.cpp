// Cross-reference recovery: hand-written damaged files scanned for object
// headers, trailers and "xref" keywords; duplicates, shifted numbers,
// stream data jumped or scanned, files with cross-reference streams only,
// end marks, and hostile files whose scan must stay linear and inside the
// file.
#include "pdf/document/cpdf_xrefrecovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/tests/flate_test_streams.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace cpdf_repair_test {

namespace {

std::string Obj(KL_UINT32 objnum, const std::string& body, KL_UINT32 generation = 0) {
  return std::to_string(objnum) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
}

// A stream object whose Length is right unless `length` is given.
std::string StreamObj(KL_UINT32 objnum, const std::string& dict, const std::string& data,
                      const std::string& length = "") {
  return std::to_string(objnum) + " 0 obj\n<< " + dict + " /Length " +
         (length.empty() ? std::to_string(data.size()) : length) + " >>\nstream\n" + data +
         "\nendstream\nendobj\n";
}

const char kHeader[] = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
const std::string kBody = Obj(1, "<< /Type /Catalog /Pages 2 0 R >>") +
                          Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>") +
                          Obj(3, "<< /Type /Page /Parent 2 0 R >>");

// A reader over a string that counts the bytes asked of it and the reads it
// refused (outside the data).
class CountingReader final : public IKL_FileRead {
 public:
  explicit CountingReader(std::string data) : data_(std::move(data)) {}
  const std::string& data() const { return data_; }

  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  using IKL_FileRead::ReadBlock;
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (!buffer || size == 0 || offset < 0 || offset + size > data_.size()) {
      ++refused;
      return 0;
    }
    memcpy(buffer, data_.data() + offset, size);
    bytes_read += static_cast<KL_INT64>(size);
    return 1;
  }

  KL_INT64 bytes_read = 0;
  int refused = 0;

 private:
  std::string data_;
};

struct Entry {
  KL_BYTE type;
  KL_FILESIZE offset;
  KL_UINT16 generation;
  bool operator==(const Entry& other) const {
    return type == other.type && offset == other.offset && generation == other.generation;
  }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << "{type " << int(entry.type) << ", offset " << entry.offset << ", generation "
             << entry.generation << "}";
}

constexpr KL_BYTE kInFile = CPDF_XrefRecovery::kInFile;

// Runs the recovery over a file (positions count from its "%PDF") and keeps
// the results.
class Recovered {
 public:
  explicit Recovered(std::string file) : reader_(std::move(file)), table_(nullptr) {
    size_t header = reader_.data().find("%PDF");
    header_ = header == std::string::npos ? 0 : static_cast<KL_FILESIZE>(header);
    CPDF_ObjectParser parser;
    parser.Attach(&reader_, header_);
    parser.SetPosition(7);
    CPDF_XrefRecovery recovery(parser, &table_);
    recovery.Run();
    restored_position_ = parser.GetPosition() == 7;
    // The results move out, as the file parser takes them.
    offsets_ = std::move(recovery.Offsets());
    types_ = std::move(recovery.Types());
    generations_ = std::move(recovery.Generations());
    sizes_agree_ =
        types_.GetSize() == offsets_.GetSize() && generations_.GetSize() == offsets_.GetSize();
    for (KL_INT32 i = 0; i < recovery.KnownPositions().GetSize(); ++i)
      positions_.push_back(recovery.KnownPositions()[i]);
    trailer_.reset(recovery.TakeTrailer());
    startxref_ = recovery.FoundStartxref() ? recovery.GetStartxref() : -1;
    nonzero_generation_ = recovery.FoundNonZeroGeneration();
  }

  Entry At(KL_UINT32 objnum) const {
    if (objnum >= Size()) return {0, 0, 0};
    KL_INT32 i = static_cast<KL_INT32>(objnum);
    return {types_[i], offsets_[i], generations_[i]};
  }
  size_t Size() const { return static_cast<size_t>(offsets_.GetSize()); }
  // The position of the nth occurrence of the text, counted from the header.
  KL_FILESIZE Pos(const std::string& text, int nth = 0) const {
    size_t at = reader_.data().find(text);
    while (nth-- > 0 && at != std::string::npos) at = reader_.data().find(text, at + 1);
    EXPECT_NE(at, std::string::npos) << text;
    return static_cast<KL_FILESIZE>(at) - header_;
  }
  Entry InFile(const std::string& header_text, int nth = 0, KL_UINT16 generation = 0) const {
    return {kInFile, Pos(header_text, nth), generation};
  }
  const std::vector<KL_FILESIZE>& positions() const { return positions_; }
  KL_FILESIZE EndOfFile() const {
    return static_cast<KL_FILESIZE>(reader_.data().size()) - header_;
  }
  CPDF_Dictionary* trailer() const { return trailer_.get(); }
  KL_FILESIZE startxref() const { return startxref_; }
  bool nonzero_generation() const { return nonzero_generation_; }
  bool sizes_agree() const { return sizes_agree_; }
  bool restored_position() const { return restored_position_; }
  const CountingReader& reader() const { return reader_; }
  KL_UINT32 TrailerRef(const char* key) const {
    const CPDF_Object* value = trailer_ ? trailer_->GetRawValue(key) : nullptr;
    return value && value->IsReference() ? value->AsReference()->GetRefObjNum() : 0;
  }

 private:
  CountingReader reader_;
  KL_FILESIZE header_ = 0;
  CPDF_IndirectObjectTable table_;
  CKL_ArrayTemplate<KL_FILESIZE> offsets_;
  CKL_ArrayTemplate<KL_BYTE> types_;
  CKL_ArrayTemplate<KL_UINT16> generations_;
  std::vector<KL_FILESIZE> positions_;
  CPDF_ObjectPtr<CPDF_Dictionary> trailer_;
  KL_FILESIZE startxref_ = -1;
  bool nonzero_generation_ = false;
  bool sizes_agree_ = false;
  bool restored_position_ = false;
};

TEST(XrefRecoveryTest, FindsEveryObjectOfABodyWithABrokenCrossReference) {
  // Junk before the header, offsets in the table that point nowhere and a
  // truncated section: the objects are found where they are.
  std::string file =
      std::string(300, '#') + kHeader + kBody +
      "xref\n0 4\n0000000000 65535 f \n0000009999 00000 n \n0000000" +
      "\ntrailer\n<< /Size 4 /Root 1 0 R /ID [<01> <02>] >>\nstartxref\n4321\n%%EOF\n";
  Recovered scan(file);
  ASSERT_EQ(scan.Size(), 4u);
  EXPECT_EQ(scan.At(0), (Entry{0, 0, 0}));
  EXPECT_EQ(scan.At(1), scan.InFile("1 0 obj"));
  EXPECT_EQ(scan.At(2), scan.InFile("2 0 obj"));
  EXPECT_EQ(scan.At(3), scan.InFile("3 0 obj"));
  EXPECT_EQ(scan.At(1).offset, static_cast<KL_FILESIZE>(sizeof(kHeader) - 1));
  ASSERT_NE(scan.trailer(), nullptr);
  EXPECT_EQ(scan.TrailerRef("Root"), 1u);
  EXPECT_EQ(scan.startxref(), 4321);
  // Headers in file order, then the end mark at "xref".
  EXPECT_EQ(scan.positions(), std::vector<KL_FILESIZE>({scan.Pos("1 0 obj"), scan.Pos("2 0 obj"),
                                                        scan.Pos("3 0 obj"), scan.Pos("xref")}));
  EXPECT_FALSE(scan.nonzero_generation());
  EXPECT_TRUE(scan.sizes_agree());
  EXPECT_TRUE(scan.restored_position());
}

TEST(XrefRecoveryTest, TruncatedFileKeepsWhatItHolds) {
  std::string whole =
      kHeader + kBody + StreamObj(4, "", std::string(200, 'x')) + Obj(5, "<< /Last true >>");
  for (size_t cut : {whole.find("xxxx") + 50, whole.find("5 0 obj") + 9, whole.size() - 3}) {
    Recovered scan(whole.substr(0, cut));
    SCOPED_TRACE(cut);
    EXPECT_EQ(scan.At(3), scan.InFile("3 0 obj"));
    EXPECT_EQ(scan.At(4), scan.InFile("4 0 obj"));
    if (cut > whole.find("5 0 obj") + 8) {
      EXPECT_EQ(scan.At(5), scan.InFile("5 0 obj"));
    }
    EXPECT_EQ(scan.trailer(), nullptr);
    EXPECT_EQ(scan.positions().back(), scan.EndOfFile());
    EXPECT_EQ(scan.reader().refused, 0);
  }
}

TEST(XrefRecoveryTest, ObjectNumbersAboveTheLimitAreIgnored) {
  Recovered scan(kHeader + Obj(16777217, "<< /Over true >>") + Obj(16777216, "<< /At true >>"));
  ASSERT_EQ(scan.Size(), 16777217u);
  EXPECT_EQ(scan.At(16777216), scan.InFile("16777216 0 obj"));
  EXPECT_EQ(scan.positions().size(), 2u);
  // A number too long for 32 bits is not taken modulo anything.
  Recovered overlong(std::string(kHeader) + "\n4294967298 0 obj\n<< >>\nendobj\n");
  EXPECT_EQ(overlong.Size(), 0u);
}

TEST(XrefRecoveryTest, LaterCopiesReplaceEarlierOnesOnlyWhenTheyRead) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    int winner;  // occurrence of the "1 x obj" header that holds the entry
    KL_UINT16 generation;
    bool nonzero_generation;
  } cases[] = {
      {"both read", Obj(1, "<< /First true >>"), Obj(1, "<< /Second true >>"), 1, 0, false},
      {"second broken", Obj(1, "<< /First true >>"), Obj(1, "[1 2 (unclosed"), 0, 0, false},
      {"first broken", Obj(1, "<< /First"), Obj(1, "<< /Second true >>"), 1, 0, false},
      {"both broken", Obj(1, "[1 2"), Obj(1, "[3 4"), 0, 0, false},
      {"new generation", Obj(1, "<< /First true >>"), Obj(1, "<< /Second true >>", 1), 1, 1, true},
      {"broken new generation", Obj(1, "<< >>"), Obj(1, "[", 3), 0, 0, false},
  };
  for (const Case& c : cases) {
    Recovered scan(kHeader + c.first + Obj(2, "<< >>") + c.second);
    SCOPED_TRACE(c.name);
    std::string header = "1 " + std::to_string(c.generation) + " obj";
    KL_FILESIZE expected =
        c.winner == 0 ? scan.Pos("1 0 obj") : scan.Pos(header, c.generation == 0 ? 1 : 0);
    EXPECT_EQ(scan.At(1), (Entry{kInFile, expected, c.generation}));
    EXPECT_EQ(scan.nonzero_generation(), c.nonzero_generation);
    EXPECT_EQ(scan.At(2), scan.InFile("2 0 obj"));
  }
}

TEST(XrefRecoveryTest, HeaderIsTheLastTwoNumbersBeforeObj) {
  Recovered scan(std::string(kHeader) + "12 34 5 0 obj\n<< /Five true >>\nendobj\n" +
                 "7\t0\r\nobj<< /Seven true >>endobj\n" + "8 0 objection\n" +
                 "9 0 obj% comment\n1\nendobj\n");
  EXPECT_EQ(scan.At(5), scan.InFile("5 0 obj"));
  EXPECT_EQ(scan.At(7).offset, scan.Pos("7\t0"));
  EXPECT_EQ(scan.At(8), (Entry{0, 0, 0}));
  EXPECT_EQ(scan.At(9), scan.InFile("9 0 obj"));
  EXPECT_EQ(scan.At(12), (Entry{0, 0, 0}));
  EXPECT_EQ(scan.At(34), (Entry{0, 0, 0}));
}

TEST(XrefRecoveryTest, LaterTrailersAddTheirKeysWhenTheirRootExists) {
  std::string file = kHeader + kBody + Obj(4, "<< /Title (Info) >>") +
                     "trailer\n<< /Size 4 /Root 1 0 R /ID [<01> <02>] >>\nstartxref\n100\n%%EOF\n" +
                     Obj(5, "<< /Type /Catalog /Pages 2 0 R >>") +
                     "trailer\n<< /Size 6 /Root 5 0 R /Info 4 0 R >>\nstartxref\n200\n%%EOF\n" +
                     "trailer\n<< /Size 7 /Root 9 0 R /Info 3 0 R >>\nstartxref\n300\n%%EOF\n" +
                     "trailer\n[ /NotADictionary ]\n";
  Recovered scan(file);
  ASSERT_NE(scan.trailer(), nullptr);
  EXPECT_EQ(scan.trailer()->GetInteger("Size"), 6);
  EXPECT_EQ(scan.TrailerRef("Root"), 5u);
  EXPECT_EQ(scan.TrailerRef("Info"), 4u);
  EXPECT_NE(scan.trailer()->GetArray("ID"), nullptr);
  EXPECT_EQ(scan.startxref(), 100);
  // Headers are all before the last trailer: the end mark is the file's end.
  EXPECT_EQ(scan.positions().back(), scan.EndOfFile());
}

TEST(XrefRecoveryTest, StreamDataIsJumpedOnlyWhenItsLengthEndsAtEndstream) {
  // The stream data holds a header of its own. The stream starts near the
  // end of the first 4096-byte block, so its data crosses into the next.
  const std::string inner = "\n99 0 obj\n<< /Inner true >>\nendobj\n";
  const std::string data = std::string(400, 'a') + inner + std::string(400, 'b');
  const std::string padding = Obj(6, "(" + std::string(3800, 'p') + ")");
  struct Case {
    const char* name;
    std::string before;  // objects written ahead of the stream
    std::string length;
    bool inner_found;
  } cases[] = {
      {"direct", "", "", false},
      {"too long", "", "5000", true},
      {"too short", "", "10", true},
      {"negative", "", "-1", true},
      {"indirect, defined before", Obj(8, std::to_string(data.size())), "8 0 R", false},
      {"indirect to a non-number", Obj(8, "/Name"), "8 0 R", true},
      {"indirect, undefined", "", "8 0 R", true},
  };
  for (const Case& c : cases) {
    std::string file = kHeader + padding + c.before + StreamObj(4, "", data, c.length) +
                       Obj(5, "<< /After true >>");
    ASSERT_LT(file.find("stream"), 4096u);
    ASSERT_GT(file.find("endstream"), 4096u);
    Recovered scan(file);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan.At(4), scan.InFile("4 0 obj"));
    EXPECT_EQ(scan.At(5), scan.InFile("5 0 obj"));
    EXPECT_EQ(scan.At(99).type == kInFile, c.inner_found);
  }
}

TEST(XrefRecoveryTest, LongRunsWithoutWhitespaceEndAtEachPlaceAroundABlockEnd) {
  // Runs of other bytes are passed in one go: what follows one must be read
  // as before whether the whitespace after it ends a block, starts the next
  // or sits beside either, and a header glued to the run is no header.
  const KL_INT64 block = CPDF_XrefRecovery::kBlockSize;
  auto pad_to = [](std::string& file, KL_INT64 pos) {
    file += std::string(static_cast<size_t>(pos) - file.size(), 'J');
  };
  for (KL_INT64 d = -2; d <= 2; ++d) {
    std::string file = kHeader;
    pad_to(file, block + d);
    file += "\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    pad_to(file, 2 * block + d);
    file += "7 0 obj\n<< /Glued true >>\nendobj\n";
    pad_to(file, 3 * block + d);
    file += "\ntrailer\n<< /Size 8 /Root 1 0 R >>\n";
    pad_to(file, 4 * block + d);
    file += " xref";
    Recovered scan(file);
    SCOPED_TRACE(d);
    ASSERT_EQ(scan.Pos("1 0 obj"), block + d + 1);
    EXPECT_EQ(scan.At(1), scan.InFile("1 0 obj"));
    EXPECT_NE(scan.At(7).type, kInFile);
    EXPECT_EQ(scan.TrailerRef("Root"), 1u);
    EXPECT_EQ(scan.positions(), std::vector<KL_FILESIZE>({scan.Pos("1 0 obj"), scan.Pos("xref")}));
  }
}

TEST(XrefRecoveryTest, FileWithOnlyCrossReferenceStreamsGetsTheLastOneAsTrailer) {
  // Objects 10 and 11 live in object stream 4; the cross-reference
  // streams' offsets are wrong; there is no "trailer" keyword. A later
  // revision stores object 11 again in the file.
  const std::string members =
      "<< /Type /Catalog /Pages 11 0 R >> << /Type /Pages /Kids [] /Count 0 >>";
  const std::string pairs = "10 0 11 35 ";
  std::string file =
      kHeader +
      StreamObj(4, "/Type /ObjStm /N 2 /First " + std::to_string(pairs.size()), pairs + members) +
      StreamObj(6, "/Type /XRef /Size 7 /W [1 2 1] /Root 10 0 R /ID [<aa> <bb>]",
                std::string(28, '\x01')) +
      "startxref\n9999\n%%EOF\n" + Obj(11, "<< /Type /Pages /Kids [] /Count 0 /New true >>") +
      StreamObj(7, "/Type /XRef /Size 12 /W [1 2 1] /Root 10 0 R /Prev 9999",
                std::string(8, '\x02')) +
      "startxref\n8888\n%%EOF\n";
  Recovered scan(file);
  EXPECT_EQ(scan.At(4), (Entry{CPDF_XrefRecovery::kObjectStream, scan.Pos("4 0 obj"), 0}));
  EXPECT_EQ(scan.At(10), (Entry{CPDF_XrefRecovery::kCompressed, 4, 0}));
  EXPECT_EQ(scan.At(11), scan.InFile("11 0 obj"));
  EXPECT_EQ(scan.At(6), scan.InFile("6 0 obj"));
  EXPECT_EQ(scan.At(7), scan.InFile("7 0 obj"));
  ASSERT_NE(scan.trailer(), nullptr);
  EXPECT_EQ(scan.trailer()->GetInteger("Size"), 12);
  EXPECT_EQ(scan.TrailerRef("Root"), 10u);
  EXPECT_EQ(scan.startxref(), -1);

  // Without the later revision, object 11 stays in the object stream; a
  // file without cross-reference streams or trailers has no trailer.
  Recovered first_revision(file.substr(0, file.find("11 0 obj")));
  EXPECT_EQ(first_revision.At(11), (Entry{CPDF_XrefRecovery::kCompressed, 4, 0}));
  EXPECT_EQ(first_revision.trailer()->GetInteger("Size"), 7);
  Recovered bare(kHeader + kBody);
  EXPECT_EQ(bare.trailer(), nullptr);
}

TEST(XrefRecoveryTest, ObjectStreamsThatDoNotReadListNothing) {
  struct Case {
    const char* name;
    std::string dict;
    std::string data;
  } cases[] = {
      {"no N", "/Type /ObjStm /First 5", "10 0 << >>"},
      {"First beyond the data", "/Type /ObjStm /N 1 /First 500", "10 0 << >>"},
      {"pairs are no numbers", "/Type /ObjStm /N 1 /First 6", "ab cd << >>"},
      {"member is the stream itself", "/Type /ObjStm /N 1 /First 4", "4 0 << >>"},
      {"fewer pairs than N", "/Type /ObjStm /N 3 /First 5", "10 0 << >>"},
      {"offsets out of order", "/Type /ObjStm /N 2 /First 10", "10 6 11 0 << >> << >>"},
      {"offset beyond the data", "/Type /ObjStm /N 1 /First 5", "10 9 << >>"},
  };
  for (const Case& c : cases) {
    Recovered scan(kHeader + StreamObj(4, c.dict, c.data));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan.At(10), (Entry{0, 0, 0}));
    EXPECT_EQ(scan.At(11), (Entry{0, 0, 0}));
    EXPECT_EQ(scan.At(4).offset, scan.Pos("4 0 obj"));
  }
}

TEST(XrefRecoveryTest, EndMarkBoundsTheLastObject) {
  struct Case {
    const char* name;
    std::string file;
    std::string mark;  // text at the end mark; empty: the end of the file
  } cases[] = {
      {"xref after the objects", kHeader + kBody + "xref\n0 1\ntrailer\n<< >>\n", "xref"},
      {"xref before the last object", kHeader + kBody + "xref\n" + Obj(4, "<< >>"), ""},
      {"trailer and no objects", std::string(kHeader) + "junk\ntrailer\n<< /Size 1 >>\n",
       "trailer"},
      {"no objects, xref and trailer", std::string(kHeader) + "\nxref\ntrailer\n<< >>\n", "xref"},
      {"nothing at all", std::string(kHeader) + "nothing here\n", ""},
  };
  for (const Case& c : cases) {
    Recovered scan(c.file);
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(scan.positions().empty());
    EXPECT_EQ(scan.positions().back(), c.mark.empty() ? scan.EndOfFile() : scan.Pos(c.mark));
  }
}

TEST(XrefRecoveryTest, HostileFilesAreScannedInLinearWorkAndInsideTheFile) {
  // Every header below makes a verifying parse read to the end of the file
  // (or would, if the scan searched for stream ends); without bounds the
  // scans would read the file thousands of times over.
  auto repeat = [](const std::string& unit, int times) {
    std::string text = kHeader;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
  };
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"unterminated strings", repeat("\n1 0 obj (", 20000)},
      {"unterminated hex strings", repeat("\n1 0 obj <", 20000)},
      {"streams without endstream", repeat("\n1 0 obj << /Length 2 0 R >> stream\n", 8000)},
      {"trailers with unterminated strings", repeat("\ntrailer << /A (", 15000)},
      {"nested arrays", repeat("\n1 0 obj [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", 5000)},
  };
  for (const Case& c : cases) {
    Recovered scan(c.file);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan.reader().refused, 0);
    EXPECT_LT(scan.reader().bytes_read, 8 * static_cast<KL_INT64>(c.file.size()) + (4 << 20));
    EXPECT_FALSE(scan.positions().empty());
  }
}

// --- Through the file parser's open ------------------------------------------

using Objects = std::vector<std::pair<KL_UINT32, std::string>>;

// A classic file: the objects, a cross-reference table of their offsets
// (each moved by `shift`), the trailer's extra keys and startxref.
std::string ClassicPdf(const Objects& objects, const std::string& trailer_keys, int shift = 0,
                       const std::string& head = kHeader) {
  std::string file = head;
  KL_UINT32 size = 0;
  std::vector<std::pair<KL_UINT32, size_t>> offsets;
  for (const auto& [objnum, body] : objects) {
    offsets.push_back({objnum, file.size()});
    file += Obj(objnum, body);
    size = std::max(size, objnum + 1);
  }
  const size_t xref = file.size();
  file += "xref\n0 1\n0000000000 65535 f \n";
  for (const auto& [objnum, offset] : offsets) {
    char entry[32];
    snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset + shift);
    file += std::to_string(objnum) + " 1\n" + entry;
  }
  file += "trailer\n<< /Size " + std::to_string(size) + " " + trailer_keys + " >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return file;
}

const Objects kPages = {
    {1, "<< /Type /Catalog /Pages 2 0 R >>"},
    {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
    {3, "<< /Type /Page /Parent 2 0 R /Tag (first) >>"},
    {4, "<< /Type /Page /Parent 2 0 R /Tag (second) >>"},
};

std::string Bytes(const flate_test::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
flate_test::Bytes Bytes(const std::string& text) {
  return flate_test::Bytes(text.begin(), text.end());
}

// The process-wide registry with a codec module set, so that Flate object
// streams decode.
class RepairOpenTest : public pdf_test::CodecRegistrySuite<RepairOpenTest> {
 protected:
  // Opens the file and gives the Tag of each page ("-" for a page that does
  // not load); empty when the open fails.
  static std::vector<std::string> OpenTags(const std::string& file, bool* rebuilt = nullptr,
                                           KL_INT32* result = nullptr) {
    CPDF_Parser parser;
    KL_INT32 status = parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                                        static_cast<KL_UINT32>(file.size()), false);
    if (result) *result = status;
    if (rebuilt) *rebuilt = parser.IsRebuilt();
    std::vector<std::string> tags;
    if (status != CPDF_Parser::kSuccess) return tags;
    CPDF_Document* doc = parser.GetDocument();
    for (KL_INT32 i = 0; i < doc->PageCount(); ++i) {
      CPDF_Dictionary* page = doc->PageDictAt(i);
      CKL_ByteString tag = page ? page->GetString("Tag") : CKL_ByteString("-");
      tags.emplace_back(static_cast<const char*>(tag), tag.GetLength());
    }
    return tags;
  }
};

const std::vector<std::string> kTags = {"first", "second"};

TEST_F(RepairOpenTest, DamagedClassicFilesOpenThroughTheRepair) {
  const std::string good = ClassicPdf(kPages, "/Root 1 0 R");
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    size_t at = text.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string table =
      good.substr(good.find("xref"), good.find("trailer") - good.find("xref"));
  const std::string startxref = good.substr(good.find("startxref"));
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"offsets shifted", ClassicPdf(kPages, "/Root 1 0 R", 5)},
      {"junk before the header, offsets from the file start",
       ClassicPdf(kPages, "/Root 1 0 R", 0, std::string(200, '~') + kHeader)},
      {"no startxref", replace(good, startxref, "%%EOF\n")},
      {"startxref beyond the file", replace(good, startxref, "startxref\n999999\n%%EOF\n")},
      {"cross-reference table cut off",
       replace(good, table, "xref\n0 5\n0000000000 65535 f \n000000\n")},
      {"lines ended by CR LF",
       [&] {
         std::string crlf;
         for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
         return crlf;
       }()},
  };
  ASSERT_EQ(OpenTags(good), kTags);
  for (const Case& c : cases) {
    bool rebuilt = false;
    KL_INT32 result = -1;
    EXPECT_EQ(OpenTags(c.file, &rebuilt, &result), kTags) << c.name << ": result " << result;
    EXPECT_TRUE(rebuilt) << c.name;
  }
}

TEST_F(RepairOpenTest, LaterRevisionsWinInTheRebuiltCrossReference) {
  // A second revision replaces page 3 and the catalog; the first revision's
  // table is broken, so the file is rebuilt. Cut before the second trailer,
  // the update's objects still win over the first revision's.
  const std::string base = ClassicPdf(kPages, "/Root 1 0 R", 7);
  const std::string update = Obj(3, "<< /Type /Page /Parent 2 0 R /Tag (replaced) >>") +
                             Obj(5, "<< /Type /Catalog /Pages 2 0 R /Version /1.7 >>");
  const std::string full = base + update + "trailer\n<< /Size 6 /Root 5 0 R /Prev " +
                           std::to_string(base.find("xref")) + " >>\nstartxref\n12\n%%EOF\n";
  const std::vector<std::string> replaced = {"replaced", "second"};
  EXPECT_EQ(OpenTags(full), replaced);
  EXPECT_EQ(OpenTags(base + update), replaced);
  EXPECT_EQ(OpenTags(base + update.substr(0, 40)), kTags);
}

// A file whose objects all live in a Flate object stream, with a
// cross-reference stream (W [1 4 2]) whose entries are off by `shift`.
std::string XrefStreamPdf(int shift, bool startxref_right) {
  std::string members;
  std::string pairs;
  for (const auto& [objnum, body] : kPages) {
    pairs += std::to_string(objnum) + " " + std::to_string(members.size()) + " ";
    members += body + "\n";
  }
  const std::string packed = Bytes(flate_test::Zlib(Bytes(pairs + members)));
  std::string file = kHeader;
  const size_t objstm = file.size();
  file += "5 0 obj\n<< /Type /ObjStm /N 4 /First " + std::to_string(pairs.size()) +
          " /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " >>\nstream\n" +
          packed + "\nendstream\nendobj\n";
  const size_t xref = file.size();
  std::string rows;
  auto row = [&rows](int type, size_t field2, int field3) {
    rows += static_cast<char>(type);
    for (int shift_bits : {24, 16, 8, 0}) rows += static_cast<char>((field2 >> shift_bits) & 0xff);
    rows += static_cast<char>((field3 >> 8) & 0xff);
    rows += static_cast<char>(field3 & 0xff);
  };
  row(0, 0, 65535);
  for (int i = 0; i < 4; ++i) row(2, 5, i);
  row(1, objstm + shift, 0);
  row(1, xref + shift, 0);
  const std::string packed_rows = Bytes(flate_test::Zlib(Bytes(rows)));
  file += "6 0 obj\n<< /Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length " +
          std::to_string(packed_rows.size()) + " >>\nstream\n" + packed_rows +
          "\nendstream\nendobj\nstartxref\n" + std::to_string(startxref_right ? xref : xref + 3) +
          "\n%%EOF\n";
  return file;
}

TEST_F(RepairOpenTest, CrossReferenceStreamFilesWithBrokenOffsetsOpen) {
  ASSERT_EQ(OpenTags(XrefStreamPdf(0, true)), kTags);
  for (bool startxref_right : {true, false}) {
    bool rebuilt = false;
    KL_INT32 result = -1;
    EXPECT_EQ(OpenTags(XrefStreamPdf(9, startxref_right), &rebuilt, &result), kTags)
        << "startxref right: " << startxref_right << ", result " << result;
    EXPECT_TRUE(rebuilt);
  }
}

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(RepairOpenTest, QpdfObjectStreamFileWithBrokenStartxrefOpens) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const auto dir =
      std::filesystem::temp_directory_path() / ("pagory_repair_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in.pdf";
  const auto out = dir / "out.pdf";
  std::ofstream(in, std::ios::binary) << ClassicPdf(kPages, "/Root 1 0 R");
  const std::string command = "qpdf --object-streams=generate --compress-streams=y " + in.string() +
                              " " + out.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream stream(out, std::ios::binary);
  std::string made((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(status, 0);
  ASSERT_NE(made.find("/ObjStm"), std::string::npos);
  ASSERT_EQ(OpenTags(made), kTags);

  // Point startxref a little past the cross-reference stream.
  const size_t at = made.rfind("startxref\n") + 10;
  const size_t end = made.find_first_not_of("0123456789", at);
  std::string broken = made;
  broken.replace(at, end - at, std::to_string(std::stoul(made.substr(at, end - at)) + 2));
  bool rebuilt = false;
  EXPECT_EQ(OpenTags(broken, &rebuilt), kTags);
  EXPECT_TRUE(rebuilt);
}

// Files as Ghostscript and qpdf write them (three pages; a classic table,
// and qpdf's object streams with a cross-reference stream), damaged the
// ways files from the wild are. Each opens, through a repair, with the
// pages of the undamaged original.
class DamagedWildFilesTest : public pdf_test::CodecRegistrySuite<DamagedWildFilesTest> {
 protected:
  struct Opened {
    KL_INT32 result = -1;
    bool rebuilt = false;
    KL_INT32 version = 0;
    std::vector<KL_UINT32> pages;  // object numbers; 0 for a page that does not load
    std::vector<std::string> rotations;
    KL_UINT32 info = 0;
  };

  static Opened Open(const std::string& file) {
    Opened opened;
    CPDF_Parser parser;
    opened.result = parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                                      static_cast<KL_UINT32>(file.size()), false);
    if (opened.result != CPDF_Parser::kSuccess) return opened;
    opened.rebuilt = parser.IsRebuilt();
    opened.version = parser.GetFileVersion();
    opened.info = parser.InfoObjectNumber();
    CPDF_Document* doc = parser.GetDocument();
    for (KL_INT32 i = 0; i < doc->PageCount(); ++i) {
      CPDF_Dictionary* page = doc->PageDictAt(i);
      const bool is_page = page && page->GetString("Type") == "Page";
      opened.pages.push_back(is_page ? page->GetObjNum() : 0);
      opened.rotations.push_back(is_page ? std::to_string(page->GetInteger("Rotate")) : "-");
    }
    return opened;
  }

  static void SetUpTestSuite() {
    CodecRegistrySuite::SetUpTestSuite();
    if (!HaveTool("gs") || !HaveTool("qpdf")) return;
    const auto dir =
        std::filesystem::temp_directory_path() / ("pagory_wild_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    const std::string commands =
        "gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o " + d +
        "/gs.pdf -c '/Helvetica findfont 20 scalefont setfont 72 72 moveto (one) show showpage "
        "72 72 moveto (two) show showpage 72 72 moveto (three) show showpage' >/dev/null 2>&1 && "
        "qpdf " +
        d + "/gs.pdf " + d + "/qpdf.pdf && qpdf --object-streams=generate " + d + "/gs.pdf " + d +
        "/objstm.pdf";
    if (std::system(commands.c_str()) == 0) {
      for (const char* name : {"gs", "qpdf", "objstm"}) {
        std::ifstream in(dir / (std::string(name) + ".pdf"), std::ios::binary);
        originals_.push_back({name, std::string((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>())});
      }
    }
    std::filesystem::remove_all(dir);
  }

  static inline std::vector<std::pair<std::string, std::string>> originals_;
};

// Replaces the first match of a pattern (after `from`) by text of the same
// length, padded with spaces, so that every offset stays right; the file
// unchanged when there is none.
std::string Blank(std::string file, const std::string& pattern, const std::string& by = "",
                  size_t from = 0) {
  const size_t at = file.find(pattern, from);
  if (at == std::string::npos) return file;
  std::string replacement = by;
  replacement.resize(pattern.size(), ' ');
  return file.replace(at, pattern.size(), replacement);
}

// The text "/Key n 0 R" of the file's trailer (or cross-reference stream
// dictionary), after the last "trailer" or, without one, the last "/XRef".
std::string TrailerRef(const std::string& file, const std::string& key) {
  size_t at = file.rfind("trailer");
  if (at == std::string::npos) at = file.rfind("/XRef");
  if (at == std::string::npos) at = 0;
  const size_t start = file.find("/" + key + " ", at);
  if (start == std::string::npos) return "";
  const size_t end = file.find(" R", start + key.size() + 1);
  return end == std::string::npos ? "" : file.substr(start, end + 2 - start);
}

TEST_F(DamagedWildFilesTest, EachClassOfDamageOpensWithTheOriginalPages) {
  if (originals_.empty()) GTEST_SKIP() << "gs or qpdf is not installed";
  struct Damage {
    const char* name;
    std::string (*make)(const std::string&);
    bool needs_trailer_keyword;
  };
  const Damage damages[] = {
      {"no header", [](const std::string& f) { return f.substr(f.find('\n') + 1); }, false},
      {"junk before the header",
       [](const std::string& f) { return std::string(3000, '#') + "\n" + f; }, false},
      {"junk and no header",
       [](const std::string& f) { return std::string(1500, '#') + f.substr(f.find('\n')); }, false},
      {"header without a version",
       [](const std::string& f) { return "%PDF-\x01\xff" + f.substr(f.find('\n')); }, false},
      {"no trailer keyword",
       [](const std::string& f) { return Blank(f, "trailer", "", f.rfind("trailer")); }, true},
      {"trailer without its brackets",
       [](const std::string& f) { return Blank(f, "<<", "", f.rfind("trailer")); }, true},
      {"no Root", [](const std::string& f) { return Blank(f, TrailerRef(f, "Root")); }, false},
      {"Root not a reference",
       [](const std::string& f) { return Blank(f, TrailerRef(f, "Root"), "/Root 7"); }, false},
      {"Root naming the Info dictionary",
       [](const std::string& f) {
         const std::string info = TrailerRef(f, "Info");
         return info.empty() ? f : Blank(f, TrailerRef(f, "Root"), "/Root" + info.substr(5));
       },
       false},
      {"startxref without an offset",
       [](const std::string& f) {
         return f.substr(0, f.rfind("startxref")) + "startxref\n%%EOF\n";
       },
       false},
      {"startxref into nothing",
       [](const std::string& f) {
         return f.substr(0, f.rfind("startxref")) + "startxref\n99999999\n%%EOF\n";
       },
       false},
      {"cut after startxref, no %%EOF",
       [](const std::string& f) { return f.substr(0, f.rfind("startxref") + 9); }, false},
  };
  for (const auto& [name, original] : originals_) {
    const Opened intact = Open(original);
    ASSERT_EQ(intact.result, CPDF_Parser::kSuccess) << name;
    ASSERT_EQ(intact.pages.size(), 3u) << name;
    EXPECT_FALSE(intact.rebuilt) << name;
    for (const Damage& damage : damages) {
      SCOPED_TRACE(name + ": " + damage.name);
      if (damage.needs_trailer_keyword && original.find("trailer") == std::string::npos) continue;
      const std::string damaged = damage.make(original);
      ASSERT_NE(damaged, original);
      const Opened opened = Open(damaged);
      ASSERT_EQ(opened.result, CPDF_Parser::kSuccess);
      EXPECT_TRUE(opened.rebuilt);
      EXPECT_EQ(opened.pages, intact.pages);
      EXPECT_EQ(opened.version, std::string(damage.name).find("header") != std::string::npos &&
                                        std::string(damage.name) != "junk before the header"
                                    ? 14
                                    : intact.version);
      // The Info dictionary comes back with the catalog.
      EXPECT_EQ(opened.info != 0, intact.info != 0);
    }
  }
}

// A page tree that gives no page, in a file that holds page objects: the
// pages are the objects of Type Page, in file order.
TEST_F(DamagedWildFilesTest, PagesOfABrokenTreeAreTakenInFileOrder) {
  if (originals_.empty()) GTEST_SKIP() << "gs or qpdf is not installed";
  for (const auto& [name, original] : originals_) {
    SCOPED_TRACE(name);
    const Opened intact = Open(original);
    ASSERT_EQ(intact.pages.size(), 3u);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(original.data()),
                                static_cast<KL_UINT32>(original.size()), false),
              CPDF_Parser::kSuccess);
    const KL_UINT32 pages_node =
        parser.GetDocument()->GetRoot()->GetRawValue("Pages")->AsReference()->GetRefObjNum();
    // The catalog's Pages names an object the file does not hold; in the
    // object-stream file the catalog is compressed, so its Pages node
    // (which qpdf keeps in the same stream) loses its Type instead... which
    // a compressed node cannot show here: only files with the catalog in
    // the open are damaged this way.
    const std::string pages_ref = "/Pages " + std::to_string(pages_node) + " 0 R";
    if (original.find(pages_ref) == std::string::npos) continue;
    const Opened opened = Open(Blank(original, pages_ref, "/Pages 999999 0 R"));
    ASSERT_EQ(opened.result, CPDF_Parser::kSuccess);
    EXPECT_TRUE(opened.rebuilt);
    std::vector<KL_UINT32> sorted = opened.pages;
    std::vector<KL_UINT32> expected = intact.pages;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // File order: each page lies after the one before it.
    std::vector<size_t> positions;
    for (KL_UINT32 objnum : opened.pages)
      positions.push_back(original.find("\n" + std::to_string(objnum) + " 0 obj"));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  }
  // A hand-made tree whose only node is missing, with two pages stored in
  // reverse and an older copy of one of them that is no page any more.
  const std::string file = ClassicPdf({{1, "<< /Type /Catalog /Pages 9 0 R >>"},
                                       {4, "<< /Type /Page /Tag (second) >>"},
                                       {5, "<< /Type /Page /Tag (old) >>"},
                                       {3, "<< /Type /Page /Tag (first) >>"},
                                       {5, "<< /Type /Annot >>"}},
                                      "/Root 1 0 R", 3);
  const Opened opened = Open(file);
  ASSERT_EQ(opened.result, CPDF_Parser::kSuccess);
  EXPECT_EQ(opened.pages, (std::vector<KL_UINT32>{4, 3}));
}

// An update whose cross-reference section is damaged: the objects of every
// section stay, each in its newest copy that reads.
TEST_F(DamagedWildFilesTest, UpdatesWithDamagedSectionsKeepTheNewestReadableObjects) {
  if (originals_.empty()) GTEST_SKIP() << "gs or qpdf is not installed";
  const std::string original = originals_[1].second;  // qpdf's classic table
  const Opened intact = Open(original);
  ASSERT_EQ(intact.pages.size(), 3u);
  const KL_UINT32 first = intact.pages[0];
  const size_t start = original.find("\n" + std::to_string(first) + " 0 obj") + 1;
  const size_t end = original.find("endobj", start) + 6;
  std::string rotated = original.substr(start, end - start);
  rotated.replace(rotated.find("/Type /Page"), 11, "/Type /Page /Rotate 90");
  const std::string prev = original.substr(original.rfind("startxref") + 10);
  auto update = [&](const std::string& object, const std::string& xref_offset) {
    std::string file = original + "\n";
    const size_t object_at = file.size();
    file += object + "\n";
    const size_t xref = file.size();
    char entry[32];
    snprintf(entry, sizeof(entry), "%010zu 00000 n \n", object_at);
    file += "xref\n" + std::to_string(first) + " 1\n" + entry + "trailer\n<< /Size 18 " +
            TrailerRef(original, "Root") + " /Prev " + prev.substr(0, prev.find('\n')) +
            " >>\nstartxref\n" + (xref_offset.empty() ? std::to_string(xref) : xref_offset) +
            "\n%%EOF\n";
    return file;
  };
  // Intact update, then its startxref pointing into nothing, then its
  // section's keyword damaged: the rotated page wins each time.
  const std::vector<std::string> rotated_first = {"90", "0", "0"};
  EXPECT_EQ(Open(update(rotated, "")).rotations, rotated_first);
  const Opened moved = Open(update(rotated, "123456789"));
  EXPECT_TRUE(moved.rebuilt);
  EXPECT_EQ(moved.rotations, rotated_first);
  std::string unkeyed = update(rotated, "");
  unkeyed.replace(unkeyed.rfind("\nxref\n") + 1, 4, "xraf");
  const Opened damaged_section = Open(unkeyed);
  EXPECT_TRUE(damaged_section.rebuilt);
  EXPECT_EQ(damaged_section.rotations, rotated_first);
  // The update's copy of the page does not read (cut inside an array): the
  // older one stays.
  const std::string broken = rotated.substr(0, rotated.find("/MediaBox") + 14) + "\nendobj";
  const Opened older = Open(update(broken, "123456789"));
  EXPECT_TRUE(older.rebuilt);
  EXPECT_EQ(older.rotations, (std::vector<std::string>{"0", "0", "0"}));
}

// The object in full: every dictionary entry in order (a key held twice
// shows twice), streams with their dictionaries.
std::string Describe(const CPDF_Object* object) {
  if (!object) return "none";
  switch (object->GetType()) {
    case CPDF_Object::kDictionary:
    case CPDF_Object::kStream: {
      const CPDF_Dictionary* dict = object->GetDict();
      std::string text = object->IsStream() ? "stream<<" : "<<";
      KL_POSITION position = dict->FirstPosition();
      CKL_ByteString key;
      while (position) {
        const CPDF_Object* value = dict->NextEntry(position, key);
        text += "/" + std::string(static_cast<const char*>(key), key.GetLength()) + " " +
                Describe(value) + " ";
      }
      return text + ">>";
    }
    case CPDF_Object::kArray: {
      std::string text = "[";
      for (KL_INT32 i = 0; i < object->AsArray()->GetCount(); ++i)
        text += Describe(object->AsArray()->GetRawValue(i)) + " ";
      return text + "]";
    }
    case CPDF_Object::kReference:
      return std::to_string(object->AsReference()->GetRefObjNum()) + " R";
    default: {
      const CKL_ByteString value = object->GetString();
      return std::to_string(object->GetType()) + ":" +
             std::string(static_cast<const char*>(value), value.GetLength());
    }
  }
}

TEST_F(RepairOpenTest, ObjectsTheScanReadLoadAsTheFileReadsThem) {
  // No cross-reference: the scan reads every object, and the document takes
  // its copies where reading the file again gives the same object.
  const Objects objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R /Extra 7 0 R >>"},
      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
      {3, "<< /Type /Page /Parent 2 0 R /Tag (first) >>"},
      // A repeated key: the scan keeps both, a read of the file the last.
      {4, "<< /A 1 /B 2 /A 3 >>"},
      // A dictionary inside, followed by stream data: only a read of the
      // file takes the stream.
      {5, "<< /K << /Length 3 >>\nstream\nabc\nendstream\n/L 1 >>"},
      {6, "<< / 1 / 2 >>"},
      {7, "<< /B (text) /C [1 2 [3 <414243>]] /D << /E 4 /F /G#20H >> /R 3 0 R >>"},
      {8, "[1 0 R (x) /N true null 2.5]"},
      {9, "42"},
      {10, "<< /Length 3 >>\nstream\nxyz\nendstream"},
  };
  // Apart by more than the parser's read window, so that each read shows.
  const std::string gap = "%" + std::string(2048, '-') + "\n";
  std::string file = kHeader;
  for (const auto& [objnum, body] : objects) file += Obj(objnum, body) + gap;
  // A later copy of 7 replaces the first; a later copy of 8 that does not
  // read leaves the first.
  file += Obj(7, "<< /Replaced true >>") + Obj(8, "[1 2") +
          "trailer\n<< /Size 11 /Root 1 0 R >>\n%%EOF\n";
  CountingReader reader(file);
  CPDF_Parser parser;
  ASSERT_EQ(parser.Open(&reader, false, false), CPDF_Parser::kSuccess);
  ASSERT_TRUE(parser.IsRebuilt());
  CPDF_IndirectObjectTable* table = parser.GetDocument()->GetObjectTable();
  for (const auto& [objnum, body] : objects) {
    SCOPED_TRACE(objnum);
    const KL_INT64 read_before = reader.bytes_read;
    const std::string loaded = Describe(table->GetObject(objnum));
    const bool read_again = reader.bytes_read != read_before;
    CPDF_ObjectPtr<CPDF_Object> fresh(
        parser.ReadIndirectObjectAt(table, parser.GetEntryOffset(objnum), objnum, nullptr));
    EXPECT_EQ(loaded, Describe(fresh.get()));
    // The copies that differ, and streams, are read from the file; the
    // rest are not read twice (a repeated empty key may go either way).
    if (objnum != 6) EXPECT_EQ(read_again, objnum == 4 || objnum == 5 || objnum == 10);
  }
  EXPECT_EQ(Describe(table->GetObject(7)), "<</Replaced 1:true >>");
}

}  // namespace

}  // namespace cpdf_repair_test
