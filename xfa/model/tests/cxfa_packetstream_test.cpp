#include "xfa/model/io/cxfa_packetstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"

namespace {

struct PacketsDeleter {
  void operator()(CXFA_PacketStream* p) const {
    if (p) p->Release();
  }
};
using PacketsPtr = std::unique_ptr<CXFA_PacketStream, PacketsDeleter>;

std::string ReadAll(CXFA_PacketStream* packets) {
  std::string bytes(static_cast<size_t>(packets->GetSize()), '\0');
  EXPECT_TRUE(packets->ReadBlock(bytes.data(), 0, bytes.size()));
  return bytes;
}

TEST(XFAPacketStreamTest, ReadsAcrossPieces) {
  PacketsPtr packets(new CXFA_PacketStream);
  const std::string a = "0123456789", b = "abcdefghijklmnopqrst";
  ASSERT_TRUE(packets->AddPiece(reinterpret_cast<const KL_BYTE*>(a.data()), a.size()));
  ASSERT_TRUE(packets->AddPiece(nullptr, 0));
  ASSERT_TRUE(packets->AddPiece(reinterpret_cast<const KL_BYTE*>(b.data()), b.size()));
  EXPECT_EQ(packets->GetSize(), 30);
  struct Case {
    KL_FILESIZE offset;
    size_t size;
    bool ok;
    std::string bytes;
  } cases[] = {
      {0, 30, true, a + b}, {8, 4, true, "89ab"}, {10, 3, true, "abc"},
      {29, 1, true, "t"},   {28, 5, false, "st"}, {30, 1, false, ""},
      {40, 1, false, ""},   {-1, 1, false, ""},   {5, 0, true, ""},
  };
  for (const Case& c : cases) {
    std::string out(c.size, '\0');
    EXPECT_EQ(packets->ReadBlock(out.data(), c.offset, c.size) != 0, c.ok) << c.offset;
    EXPECT_EQ(out.substr(0, c.bytes.size()), c.bytes) << c.offset;
  }
  EXPECT_EQ(packets->GetPosition(), 0);
  EXPECT_EQ(packets->IsEOF(), 0);
  char byte = 0;
  EXPECT_EQ(packets->ReadBlock(&byte, 1), 0u);
}

class XFAEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document = CPDF_Document::ConstructNew();
    ASSERT_TRUE(document && document->InitEmpty());
    acroform = CPDF_Dictionary::Create();
    document->GetRoot()->Put("AcroForm", acroform);
  }
  CPDF_Stream* Stream(const std::string& text, const char* filter = nullptr) {
    auto* data = static_cast<KL_BYTE*>(KL_Alloc(text.size() + 1));
    std::memcpy(data, text.data(), text.size());
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (filter) dict->PutName("Filter", filter);
    CPDF_Stream* stream = CPDF_Stream::Create(data, static_cast<KL_UINT32>(text.size()), dict);
    document->GetObjectTable()->AddObject(stream);
    return stream;
  }
  // An array from a pattern: n a name, s the next stream, d a dictionary.
  void SetArray(const char* pattern, const std::string* texts) {
    CPDF_Array* array = CPDF_Array::Create();
    for (const char* p = pattern; *p; ++p) {
      if (*p == 'n') array->AppendName("template");
      if (*p == 's') array->Append(Stream(*texts++), document->GetObjectTable());
      if (*p == 'd') array->Append(CPDF_Dictionary::Create());
    }
    acroform->Put("XFA", array);
  }
  std::unique_ptr<CPDF_Document> document;
  CPDF_Dictionary* acroform = nullptr;
};

TEST_F(XFAEntryTest, CollectsThePacketStreams) {
  struct Case {
    const char* pattern;
    std::string texts[3];
    KL_INT32 pieces;  // 0: no packet stream
    std::string bytes;
  } cases[] = {
      {"nsnsn", {"<a>", "</a>"}, 2, "<a></a>"},
      // Only odd positions hold packets.
      {"snss", {"x", "<b/>", "y"}, 1, "y"},
      {"sns", {"<c/>", "<d/>"}, 0, ""},
      {"ndns", {"<e/>"}, 1, "<e/>"},
      {"nn", {}, 0, ""},
      {"", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SetArray(c.pattern, c.texts);
    PacketsPtr packets(XFA_LoadPacketStream(document.get()));
    if (c.pieces == 0) {
      EXPECT_EQ(packets, nullptr) << c.pattern;
      continue;
    }
    ASSERT_NE(packets, nullptr) << c.pattern;
    EXPECT_EQ(packets->CountPieces(), c.pieces) << c.pattern;
    EXPECT_EQ(ReadAll(packets.get()), c.bytes) << c.pattern;
  }
}

TEST_F(XFAEntryTest, SingleStreamDecodedOrNothing) {
  acroform->Put("XFA", Stream("3c782f3e>", "ASCIIHexDecode"), document->GetObjectTable());
  PacketsPtr packets(XFA_LoadPacketStream(document.get()));
  ASSERT_NE(packets, nullptr);
  EXPECT_EQ(ReadAll(packets.get()), "<x/>");

  acroform->PutName("XFA", "none");
  EXPECT_EQ(XFA_LoadPacketStream(document.get()), nullptr);
  document->GetRoot()->Put("AcroForm", CPDF_Dictionary::Create());
  EXPECT_EQ(XFA_LoadPacketStream(document.get()), nullptr);
  EXPECT_EQ(XFA_LoadPacketStream(nullptr), nullptr);
}

}  // namespace
