// The XFA layout on two generated packages, next to loading and merging the
// same package: 10,000 records in a tb flow (250 pages of 40 records) and a
// table of 2,000 rows (50 pages). Quote Layout/X over LoadAndMerge/X.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"

namespace {

constexpr char kPageSet[] =
    "<pageSet><pageArea name=\"P\"><medium short=\"612pt\" long=\"792pt\"/>"
    "<contentArea name=\"body\" x=\"36pt\" y=\"36pt\" w=\"540pt\" h=\"720.5pt\"/></pageArea>"
    "</pageSet>";

std::string Package(const std::string& body, const std::string& data) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"tb\">" +
         std::string(kPageSet) + body +
         "</subform></template><xfa:datasets "
         "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>" +
         data + "</form1></xfa:data></xfa:datasets></xdp:xdp>";
}

// A record is one line of three fields, 18 points high: 40 to a page.
const std::string& Records() {
  static const std::string package = [] {
    std::string data;
    for (int i = 0; i < 10000; ++i)
      data += "<rec><a>" + std::to_string(i) + "</a><b>record</b><c>value</c></rec>";
    return Package(
        "<subform name=\"rec\" layout=\"lr-tb\" w=\"500pt\"><occur max=\"-1\"/>"
        "<field name=\"a\" w=\"150pt\" h=\"18pt\"/><field name=\"b\" w=\"150pt\" h=\"18pt\"/>"
        "<field name=\"c\" w=\"150pt\" h=\"18pt\"/></subform>",
        data);
  }();
  return package;
}

// A table of 2,000 rows of four cells, 18 points high.
const std::string& Table() {
  static const std::string package = [] {
    std::string data = "<t>";
    for (int i = 0; i < 2000; ++i)
      data += "<r><a>" + std::to_string(i) + "</a><b>b</b><c>c</c><d>d</d></r>";
    data += "</t>";
    return Package(
        "<subform name=\"t\" layout=\"table\" columnWidths=\"100pt 100pt 100pt 100pt\">"
        "<subform name=\"r\" layout=\"row\"><occur max=\"-1\"/>"
        "<field name=\"a\" w=\"100pt\" h=\"18pt\"/><field name=\"b\" w=\"100pt\" h=\"18pt\"/>"
        "<field name=\"c\" w=\"100pt\" h=\"18pt\"/><field name=\"d\" w=\"100pt\" h=\"18pt\"/>"
        "</subform></subform>",
        data);
  }();
  return package;
}

class MemoryRead final : public IKL_FileRead {
 public:
  explicit MemoryRead(const std::string& bytes) : bytes_(bytes) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(bytes_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) + size > bytes_.size()) return false;
    std::memcpy(buffer, bytes_.data() + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  const std::string& bytes_;
};

struct Loaded {
  CXFA_LayoutMeasurer measurer;
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  CXFA_DocumentParser* parser = nullptr;
  ~Loaded() {
    if (parser) parser->Release();
  }
};

std::unique_ptr<Loaded> LoadAndMerge(const std::string& package) {
  auto loaded = std::make_unique<Loaded>();
  loaded->measurer.record_events = false;
  loaded->parser = XFA_CreateDocumentParser(loaded->factory.get(), &loaded->measurer);
  MemoryRead source(package);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  KL_INT32 progress = loaded->parser->StartParse(stream, u"");
  if (progress == 0) progress = loaded->parser->DoParse(nullptr);
  stream->Release();
  CXFA_FormBuilder(loaded->parser->GetDocument()).BuildForm(true);
  return loaded;
}

void BM_LoadAndMerge(benchmark::State& state, const std::string& (*package)()) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadAndMerge(package()));
}

void BM_Layout(benchmark::State& state, const std::string& (*package)()) {
  KL_INT32 pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto loaded = LoadAndMerge(package());
    state.ResumeTiming();
    CXFA_LayoutProcessor* processor = XFA_CreateLayoutProcessor(loaded->parser->GetDocument());
    processor->DoLayout(nullptr);
    pages = processor->CountPages();
    processor->Release();
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}

BENCHMARK_CAPTURE(BM_LoadAndMerge, Records, Records)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, Records, Records)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndMerge, Table, Table)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, Table, Table)->Unit(benchmark::kMillisecond);

}  // namespace
