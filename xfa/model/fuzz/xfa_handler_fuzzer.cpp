// libFuzzer target over the widget handler: the input is an XDP package,
// then a NUL byte, then a sequence of handler calls, three bytes each (the
// call, a widget pick, an argument); without a NUL the last 48 bytes are
// the calls as well. The form is opened with console hosts and the test
// script runtime (whose scripts may add, remove and reset instances from
// inside the calls), laid out, and its pages loaded; each call then goes
// to a widget the page views' layout-order iterators give, collected
// again after every call because a call may change the form (and a call
// of several steps goes on only while its widget is still there): mouse,
// wheel, keys, characters, focus changes, hit tests, cursors, drawing
// into a bitmap, ProcessEvent and HasEvent of every type, CreateWidget of
// every kind, OpenDropDown and form updates; drop-downs opened and chosen
// by keys, calendars opened and clicked, the edit menu (select all, cut,
// delete, redo, deselect), the choice lists' item and selection operations
// with their widget notifications, and image picks whose file dialog
// answers a file of bytes from the input named as an image (or not).
// Seeds: xfa/model/fuzz/handler_seeds, replayed by the tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"

namespace handler_fuzzer_detail {

constexpr size_t kTailCalls = 48;

// The file dialog answers the file the last pick call wrote.
class PickingAppHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  int32_t ShowFileDialog(const CKL_WideString&, const CKL_WideString&,
                         CKL_ObjectArray<CKL_WideString>& paths) override {
    if (chosen.empty()) return 0;
    paths.Add(CKL_WideString::FromUTF8(chosen.c_str()));
    return 1;
  }
  std::string chosen;
};

struct Input {
  const uint8_t* data;
  size_t size;
  PickingAppHost* app_host;
};

// Writes size bytes of the input from offset to a file named as one of
// the image kinds (or as text), for the next file dialog.
void PreparePick(const Input& input, uint8_t pick, uint8_t arg) {
  static const char* const kNames[] = {"pick.png", "pick.JPG",  "pick.gif", "pick.bmp",
                                       "pick.tif", "pick.jpeg", "pick.txt", "pick"};
  const std::string path = std::string(P_tmpdir) + "/xfa_handler_fuzz_" +
                           std::to_string(static_cast<long>(::getpid())) + "_" + kNames[pick % 8];
  const size_t offset = input.size ? (static_cast<size_t>(arg) * 31) % input.size : 0;
  const size_t length = std::min(input.size - offset, static_cast<size_t>(arg) * 8);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(input.data + offset),
             static_cast<std::streamsize>(length));
  input.app_host->chosen = (pick & 0x80) ? std::string() : path;
}

void RemovePicks() {
  for (const char* name : {"pick.png", "pick.JPG", "pick.gif", "pick.bmp", "pick.tif", "pick.jpeg",
                           "pick.txt", "pick"}) {
    const std::string path = std::string(P_tmpdir) + "/xfa_handler_fuzz_" +
                             std::to_string(static_cast<long>(::getpid())) + "_" + name;
    std::remove(path.c_str());
  }
}

void EnsureEngine() {
  static const bool ready = KL_InitGraphicsEngine() || KL_GetGraphicsModule() != nullptr;
  (void)ready;
}

// The widgets of every page in layout order (the page views load them).
std::vector<CXFA_Widget*> CollectWidgets(CXFA_FormDocView* view) {
  std::vector<CXFA_Widget*> widgets;
  for (int32_t i = 0; i < view->CountPageViews() && i < 4; ++i) {
    CXFA_PageView* page = view->GetPageView(i);
    CXFA_WidgetIterator* walk = page ? page->CreateWidgetIterator(2, 0xF11) : nullptr;
    if (!walk) continue;
    for (CXFA_Widget* widget = walk->MoveToNext(); widget && widgets.size() < 512;
         widget = walk->MoveToNext())
      widgets.push_back(widget);
    walk->Release();
  }
  return widgets;
}

