// The markup tokenizer's byte-level events.
#include <string>

#include <gtest/gtest.h>

#include "xfa/foundation/xml/ckl_markuptokenizer.h"
#include "xfa/foundation/xml/tests/xml_test_util.h"

namespace markup_tokenizer_test {

namespace {

using xml_test::MemoryRead;

// Records events as text; handles are the node's name.
class Recorder final : public IKL_MarkupHandler {
 public:
  void* OnTagStart(const KL_ByteSpan& name, KL_INT32 kind, KL_INT32 offset) override {
    names_.push_back(S(name));
    out += "start(" + S(name) + "," + std::to_string(kind) + ") ";
    return reinterpret_cast<void*>(names_.size());
  }
  void OnAttribute(void* node, const KL_ByteSpan& name, const KL_ByteSpan& value) override {
    out += "attr(" + N(node) + "," + S(name) + "=" + S(value) + ") ";
  }
  void OnTagClose(void* node) override { out += "close(" + N(node) + ") "; }
  void OnText(void* node, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset) override {
    out += "text(" + N(node) + "," + std::to_string(kind) + "," + S(text) + ") ";
  }
  void OnTagEnd(void* node, KL_INT32 offset) override { out += "end(" + N(node) + ") "; }
  void OnEndTag(void* node, const KL_ByteSpan& name, KL_INT32 offset) override {
    out += "endtag(" + N(node) + "," + S(name) + ") ";
  }
  void OnData(void* node, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset) override {
    out += "data(" + std::to_string(kind) + "," + S(text) + ") ";
  }
  std::string out;

 private:
  static std::string S(const KL_ByteSpan& span) {
    return std::string(reinterpret_cast<const char*>(span.data), static_cast<size_t>(span.length));
  }
  std::string N(void* node) const {
    const auto index = reinterpret_cast<size_t>(node);
    return index ? names_[index - 1] : std::string("-");
  }
  std::vector<std::string> names_;
};

std::string Events(const std::string& input, KL_DWORD flags = 0) {
  MemoryRead source(input);
  CKL_MarkupTokenizer* tokenizer = KL_CreateMarkupTokenizer();
  Recorder recorder;
  tokenizer->SetHandler(&recorder);
  EXPECT_EQ(tokenizer->Begin(&source, 0, -1, flags), 0);
  EXPECT_EQ(tokenizer->Continue(nullptr), 100);
  tokenizer->Release();
  return recorder.out;
}

TEST(MarkupTokenizerTest, EventSequences) {
  const struct {
    const char* input;
    KL_DWORD flags;
    const char* events;
  } cases[] = {
      {"<a>&#x4E2D;&#256;&foo;&amp;x & y</a>", 0,
       "start(a,4) close(a) text(a,5,-&x & y) endtag(a,a) "},
      {"<a>&amp;</a>", KL_MARKUP_NO_ENTITIES, "start(a,4) close(a) text(a,5,&amp;) endtag(a,a) "},
      {"<a>  x y </a>", 0, "start(a,4) close(a) text(a,5,x y ) endtag(a,a) "},
      {"<a>  x</a>", KL_MARKUP_KEEP_WHITESPACE, "start(a,4) close(a) text(a,5,  x) endtag(a,a) "},
      {"<a/>", 0, "start(a,4) end(a) "},
      {"<?pi some data?>", 0, "start(pi,1) data(1,some data) end(pi) "},
      {"<?xml version=\"1.0\"?>", 0, "start(xml,1) attr(xml,version=1.0) data(1,) end(xml) "},
      {"<a b c=\"1\">", 0, "start(a,4) attr(a,b=1) close(a) "},
      {"<a><![CDATA[x]]></a>", 0, "start(a,4) close(a) text(a,6,x) endtag(a,a) "},
      {"<a><![CDATA[]]></a>", 0, "start(a,4) close(a) text(a,6,) endtag(a,a) "},
      {"<a><![CDATA[q'x'z]]></a>", 0, "start(a,4) close(a) text(a,6,q'z) endtag(a,a) "},
      {"<!DOCTYPE a [<!ENTITY e \"v\">]><a/>", 0, "start(a,4) end(a) "},
      {"<a><!--a -- b--></a>", 0, "start(a,4) close(a) data(3,a -- b) endtag(a,a) "},
      {"<a><!--x--->y--></a>", 0, "start(a,4) close(a) data(3,x--->y) endtag(a,a) "},
      {"<a/>tail", 0, "start(a,4) end(a) "},
      {"out<a>in</a>after<b>", 0,
       "start(a,4) close(a) text(a,5,in) endtag(a,a) start(b,4) close(b) "},
      {"</x>", 0, ""},
      // A value-less attribute name does not leak into the text after ">".
      {"<a bcd>xy</a>", 0, "start(a,4) close(a) text(a,5,xy) endtag(a,a) "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Events(c.input, c.flags), c.events);
  }
}

class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return true; }
};

TEST(MarkupTokenizerTest, ProgressAndPauses) {
  std::string input = "<r>";
  while (input.size() < 100000 - 4) input += "<e>x</e>";
  input.resize(100000 - 4, ' ');
  input += "</r>";
  ASSERT_EQ(input.size(), 100000u);
  MemoryRead source(input);
  CKL_MarkupTokenizer* tokenizer = KL_CreateMarkupTokenizer();
  Recorder paused;
  tokenizer->SetHandler(&paused);
  EXPECT_EQ(tokenizer->Continue(nullptr), -1);  // not started
  ASSERT_EQ(tokenizer->Begin(&source, 0, -1, 0), 0);
  AlwaysPause pause;
  EXPECT_EQ(tokenizer->Continue(&pause), 32);
  EXPECT_EQ(tokenizer->Continue(&pause), 65);
  EXPECT_EQ(tokenizer->Continue(&pause), 98);
  EXPECT_EQ(tokenizer->Continue(&pause), 100);
  EXPECT_EQ(tokenizer->Continue(&pause), 100);
  Recorder whole;
  tokenizer->SetHandler(&whole);
  ASSERT_EQ(tokenizer->Begin(&source, 0, -1, 0), 0);
  EXPECT_EQ(tokenizer->Continue(nullptr), 100);
  EXPECT_EQ(paused.out, whole.out);
  EXPECT_EQ(tokenizer->Begin(&source, 100000, 5, 0), -1);
  EXPECT_EQ(tokenizer->Begin(&source, 5, 0, 0), -1);
  EXPECT_EQ(tokenizer->Continue(nullptr), -1);
  // A range inside the source.
  Recorder part;
  tokenizer->SetHandler(&part);
  ASSERT_EQ(tokenizer->Begin(&source, 3, 8, 0), 0);
  EXPECT_EQ(tokenizer->Continue(nullptr), 100);
  EXPECT_EQ(part.out, "start(e,4) close(e) text(e,5,x) endtag(e,e) ");
  tokenizer->Release();
}

}  // namespace

}  // namespace markup_tokenizer_test
