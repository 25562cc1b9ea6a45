// Documents: loading with the tree and handler parsers, the pause rule, and
// the writer, with the mends for deep trees, CDATA and references.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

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
