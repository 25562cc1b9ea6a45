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
// widget's box, split into blocks and drawn into a small bitmap; then one
// rich value or caption (an exData) gets markup from the input and is
// laid out and drawn again; after the change the first three pages are
// drawn through their page views' widgets. Seeds: xfa/model/fuzz/form_seeds,
// replayed by the tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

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
void LayOutTexts(const std::vector<CXFA_Node*>& widgets, uint8_t pick, CKL_DeviceAdapter* adapter) {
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
    int32_t blocks = 1;
    for (; blocks < 64 && text->DoLayout(used, room, room) == 1; ++blocks) {
    }
    if (adapter)
      for (int32_t block = 0; block <= blocks; ++block)
        text->DrawText(adapter, CKL_Matrix(), CKL_RectF{0, 0, 64, 64}, block);
  }
}

// The exData nodes of values and captions of the form's widgets.
std::vector<CXFA_Node*> RichNodes(const std::vector<CXFA_Node*>& widgets) {
  std::vector<CXFA_Node*> found;
  for (CXFA_Node* node : widgets) {
    CXFA_NodeTreeWalker walker(node);
    for (CXFA_Node* each = walker.MoveToNext(); each; each = walker.MoveToNext())
      if (each->GetClassNameString() == u"exData") found.push_back(each);
  }
  return found;
}

// Markup for a rich value: a slice of the input inside an XHTML body.
CKL_WideString RichMarkup(const uint8_t* data, size_t size, uint8_t pick) {
  CKL_WideString markup(
      u"<body xmlns=\"http://www.w3.org/1999/xhtml\" "
      u"xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">");
  const size_t start = size > 1 ? pick % size : 0;
  for (size_t i = start; i < size && i < start + 400; ++i) markup += static_cast<char16_t>(data[i]);
  markup += u"</body>";
  return markup;
}

struct AdapterRelease {
  void operator()(CKL_DeviceAdapter* adapter) const { adapter->Release(); }
};

// The graphics engine reads the faces; it lives for the whole process.
bool EngineReady() {
  static const bool ready = KL_InitGraphicsEngine() || KL_GetGraphicsModule() != nullptr;
  return ready;
}

// Draws the first three pages as the reader's page drawing does: every
// visible widget in layout order into a letter-sized bitmap.
void DrawPages(CXFA_DocView* view) {
  CKL_BitmapDevice device;
  if (!device.Create(612, 792, KL_DIB_Argb, 0, nullptr)) return;
  CKL_Graphics graphics;
  if (graphics.Create(&device, true) != CKL_Graphics::kOk) return;
  const int32_t pages = std::min<int32_t>(view->CountPageViews(), 3);
  for (int32_t index = 0; index < pages; ++index) {
    CXFA_PageView* page = view->GetPageView(index);
    if (!page) continue;
    page->LoadPageView();
    KL_RECT rect;
    rect.right = 612;
    rect.bottom = 792;
    CKL_Matrix matrix;
    page->GetDisplayMatrix(matrix, rect, index % 4);
    CXFA_WidgetIterator* walk = page->CreateWidgetIterator(2, 0xF11);
    if (!walk) continue;
    for (CXFA_Widget* widget = walk->MoveToNext(); widget; widget = walk->MoveToNext())
      widget->RenderWidget(&graphics, &matrix, 0, index);
    walk->Release();
  }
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
        CKL_Bitmap bitmap;
        std::unique_ptr<CKL_DeviceAdapter, AdapterRelease> adapter(
            bitmap.Create(64, 64, KL_DIB_Argb) ? KL_CreateBitmapDeviceAdapter(&bitmap) : nullptr);
        LayOutTexts(widgets, pick, adapter.get());
        const std::vector<CXFA_Node*> rich = RichNodes(widgets);
        if (!rich.empty()) {
          rich[pick % rich.size()]->SetContent(CKL_WideStringView(RichMarkup(data, size, pick)),
                                               true);
          LayOutTexts(widgets, pick, adapter.get());
        }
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
        DrawPages(view);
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
