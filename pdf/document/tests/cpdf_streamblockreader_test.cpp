#include "pdf/document/cpdf_streamblockreader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/tests/flate_test_streams.h"
#include "pdf/document/cpdf_datafilter.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_decodefilter.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace cpdf_streamblockreader_test {

namespace {

using flate_test::Bytes;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

CPDF_ObjectPtr<CPDF_Dictionary> ParseDict(const std::string& text) {
  Bytes bytes = B(text);
  IKL_MemoryStream* reader = KL_CreateMemoryStream(bytes.data(), bytes.size(), false);
  CPDF_ObjectParser parser;
  parser.Attach(reader, 0);
  CPDF_Object* object = parser.ReadObject(nullptr, 0, 0, 0, nullptr);
  parser.Attach(nullptr, 0);
  reader->Release();
  EXPECT_TRUE(object && object->IsDictionary()) << text;
  if (object && !object->IsDictionary()) object->Release();
  return CPDF_ObjectPtr<CPDF_Dictionary>(object ? object->AsDictionary() : nullptr);
}

// A memory stream holding data with the dictionary written as PDF text.
CPDF_ObjectPtr<CPDF_Stream> MemoryStream(const Bytes& data, const std::string& dict) {
  auto* copy = static_cast<KL_BYTE*>(KL_Alloc(data.size() + 1));
  if (!data.empty()) std::memcpy(copy, data.data(), data.size());
  return CPDF_ObjectPtr<CPDF_Stream>(
      CPDF_Stream::Create(copy, static_cast<KL_UINT32>(data.size()), ParseDict(dict).release()));
}

// The whole-buffer path: the stream decoded in one pass.
Bytes Accessed(const CPDF_Stream* stream) {
  CPDF_StreamAccessor accessor;
  EXPECT_TRUE(accessor.Load(stream));
  return Bytes(accessor.GetData(), accessor.GetData() + accessor.GetSize());
}

// Read sizes: a fixed size, or (size 0) random sizes from 1 to 3000.
Bytes ReadAll(const CPDF_Stream* stream, KL_UINT32 read_size, bool raw_only = false) {
  std::unique_ptr<CPDF_StreamBlockReader> reader = stream->OpenBlockReader(raw_only);
  EXPECT_TRUE(reader);
  if (!reader) return {};
  std::mt19937 random(read_size + 7);
  // Plain pointers and a grown-by-doubling result: with one-byte reads of
  // every stream, vector appends at the tests' -O0 outweighed the reader.
  const std::unique_ptr<KL_BYTE[]> buffer(new KL_BYTE[read_size ? read_size : 3000]);
  KL_BYTE* const data = buffer.get();
  Bytes out;
  size_t used = 0;
  for (;;) {
    const KL_UINT32 size = read_size ? read_size : 1 + random() % 3000;
    const KL_UINT32 n = reader->Read(data, size);
    if (n > size) ADD_FAILURE() << "read " << n << " bytes into " << size;
    if (n == 0) break;
    if (used + n > out.size()) out.resize(std::max<size_t>(out.size() * 2, used + n));
    std::memcpy(out.data() + used, data, n);
    used += n;
  }
  out.resize(used);
  EXPECT_EQ(reader->Read(data, 1), 0u);
  return out;
}

// The stream's decoding chain fed directly in pieces of piece bytes, or
// (piece 0) of random sizes from 1 to 100.
Bytes FilterInPieces(const CPDF_Stream* stream, KL_UINT32 piece) {
  std::unique_ptr<CPDF_DataFilter> chain = PDF_NewDecodeFilterChain(stream->GetDict());
  CPDF_StreamAccessor raw;
  EXPECT_TRUE(raw.Load(stream, true));
  const KL_BYTE* data = raw.GetData();
  KL_UINT32 left = raw.GetSize();
  if (!chain) return Bytes(data, data + left);
  std::mt19937 random(piece + 3);
  CKL_BinaryBuf out;
  while (left) {
    const KL_UINT32 n = std::min<KL_UINT32>(left, piece ? piece : 1 + random() % 100);
    chain->FilterIn(data, n, out);
    data += n;
    left -= n;
  }
  chain->FilterFinish(out);
  return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// What the read patterns and piece sizes give when they agree; they must
// agree.
Bytes BlockRead(const CPDF_Stream* stream, bool raw_only = false) {
  const Bytes whole = ReadAll(stream, 1 << 24, raw_only);
  EXPECT_EQ(ReadAll(stream, 1, raw_only), whole);
  EXPECT_EQ(ReadAll(stream, 0, raw_only), whole);
  if (!raw_only && stream->GetCipher() == nullptr) {
    EXPECT_EQ(FilterInPieces(stream, 1), whole);
    EXPECT_EQ(FilterInPieces(stream, 0), whole);
  }
  return whole;
}

using pdf_test::A85;
using pdf_test::RL;
Bytes AHx(const Bytes& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  Bytes out;
  for (size_t i = 0; i < data.size(); ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
    if (i % 40 == 39) out.push_back('\n');
  }
  out.push_back('>');
  return out;
}

const Bytes& Text() {
  static const Bytes text =
      B("BT /F1 12 Tf 72 712 Td (Stream data comes out the same in blocks as whole.) Tj ET\n"
        "q 0.5 g 72 600 200 50 re f Q\n");
  return text;
}

class StreamBlockReaderTest : public pdf_test::CodecRegistrySuite<StreamBlockReaderTest> {};

struct SameCase {
  const char* name;
  Bytes data;
  std::string dict;
  Bytes expected;
};

// Streams both paths decode alike, large enough to cross raw blocks.
std::vector<SameCase> SameCases() {
  const Bytes& text = Text();
  const Bytes picture = flate_test::Pattern(61 * 3 * 700, 5);  // 700 rows of 61 RGB pixels
  const Bytes noise = flate_test::Noise(150000, 9);
  const Bytes png = flate_test::PngFilter(picture, 61 * 3, 3, {0, 1, 2, 3, 4, 4, 2, 1});
  const Bytes gray16 = flate_test::Pattern(2 * 40 * 50, 3);  // 50 rows of 40 16-bit samples
  const Bytes png16 = flate_test::PngFilter(gray16, 80, 2, {4, 3, 2, 1, 0});
  const Bytes tiff8 = flate_test::TiffDifference(picture, 61 * 3, 3, 8);
  return {
      {"flate", flate_test::Zlib(text), "<< /Filter /FlateDecode >>", text},
      {"flate by its abbreviation", flate_test::Zlib(noise), "<< /Filter /Fl >>", noise},
      {"flate with PNG rows tagged 0-4", flate_test::Zlib(png),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 61 >> >>",
       picture},
      {"16-bit PNG rows", flate_test::Zlib(png16),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 15 /BitsPerComponent 16 /Columns 40 >> "
       ">>",
       gray16},
      {"flate with TIFF predictor 2 on bytes", flate_test::Zlib(tiff8),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 61 >> >>", picture},
      {"LZW", flate_test::Lzw(noise), "<< /Filter /LZWDecode >>", noise},
      {"LZW by its abbreviation, clearing often", flate_test::Lzw(picture, {true, true, true, 300}),
       "<< /Filter /LZW >>", picture},
      {"LZW without early change", flate_test::Lzw(picture, {false, false, true, 0}),
       "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>", picture},
      {"LZW without an end code", flate_test::Lzw(text, {true, true, false, 0}),
       "<< /Filter /LZWDecode >>", text},
      {"LZW with PNG rows", flate_test::Lzw(png),
       "<< /Filter /LZWDecode /DecodeParms << /Predictor 11 /Colors 3 /Columns 61 >> >>", picture},
      {"ASCII85", A85(noise), "<< /Filter /ASCII85Decode >>", noise},
      {"ASCIIHex", AHx(noise), "<< /Filter /AHx >>", noise},
      {"ASCII85 over flate", A85(flate_test::Zlib(picture)), "<< /Filter [/A85 /FlateDecode] >>",
       picture},
      {"ASCIIHex over LZW with PNG rows", AHx(flate_test::Lzw(png)),
       "<< /Filter [/ASCIIHexDecode /LZWDecode] /DecodeParms [null << /Predictor 10 /Colors 3 "
       "/Columns 61 >>] >>",
       picture},
      {"RunLength by its full name", RL(picture), "<< /Filter /RunLengthDecode >>", picture},
      {"no filter", text, "<< >>", text},
  };
}

TEST_F(StreamBlockReaderTest, DeliversTheBytesOfTheWholeBufferPath) {
  for (const SameCase& c : SameCases()) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(c.data, c.dict);
    ASSERT_TRUE(stream);
    EXPECT_EQ(Accessed(stream.get()), c.expected);
    EXPECT_EQ(BlockRead(stream.get()), c.expected);
    // Raw reading gives the body untouched.
    EXPECT_EQ(BlockRead(stream.get(), true), c.data);
  }
}

// A file body in memory encrypted for object 12 generation 3 with the cipher.
class EncryptedFile {
 public:
  EncryptedFile(CPDF_ObjectCipher* cipher, const Bytes& plain, const std::string& dict) {
    // Junk before the body checks that reads start at the body's offset.
    file_ = B("junk before the body");
    const size_t offset = file_.size();
    KL_UINT32 size = cipher->CipherSizeBound(12, 3, plain.data(), plain.size());
    file_.resize(offset + size);
    EXPECT_TRUE(cipher->Encrypt(12, 3, plain.data(), plain.size(), file_.data() + offset, size));
    file_.resize(offset + size);
    reader_ = KL_CreateMemoryStream(file_.data(), file_.size(), false);
    stream_.reset(CPDF_Stream::Create(nullptr, 0, nullptr));
    stream_->InitOverFile(reader_, cipher, offset, size, ParseDict(dict).release(), 3);
    stream_->SetObjNum(12);
  }
  ~EncryptedFile() {
    // Numbered, the stream would outlive Release() as a table's object.
    stream_->SetObjNum(0);
    stream_.reset();
    reader_->Release();
  }
  const CPDF_Stream* stream() const { return stream_.get(); }

 private:
  Bytes file_;
  IKL_MemoryStream* reader_ = nullptr;
  CPDF_ObjectPtr<CPDF_Stream> stream_;
};

TEST_F(StreamBlockReaderTest, DecryptsBeforeDecoding) {
  const KL_BYTE key[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  const struct {
    const char* name;
    KL_INT32 cipher;
    KL_INT32 key_length;
  } ciphers[] = {
      {"RC4 40-bit", 1, 5}, {"RC4 128-bit", 1, 16}, {"AES-128", 2, 16}, {"AES-256", 2, 32}};
  std::vector<SameCase> cases = SameCases();
  for (const auto& cipher_case : ciphers) {
    CPDF_StandardObjectCipher cipher;
    ASSERT_TRUE(cipher.SetupWithKey(cipher_case.cipher, key, cipher_case.key_length));
    for (const SameCase& c : cases) {
      SCOPED_TRACE(std::string(cipher_case.name) + ": " + c.name);
      EncryptedFile file(&cipher, c.data, c.dict);
      EXPECT_EQ(BlockRead(file.stream()), c.expected);
      // Raw reading decrypts but does not decode.
      EXPECT_EQ(BlockRead(file.stream(), true), c.data);
    }
  }
}

TEST_F(StreamBlockReaderTest, FollowsItsOwnFilterRulesWhereThePathsDiffer) {
  const Bytes& text = Text();
  const Bytes rows16 = {0x00, 0xFF, 0x00, 0x01, 0x00, 0x02,    // row 1: 255, 1, 2
                        0x01, 0x00, 0x00, 0x80, 0x00, 0x90};   // row 2: 256, 128, 144
  const Bytes png_rows = {2, 10, 20, 2, 2, 1, 1, 5, 5, 7, 8};  // tags 2, 2, then 5 cut
  const struct {
    const char* name;
    Bytes data;
    std::string dict;
    Bytes whole;  // the accessor's bytes
    Bytes block;  // the block reader's bytes
  } cases[] = {
      // The block reader knows RunLength only by its full name.
      {"RL abbreviation", RL(text), "<< /Filter /RL >>", text, RL(text)},
      // An unknown filter ends the block reader's chain before it.
      {"flate, then JPX", flate_test::Zlib(text), "<< /Filter [/FlateDecode /JPXDecode] >>", text,
       text},
      {"flate, then an unknown filter, then ASCIIHex", flate_test::Zlib(AHx(text)),
       "<< /Filter [/FlateDecode /Unknown /AHx] >>", AHx(text), AHx(text)},
      // TIFF predictors: both paths add whole samples (a 16-bit sum carries
      // into its high byte, 4-bit samples wrap within their nibble); the
      // block reader takes 3 to 9 as 2, the whole-buffer path knows only 2.
      {"TIFF predictor 2 on 16-bit samples",
       flate_test::Zlib(rows16),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /BitsPerComponent 16 /Columns 3 >> "
       ">>",
       {0x00, 0xFF, 0x01, 0x00, 0x01, 0x02, 0x01, 0x00, 0x01, 0x80, 0x02, 0x10},
       {0x00, 0xFF, 0x01, 0x00, 0x01, 0x02, 0x01, 0x00, 0x01, 0x80, 0x02, 0x10}},
      {"TIFF predictor 2 on 4-bit samples",
       flate_test::Zlib({0x1F, 0x21}),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /BitsPerComponent 4 /Columns 4 >> "
       ">>",
       {0x10, 0x23},
       {0x10, 0x23}},
      {"TIFF predictor 3",
       flate_test::Zlib({1, 2, 3, 4}),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 3 /Columns 4 >> >>",
       {1, 2, 3, 4},
       {1, 3, 6, 10}},
      // A last PNG row one byte short: the whole-buffer path completes it
      // with 0, the block reader drops it. A tag 5 row is left as it is.
      {"partial last PNG row",
       flate_test::Zlib(png_rows),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 3 >> >>",
       {10, 20, 2, 11, 21, 7, 7, 8, 0},
       {10, 20, 2, 11, 21, 7}},
      {"PNG row tagged 5",
       flate_test::Zlib({5, 7, 8, 9}),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 3 >> >>",
       {7, 8, 9},
       {7, 8, 9}},
      // A first LZW code that is no literal fails the whole-buffer chain
      // (the raw bytes are kept) and ends the block reader at once.
      {"LZW starting with an undefined code",
       {0x81, 0x00, 0x40, 0x00},
       "<< /Filter /LZWDecode >>",
       {0x81, 0x00, 0x40, 0x00},
       {}},
      // ASCII85: "z" inside a group is ignored by the block reader, and a
      // single digit before "~>" gives nothing.
      {"ASCII85 with z in a group",
       B("9jqzo^~>"),
       "<< /Filter /A85 >>",
       {0, 0, 0, 0, 0xF4},
       B("Man ")},
      {"ASCII85 ending one digit into a group", B("9jqo^9~>"), "<< /Filter /A85 >>", B("Man "),
       B("Man ")},
      {"ASCII85 with z splitting a group",
       B("9jzqo^~>"),
       "<< /Filter /A85 >>",
       {0, 0, 0, 0, 0xFB, 0xCB},
       B("Man ")},
      // The block reader's ASCIIHex ends at any stray byte.
      {"ASCIIHex with a stray byte", B("4142x43>"), "<< /Filter /AHx >>", B("ABC"), B("AB")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(c.data, c.dict);
    ASSERT_TRUE(stream);
    EXPECT_EQ(Accessed(stream.get()), c.whole);
    EXPECT_EQ(BlockRead(stream.get()), c.block);
  }
}

// 1-bit rows (1 = white) of a picture with lines and boxes.
Bytes BilevelPicture(int width, int height) {
  const int row_size = (width + 7) / 8;
  Bytes rows(static_cast<size_t>(row_size) * height, 0xFF);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool black = (x / 7 + y / 5) % 3 == 0 || x == y || (x > 30 && x < 40);
      if (black) rows[y * row_size + x / 8] &= ~(0x80 >> (x % 8));
    }
  }
  return rows;
}

TEST_F(StreamBlockReaderTest, DecodesFaxDataTheWholeBufferPathHandsBack) {
  const int width = 203, height = 300, row_size = (width + 7) / 8;
  const Bytes picture = BilevelPicture(width, height);
  KL_BYTE* coded = nullptr;
  KL_UINT32 coded_size = 0;
  ASSERT_TRUE(modules_->GetFaxModule()->Encode(picture.data(), width, height, row_size, &coded,
                                               &coded_size));
  const Bytes g4(coded, coded + coded_size);
  KL_Free(coded);
  Bytes inverted = picture;
  for (KL_BYTE& b : inverted) b ^= 0xFF;
  const Bytes first_ten(picture.begin(), picture.begin() + 10 * row_size);
  const std::string columns = " /Columns " + std::to_string(width);
  const struct {
    const char* name;
    Bytes data;
    std::string dict;
    Bytes expected;
  } cases[] = {
      {"Group 4", g4, "<< /Filter /CCITTFaxDecode /DecodeParms << /K -1" + columns + " >> >>",
       picture},
      {"rows from the image height, BlackIs1", g4,
       "<< /Filter /CCITTFaxDecode /Height 300 /DecodeParms << /K -1 /BlackIs1 true" + columns +
           " >> >>",
       inverted},
      {"width from the image when Columns is 0", g4,
       "<< /Filter /CCITTFaxDecode /Width 203 /Height 300 /DecodeParms << /K -1 /Columns 0 >> >>",
       picture},
      {"Rows 10 stops after ten lines", g4,
       "<< /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Rows 10" + columns + " >> >>", first_ten},
      {"flate over Group 4", flate_test::Zlib(g4),
       "<< /Filter [/FlateDecode /CCITTFaxDecode] /DecodeParms [null << /K -1 /Rows 300" + columns +
           " >>] >>",
       picture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(c.data, c.dict);
    ASSERT_TRUE(stream);
    const Bytes block = BlockRead(stream.get());
    // Without Rows, the code bits left after the last line may decode as
    // white rows; the image's rows come first.
    ASSERT_GE(block.size(), c.expected.size());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + c.expected.size()), c.expected);
  }
  CPDF_ObjectPtr<CPDF_Stream> stream =
      MemoryStream(g4, "<< /Filter /CCITTFaxDecode /DecodeParms << /K -1" + columns + " >> >>");
  EXPECT_EQ(Accessed(stream.get()), g4);
}

// The picture, an EOFB and the picture again: EndOfBlock, true unless
// given, ends the rows at the EOFB, as the image decoder does.
TEST_F(StreamBlockReaderTest, FaxRowsEndAtTheEndOfBlockUnlessEndOfBlockIsFalse) {
  const int width = 203, height = 300, row_size = (width + 7) / 8;
  const Bytes picture = BilevelPicture(width, height);
  KL_BYTE* coded = nullptr;
  KL_UINT32 coded_size = 0;
  ASSERT_TRUE(modules_->GetFaxModule()->Encode(picture.data(), width, height, row_size, &coded,
                                               &coded_size));
  Bytes twice(coded, coded + coded_size);
  KL_Free(coded);
  const size_t one = twice.size();
  twice.insert(twice.end(), {0x00, 0x10, 0x01});
  twice.insert(twice.end(), twice.begin(), twice.begin() + static_cast<ptrdiff_t>(one));
  const std::string params = "/K -1 /Columns " + std::to_string(width);
  const struct {
    std::string params;
    bool goes_on;
  } cases[] = {{params, false},
               {params + " /EndOfBlock true", false},
               {params + " /EndOfBlock false", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    CPDF_ObjectPtr<CPDF_Stream> stream =
        MemoryStream(twice, "<< /Filter /CCITTFaxDecode /DecodeParms << " + c.params + " >> >>");
    ASSERT_TRUE(stream);
    const Bytes block = BlockRead(stream.get());
    ASSERT_GE(block.size(), picture.size());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + picture.size()), picture);
    // Without EndOfBlock the codes after it are decoded as rows.
    if (c.goes_on)
      EXPECT_GT(block.size(), 2 * picture.size());
    else
      EXPECT_EQ(block.size(), picture.size());
  }
}

