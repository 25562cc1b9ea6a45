// The XFA form's part of a save: the widgets hear that a save comes and
// that it went, and the form's current packets go into the PDF first.
#include <memory>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/creader_memfilewrite.h"
#include "shell/document/reader_xfapackets.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_packetset.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace cpdfdoc_xfasave {

// Borrowed: the XFA engine's document handler, or null.
CXFA_DocHandler* DocHandler() {
  CReader_App* app = Reader_GetApp();
  auto* xfa = app ? static_cast<CXFA_App*>(app->GetXFAApp()) : nullptr;
  return xfa ? xfa->GetDocHandler() : nullptr;
}

struct IteratorReleaser {
  void operator()(CXFA_WidgetIterator* iterator) const { iterator->Release(); }
};

struct PacketSetReleaser {
  void operator()(CXFA_PacketSet* packets) const { packets->Release(); }
};

void SendToEveryWidget(CXFA_DocView* view, int32_t code) {
  std::unique_ptr<CXFA_WidgetIterator, IteratorReleaser> widgets(view->CreateWidgetIterator());
  if (!widgets) return;
  CXFA_EventParam event;
  event.type = code;
  event.flag = 1;
  while (CXFA_Widget* widget = widgets->MoveToNext()) view->DispatchWidgetEvent(widget, event);
}

// The exports of the form document through the engine's handler.
class FormPackets final : public IReader_XFAPacketSource {
 public:
  FormPackets(CXFA_DocHandler* handler, CXFA_FormDoc* form) : handler_(handler), form_(form) {}

  bool ExportDatasets(std::vector<uint8_t>& out) override {
    CReader_MemFileWrite stream;
    // As a whole packet: the stream must stand alone as the datasets
    // element with its namespace, or a reopened file finds no data.
    if (!handler_->ExportPacket(form_, "datasets", &stream, 1, 0, 0)) return false;
    out = stream.TakeBytes();
    return true;
  }

  bool ExportForm(bool has_template, const std::vector<uint8_t>& template_bytes,
                  std::vector<uint8_t>& out) override {
    std::unique_ptr<CXFA_PacketSet, PacketSetReleaser> packets(handler_->CreatePacketSet(form_));
    if (packets) {
      if (has_template) packets->AddTemplate(template_bytes.data(), template_bytes.size());
      std::vector<uint8_t> datasets;
      if (ExportDatasets(datasets))
        packets->AddStream("datasets", datasets.data(), datasets.size());
      packets->Close();
    }
    CReader_MemFileWrite stream;
    if (!handler_->ExportFormPacket(form_, packets.get(), &stream)) return false;
    out = stream.TakeBytes();
    return true;
  }

 private:
  CXFA_DocHandler* handler_;
  CXFA_FormDoc* form_;
};

}  // namespace cpdfdoc_xfasave

bool CPDFDoc::PrepareXFAForSave() {
  const int32_t kind = operations_.GetXFAKind();
  CXFA_DocView* view = operations_.GetXFADocView();
  if ((kind != CReader_PDFDoc::kDynamicXFA && kind != CReader_PDFDoc::kStaticXFA) || !view)
    return false;
  cpdfdoc_xfasave::SendToEveryWidget(view, kXFAEventPreSave);
  view->UpdateDataFromWidgets();
  WriteXFAPackets();
  return true;
}

bool CPDFDoc::FinishXFASave() {
  const int32_t kind = operations_.GetXFAKind();
  CXFA_DocView* view = operations_.GetXFADocView();
  if ((kind != CReader_PDFDoc::kDynamicXFA && kind != CReader_PDFDoc::kStaticXFA) || !view)
    return false;
  cpdfdoc_xfasave::SendToEveryWidget(view, kXFAEventPostSave);
  if (CXFA_DocHandler* handler = cpdfdoc_xfasave::DocHandler())
    handler->DidSave(static_cast<CXFA_FormDoc*>(operations_.GetXFADocument()));
  return true;
}

bool CPDFDoc::WriteXFAPackets() {
  CXFA_DocHandler* handler = cpdfdoc_xfasave::DocHandler();
  auto* form = static_cast<CXFA_FormDoc*>(operations_.GetXFADocument());
  const int32_t kind = operations_.GetXFAKind();
  if (!handler || !form ||
      (kind != CReader_PDFDoc::kDynamicXFA && kind != CReader_PDFDoc::kStaticXFA))
    return false;
  cpdfdoc_xfasave::FormPackets source(handler, form);
  Reader_XFAPackets written;
  if (!Reader_WriteXFAPackets(GetPDFDocument(), source, written)) return false;
  if (written.has_datasets) SetXFAPacket(0, std::move(written.datasets));
  if (written.has_form) SetXFAPacket(1, std::move(written.form));
  return true;
}
