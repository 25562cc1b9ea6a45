// Saving under another name: Save As of a never-saved document through the
// save-as dialog (PDF, text export or a handler's type), the path asked
// when the file cannot be written, and Save As a Copy.
#include <vector>

#include "app/chrome/controls/reader_path.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_filetypehandler.h"
#include "app/objects/document/creader_document.h"
#include "dialogs/cpdf_dlgfilesaveas.h"
#include "pdf/document/cpdf_document.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_view.h"
#include "platform/system/win_constants.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/creader_textviewer.h"

namespace cpdfdoc_saveas {

// The first filter index of the handlers' types.
constexpr DWORD kFirstHandlerFilter = 3;
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

// "PDF Files(*.pdf)|*.pdf|All Files(*.*)|*.*|"
CKL_WideString PDFFilter() {
  CKL_WideString filter;
  filter.Format(u"PDF %s(*.pdf)|*.pdf|%s(*.*)|*.*|", static_cast<const char16_t*>(LoadText(61488)),
                static_cast<const char16_t*>(LoadText(61497)));
  return filter;
}

// The handlers' types the document can be saved as, in registration
// order: their filter texts and, for each, its number among all entries
// of all handlers (the numbering of the application's handler save).
struct HandlerTypes {
  CKL_WideString filter;
  std::vector<DWORD> all_entry_index;
};

HandlerTypes CollectHandlerTypes(CReader_Document* document) {
  HandlerTypes types;
  CReader_App* app = Reader_GetApp();
  if (!app) return types;
  DWORD number = kFirstHandlerFilter;
  for (int32_t h = 0; h < app->GetFileTypeHandlerCount(); ++h) {
    CReader_FileTypeHandler* handler = app->GetFileTypeHandler(h);
    for (const CKL_ByteString* entry : app->GetFileTypeEntries(h)) {
      // A handler knows its entries by their address.
      void* handle = const_cast<CKL_ByteString*>(entry);
      const DWORD this_number = number++;
      if (!handler || !handler->CanSaveAs(handle, document)) continue;
      types.filter += handler->GetFilterText(handle);
      types.filter += u"|";
      types.all_entry_index.push_back(this_number);
    }
  }
  return types;
}

// The view's own text-layout options of each page, for the text export.
struct PageOptions {
  std::vector<CPDF_TextSaveOptions> records;
  std::vector<const CPDF_TextSaveOptions*> pointers;
  CPDF_TextSaveOptionsTable table;
};

void CollectPageOptions(CPDFView* view, int32_t page_count, PageOptions& out) {
  CReader_TextViewer* viewer = view ? view->GetTextViewWnd() : nullptr;
  out.records.assign(static_cast<size_t>(page_count > 0 ? page_count : 0), {});
  out.pointers.assign(out.records.size(), nullptr);
  for (int32_t i = 0; viewer && i < page_count; ++i) {
    const CReader_TextPageRecord* record = viewer->FindPageRecord(i);
    if (!record || !record->own_options) continue;
    CPDF_TextSaveOptions& options = out.records[static_cast<size_t>(i)];
    options.line_width = record->options.grid_width;
    options.keep_columns = record->options.keep_columns;
    options.rotate = record->options.auto_rotate;
    options.auto_width = record->options.auto_width;
    out.pointers[static_cast<size_t>(i)] = &options;
  }
  out.table.count = page_count;
  out.table.pages = out.pointers.data();
}

bool Embedded() {
  CReaderWinApp* app = Reader_GetWinApp();
  return app && app->IsEmbeddedRun();
}

}  // namespace cpdfdoc_saveas

