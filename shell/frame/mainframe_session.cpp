// The last session: the document tabs described into the preferences when
// the main frame closes, and reopened at their pages, positions and zooms
// at the next start.
#include <utility>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "pdf/document/cpdf_array.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/frame/cmainframe.h"
#include "shell/view/cpdf_tvpreview.h"

namespace mainframe_session {

// The PDF document's first view, or null.
CPDFView* FirstView(FwDocument* document) {
  KL_POSITION position = document ? document->GetFirstViewPosition() : nullptr;
  return position ? FwDynamicDowncast<CPDFView>(document->GetNextView(position)) : nullptr;
}

// A PDF tab's entry: described only while its document has pages.
void DescribePDFTab(CPDFChildFrame* frame, int32_t ordinal, CReader_SessionEntry* entry) {
  CPDFDoc* document = frame->GetPDFDoc();
  if (!document || document->GetPDFDoc().GetPageCount() <= 0) return;
  entry->path = document->GetPathName();
  entry->ordinal = ordinal;
  CPDFView* view = FirstView(document);
  CPDF_TVPreview* page_window = view ? view->GetPageWindow() : nullptr;
  CPDF_TVViewState state;
  if (!page_window || !page_window->GetViewState(&state)) return;
  entry->page = state.page;
  entry->left = state.x;
  entry->top = state.y;
  entry->zoom = static_cast<float>(state.zoom);
  entry->zoomMode = state.zoom_mode;
  entry->facing = state.facing;
  entry->showMode = state.display_mode;
}

// The page display mode and the place of the entry in the document's
// first view; the stored zoom mode and facing flag are left alone.
void ShowEntry(FwDocument* document, const CReader_SessionEntry& entry) {
  CPDFView* view = FirstView(document);
  CPDF_TVPreview* page_window = view ? view->GetPageWindow() : nullptr;
  if (!page_window) return;
  page_window->SetDisplayMode(entry.showMode);
  CPDF_ObjectPtr<CPDF_Array> dest(CPDF_Array::Create());
  if (!dest) return;
  dest->AppendInteger(entry.page);
  dest->AppendName("XYZ");
  dest->AppendNumber(entry.left);
  dest->AppendNumber(entry.top);
  dest->AppendNumber(entry.zoom);
  view->GoToPage(entry.page, dest.get());
}

}  // namespace mainframe_session

void CMainFrame::CaptureLastSession() {
  using namespace mainframe_session;
  CReader_Preferences& preferences = Reader_GetPreferences();
  FwDocument* active = Reader_GetActiveDocument();
  preferences.Active = active ? active->GetPathName() : CKL_WideString();
  preferences.SessionEntries.clear();
  int32_t ordinal = 1;
  for (HWND tab : TabFrames()) {
    FwWnd* window = FwWnd::FromHandlePermanent(tab);
    CReader_SessionEntry entry;
    entry.ordinal = 0;
    if (auto* pdf_frame = FwDynamicDowncast<CPDFChildFrame>(window)) {
      DescribePDFTab(pdf_frame, ordinal++, &entry);
      preferences.SessionEntries.push_back(std::move(entry));
    } else if (auto* plugin_frame = FwDynamicDowncast<CReader_PluginChildFrame>(window)) {
      // A plug-in knows its tab by the tab's view window, which stands in
      // for the document the event names.
      auto* view = reinterpret_cast<IReader_Document*>(plugin_frame->GetActiveViewWindow());
      if (!app_ || !app_->FireQuerySessionEntry(view, &entry)) continue;
      entry.ordinal = ordinal++;
      preferences.SessionEntries.push_back(std::move(entry));
    }
  }
}

void CMainFrame::RestoreLastSession() {
  using namespace mainframe_session;
  CReader_Preferences& preferences = Reader_GetPreferences();
  // A document already open keeps the activation over the stored one.
  CKL_WideString keep;
  if (!TabFrames().empty()) {
    FwDocument* active = Reader_GetActiveDocument();
    if (active && active->IsKindOf(&CPDFDoc::kClass)) keep = active->GetPathName();
  }
  std::vector<CReader_SessionEntry> entries;
  entries.swap(preferences.SessionEntries);
  for (CReader_SessionEntry& entry : entries) {
    if (app_ && app_->FireQueryReopenFile(&entry)) continue;
    FwDocument* document = OpenPDFDocument(entry.path);
    // The rest of the session goes with the first document that fails.
    if (!document) break;
    ShowEntry(document, entry);
  }
  entries.clear();
  const CKL_WideString& target = keep.IsEmpty() ? preferences.Active : keep;
  if (!target.IsEmpty()) ActivateDocumentByPath(target, 1);
}
