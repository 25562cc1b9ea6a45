// libFuzzer target over the packet loader and exporter: the input is loaded
// as a UTF-8 and as a UTF-16LE package with a pause check driven by its
// first byte, every pending child is loaded and every node's source
// content read, the form document's config walk (dynamicRender), the font
// map reader and the locale manager run over the loaded packets, the whole
// package is exported to memory and the export loaded again. Seeds:
// xfa/model/fuzz/xdp_seeds, replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/document/cxfa_fontmapreader.h"
#include "xfa/model/document/cxfa_localesetmgr.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"

namespace xdp_fuzzer_detail {

void Walk(CXFA_DocumentParser* parser, CXFA_Node* root) {
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    CKL_WideString text;
    parser->GetNodeSourceContent(node, text, false);
    parser->GetNodeSourceContent(node, text, true);
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      stack.push_back(child);
  }
}

CXFA_Node* ChildOfClass(CXFA_Node* node, const char16_t* class_name) {
  return node ? node->GetChildByClassName(0, class_name, false) : nullptr;
}

// What opening a form reads of its config and localeSet packets.
void ReadFormPackets(CXFA_Document* document) {
  CXFA_Node* config = document->GetPacket(u"config");
  CXFA_Node* render =
      ChildOfClass(ChildOfClass(ChildOfClass(config, u"acrobat"), u"acrobat7"), u"dynamicRender");
  CKL_WideString content;
  if (render) render->GetContent(content, true, false);

  CXFA_FontMapReader fonts(config);
  const KL_INT32 count = fonts.Count();
  for (KL_INT32 i = -1; i <= count; ++i) {
    CKL_WideString typeface, ps_name;
    fonts.GetFont(i, typeface, ps_name);
  }

  CXFA_LocaleSetMgr locales(document->GetPacket(u"localeSet"));
  const int declared = locales.CountLocales();
  for (int i = -1; i <= declared; ++i) {
    IXFA_Locale* locale = locales.GetLocale(i);
    if (!locale) continue;
    const std::u16string name = locale->GetName();
    locales.GetLocaleByName(name);
    locale->GetDatePattern(u"med", true);
    locale->GetTimePattern(u"short", false);
    locale->GetNumberPattern(u"numeric");
    locale->GetNumberSymbol(u"decimal");
    locale->GetCurrencySymbol(u"symbol");
    locale->GetDateTimeSymbols();
    for (int m = 0; m < 13; ++m) locale->GetCalendarSymbol(u"month", m, m & 1);
  }
  for (const char16_t* name : {u"fr_CA", u"de_CH", u"e", u"", u"zh_CN"}) {
    if (IXFA_Locale* locale = locales.GetLocaleByName(name)) locale->GetDatePattern(u"full", true);
  }
}

std::string LoadAndExport(CXFA_NodeFactory* factory, const void* data, size_t size,
                          KL_UINT16 code_page, uint8_t pattern, bool walk) {
  xfa_fuzz::MemoryRead source(data, size);
  CKL_Stream* bytes = KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT);
  if (!bytes) return std::string();
  if (bytes->GetByteOrderMark(nullptr) == 0) bytes->SetCodePage(code_page);
  CXFA_DocumentParser* parser = XFA_CreateDocumentParser(factory, nullptr);
  xfa_fuzz::Pause pause(pattern);
  std::string out;
  if (parser->StartParse(bytes, u"") == 0) {
    KL_INT32 progress = 0;
    for (int guard = 0; guard < 100000; ++guard) {
      progress = parser->DoParse(&pause);
      if (progress < 0 || progress >= 100) break;
    }
    if (progress == 100) {
      CXFA_Document* document = parser->GetDocument();
      if (walk) {
        Walk(parser, document->GetRoot());
        if (document->GetFormRoot()) Walk(parser, document->GetFormRoot());
        ReadFormPackets(document);
      }
      xfa_fuzz::MemoryWrite sink;
      CXFA_PacketExporter exporter(document);
      exporter.Export(u"xdp", &sink, XFA_EXPORT_Wrapper | (pattern & XFA_EXPORT_TemplateNodes),
                      nullptr);
      out = sink.data;
    }
  }
  parser->Release();
  bytes->Release();
  return out;
}

}  // namespace xdp_fuzzer_detail

int KL_XFAXdpFuzzOne(const uint8_t* data, size_t size) {
  using namespace xdp_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  const uint8_t pattern = size ? data[0] : 0;
  const std::string exported = LoadAndExport(factory.get(), data, size, 65001, pattern, true);
  if (!exported.empty())
    LoadAndExport(factory.get(), exported.data(), exported.size(), 65001, 0, false);
  // The same bytes as UTF-16LE: each byte becomes one unit.
  std::string wide = "\xFF\xFE";
  for (size_t i = 0; i < size; ++i) {
    wide += static_cast<char>(data[i]);
    wide += '\0';
  }
  LoadAndExport(factory.get(), wide.data(), wide.size(), 1200, pattern, true);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAXdpFuzzOne(data, size);
}
#endif
