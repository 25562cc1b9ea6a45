// Documents: loading with the tree and handler parsers, the pause rule, and
// the writer, with the mends for deep trees, CDATA and references.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_markuptokenizer.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

namespace xml_document_test {

namespace {

using xml_test::DocumentPtr;
using xml_test::Dump;
using xml_test::Load;
using xml_test::MemoryRead;
using xml_test::StreamPtr;

std::string Utf16le(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::string DumpDocument(const CKL_XMLDocument* document) { return Dump(document->GetRoot()); }

TEST(XMLDocumentTest, NewDocumentHoldsTheDeclaration) {
  DocumentPtr document(KL_CreateXMLDocument());
  EXPECT_EQ(DumpDocument(document.get()), "?xml;");
  EXPECT_EQ(document->GetRoot()->GetType(), KL_XMLNODE_NODE);
  EXPECT_EQ(document->DoParse(nullptr), -1);  // nothing loaded
}

TEST(XMLDocumentTest, LoadsTrees) {
  const struct {
    const char* input;
    KL_INT32 progress;
    const char* tree;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<a x=\"1\"><b>t&lt;</b><![CDATA[c]]></a>", 100,
       "?xml version=1.0;'\n'<a x=1><b>'t<'</>{c}</>"},
      {"<a/>", 100, "<a></>"},
      {"<?pi a b?><r/>", 100, "?pi [a] [b];<r></>"},
      {"<a><b></c><d/></a>", 0, "<a><b></></>"},
      {"<a b='&'/>", -1, "<a></>"},
      {"<a><?pi x?></a>", 100, "<a>?pi [x];</>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    MemoryRead source(c.input);
    StreamPtr stream;
    KL_INT32 progress = 0;
    DocumentPtr document = Load(source, stream, &progress);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(progress < 100 && progress >= 0 ? 0 : progress, c.progress);
    EXPECT_EQ(DumpDocument(document.get()), c.tree);
  }
}

TEST(XMLDocumentTest, EncodingComesFromTheMarkOnly) {
  // No mark: UTF-8 whatever the declaration says.
  MemoryRead latin("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>");
  StreamPtr stream;
  DocumentPtr document = Load(latin, stream, nullptr);
  EXPECT_EQ(stream->GetCodePage(), 65001);
  EXPECT_EQ(DumpDocument(document.get()), "?xml version=1.0 encoding=ISO-8859-1;<a>'\xC3\xA9'</>");
  MemoryRead utf16(std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18));
  document = Load(utf16, stream, nullptr);
  EXPECT_EQ(stream->GetCodePage(), 1200);
  EXPECT_EQ(DumpDocument(document.get()), "<a>'\xC3\xA9'</>");
}

class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return true; }
};

TEST(XMLDocumentTest, PausesOnlyAfterMoreThan500ClosedElements) {
  std::string input = "<r>";
  for (int i = 0; i < 2000; ++i) input += "<e a='" + std::to_string(i) + "'/>";
  input += "</r>";
  MemoryRead source(input);
  StreamPtr stream = xml_test::ReadStream(source);
  DocumentPtr paused(KL_CreateXMLDocument());
  ASSERT_TRUE(paused->LoadXML(stream.get(), 4096, 128, nullptr));
  AlwaysPause pause;
  int calls = 0;
  KL_INT32 progress = 0;
  while ((progress = paused->DoParse(&pause)) < 100 && progress >= 0) {
    ++calls;
    ASSERT_EQ(paused->GetRoot()->GetChild(0)->CountChildren(), calls * 501);
  }
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(calls, 3);
  MemoryRead again(input);
  StreamPtr again_stream;
  DocumentPtr whole = Load(again, again_stream, nullptr);
  EXPECT_EQ(DumpDocument(paused.get()), DumpDocument(whole.get()));
}

struct Recorder {
  KL_XMLParserHandler handler;
  std::string events;
};

Recorder* Self(KL_XMLParserHandler* h) { return reinterpret_cast<Recorder*>(h); }

