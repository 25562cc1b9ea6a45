// libFuzzer target over a whole form run: the input is an XDP package,
// carried by a PDF built in memory and opened as the reader opens it with
// console hosts, with or without the test script runtime as a byte of the
// input picks (with it, its scripts and SOM names reach events,
// calculations, global binds, bindItems and dataRef bindings). The form is
// laid out under a pause check patterned by the input, finished, then
// changed as the input's last bytes pick: a field's content, an instance
// added or removed, a reset; updated; every value read through its edit
// picture and set back; reset; its package and data exported (the data
// also as a submission); the exported datasets imported and the form laid
// out again; closed. Fonts come from the system through the PDF font
// provider, so captions, text draws and text edits measure their text;
// after the first layout every text layout is also laid out into its
// widget's box and split into blocks. Seeds: xfa/model/fuzz/form_seeds, replayed by the
// tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/text/cxfa_textlayout.h"

namespace form_fuzzer_detail {

constexpr KL_UINT32 kElementInstanceManager = 133;

// Form nodes with widget data and instance managers, in document order.
void Collect(CXFA_Node* node, std::vector<CXFA_Node*>& widgets, std::vector<CXFA_Node*>& managers) {
  CXFA_NodeTreeWalker walker(node);
  for (CXFA_Node* each = walker.GetRoot(); each; each = walker.MoveToNext()) {
    if (each->GetKind() != XFA_NODEKIND_Form) continue;
    if (each->GetElement() == kElementInstanceManager) managers.push_back(each);
    if (CXFA_WidgetData::FromNode(each)) widgets.push_back(each);
  }
}

// Lays each widget's text out into a box of its measured size and cuts it
// into blocks of a few sizes.
void LayOutTexts(const std::vector<CXFA_Node*>& widgets, uint8_t pick) {
  for (CXFA_Node* node : widgets) {
    CXFA_WidgetData* widget = CXFA_WidgetData::FromNode(node);
    if (!widget) continue;
    widget->EnsureTextLayout();
    widget->EnsureCaptionTextLayout();
    CXFA_TextLayout* text = widget->GetTextLayout();
    if (!text) continue;
    CKL_WideString plain;
    text->GetText(plain);
    const float width = widget->CalculateWidthAndHeight(-1);
    text->Layout(CKL_SizeF{width > 1 ? width : 100, 50});
    text->StartLayout(width > 1 ? width : -1);
    float used = 0;
    const float room = 1.0f + pick % 40;
    for (int block = 0; block < 64 && text->DoLayout(used, room, room) == 1; ++block) {
    }
  }
}

// The graphics engine reads the faces; it lives for the whole process.
bool EngineReady() {
  static const bool ready = KL_InitGraphicsEngine() || KL_GetGraphicsModule() != nullptr;
  return ready;
}

}  // namespace form_fuzzer_detail

int KL_XFAFormFuzzOne(const uint8_t* data, size_t size) {
  using namespace form_fuzzer_detail;
  if (size < 4) return 0;  // the last three bytes steer the run
  const uint8_t pattern = static_cast<uint8_t>(data[size / 2] ^ size);
  const uint8_t pick = data[size - 2];
  const uint8_t action = data[size - 3];
  const bool scripts = (data[size - 4] & 1) != 0;
  xfa_formdoc_test::ConsoleAppHost app_host;
  xfa_formdoc_test::RecordingDocHost doc_host;
  EngineReady();
  std::unique_ptr<CXFA_PDFFontProvider> fonts(XFA_CreatePDFFontProvider());
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&app_host));
  if (!app || !fonts) return 0;
  app->SetFontProvider(fonts.get());
  xfa_formdoc_test::TestPDF pdf;
  if (!pdf.acroform) return 0;
  pdf.SetXFA(std::string(reinterpret_cast<const char*>(data), size));
  CXFA_DocHandler* handler = app->GetDocHandler();
  CXFA_FormDoc* doc = app->CreateDoc(&doc_host, pdf.document.get());
  if (!doc) return 0;
  {
    std::unique_ptr<xfa_test_runtime::Installed> runtime;
    if (scripts)
      runtime = std::make_unique<xfa_test_runtime::Installed>(static_cast<CXFA_FormDocument*>(doc));
    handler->StartLoad(doc);
    if (handler->DoLoad(doc, nullptr) == CXFA_DocHandler::kLoaded) {
      handler->FinishLoad(doc);
      CXFA_DocView* view = handler->CreateDocView(doc, 0);
      if (view && view->StartLayout(0) == 0) {
        xfa_fuzz::Pause pause(pattern);
        CXFA_LayoutProcessor* layout = view->GetLayoutProcessor();
        // Every round lays out at least one frame, so this ends.
        while (layout && layout->DoLayout(&pause) == 50) {
        }
        view->DoLayout(0);
        view->FinishLayout();
        std::vector<CXFA_Node*> widgets;
        std::vector<CXFA_Node*> managers;
        if (CXFA_Node* form = layout ? layout->GetFormRoot() : nullptr)
          Collect(form, widgets, managers);
        LayOutTexts(widgets, pick);
        switch (action % 4) {
          case 0:
            if (!widgets.empty()) widgets[pick % widgets.size()]->SetContent(u"fuzz 1.5", true);
            break;
          case 1:
            if (!managers.empty()) {
              CXFA_Node* manager = managers[pick % managers.size()];
              CXFA_Node::InsertInstance(manager, CXFA_Node::CountInstances(manager), true);
            }
            break;
          case 2:
            if (!managers.empty()) CXFA_Node::RemoveInstance(managers[pick % managers.size()], 0);
            break;
          default:
            view->ResetData(nullptr);
            break;
        }
        view->UpdateForm();
        for (CXFA_Node* node : widgets) {
          CXFA_WidgetData* widget =
              XFA_IsNodeRemoved(node) ? nullptr : CXFA_WidgetData::FromNode(node);
          if (!widget) continue;
          CKL_WideString text;
          widget->GetFormattedValue(text, kXFAValueEdit);
          widget->SetValueText(text, kXFAValueEdit, -1);
        }
        view->UpdateForm();
        view->ResetData(nullptr);
        view->UpdateForm();
        view->UpdateDataFromWidgets();
        xfa_fuzz::MemoryWrite package;
        handler->ExportPacket(doc, "xdp", &package, 1, 0, 0);
        xfa_fuzz::MemoryWrite plain;
        handler->ExportPacket(doc, "datasets", &plain, 1, 0, 0);
        xfa_fuzz::MemoryWrite submitted;
        handler->ExportPacket(doc, "datasets", &submitted, 0, 0,
                              CXFA_DocHandler::kExportForSubmission);
        xfa_fuzz::MemoryRead datasets(plain.data.data(), plain.data.size());
        if (handler->ImportData(doc, &datasets, 0) == 1) view->ReloadLayout();
      }
    }
    handler->CloseDoc(doc);
  }
  handler->ReleaseDoc(doc);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAFormFuzzOne(data, size);
}
#endif
