// libFuzzer target over the attachments panel: the input is a PDF file
// opened from memory into a document whose list view is made and shown in
// a headless session, so its EmbeddedFiles entries and FileAttachment
// annotations become rows; the buttons are updated for every row selected
// in turn, and every row is filled again.
// The fuzzer keeps one session and pane for the run, the suite makes them
// for each input.
// Seeds: markup/types/tests/data/attachment_rows_seeds, replayed by the test
// suite through Reader_AttachmentRowsFuzzOne.
#include <cstddef>
#include <cstdint>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "base/fuzz/fuzz_flags.h"
#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace attachment_rows_fuzzer_detail {

// A document of the application that grants everything.
class RowsDocument final : public IReader_Document {
 public:
  explicit RowsDocument(CPDF_Document* core) : core_(core) {}
  ~RowsDocument() = default;
  CPDF_Document* GetPDFDocument() override { return core_; }
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  int32_t GetPageCount() override { return core_->PageCount(); }

 private:
  CPDF_Document* core_;
};

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

// Lists the input's rows in a panel view made in the pane; answers the
// number of rows listed.
int ListRows(const uint8_t* data, size_t size, HWND pane) {
  // The parser reads 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* core = parser.GetDocument();
  if (!core) return 0;
  int rows = 0;
  CReader_App app;
  RowsDocument document(core);
  app.AddDocument(&document);
  app.SetActiveDocument(&document);
  CReader_AttachmentsPanel panel(&app);
  CReader_AttachmentsNotify notify(&app, &panel);
  panel.SetNotify(&notify);
  auto* view = static_cast<CReader_ListPanelView*>(panel.CreatePanelView(core, pane));
  if (view) {
    panel.ActivatePanelView(core, pane);
    view->Refresh();
    rows = view->GetRowCount();
    FwListCtrl& list = view->GetBar()->List();
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    for (int32_t i = 0; i < rows; ++i) {
      list.SetItemState(-1, 0, both);
      list.SetItemState(i, both, both);
      notify.UpdateButtons(&document);
    }
    notify.RefreshAllRows();
    notify.RemoveAnnotRows(&document);
    notify.ReloadAnnotRows(&document, 0);
  }
  panel.RemovePanelView(core, pane);
  app.RemoveDocument(&document);
  return rows;
}

}  // namespace attachment_rows_fuzzer_detail

// One input in a session and pane of its own; answers the number of rows
// listed.
int Reader_AttachmentRowsFuzzOne(const uint8_t* data, size_t size) {
  plat::test::UiSession ui;
  HWND pane = ui.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 800, 300});
  if (!pane) return 0;
  const int rows = attachment_rows_fuzzer_detail::ListRows(data, size, pane);
  ::DestroyWindow(pane);
  return rows;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

// The session and the pane last the whole run: an input pays for its
// document and panel view, not for a session and a window. Nothing reads
// the session's message trace, which would otherwise keep every message
// of the run (some 25 KB an input, past the memory limit within an hour).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::test::UiSession* session = [] {
    auto* made = new plat::test::UiSession;
    made->SetTraceRecording(false);
    return made;
  }();
  static HWND pane = session->CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 800, 300});
  if (pane) attachment_rows_fuzzer_detail::ListRows(data, size, pane);
  session->RunUntilIdle();
  return 0;
}
#endif
