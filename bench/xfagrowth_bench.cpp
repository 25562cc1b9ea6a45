// Growth of hostile inputs of the XFA stack, each at a size and at a
// tenth of it, so that the ratio shows whether the cost is near-linear (or
// capped): an XDP whose subform asks for up to 2^31-1 instances (merged
// alone, with a data node made for each instance, and with its instances
// added and removed one at a time as a script does), an element with
// 60,000 attributes (through the XML document and through XDP loading) and
// a FormCalc script of 60,000 var lines; and a data value matched against a
// picture of many alternatives, repeated or distinct. Run by hand:
// build/bin/bench_xfagrowth.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_documentparser.h"

namespace {

constexpr KL_UINT32 kInstanceManager = 133;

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

struct ParserDeleter {
  void operator()(CXFA_DocumentParser* parser) const { parser->Release(); }
};

// Gives every named container of the form that has no data a data node of
// its own, in form order, as reading each field's value does.
void CreateMissingData(CXFA_Node* form) {
  std::vector<CXFA_Node*> pending{form};
  while (!pending.empty()) {
    CXFA_Node* node = pending.back();
    pending.pop_back();
    std::vector<CXFA_Node*> children;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->GetKind() != XFA_NODEKIND_Form || child->GetElement() == kInstanceManager)
        continue;
      if (!child->GetBindingNode()) child->CreateDataNode(false);
      children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

// Loads the package and builds its form; answers the instances made.
KL_INT32 LoadAndMerge(const std::string& package, bool* cut, bool make_data = false) {
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  std::unique_ptr<CXFA_DocumentParser, ParserDeleter> parser(
      XFA_CreateDocumentParser(factory.get(), nullptr));
  MemoryRead source(package);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  KL_INT32 progress = parser->StartParse(stream, u"");
  if (progress == 0) progress = parser->DoParse(nullptr);
  stream->Release();
  if (progress != 100) return -1;
  CXFA_Document* document = parser->GetDocument();
  CXFA_Node* form = CXFA_FormBuilder(document).BuildForm(true);
  *cut = document->InstancesCut();
  if (form && make_data) CreateMissingData(form);
  return form ? 1 : 0;
}

std::string OccurPackage(int64_t initial) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"root\">"
         "<subform name=\"r\"><occur min=\"0\" max=\"-1\" initial=\"" +
         std::to_string(initial) +
         "\"/><field name=\"v\"/></subform></subform></template></xdp:xdp>";
}

std::string AttributesElement(int count) {
  std::string element = "<subform name=\"root\"";
  for (int i = 0; i < count; ++i)
    element += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return element + "/>";
}

void BM_OccurInitial(benchmark::State& state) {
  const std::string package = OccurPackage(state.range(0));
  bool cut = false;
  for (auto _ : state) benchmark::DoNotOptimize(LoadAndMerge(package, &cut));
  state.counters["cut"] = cut;
}
BENCHMARK(BM_OccurInitial)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(214748364)
    ->Arg(2147483647)
    ->Unit(benchmark::kMillisecond);

// The same form when each instance's data is made after the merge: each
// new data node is placed after its earlier sibling's.
void BM_OccurDataNodes(benchmark::State& state) {
  const std::string package = OccurPackage(state.range(0));
  bool cut = false;
  for (auto _ : state) benchmark::DoNotOptimize(LoadAndMerge(package, &cut, true));
  state.counters["cut"] = cut;
}
BENCHMARK(BM_OccurDataNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A loaded form with one instance of "r", made by a script's instance
// manager "_r" one addInstance or removeInstance at a time.
class OneInstanceForm {
 public:
  OneInstanceForm() : package_(OccurPackage(1)), source_(package_) {
    CKL_Stream* stream = KL_CreateStreamFromFileRead(&source_, KL_STREAM_READ | KL_STREAM_TEXT);
    KL_INT32 progress = parser_->StartParse(stream, u"");
    if (progress == 0) progress = parser_->DoParse(nullptr);
    stream->Release();
    CXFA_Node* form =
        progress == 100 ? CXFA_FormBuilder(parser_->GetDocument()).BuildForm(true) : nullptr;
    for (CXFA_NodeTreeWalker walker(form); form && !manager_;) {
      CXFA_Node* node = walker.MoveToNext();
      if (!node) break;
      CKL_WideString name;
      if (node->GetKind() == XFA_NODEKIND_Form && node->GetElement() == kInstanceManager &&
          node->GetAttribute(u"name", name, false, false) && name == CKL_WideString(u"_r"))
        manager_ = node;
    }
  }
  CXFA_Node* manager() const { return manager_; }
  // Adds instances, each at the end and with its data, up to count.
  void GrowTo(KL_INT32 count) {
    while (CXFA_Node::CountInstances(manager_) < count) {
      if (!CXFA_Node::InsertInstance(manager_, CXFA_Node::CountInstances(manager_), true)) break;
    }
  }
  // Removes the last instance until one is left.
  void ShrinkToOne() {
    while (CXFA_Node::CountInstances(manager_) > 1) {
      if (!CXFA_Node::RemoveInstance(manager_, CXFA_Node::CountInstances(manager_) - 1)) break;
    }
  }

 private:
  std::unique_ptr<CXFA_NodeFactory> factory_{XFA_CreateNodeFactory()};
  std::unique_ptr<CXFA_DocumentParser, ParserDeleter> parser_{
      XFA_CreateDocumentParser(factory_.get(), nullptr)};
  std::string package_;
  MemoryRead source_;
  CXFA_Node* manager_ = nullptr;
};

void BM_InstancesAddedOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<OneInstanceForm>();
    if (!form->manager()) {
      state.SkipWithError("no instance manager");
      break;
    }
    state.ResumeTiming();
    form->GrowTo(static_cast<KL_INT32>(state.range(0)));
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstancesAddedOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InstancesRemovedOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<OneInstanceForm>();
    if (!form->manager()) {
      state.SkipWithError("no instance manager");
      break;
    }
    form->GrowTo(static_cast<KL_INT32>(state.range(0)));
    state.ResumeTiming();
    form->ShrinkToOne();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstancesRemovedOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_XmlAttributes(benchmark::State& state) {
  const std::string xml = "<?xml version=\"1.0\"?>" + AttributesElement(state.range(0));
  for (auto _ : state) {
    CKL_XMLDocument* document = KL_CreateXMLDocument();
    MemoryRead source(xml);
    CKL_Stream* stream = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
    document->LoadXML(stream, 0, 0, nullptr);
    benchmark::DoNotOptimize(document->DoParse(nullptr));
    document->Release();
    stream->Release();
  }
}
BENCHMARK(BM_XmlAttributes)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_XdpAttributes(benchmark::State& state) {
  const std::string package = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>" +
                              AttributesElement(state.range(0)) + "</template></xdp:xdp>";
  bool cut = false;
  for (auto _ : state) benchmark::DoNotOptimize(LoadAndMerge(package, &cut));
}
BENCHMARK(BM_XdpAttributes)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_FormcalcVariables(benchmark::State& state) {
  std::u16string script;
  for (int64_t i = 0; i < state.range(0); ++i)
    script += u"var v" + FM_Utf8ToUtf16(std::to_string(i)) + u" = " +
              FM_Utf8ToUtf16(std::to_string(i)) + u"\n";
  script += u"v0";
  for (auto _ : state) benchmark::DoNotOptimize(FM_RunStandalone(script, 0));
}
BENCHMARK(BM_FormcalcVariables)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// A field's data value matched against a picture of N alternatives, as
// data import does: an entry of N digits (and a closing letter, so that no
// alternative matches) against "9|9|...", by type (2 integer, 5 text, 6
// date, 7 time, 8 date-time).
void BM_PictureAlternatives(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::u16string pictures;
  for (int64_t i = 0; i < n; ++i) pictures += i ? u"|9" : u"9";
  const std::u16string entry = std::u16string(static_cast<size_t>(n), u'1') + u"x";
  auto locale = XFA_CreateBuiltinLocale(0);
  std::u16string matched;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CXFA_WidgetData::MatchPicture(
        entry, pictures, locale.get(), static_cast<int>(state.range(1)), false, matched));
  }
}
BENCHMARK(BM_PictureAlternatives)
    ->Args({2000, 2})
    ->Args({20000, 2})
    ->Args({2000, 5})
    ->Args({20000, 5})
    ->Args({2000, 6})
    ->Args({20000, 6})
    ->Args({2000, 7})
    ->Args({20000, 7})
    ->Args({2000, 8})
    ->Args({20000, 8})
    ->Unit(benchmark::kMillisecond);