// Whether the widget is still on the pages. A call's scripts may remove the
// instance that held it (the layout then frees the widget), so a case that
// makes several calls on one widget asks before each further call.
bool StillThere(CXFA_FormDocView* view, const CXFA_Widget* widget) {
  const std::vector<CXFA_Widget*> widgets = CollectWidgets(view);
  return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

// A point inside (or just past) the widget's rotated rectangle.
void PointIn(CXFA_Widget* widget, uint8_t arg, float& x, float& y) {
  CKL_RectF rect;
  widget->GetRotatedRect(rect);
  x = rect.left + rect.width * static_cast<float>(arg & 0x0F) / 14.0f;
  y = rect.top + rect.height * static_cast<float>(arg >> 4) / 14.0f;
}

void Draw(CXFA_WidgetHandler* handler, CXFA_Widget* widget, uint8_t arg) {
  CKL_BitmapDevice device;
  if (!device.Create(128, 128, KL_DIB_Argb, 0, nullptr)) return;
  CKL_Graphics graphics;
  if (graphics.Create(&device, (arg & 1) != 0) != CKL_Graphics::kOk) return;
  CKL_RectF rect;
  widget->GetRotatedRect(rect);
  // The widget's corner at the bitmap's origin, at a small scale.
  const float scale = 0.25f + static_cast<float>(arg >> 5) * 0.25f;
  const CKL_Matrix matrix(scale, 0, 0, scale, -rect.left * scale, -rect.top * scale);
  handler->RenderWidget(widget, &graphics, &matrix, (arg & 2) ? 0x200u : 0u, (arg >> 2 & 3) * 90);
}

// The first widget from the picked one on whose field is of the ui kind
// (image edit 100, choice list 23, date 74), else the picked one: the
// calls made for one kind reach it whatever the form holds.
CXFA_Widget* OfKind(const std::vector<CXFA_Widget*>& widgets, uint8_t pick, uint32_t kind) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    CXFA_Widget* widget = widgets[(pick + i) % widgets.size()];
    CXFA_WidgetData* data = widget->GetWidgetData();
    if (data && data->GetUIType() == kind) return widget;
  }
  return widgets[pick % widgets.size()];
}

// The choice-list operations the scripts and the host call, each telling
// the field's widgets.
void ChangeItems(CXFA_WidgetData* data, uint8_t arg) {
  if (!data) return;
  const int32_t count = data->CountChoiceListItems();
  const int32_t index = count > 0 ? static_cast<int32_t>(arg >> 2) % (count + 1) - 1 : -1;
  switch (arg & 3) {
    case 0:
      data->InsertItem(u"Item", (arg & 0x80) ? CKL_WideString() : CKL_WideString(u"v"), index,
                       true);
      break;
    case 1:
      data->DeleteItem(index, true);
      break;
    default:
      if (index >= 0) data->SetItemState(index, (arg & 1) == 0, true);
      break;
  }
}