TEST(XMLDocumentTest, HandlerParserReportsTheStructure) {
  Recorder recorder{};
  recorder.handler.OnTagEnter = [](KL_XMLParserHandler* h, KL_INT32 kind, KL_XMLTag* tag) {
    Self(h)->events += "enter" + std::to_string(kind) + ":" + xml_test::Utf8(tag->name) + " ";
  };
  recorder.handler.OnTagBreak = [](KL_XMLParserHandler* h, KL_XMLTag* tag) {
    Self(h)->events += "break:" + xml_test::Utf8(tag->name) + " ";
  };
  recorder.handler.OnTagExit = [](KL_XMLParserHandler* h, KL_XMLTag* tag) {
    Self(h)->events += "exit:" + xml_test::Utf8(tag->name) + " ";
  };
  recorder.handler.OnAttribute = [](KL_XMLParserHandler* h, const CKL_WideString& n,
                                    const CKL_WideString& v) {
    Self(h)->events += "attr:" + xml_test::Utf8(n) + "=" + xml_test::Utf8(v) + " ";
  };
  recorder.handler.OnData = [](KL_XMLParserHandler* h, KL_INT32 kind, const CKL_WideString& t) {
    Self(h)->events += "data" + std::to_string(kind) + ":" + xml_test::Utf8(t) + " ";
  };
  MemoryRead source("<a x='1'><?pi k='v' d?>t<![CDATA[c]]><b/></a>");
  StreamPtr stream = xml_test::ReadStream(source);
  DocumentPtr document(KL_CreateXMLDocument());
  ASSERT_TRUE(document->LoadXML(stream.get(), 0, 0, &recorder.handler));
  EXPECT_EQ(document->DoParse(nullptr), 100);
  // The instruction's record goes at its end, so a closes normally.
  EXPECT_EQ(recorder.events,
            "enter2:a attr:x=1 break:a enter1:pi data1:d data3:t data4:c enter2:b break:b exit:b "
            "exit:a ");
  EXPECT_EQ(DumpDocument(document.get()), "");  // nothing built
}

TEST(XMLWriterTest, Cases) {
  const struct {
    const char* input;
    KL_UINT16 code_page;
    bool mark;
    std::string output;
  } cases[] = {
      {"<a b=\"x&lt;&quot;y&gt;\"/>", 65001, false, "<a b=\"x&lt;&quot;y&gt;\"/>"},
      {"<a>A&amp;B<![CDATA[A&B]]></a>", 65001, false, "<a>A&amp;B<![CDATA[A&B]]></a>"},
      {"<?pi k=\"v\" \"d e\"?>", 65001, false, "<?pi k=\"v\" \"d e\"?>"},
      {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>", 936, false,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {"<?xml version=\"1.0\"?><a/>", 1200, true,
       Utf16le(u"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>")},
      {"<a>'\"</a>", 65001, true, "\xEF\xBB\xBF<a>&apos;&quot;</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    MemoryRead source(c.input);
    StreamPtr stream;
    DocumentPtr document = Load(source, stream, nullptr);
    EXPECT_EQ(xml_test::Save(document.get(), c.code_page, c.mark), c.output);
  }
  // An element whose only child is an empty text keeps both tags.
  DocumentPtr document(KL_CreateXMLDocument());
  CKL_XMLElementNode* a = KL_CreateXMLElement(CKL_WideString(u"a"));
  a->InsertChild(KL_CreateXMLText(CKL_WideString()), -1);
  document->GetRoot()->InsertChild(a, -1);
  EXPECT_EQ(xml_test::Save(document.get(), 65001, false),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a></a>");
}

TEST(XMLWriterTest, CDataHoldingItsEndReadsBackWhole) {
  DocumentPtr document(KL_CreateXMLDocument());
  CKL_XMLElementNode* a = KL_CreateXMLElement(CKL_WideString(u"a"));
  a->InsertChild(KL_CreateXMLCharData(CKL_WideString(u"x]]>y]]>")), -1);
  document->GetRoot()->InsertChild(a, -1);
  const std::string saved = xml_test::Save(document.get(), 65001, false);
  EXPECT_NE(saved.find("<![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]>"), std::string::npos);
  MemoryRead source(saved);
  StreamPtr stream;
  DocumentPtr again = Load(source, stream, nullptr);
  CKL_WideString text;
  static_cast<CKL_XMLElementNode*>(again->GetRoot()->GetChild(1))->GetTextData(text);
  EXPECT_EQ(xml_test::Utf8(text), "x]]>y]]>");
}

TEST(XMLWriterTest, SavingIntoTheOwnStreamCutsIt) {
  char path[] = "/tmp/xfa_xml_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << "<a><b>long text here</b><c/></a>";
  const CKL_WideString wide = CKL_WideString::FromUTF8(path);
  StreamPtr stream(
      KL_CreateStreamFromPath(wide, KL_STREAM_READ | KL_STREAM_WRITE | KL_STREAM_TEXT));
  ASSERT_NE(stream, nullptr);
  DocumentPtr document(KL_CreateXMLDocument());
  ASSERT_TRUE(document->LoadXML(stream.get(), 0, 0, nullptr));
  ASSERT_EQ(document->DoParse(nullptr), 100);
  CKL_XMLNode* a = document->GetRoot()->GetChild(0);
  a->RemoveChild(a->GetChild(0))->Release();
  document->SaveXML(nullptr, false);
  stream.reset();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "<a><c/></a>");
  std::remove(path);
}

TEST(XMLDocumentTest, DeepDocumentsLoadSaveAndRelease) {
  const int depth = 1000000;
  std::string input;
  input.reserve(depth * 7 + 8);
  for (int i = 0; i < depth; ++i) input += "<e>";
  input += "x";
  for (int i = 0; i < depth; ++i) input += "</e>";
  MemoryRead source(input);
  StreamPtr stream;
  KL_INT32 progress = 0;
  DocumentPtr document = Load(source, stream, &progress);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(progress, 100);
  const std::string saved = xml_test::Save(document.get(), 65001, false);
  EXPECT_TRUE(saved == input);
  document.reset();
}

}  // namespace