// The same with N distinct alternatives, each of which reads the whole
// entry before it is refused: "8'a0'|8'a1'|..." against N digits and a
// closing letter (2 integer), and "time{HH}'0'|time{HH}'1'|..." against a
// date-time entry whose time part is N digits and a closing letter (8).
void BM_PictureDistinctAlternatives(benchmark::State& state) {
  const int64_t n = state.range(0);
  const int type = static_cast<int>(state.range(1));
  std::u16string pictures;
  for (int64_t i = 0; i < n; ++i) {
    const std::string index = std::to_string(i);
    if (i) pictures += u'|';
    pictures += type == 8 ? u"time{HH}'" : u"8'a";
    pictures.append(index.begin(), index.end());
    pictures += u'\'';
  }
  std::u16string entry = std::u16string(static_cast<size_t>(n), u'1') + u"x";
  if (type == 8) entry = u"1 " + entry;
  auto locale = XFA_CreateBuiltinLocale(0);
  std::u16string matched;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CXFA_WidgetData::MatchPicture(entry, pictures, locale.get(), type, false, matched));
  }
}
BENCHMARK(BM_PictureDistinctAlternatives)
    ->Args({2000, 2})
    ->Args({20000, 2})
    ->Args({2000, 8})
    ->Args({20000, 8})
    ->Unit(benchmark::kMillisecond);

}  // namespace