void RunCall(const Input& input, CXFA_FormDocView* view, CXFA_WidgetHandler* handler, uint8_t call,
             uint8_t pick, uint8_t arg) {
  std::vector<CXFA_Widget*> widgets = CollectWidgets(view);
  if (widgets.empty()) {
    if (call % 29 == 22) view->UpdateForm();
    return;
  }
  CXFA_Widget* widget = widgets[pick % widgets.size()];
  CXFA_Widget* other = widgets[arg % widgets.size()];
  float x = 0;
  float y = 0;
  PointIn(widget, arg, x, y);
  const uint32_t flags = arg & 0x0F;
  switch (call % 29) {
    case 0:
      handler->OnMouseEnter(widget);
      break;
    case 1:
      handler->OnMouseExit(widget);
      break;
    case 2:
      handler->OnLButtonDown(widget, flags, x, y);
      break;
    case 3:
      handler->OnLButtonUp(widget, flags, x, y);
      break;
    case 4:
      handler->OnLButtonDblClk(widget, flags, x, y);
      break;
    case 5:
      handler->OnMouseMove(widget, flags, x, y);
      break;
    case 6:
      handler->OnMouseWheel(widget, flags, static_cast<int16_t>((arg - 128) * 8), x, y);
      break;
    case 7:
      handler->OnRButtonDown(widget, flags, x, y);
      break;
    case 8:
      handler->OnRButtonUp(widget, flags, x, y);
      break;
    case 9:
      handler->OnRButtonDblClk(widget, flags, x, y);
      break;
    case 10:
      handler->OnSetFocus((arg & 1) ? nullptr : widget, (arg & 2) ? nullptr : other);
      break;
    case 11:
      handler->OnKeyDown(widget, arg, flags);
      break;
    case 12:
      handler->OnKeyUp(widget, arg, flags);
      break;
    case 13:
      handler->OnChar(widget, arg, flags);
      break;
    case 14:
      handler->OnHitTest(widget, x, y);
      break;
    case 15:
      handler->OnSetCursor(widget, x, y);
      break;
    case 16:
      Draw(handler, widget, arg);
      break;
    case 17: {
      CXFA_EventParam param;
      param.type = static_cast<int32_t>(arg % 34) - 1;
      param.target = widget->GetWidgetData();
      handler->ProcessEvent(widget->GetWidgetData(), &param);
      break;
    }
    case 18:
      handler->HasEvent(widget->GetWidgetData(), static_cast<int32_t>(arg % 34) - 1);
      break;
    case 19:
      handler->CreateWidget((arg & 0x80) ? nullptr : widget, arg % 21,
                            (arg & 0x40) ? other : nullptr);
      break;
    case 20: {
      handler->OpenDropDown(widget);
      if (!StillThere(view, widget)) break;
      CKL_RectF rect;
      handler->GetBBox(widget, rect, arg, arg & 1);
      CKL_WideString text;
      handler->GetToolTip(widget, text);
      handler->GetName(widget, text, arg % 3);
      break;
    }
    case 21: {
      CKL_WideString text;
      handler->CanCopy(widget);
      handler->Copy(widget, text);
      handler->Paste(widget, text);
      if (StillThere(view, widget)) handler->Undo(widget);
      break;
    }
    case 24: {
      // An image pick: the dialog answers bytes of the input.
      PreparePick(input, pick, arg);
      widget = OfKind(widgets, pick, 100);
      CKL_RectF rect;
      widget->GetRotatedRect(rect);
      const float cx = rect.left + rect.width / 2;
      const float cy = rect.top + rect.height / 2;
      handler->OnLButtonDown(widget, 0, cx, cy);
      if (StillThere(view, widget)) handler->OnLButtonUp(widget, 0, cx, cy);
      input.app_host->chosen.clear();
      break;
    }
    case 25: {
      // A drop-down opened and an item chosen by keys.
      widget = OfKind(widgets, pick, 23);
      handler->OnSetFocus(widget, nullptr);
      if (!StillThere(view, widget)) break;
      handler->OpenDropDown(widget);
      for (int i = 0; i < (arg & 7) && StillThere(view, widget); ++i)
        handler->OnKeyDown(widget, (arg & 0x80) ? YWL_VK_UP : YWL_VK_DOWN, 0);
      if (StillThere(view, widget))
        handler->OnKeyDown(widget, (arg & 0x40) ? 27u : YWL_VK_RETURN, 0);
      break;
    }
    case 26: {
      // A calendar opened by its button, then a click where its days lie.
      widget = OfKind(widgets, pick, 74);
      CKL_RectF rect;
      widget->GetRotatedRect(rect);
      handler->OnSetFocus(widget, nullptr);
      const float bx = rect.left + rect.width + 8;
      const float by = rect.top + rect.height / 2;
      if (StillThere(view, widget)) handler->OnLButtonDown(widget, 0, bx, by);
      if (StillThere(view, widget)) handler->OnLButtonUp(widget, 0, bx, by);
      const float dx = rect.left + static_cast<float>(arg & 0x0F) * 12;
      const float dy = rect.top + rect.height + static_cast<float>(arg >> 4) * 10;
      if (StillThere(view, widget)) handler->OnLButtonDown(widget, 0, dx, dy);
      if (StillThere(view, widget)) handler->OnLButtonUp(widget, 0, dx, dy);
      break;
    }
    case 27: {
      CKL_WideString text;
      handler->SelectAll(widget);
      if ((arg & 1) && StillThere(view, widget)) handler->Cut(widget, text);
      if ((arg & 2) && StillThere(view, widget)) widget->Delete();
      if ((arg & 4) && StillThere(view, widget)) handler->Paste(widget, text);
      if ((arg & 8) && StillThere(view, widget)) handler->Redo(widget);
      if (!StillThere(view, widget)) break;
      if (arg & 16) widget->DeSelect();
      handler->CanRedo(widget);
      handler->CanCut(widget);
      handler->CanSelectAll(widget);
      break;
    }
    case 28:
      ChangeItems(OfKind(widgets, pick, 23)->GetWidgetData(), arg);
      break;
    default:
      view->UpdateForm();
      break;
  }
}

}  // namespace handler_fuzzer_detail