bool CPDFDoc::SaveAs() {
  using namespace cpdfdoc_saveas;
  CReader_Document* document = GetReaderDocument();
  CPDF_Document* core = GetPDFDocument();
  if (!document || !core) return false;
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  const int32_t page_count = document->GetPageCount();
  const int32_t current_page = view ? view->GetCurrentPageIndex() : 0;
  PageOptions page_options;
  CollectPageOptions(view, page_count, page_options);

  const HandlerTypes handler_types = CollectHandlerTypes(document);
  CKL_WideString filter;
  const CKL_WideString files = LoadText(61488);
  filter.Format(u"PDF %s(*.pdf)|*.pdf|TXT %s(*.txt)|*.txt|", static_cast<const char16_t*>(files),
                static_cast<const char16_t*>(files));
  filter += handler_types.filter;
  filter += LoadText(61497);
  filter += u"(*.*)|*.*|";
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  const CKL_WideString title = Reader_GetPathTitle(stored);

  CPDF_DlgFileSaveAs dialog(nullptr, &page_options.table, 0, core, page_count, current_page, u"pdf",
                            title, kDialogFlags, filter, view);
  Reader_GetPreferences().nFileSaveType = 0;
  if (dialog.DoModal() != IDOK) return false;
  const CKL_WideString path = dialog.GetPathName();
  const DWORD index = dialog.m_ofn.nFilterIndex;
  const DWORD handler_count = static_cast<DWORD>(handler_types.all_entry_index.size());
  const DWORD all_files = kFirstHandlerFilter + handler_count;

  if (index >= kFirstHandlerFilter && index < all_files) {
    CReader_App* app = Reader_GetApp();
    const DWORD entry = handler_types.all_entry_index[index - kFirstHandlerFilter];
    return app && app->SaveWithHandler(static_cast<int32_t>(entry), path) != 0;
  }
  if (index == CPDF_DlgFileSaveAs::kTextFilter) {
    // The text export writes its own file; the document itself is not
    // saved.
    dialog.SaveAsText();
    return false;
  }
  if (!SaveCopyToPath(path)) return false;
  Reader_RememberOpenFolder(&Reader_GetPreferences(), path);
  if (!Embedded() && document->GetReopenAfterSave()) PostReopen(path, 1);
  return true;
}

BOOL CPDFDoc::DoSave(LPCWSTR path, BOOL replace) {
  // The framework's Save As would write the embedding form (a header before
  // the PDF) and leave the document on its old file; a document of its own
  // is written as the program writes it and moves to the new file.
  if ((!path || !*path) && !cpdfdoc_saveas::Embedded() && !GetPDFDoc().IsEmbedded()) {
    const CKL_WideString chosen = AskSavePath();
    return !chosen.IsEmpty() && SaveToPath(chosen, 1, nullptr, nullptr, 0) ? TRUE : FALSE;
  }
  return KitOleServerDoc::DoSave(path, replace);
}

bool CPDFDoc::SaveCopyToPath(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  CReader_App* app = Reader_GetApp();
  CommitForSave();
  SetModDate();
  const bool clears_changes = path.CompareNoCase(static_cast<const char16_t*>(GetPathName())) == 0;
  if (app) app->FireDocumentWillSave(document, 0);
  if (!WriteWithWriter(path)) return false;
  // Only a written file clears the change state.
  if (clears_changes) ClearChangeState();
  OnSaved();
  if (app) app->FireDocumentSaved(document, 0);
  operations_.SetFilePath(path);
  return true;
}

CKL_WideString CPDFDoc::AskSavePath() {
  using namespace cpdfdoc_saveas;
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  const CKL_WideString name = Reader_GetPathTitle(stored) + u".pdf";
  FwFileDialog dialog(FALSE, u"pdf", name, kDialogFlags, PDFFilter(), Reader_GetActiveView());
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName();
}

void CPDFDoc::SaveAsCopy() {
  using namespace cpdfdoc_saveas;
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  const CKL_WideString name = Reader_GetPathTitle(stored) + u".pdf";
  FwView* last_view = nullptr;
  for (KL_POSITION at = GetFirstViewPosition(); at;) last_view = GetNextView(at);
  FwFileDialog dialog(FALSE, u"pdf", name, kDialogFlags, PDFFilter(), last_view);
  if (dialog.DoModal() != IDOK) return;
  CopyFileTo(dialog.GetPathName(), 0);
}