namespace {

// A large packet made on the fly: "<r>" then repeated elements, "</r>".
class GeneratedPacket final : public IKL_FileRead {
 public:
  explicit GeneratedPacket(KL_INT64 size) : size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(size_); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || offset + static_cast<KL_INT64>(size) > size_) return false;
    auto* out = static_cast<char*>(buffer);
    static const std::string kUnit = "<e a='1'>text &amp; more</e>\n";
    for (size_t i = 0; i < size; ++i) {
      const KL_INT64 at = offset + static_cast<KL_INT64>(i);
      if (at < 3) {
        out[i] = "<r>"[at];
      } else if (at >= size_ - 4) {
        out[i] = "</r>"[at - (size_ - 4)];
      } else {
        const char c = kUnit[static_cast<size_t>((at - 3) % static_cast<KL_INT64>(kUnit.size()))];
        // The last partial unit before the end becomes spaces.
        out[i] = (at - 3) / static_cast<KL_INT64>(kUnit.size()) ==
                         (size_ - 7) / static_cast<KL_INT64>(kUnit.size())
                     ? ' '
                     : c;
      }
    }
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  KL_INT64 size_;
};

class CountingMarkup final : public IKL_MarkupHandler {
 public:
  void* OnTagStart(const KL_ByteSpan&, KL_INT32, KL_INT32) override {
    ++tags;
    return nullptr;
  }
  void OnAttribute(void*, const KL_ByteSpan&, const KL_ByteSpan&) override {}
  void OnTagClose(void*) override {}
  void OnText(void*, KL_INT32, const KL_ByteSpan&, KL_INT32) override {}
  void OnTagEnd(void*, KL_INT32) override {}
  void OnEndTag(void*, const KL_ByteSpan&, KL_INT32) override {}
  void OnData(void*, KL_INT32, const KL_ByteSpan&, KL_INT32) override {}
  KL_INT64 tags = 0;
};