int KL_XFAHandlerFuzzOne(const uint8_t* data, size_t size) {
  using namespace handler_fuzzer_detail;
  if (size < 4) return 0;
  size_t xdp_size = size;
  const uint8_t* calls = nullptr;
  size_t call_bytes = 0;
  if (const void* nul = std::memchr(data, 0, size)) {
    xdp_size = static_cast<size_t>(static_cast<const uint8_t*>(nul) - data);
    calls = static_cast<const uint8_t*>(nul) + 1;
    call_bytes = size - xdp_size - 1;
  } else {
    call_bytes = size < kTailCalls ? size : kTailCalls;
    calls = data + size - call_bytes;
  }
  // At most 200 calls per input keeps every input short.
  if (call_bytes > 600) call_bytes = 600;
  PickingAppHost app_host;
  xfa_formdoc_test::RecordingDocHost doc_host;
  EnsureEngine();
  std::unique_ptr<CXFA_PDFFontProvider> fonts(XFA_CreatePDFFontProvider());
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&app_host));
  if (!app || !fonts) return 0;
  app->SetFontProvider(fonts.get());
  xfa_formdoc_test::TestPDF pdf;
  if (!pdf.acroform) return 0;
  pdf.SetXFA(std::string(reinterpret_cast<const char*>(data), xdp_size));
  CXFA_DocHandler* doc_handler = app->GetDocHandler();
  CXFA_FormDoc* doc = app->CreateDoc(&doc_host, pdf.document.get());
  if (!doc) return 0;
  {
    xfa_test_runtime::Installed runtime(static_cast<CXFA_FormDocument*>(doc));
    doc_handler->StartLoad(doc);
    if (doc_handler->DoLoad(doc, nullptr) == CXFA_DocHandler::kLoaded) {
      doc_handler->FinishLoad(doc);
      auto* view = static_cast<CXFA_FormDocView*>(doc_handler->CreateDocView(doc, 0));
      if (view && view->StartLayout(0) == 0) {
        view->DoLayout(0);
        view->FinishLayout();
        for (int32_t i = 0; i < view->CountPageViews(); ++i)
          static_cast<CXFA_FormPageView*>(view->GetPageView(i))->LoadPageView();
        if (CXFA_WidgetHandler* handler = view->GetWidgetHandler()) {
          const Input input{data, size, &app_host};
          for (size_t i = 0; i + 2 < call_bytes; i += 3)
            RunCall(input, view, handler, calls[i], calls[i + 1], calls[i + 2]);
          view->UpdateForm();
          RemovePicks();
        }
      }
    }
    doc_handler->CloseDoc(doc);
  }
  doc_handler->ReleaseDoc(doc);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAHandlerFuzzOne(data, size);
}
#endif