// Damaged data ends filters early; what comes out must not depend on the
// read sizes.
TEST_F(StreamBlockReaderTest, DamagedDataGivesTheSameBytesWhateverTheReadSizes) {
  const Bytes picture = flate_test::Pattern(3 * 50 * 60, 8);
  const Bytes png = flate_test::PngFilter(picture, 150, 3, {0, 1, 2, 3, 4});
  const struct {
    Bytes data;
    const char* dict;
  } bases[] = {
      {flate_test::Zlib(png),
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 3 /Columns 50 >> >>"},
      {flate_test::Lzw(picture), "<< /Filter /LZWDecode >>"},
      {A85(flate_test::Lzw(png)),
       "<< /Filter [/A85 /LZW] /DecodeParms [null << /Predictor 13 /Colors 3 /Columns 50 >>] >>"},
      {AHx(picture), "<< /Filter /AHx >>"},
      {RL(picture), "<< /Filter /RunLengthDecode >>"},
      {flate_test::Noise(3000, 2),
       "<< /Filter /CCITTFaxDecode /DecodeParms << /K 1 /Columns 100 /EndOfLine true >> >>"},
      {flate_test::Noise(3000, 3), "<< /Filter /CCITTFaxDecode /DecodeParms << /K -1 >> >>"},
      {flate_test::Noise(3000, 4), "<< /Filter /DCTDecode >>"},
  };
  std::mt19937 random(11);
  for (const auto& base : bases) {
    SCOPED_TRACE(base.dict);
    for (int round = 0; round < 8; ++round) {
      Bytes data = base.data;
      for (int i = 0; i < 1 + round; ++i) data[random() % data.size()] ^= 1 << (random() % 8);
      CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(data, base.dict);
      BlockRead(stream.get());
    }
  }
}

// Packs a string of '0' and '1' into bytes, most significant bit first.
Bytes Bits(const std::string& bits) {
  Bytes out((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') out[i / 8] |= 0x80 >> (i % 8);
  }
  return out;
}

// A fax stream of 8-pixel rows, coded as the string of bits under the
// decode parameters given.
CPDF_ObjectPtr<CPDF_Stream> FaxStream8(const std::string& bits, const std::string& params) {
  return MemoryStream(Bits(bits),
                      "<< /Filter /CCITTFaxDecode /DecodeParms << /Columns 8 " + params + " >> >>");
}

TEST_F(StreamBlockReaderTest, DecodesOneDimensionalAndMixedFaxLines) {
  // Rows of 8 pixels: white; black; 4 white then 4 black. T.4 codes: white 8
  // 10011, white 0 00110101, black 8 000101, white 4 1011, black 4 011.
  const std::string eol = "000000000001";
  const std::string white = "10011", black = "00110101000101", half = "1011011";
  // Writers of byte-aligned codings put the fill in front of each EOL, so
  // that the EOL ends on the boundary. A row of 1 white and 7 black pixels
  // (white 1 000111, black 7 00011) ends 3 bits into a byte, where rounding
  // up would cut into the EOL's zeros.
  const std::string white1_black7 = "00011100011";
  auto fill_and_eol = [&eol](const std::string& before) {
    return before + std::string((8 - (before.size() + eol.size()) % 8) % 8, '0') + eol;
  };
  const struct {
    const char* name;
    std::string bits;
    const char* params;
    Bytes expected = {0xFF, 0x00, 0xF0};
  } cases[] = {
      {"one-dimensional", white + black + half, "/K 0"},
      {"with EOLs", eol + white + eol + black + eol + half + eol, "/K 0 /EndOfLine true"},
      {"byte-aligned", white + "000" + black + "00" + half, "/K 0 /EncodedByteAlign true"},
      {"byte-aligned with the fill before each EOL",
       fill_and_eol(fill_and_eol(fill_and_eol("") + white1_black7) + white1_black7) + half,
       "/K 0 /EncodedByteAlign true", Bytes({0x80, 0x80, 0xF0})},
      // A tag bit before each line: 1 one-dimensional, 0 two-dimensional
      // (here horizontal mode: 001, then the white and black runs).
      {"mixed", "1" + white + "0001" + black + "1" + half, "/K 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = FaxStream8(c.bits, c.params);
    EXPECT_EQ(BlockRead(stream.get()), c.expected);
  }
}

// Each kind of end of block ends the rows, as in the image decoder. With
// EndOfLine the first EOL of an end of block is the one that ends the last
// row, and in two-dimensional Group 3 each EOL after it carries a tag bit.
TEST_F(StreamBlockReaderTest, FaxRowsEndAtEachKindOfEndOfBlock) {
  // Rows of 8 pixels: white 8 (10011) is FF; white 3, black 2, white 3
  // (1000 11 1000) is E7. In 2-D, 111 repeats the row above, and
  // 001 1000 11 1 codes E7 horizontally.
  const std::string eol = "000000000001";
  const std::string rtc = eol + eol + eol + eol + eol + eol;
  std::string rtc_2d;
  for (int i = 0; i < 6; ++i) rtc_2d += eol + "1";
  const struct {
    const char* name;
    std::string bits;
    const char* params;
    Bytes expected;
  } cases[] = {
      {"group 4 EOFB",
       "1"
       "0011000111" +
           eol + eol + "0011000111",
       "/K -1",
       {0xFF, 0xE7}},
      {"1-D RTC",
       eol + "10011" + eol + "1000111000" + rtc + eol + "10011",
       "/K 0 /EndOfLine true",
       {0xFF, 0xE7}},
      {"1-D, an EOL after the last row's",
       eol + "10011" + eol + "10011" + eol + eol + "10011",
       "/K 0 /EndOfLine true",
       {0xFF, 0xFF}},
      {"2-D RTC",
       eol +
           "1"
           "1000111000" +
           eol +
           "0"
           "111" +
           rtc_2d + eol +
           "1"
           "10011",
       "/K 2 /EndOfLine true",
       {0xE7, 0xE7}},
      {"EOLs after fill",
       "0000000" + eol +
           "10011"
           "00000" +
           eol +
           "1000111000"
           "0000000000" +
           eol + "10011",
       "/K 0 /EndOfLine true",
       {0xFF, 0xE7, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = FaxStream8(c.bits, c.params);
    EXPECT_EQ(BlockRead(stream.get()), c.expected);
  }
}

// A row whose EOL ends just where a piece of the data ends is followed by
// an end of block all the same when the next piece starts with one EOL.
TEST_F(StreamBlockReaderTest, FaxEndOfBlockAfterARowEndingAPieceEndsTheRows) {
  // 120 pixels of alternating white 1 (000111) and black 1 (010): a row
  // longer than the look-ahead, so that it is decoded only once its EOL
  // has come. The fill puts the EOL's end on a byte boundary.
  const std::string eol = "000000000001";
  std::string row;
  for (int i = 0; i < 60; ++i)
    row +=
        "000111"
        "010";
  std::string first = eol + row;
  first += std::string((8 - (first.size() + eol.size()) % 8) % 8, '0') + eol;
  const Bytes data = Bits(first + eol + row + eol);
  const KL_UINT32 piece = static_cast<KL_UINT32>(first.size() / 8);
  CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(
      data, "<< /Filter /CCITTFaxDecode /DecodeParms << /Columns 120 /EndOfLine true >> >>");
  const Bytes one_row(15, 0xAA);
  EXPECT_EQ(BlockRead(stream.get()), one_row);
  for (KL_UINT32 size : {piece - 1, piece, piece + 1})
    EXPECT_EQ(FilterInPieces(stream.get(), size), one_row) << size;
}

// Fill that runs on over many pieces before its EOL: the rows after it
// still come, the same whatever the pieces. Lines cut by the end of a
// piece are tried again only once the data has grown enough.
TEST_F(StreamBlockReaderTest, FaxRowsAfterLongFillComeWhateverThePieces) {
  const std::string eol = "000000000001";
  const std::string fill(20000, '0');
  const struct {
    const char* name;
    std::string bits;
    const char* params;
    Bytes expected;
  } cases[] = {
      {"1-D",
       eol + "10011" + fill + eol + "1000111000" + eol + "10011" + fill,
       "/K 0 /EndOfLine true",
       {0xFF, 0xE7, 0xFF}},
      {"2-D",
       "1"
       "0011000111" +
           fill + eol + "111" + fill,
       "/K -1",
       {0xFF, 0xE7, 0xE7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = FaxStream8(c.bits, c.params);
    EXPECT_EQ(BlockRead(stream.get()), c.expected);
    for (KL_UINT32 size : {7u, 64u, 1000u})
      EXPECT_EQ(FilterInPieces(stream.get(), size), c.expected) << size;
  }
}

// The limits the whole-buffer decoders apply refuse the same parameters
// here: the chain ends before the filter and its input comes out.
TEST_F(StreamBlockReaderTest, RefusesTheParametersTheWholeBufferPathRefuses) {
  const Bytes g4 = {0x26, 0xA0, 0x80, 0x08};
  const Bytes flate = flate_test::Zlib(Text());
  const struct {
    const char* name;
    Bytes data;
    const char* dict;
  } cases[] = {
      {"fax Columns 70000", g4, "<< /Filter /CCITTFaxDecode /DecodeParms << /Columns 70000 >> >>"},
      {"fax Rows -1", g4, "<< /Filter /CCITTFaxDecode /DecodeParms << /Rows -1 >> >>"},
      {"fax Rows 70000", g4, "<< /Filter /CCITTFaxDecode /DecodeParms << /Rows 70000 >> >>"},
      {"fax Columns 0 without a Width", g4,
       "<< /Filter /CCITTFaxDecode /DecodeParms << /Columns 0 >> >>"},
      {"predictor row too large", flate,
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 16 "
       "/Columns 100000000 >> >>"},
      {"negative Colors", flate,
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors -1 >> >>"},
      {"pixel too large with no columns", flate,
       "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 2000000000 /BitsPerComponent "
       "2000000000 /Columns 0 >> >>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Dictionary> dict = ParseDict(c.dict);
    EXPECT_EQ(PDF_NewDecodeFilterChain(dict.get()), nullptr);
    CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(c.data, c.dict);
    EXPECT_EQ(BlockRead(stream.get()), c.data);
  }
}

TEST_F(StreamBlockReaderTest, RecognisesFiltersByTheFirstFourBytesOfTheirNames) {
  const struct {
    const char* name;
    bool made;
  } cases[] = {
      {"FlateDecode", true},
      {"Fl", true},
      {"Flat", true},
      {"Flatter", true},
      {"F", false},
      {"Fla", false},
      {"LZW", true},
      {"LZWDecode", true},
      {"LZ", false},
      {"A85", true},
      {"AHx", true},
      {"ASCII85Decode", true},
      {"ASCIIHexDecode", true},
      {"RunLengthDecode", true},
      {"RL", false},
      {"DCTDecode", true},
      {"DCT", false},
      {"CCITTFaxDecode", true},
      {"CCF", false},
      {"JPXDecode", false},
      {"JBIG2Decode", false},
      {"Crypt", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PDF_NewDecodeFilter(c.name, nullptr, 0, 0) != nullptr, c.made) << c.name;
  }
  // "ASCI" names other than ASCIIHexDecode are taken as ASCII85.
  CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(B("9jqo^~>"), "<< /Filter /ASCIIxyz >>");
  EXPECT_EQ(BlockRead(stream.get()), B("Man "));
}

TEST_F(StreamBlockReaderTest, EndMarkersEndTheDataWhateverTheReadSizes) {
  // Bytes after an end marker are ignored, and the filters behind it are
  // flushed all the same: ASCIIHex's pending nibble, the fax filter's last
  // lines.
  const Bytes& text = Text();
  Bytes hex = AHx(flate_test::Zlib(text));
  hex.insert(hex.end(), 30000, 'x');
  Bytes odd = B("41424");
  const struct {
    const char* name;
    Bytes data;
    const char* dict;
    Bytes expected;
  } cases[] = {
      {"junk after the ASCIIHex end", hex, "<< /Filter [/AHx /Fl] >>", text},
      {"odd ASCIIHex digit at the end", odd, "<< /Filter /AHx >>", B("AB@")},
      {"ASCII85 group cut by the end", B("9jqo^9jq"), "<< /Filter /A85 >>", B("Man Ma")},
      {"RunLength end code",
       {2, 'a', 'b', 'c', 0xFE, 'd', 128, 'e', 'f'},
       "<< /Filter /RunLengthDecode >>",
       B("abcddd")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(c.data, c.dict);
    EXPECT_EQ(BlockRead(stream.get()), c.expected);
  }
}

// A file reader that fails every read from a given offset on.
class CutReader : public IKL_FileRead {
 public:
  CutReader(Bytes data, KL_FILESIZE cut) : data_(std::move(data)), cut_(cut) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset + static_cast<KL_FILESIZE>(size) > cut_) return 0;
    std::memcpy(buffer, data_.data() + offset, size);
    return 1;
  }

 private:
  Bytes data_;
  KL_FILESIZE cut_;
};

TEST_F(StreamBlockReaderTest, ARawReadErrorEndsTheDataWithoutLosingWhatWasDelivered) {
  const Bytes noise = flate_test::Noise(100000, 4);
  const Bytes body = AHx(noise);
  CutReader file(body, 50000);
  CPDF_ObjectPtr<CPDF_Stream> stream(CPDF_Stream::Create(nullptr, 0, nullptr));
  stream->InitOverFile(&file, nullptr, 0, static_cast<KL_UINT32>(body.size()),
                       ParseDict("<< /Filter /AHx >>").release(), 0);
  std::unique_ptr<CPDF_StreamBlockReader> reader = stream->OpenBlockReader(false);
  // The first two 20480-byte blocks read; the third fails. A read that
  // asks for more than they hold gets what they gave: 505 lines of 40
  // bytes (81 digits and line ends each) and 27 bytes of the next line.
  std::vector<KL_BYTE> buffer(100000);
  EXPECT_EQ(reader->Read(buffer.data(), 15000), 15000u);
  EXPECT_EQ(reader->Read(buffer.data() + 15000, 50000), 5227u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 20227, noise.begin()));
  EXPECT_EQ(reader->Read(buffer.data(), 10), 0u);
  // Raw reading stops at the failing block too.
  std::unique_ptr<CPDF_StreamBlockReader> raw = stream->OpenBlockReader(true);
  EXPECT_EQ(raw->Read(buffer.data(), 40000), 40000u);
  EXPECT_EQ(raw->Read(buffer.data(), 40000), 0u);
}

// JPEG data made by ImageMagick from a PPM written here.
Bytes MakeJpeg(int width, int height, int components) {
  char dir[] = "/tmp/blockreader_jpeg_XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string in = std::string(dir) + "/in.pnm", out = std::string(dir) + "/out.jpg";
  {
    std::ofstream pnm(in, std::ios::binary);
    pnm << (components == 1 ? "P5\n" : "P6\n") << width << " " << height << "\n255\n";
    const Bytes pixels = flate_test::Pattern(static_cast<size_t>(width) * height * components, 2);
    pnm.write(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  }
  const std::string command = "convert " + in + " -quality 80 " + out + " 2>/dev/null";
  Bytes jpeg;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    jpeg.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return jpeg;
}

TEST_F(StreamBlockReaderTest, DecodesDCTDataTheWholeBufferPathHandsBack) {
  const int width = 150, height = 97;
  for (int components : {1, 3}) {
    SCOPED_TRACE(components);
    const Bytes jpeg = MakeJpeg(width, height, components);
    if (jpeg.empty()) GTEST_SKIP() << "ImageMagick convert is not available";
    // The reference: the JPEG module's scanline decoder over the same data.
    Bytes copy = jpeg;
    std::unique_ptr<CKL_ScanlineReader> decoder = modules_->GetJpegModule()->CreateDecoder(
        copy.data(), static_cast<KL_UINT32>(copy.size()), width, height, components, 1);
    ASSERT_TRUE(decoder);
    Bytes expected;
    for (int y = 0; y < height; ++y) {
      const KL_BYTE* line = decoder->Line(y);
      ASSERT_TRUE(line);
      expected.insert(expected.end(), line, line + width * components);
    }
    for (const char* dict :
         {"<< /Filter /DCTDecode >>", "<< /Filter [/FlateDecode /DCTDecode] >>"}) {
      SCOPED_TRACE(dict);
      const bool flate = std::strstr(dict, "Flate");
      const Bytes body = flate ? flate_test::Zlib(jpeg) : jpeg;
      CPDF_ObjectPtr<CPDF_Stream> stream = MemoryStream(body, dict);
      EXPECT_EQ(BlockRead(stream.get()), expected);
      EXPECT_EQ(Accessed(stream.get()), jpeg);
    }
  }
}

// A PDF file with the given stream bodies (plain, with their dictionaries'
// extra entries), its cross-reference table at the right offsets.
std::string MakePdf(const std::vector<std::pair<std::string, Bytes>>& streams) {
  std::string pdf = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  auto add = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  // The streams after the page content hang from the catalog, so that qpdf
  // keeps them.
  std::string extra;
  for (size_t i = 1; i < streams.size(); ++i) extra += std::to_string(4 + i) + " 0 R ";
  add("<< /Type /Catalog /Pages 2 0 R /Extra [" + extra + "] >>");
  add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
  for (const auto& [entries, data] : streams) {
    add("<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" +
        std::string(data.begin(), data.end()) + "\nendstream");
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[21];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Files written by qpdf (flate-compressed streams, object and cross-reference
// streams with PNG predictors, each encryption) are opened by the file parser;
// every stream reads the same through the block reader as through the
// accessor.
TEST_F(StreamBlockReaderTest, ReadsTheStreamsOfQpdfFilesAsTheAccessorDoes) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not available";
  char dir[] = "/tmp/blockreader_qpdf_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string source = std::string(dir) + "/source.pdf";
  {
    std::ofstream out(source, std::ios::binary);
    out << MakePdf({{"", Text()},
                    {"", flate_test::Pattern(70000, 12)},
                    {"/Filter /ASCIIHexDecode", AHx(flate_test::Noise(30000, 5))},
                    {"/Filter /ASCII85Decode", A85(flate_test::Pattern(25000, 6))}});
  }
  const struct {
    const char* name;
    const char* args;
  } configs[] = {
      {"plain", ""},
      {"RC4 128-bit", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --"},
      {"AES-128", "--encrypt user owner 128 --use-aes=y --"},
      {"AES-256", "--encrypt user owner 256 --"},
  };
  for (const auto& config : configs) {
    SCOPED_TRACE(config.name);
    const std::string path = std::string(dir) + "/out.pdf";
    const std::string command =
        std::string("qpdf --compress-streams=y --object-streams=generate ") + config.args + " " +
        source + " " + path + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string file = ReadText(path);
    CPDF_Parser parser;
    parser.SetPassword("user");
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                                static_cast<KL_UINT32>(file.size()), false),
              CPDF_Parser::kSuccess);
    CPDF_IndirectObjectTable* table = parser.GetDocument()->GetObjectTable();
    int streams = 0;
    for (KL_UINT32 objnum = 1; objnum <= table->GetLastObjNum(); ++objnum) {
      const CPDF_Object* object = table->GetObject(objnum);
      if (!object || !object->IsStream()) continue;
      SCOPED_TRACE(objnum);
      const CPDF_Stream* stream = object->AsStream();
      const Bytes whole = Accessed(stream);
      // Cross-reference streams included: they are read without the cipher.
      EXPECT_FALSE(whole.empty());
      EXPECT_EQ(BlockRead(stream), whole);
      ++streams;
    }
    EXPECT_GE(streams, 4);
    std::remove(path.c_str());
  }
  std::remove(source.c_str());
  rmdir(dir);
}

}  // namespace

}  // namespace cpdf_streamblockreader_test