// Progress beyond 21 MB (syntax parser) and 42 MB (tokenizer) stays in range
// and reaches 100.
TEST(XMLLargePacketTest, BothParsersReach100) {
  const KL_INT64 size = 100LL * 1024 * 1024;
  GeneratedPacket packet(size);
  StreamPtr stream(KL_CreateStreamFromFileRead(&packet, KL_STREAM_READ | KL_STREAM_TEXT));
  stream->SetCodePage(65001);
  CKL_XMLSyntaxParser* parser = KL_CreateXMLSyntaxParser();
  ASSERT_TRUE(parser->Init(stream.get(), 0x20000, 256));
  KL_INT32 last = 0;
  KL_INT64 tokens = 0;
  KL_INT32 token;
  while ((token = parser->DoSyntaxParse()) < 254) {
    if (++tokens % 100000 == 0) {
      const KL_INT32 status = parser->GetStatus();
      ASSERT_GE(status, last);
      ASSERT_LE(status, 99);
      last = status;
    }
  }
  EXPECT_EQ(token, 255);
  EXPECT_GT(last, 90);
  EXPECT_EQ(parser->GetStatus(), 100);
  parser->Release();

  CKL_MarkupTokenizer* tokenizer = KL_CreateMarkupTokenizer();
  CountingMarkup handler;
  tokenizer->SetHandler(&handler);
  ASSERT_EQ(tokenizer->Begin(&packet, 0, -1, 3), 0);
  last = 0;
  KL_INT32 progress;
  AlwaysPause pause;
  while ((progress = tokenizer->Continue(&pause)) < 100) {
    ASSERT_GE(progress, last);
    last = progress;
  }
  EXPECT_EQ(progress, 100);
  EXPECT_GT(handler.tags, 3000000);
  tokenizer->Release();
}

}  // namespace

namespace {

// Passes everything to a text stream and notes the largest text read asked.
class ReadSizeStream final : public CKL_Stream {
 public:
  explicit ReadSizeStream(CKL_Stream* inner) : inner_(inner) {}
  KL_INT32 Release() override { return 1; }
  CKL_Stream* Retain() override { return this; }
  KL_DWORD GetAccessFlags() override { return inner_->GetAccessFlags(); }
  KL_INT32 GetLength() override { return inner_->GetLength(); }
  KL_INT32 Seek(KL_INT32 origin, KL_INT32 offset) override { return inner_->Seek(origin, offset); }
  KL_INT32 GetPosition() override { return inner_->GetPosition(); }
  bool IsEOF() override { return inner_->IsEOF(); }
  KL_INT32 ReadBytes(void* buffer, KL_INT32 size) override {
    return inner_->ReadBytes(buffer, size);
  }
  KL_INT32 ReadText(char16_t* buffer, KL_INT32 count, bool* eof, KL_INT32 budget) override {
    if (count > largest) largest = count;
    return inner_->ReadText(buffer, count, eof, budget);
  }
  KL_INT32 WriteBytes(const void* data, KL_INT32 size) override { return -1; }
  KL_INT32 WriteText(const char16_t* text, KL_INT32 count) override { return -1; }
  void Flush() override {}
  bool SetLength(KL_INT32) override { return false; }
  KL_INT32 GetByteOrderMark(KL_BYTE* mark) override { return inner_->GetByteOrderMark(mark); }
  KL_UINT16 GetCodePage() override { return inner_->GetCodePage(); }
  KL_UINT16 SetCodePage(KL_UINT16 code_page) override { return inner_->SetCodePage(code_page); }
  void Lock() override { inner_->Lock(); }
  void Unlock() override { inner_->Unlock(); }
  CKL_Stream* CreateRangeStream(KL_DWORD, KL_INT32, KL_INT32) override { return nullptr; }
  KL_INT32 largest = 0;

 private:
  CKL_Stream* inner_;
};

TEST(XMLDocumentTest, BlockSizesAreWholeKiBOfAtLeast4096) {
  const std::string input = "<r>" + std::string(20000, 'x') + "</r>";
  const struct {
    KL_INT32 asked;
    KL_INT32 used;
  } cases[] = {{5000, 4096}, {9000, 8192}, {0, 4096}, {100000, 20007}};
  for (const auto& c : cases) {
    MemoryRead source(input);
    StreamPtr text = xml_test::ReadStream(source);
    ReadSizeStream stream(text.get());
    DocumentPtr document(KL_CreateXMLDocument());
    ASSERT_TRUE(document->LoadXML(&stream, c.asked, 100, nullptr));
    EXPECT_EQ(document->DoParse(nullptr), 100);
    // The block size is also capped by the stream's length.
    EXPECT_EQ(stream.largest, c.used) << c.asked;
  }
}

}  // namespace

}  // namespace xml_document_test
