// The document view's commands: one table of rows (a command id or range,
// its handler and its update rule) from which the view's message map is
// made. The frames route menu, toolbar, key and status-bar commands to the
// active view first, so these rows decide navigation, zoom, page display,
// the view modes, rulers and guides, editing and the text-mode font.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/cpdf_dlgdocproperties.h"
#include "dialogs/cpdf_dlggotopage.h"
#include "dialogs/cpdf_dlgzoomto.h"
#include "dialogs/creader_dlgpdffonts.h"
#include "dialogs/creader_dlgtextviewcolors.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_module_state.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfsplitterwnd.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewedit.h"
#include "shell/view/creader_textviewer.h"

namespace pdfviewcmd {

constexpr int32_t kDynamicXFA = 1;
constexpr uint32_t kExtractTextPermission = 0x10;
constexpr double kMaxPageZoom = 64.0;
constexpr double kMinPageZoom = 0.0833;
constexpr UINT kZoomPane = 63578;
constexpr UINT kUpdateContainer = 57610;
constexpr UINT kShowPanelsString = 61979;
constexpr UINT kHidePanelsString = 61980;
constexpr UINT kReloadQuestion = 2399;
constexpr UINT kReloadModifiedQuestion = 2401;
constexpr UINT kProductNameString = 62021;
constexpr uint32_t kYesNoQuestion = 0x24;
constexpr int32_t kYes = 6;
constexpr LONG kBold = 700;
// The font dialog: screen fonts with effects.
constexpr DWORD kFontDialogFlags = 0x101;

bool TextMode() { return CPDFView::GetViewMode() == 1; }

// The PDF fonts dialog marks the text viewer's pages for extraction.
class TextViewFontsTarget : public CReader_PDFFontsTarget {
 public:
  explicit TextViewFontsTarget(CReader_TextViewer* text) : text_(text) {}
  void MarkPageForExtraction(int32_t page) override { text_->SetPageMeasured(page, 0); }
  int32_t GetCurrentPage() const override { return text_->GetCurrentPage(); }
  void Refresh() override { text_->Refresh(0); }

 private:
  CReader_TextViewer* text_;
};

bool InPlace() { return Reader_GetActiveInPlaceFrame() != nullptr; }

bool Embedded() {
  CReaderWinApp* app = Reader_GetWinApp();
  return app && app->IsEmbeddedRun();
}

CMainFrame* MainFrame() { return FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()); }

IReader_FrameHost* FrameHost() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

bool MainFullScreen() {
  CMainFrame* main = MainFrame();
  return main && main->IsFullScreen();
}

bool ReadMode() {
  IReader_FrameHost* host = FrameHost();
  return host && host->IsReadMode();
}

CReader_Document* AppDocument(CPDFView& view) { return view.GetAppDocument(); }

bool DynamicXFA(CPDFView& view) {
  CPDFDoc* doc = view.GetPDFDoc();
  return doc && doc->GetReaderDocument() && doc->GetPDFDoc().GetXFAKind() == kDynamicXFA;
}

bool FourPaneSplit(CPDFView& view) {
  CPDFChildFrame* frame = view.GetChildFrame();
  return frame && frame->GetSplitter().IsFourPaneSplit();
}

CReader_CompactDocView* Engine(CPDFView& view) {
  CPDF_TVPreview* page_window = view.GetPageWindow();
  return page_window ? page_window->GetEngine() : nullptr;
}

// A snapshot of what the layout engine shows, freed by the engine.
struct SnapshotFree {
  CReader_CompactDocView* engine;
  void operator()(CReader_CompactViewState* state) const { engine->FreeViewState(state); }
};
using Snapshot = std::unique_ptr<CReader_CompactViewState, SnapshotFree>;
Snapshot TakeSnapshot(CReader_CompactDocView* engine) {
  return Snapshot(engine->SaveViewState(), SnapshotFree{engine});
}

// The page the layout engine keeps current while scrolling (the object
// model's first view shows it); the view's page without an engine.
int32_t EngineCurrentPage(CPDFView& view) {
  CReader_CompactDocView* engine = Engine(view);
  return engine ? engine->GetCurrentPage() : view.GetCurrentPageIndex();
}

CReader_Tool* CurrentTool() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetCurrentTool() : nullptr;
}

bool CurrentToolIs(const char* name) {
  CReader_Tool* tool = CurrentTool();
  return tool && tool->GetName() == name;
}

// The texts of the program's strings with "%s" replaced in order: a
// translation that names fewer or more arguments than given cannot make
// the formatting read past them.
CKL_WideString FormatString(UINT id, std::initializer_list<const CKL_WideString*> arguments) {
  CKL_WideString format;
  Reader_LoadString(format, id);
  std::u16string text = static_cast<const char16_t*>(format);
  size_t from = 0;
  for (const CKL_WideString* argument : arguments) {
    const size_t at = text.find(u"%s", from);
    if (at == std::u16string::npos) break;
    const std::u16string value = static_cast<const char16_t*>(*argument);
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return CKL_WideString(text.c_str());
}

int32_t AskUser(const CKL_WideString& text, uint32_t style) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, nullptr) : 0;
}

}  // namespace pdfviewcmd

// The handlers and update rules of the table; a friend of the view.
class CPDFViewCommands {
 public:
  using Run = void (*)(CPDFView& view, UINT id);
  // Every update rule sets the enabled state, also where it only means
  // "on": the frame's menu and the status bar keep what the last update gave
  // them, and a pass where nothing handled the command (a plug-in's tab) or
  // a rule turned it off (text mode, a four-pane split) left it grey.
  using Update = void (*)(CPDFView& view, FwCmdUI& state);

  // An item that is off: disabled and without its check mark.
  static void Off(FwCmdUI& state) {
    state.Enable(FALSE);
    state.SetCheck(0);
  }
  // Text mode turns the page-mode items off; true when it did.
  static bool OffInTextMode(FwCmdUI& state) {
    if (!pdfviewcmd::TextMode()) return false;
    Off(state);
    return true;
  }

  // --- Navigation -----------------------------------------------------------
  static bool Overridden(CPDFView& view, UINT id) {
    CReader_StatusHost* nav = view.GetNavigationOverride();
    return nav && nav->ForwardCommand(static_cast<int32_t>(id));
  }
  static bool UpdateOverridden(CPDFView& view, UINT id, FwCmdUI& state) {
    CReader_StatusHost* nav = view.GetNavigationOverride();
    return nav && nav->ForwardUpdate(static_cast<int32_t>(id), &state);
  }
  static bool CanNavigate(CPDFView& view, UINT id) {
    const int32_t count = view.GetPageCount();
    const int32_t page = view.GetCurrentPageIndex();
    if (count < 2) return false;
    return id == 2213 || id == 2214 ? page > 0 : page < count - 1;
  }
  static void UpdateNavigation(CPDFView& view, FwCmdUI& state) {
    if (UpdateOverridden(view, state.m_nID, state)) return;
    state.Enable(CanNavigate(view, state.m_nID));
  }
  static void FirstPage(CPDFView& view, UINT id) {
    if (Overridden(view, id)) return;
    if (view.GetCurrentPageIndex() > 0) view.GoToPage(0);
  }
  static void LastPage(CPDFView& view, UINT id) {
    if (Overridden(view, id)) return;
    const int32_t last = view.GetPageCount() - 1;
    if (view.GetCurrentPageIndex() < last) view.GoToPage(last);
  }
  // Pages already in sight (the other page of a facing pair) are skipped:
  // the engine's snapshots before and after a step tell whether the step
  // changed what is shown.
  static void NextPage(CPDFView& view, UINT id) {
    if (Overridden(view, id)) return;
    if (pdfviewcmd::TextMode()) return view.GoToPage(view.GetCurrentPageIndex() + 1);
    CReader_CompactDocView* engine = pdfviewcmd::Engine(view);
    if (!engine) return;
    int32_t page = pdfviewcmd::EngineCurrentPage(view);
    const int32_t last = view.GetPageCount() - 1;
    if (page >= last) return;
    const pdfviewcmd::Snapshot before = pdfviewcmd::TakeSnapshot(engine);
    view.GoToPage(++page);
    pdfviewcmd::Snapshot after = pdfviewcmd::TakeSnapshot(engine);
    while (page < last && engine->CompareViewStates(before.get(), after.get())) {
      view.GoToPage(++page);
      after = pdfviewcmd::TakeSnapshot(engine);
    }
  }
  static void PreviousPage(CPDFView& view, UINT id) {
    if (Overridden(view, id)) return;
    if (pdfviewcmd::TextMode()) return view.GoToPage(view.GetCurrentPageIndex() - 1);
    CReader_CompactDocView* engine = pdfviewcmd::Engine(view);
    if (!engine) return;
    int32_t page = pdfviewcmd::EngineCurrentPage(view);
    if (page <= 0) {
      // The first page scrolled down: back to its top.
      if (engine->GetScrollY() > 0) view.GoToPage(0);
      return;
    }
    const pdfviewcmd::Snapshot before = pdfviewcmd::TakeSnapshot(engine);
    view.GoToPage(--page);
    pdfviewcmd::Snapshot after = pdfviewcmd::TakeSnapshot(engine);
    // The second snapshot is taken before each further step, so a facing
    // layout ends on the first page of the previous pair.
    while (page > 0 && engine->CompareViewStates(before.get(), after.get())) {
      after = pdfviewcmd::TakeSnapshot(engine);
      view.GoToPage(--page);
    }
  }
  static void GoToPageDialog(CPDFView& view, UINT) {
    CPDF_DlgGotoPage dialog(view.GetCurrentPageIndex(), view.GetPageCount(), view.GetPDFDocument(),
                            &view);
    if (dialog.DoModal() == IDOK) view.GoToPage(dialog.GetPageNumber() - 1);
  }
  static void PageNumberEnter(CPDFView& view, UINT) { view.OnPageNumberEnter(); }
  static void DocumentProperties(CPDFView& view, UINT) {
    CPDFDoc* doc = view.GetPDFDoc();
    if (!doc) return;
    CReader_PDFDoc& operations = doc->GetPDFDoc();
    CKL_WideString path;
    operations.GetPath(path, 0);
    CPDF_DlgDocProperties dialog(&operations, path, view.GetCurrentPageIndex(), &view);
    dialog.DoModal();
  }
  static void History(CPDFView& view, UINT id) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    if (!page_window) return;
    const int32_t rotation = page_window->GetRotation();
    if (id == 2300)
      page_window->GoBack();
    else
      page_window->GoForward();
    if (page_window->GetRotation() != rotation) view.NotifyRotation();
  }
  static void UpdateHistory(CPDFView& view, FwCmdUI& state) {
    if (UpdateOverridden(view, state.m_nID, state)) return;
    CReader_CompactDocView* engine = pdfviewcmd::Engine(view);
    if (pdfviewcmd::TextMode() || !engine) return state.Enable(FALSE);
    state.Enable(state.m_nID == 2300 ? engine->CanGoBack() : engine->CanGoForward());
  }

  // --- Zoom -----------------------------------------------------------------
  static void ZoomIn(CPDFView& view, UINT) { view.ZoomIn(); }
  static void ZoomOut(CPDFView& view, UINT) { view.ZoomOut(); }
  static void UpdateZoomIn(CPDFView& view, FwCmdUI& state) {
    if (pdfviewcmd::TextMode()) {
      if (CReader_TextViewer* text = view.GetTextViewWnd())
        state.Enable(text->GetZoomFactor() < CReader_TextViewer::kMaxZoom);
    } else if (CPDF_TVPreview* page_window = view.GetPageWindow()) {
      state.Enable(page_window->GetZoom() < pdfviewcmd::kMaxPageZoom);
    }
  }
  static void UpdateZoomOut(CPDFView& view, FwCmdUI& state) {
    if (pdfviewcmd::TextMode()) {
      if (CReader_TextViewer* text = view.GetTextViewWnd())
        state.Enable(text->GetZoomFactor() > CReader_TextViewer::kMinZoom);
    } else if (CPDF_TVPreview* page_window = view.GetPageWindow()) {
      state.Enable(page_window->GetZoom() > pdfviewcmd::kMinPageZoom);
    }
  }
  static void ZoomToDialog(CPDFView& view, UINT) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    CPDF_DlgZoomTo dialog(page_window ? page_window->GetZoom() : 1.0, &view);
    if (dialog.DoModal() != IDOK) return;
    view.SetZoom(dialog.GetMode(), dialog.GetFactor());
    if (dialog.GetMode() == CPDF_DlgZoomTo::kFitVisible) view.GoToPage(view.GetCurrentPageIndex());
  }
  // Actual Size, Fit Page and Fit Width also become the zoom of documents
  // opened later; Fit Visible does not.
  static void FitZoom(CPDFView& view, UINT id) {
    const int32_t kind = id == 2226 ? 2 : id == 2227 ? 3 : id == 2228 ? 4 : 7;
    view.SetZoom(kind, 1.0);
    if (kind == 7)
      view.GoToPage(view.GetCurrentPageIndex());
    else
      Reader_GetPreferences().nZoomToMode = kind;
  }
  static int32_t ZoomKind(CPDFView& view) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    return page_window ? page_window->GetZoomMode() : 0;
  }
  static void UpdateFitZoom(CPDFView& view, FwCmdUI& state) {
    const int32_t kind = state.m_nID == 2226 ? 2 : state.m_nID == 2227 ? 3 : 4;
    const bool off = pdfviewcmd::TextMode() || (kind != 2 && pdfviewcmd::FourPaneSplit(view));
    if (off) return Off(state);
    state.Enable(TRUE);
    state.SetCheck(ZoomKind(view) == kind ? 1 : 0);
  }
  static void UpdateFitVisible(CPDFView& view, FwCmdUI& state) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    const int32_t layout = page_window ? page_window->GetPageLayout() : 0;
    if (pdfviewcmd::TextMode() || pdfviewcmd::FourPaneSplit(view) || layout == 2 || layout == 3)
      return Off(state);
    state.Enable(TRUE);
    state.SetCheck(ZoomKind(view) == 7 ? 1 : 0);
  }
  static void ZoomMenu(CPDFView& view, UINT id) {
    for (const CPDFZoomMenuEntry& entry : kZoomMenuEntries)
      if (entry.id == id) view.SetZoom(1, entry.factor);
  }
  static void ZoomSlider(CPDFView& view, UINT) {
    CMainFrame* main = pdfviewcmd::MainFrame();
    if (!main) return;
    CRibbonStatusBar& bar = main->GetStatusBarWindow();
    auto* slider = FwDynamicDowncast<KitRibbonSlider>(bar.FindElement(kStatusZoomSlider));
    if (!slider) return;
    const int position = slider->GetPos();
    CReader_StatusHost* nav = view.GetNavigationOverride();
    if (nav && nav->OnZoomSlider(position)) return;
    const double factor = Reader_SliderPosToPercent(position) * 0.01;
    view.SetZoom(1, factor);
    CKL_WideString text(Reader_FormatZoomPercent(factor).c_str());
    if (CReader_App* app = Reader_GetApp()) app->LocalizeDecimalSeparator(text, 0);
    if (KitRibbonElement* pane = bar.FindElement(pdfviewcmd::kZoomPane)) {
      pane->SetText(text);
      pane->Redraw();
    }
  }
  static void UpdatePageModeOnly(CPDFView&, FwCmdUI& state) {
    state.Enable(!pdfviewcmd::TextMode());
  }
  static void UpdateTextModeOnly(CPDFView&, FwCmdUI& state) {
    state.Enable(pdfviewcmd::TextMode());
  }

  // --- Page display, rotation and view modes --------------------------------
  static void Layout(CPDFView& view, UINT id) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    if (!page_window) return;
    // Lays the pages out anew where the reader is, so that the new layout
    // shows at once and not only after the next move or zoom.
    page_window->SetDisplayModeKeepPosition(LayoutOf(id));
  }
  static int32_t LayoutOf(UINT id) { return id == 2261 ? 0 : id == 2262 ? 1 : id == 2267 ? 2 : 3; }
  static int32_t CurrentLayout(CPDFView& view) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    return page_window ? page_window->GetPageLayout() : 0;
  }
  static void UpdateSinglePage(CPDFView& view, FwCmdUI& state) {
    if (UpdateOverridden(view, state.m_nID, state)) return;
    if (pdfviewcmd::TextMode()) {
      state.Enable(TRUE);
      state.SetCheck(1);
      return;
    }
    // Always open on a document, also after a tab without one disabled it.
    state.Enable(TRUE);
    state.SetCheck(view.GetPageCount() <= 1 || CurrentLayout(view) == 0 ? 1 : 0);
  }
  static void UpdateLayout(CPDFView& view, FwCmdUI& state) {
    if (UpdateOverridden(view, state.m_nID, state)) return;
    if (OffInTextMode(state)) return;
    if (pdfviewcmd::FourPaneSplit(view)) return state.Enable(FALSE);
    state.Enable(view.GetPageCount() > 1);
    state.SetCheck(CurrentLayout(view) == LayoutOf(state.m_nID) ? 1 : 0);
  }
  static void CoverPage(CPDFView& view, UINT) {
    CReader_CompactDocView* engine = pdfviewcmd::Engine(view);
    if (!engine) return;
    engine->SetCoverPage(!engine->GetCoverPage());
    const int32_t layout = CurrentLayout(view);
    if (layout == 2 || layout == 3) view.GoToPage(view.GetCurrentPageIndex());
  }
  static void UpdateCoverPage(CPDFView& view, FwCmdUI& state) {
    CReader_CompactDocView* engine = pdfviewcmd::Engine(view);
    state.Enable(TRUE);
    state.SetCheck(engine && engine->GetCoverPage() ? 1 : 0);
  }
  static void Rotate(CPDFView& view, UINT id) {
    const bool clockwise = id == 2266;
    if (pdfviewcmd::TextMode()) {
      if (CReader_TextViewer* text = view.GetTextViewWnd()) {
        text->Rotate(clockwise ? 1 : 2);
      }
      return;
    }
    CPDF_TVPreview* page_window = view.GetPageWindow();
    if (!page_window) return;
    if (clockwise)
      page_window->RotateClockwise();
    else
      page_window->RotateCounterClockwise();
    view.NotifyRotation();
  }
  static void ReverseView(CPDFView& view, UINT) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    if (!page_window) return;
    page_window->SetReverseView(page_window->IsReverseOrder() ? 0 : 1);
    view.GoToPage(view.GetCurrentPageIndex());
  }
  static void UpdateReverseView(CPDFView& view, FwCmdUI& state) {
    CPDF_TVPreview* page_window = view.GetPageWindow();
    if (OffInTextMode(state)) return;
    state.Enable(view.GetPageCount() > 1);
    state.SetCheck(page_window && page_window->IsReverseOrder() ? 1 : 0);
  }
  static void Tool(CPDFView&, UINT id) {
    CReader_App* app = Reader_GetApp();
    if (!app) return;
    CReader_Tool* tool = id == 2220 ? app->GetHandTool() : app->GetMarqueeZoomTool();
    if (tool) Reader_SetCurrentTool(tool, 1);
  }
  static void UpdateTool(CPDFView&, FwCmdUI& state) {
    if (OffInTextMode(state)) return;
    state.Enable(TRUE);
    state.SetCheck(pdfviewcmd::CurrentToolIs(state.m_nID == 2220 ? "Hand" : "Marquee Zoom") ? 1
                                                                                            : 0);
  }
  static void TextViewer(CPDFView& view, UINT) { view.ToggleTextViewer(); }
  static void UpdateTextViewer(CPDFView& view, FwCmdUI& state) {
    if (!view.GetChildFrame()) return;
    state.SetCheck(pdfviewcmd::TextMode() ? 1 : 0);
    if (pdfviewcmd::DynamicXFA(view)) return state.Enable(FALSE);
    CPDFDoc* doc = view.GetPDFDoc();
    const bool extract = doc && doc->GetReaderDocument() &&
                         (doc->GetPDFDoc().GetPermissions() & pdfviewcmd::kExtractTextPermission);
    state.Enable(extract && view.GetPageWindow() && !view.IsAutoScrolling());
  }
  static void FullScreen(CPDFView& view, UINT) { view.OnFullScreen(); }
  static void UpdateFullScreen(CPDFView&, FwCmdUI& state) { state.Enable(!pdfviewcmd::InPlace()); }
  static void ReadMode(CPDFView& view, UINT) {
    // In place, the in-place frame has a read mode of its own.
    if (auto* in_place = FwDynamicDowncast<CPDFInPlaceFrame>(Reader_GetInPlaceFrameOf(&view))) {
      if (in_place->IsReadMode())
        in_place->LeaveReadMode();
      else
        in_place->EnterReadMode();
      return;
    }
    if (pdfviewcmd::InPlace()) return;
    CMainFrame* main = pdfviewcmd::MainFrame();
    if (!main) return;
    if (main->IsReadMode())
      main->LeaveReadMode();
    else
      main->EnterReadMode();
  }
  static void UpdateReadMode(CPDFView&, FwCmdUI& state) {
    state.Enable(!pdfviewcmd::MainFullScreen());
    state.SetCheck(pdfviewcmd::ReadMode() ? 1 : 0);
  }
  static void AutoScroll(CPDFView& view, UINT) {
    if (pdfviewcmd::TextMode() || !view.GetPageWindow()) return;
    if (view.IsAutoScrolling())
      view.StopViewAutoScroll();
    else
      view.StartAutoScroll();
  }
  static void UpdateAutoScroll(CPDFView& view, FwCmdUI& state) {
    state.Enable(!pdfviewcmd::FourPaneSplit(view));
    state.SetCheck(view.IsAutoScrolling() ? 1 : 0);
  }
  // The other panes of a split frame follow: each shows the rulers it did
  // not show.
  static void Rulers(CPDFView& view, UINT) {
    CPDF_DisplayPageView* display = view.GetDisplayPageView();
    if (pdfviewcmd::TextMode() || !display) return;
    display->ShowRulers(display->AreRulersShown() ? 0 : 1);
    if (view.m_hWnd) ::InvalidateRect(view.m_hWnd, nullptr, TRUE);
    if (CPDFChildFrame* frame = view.GetChildFrame())
      frame->GetSplitter().ForEachPane([&view](int, int, CPDFView* pane) {
        if (pane == &view || !pane->GetDisplayPageView()) return;
        CPDF_DisplayPageView* other = pane->GetDisplayPageView();
        other->ShowRulers(other->AreRulersShown() ? 0 : 1);
      });
  }
  // Rulers (2356) and Guides (2357) are page-mode items.
  static void UpdateRulerItems(CPDFView& view, FwCmdUI& state) {
    CPDF_DisplayPageView* display = view.GetDisplayPageView();
    if (OffInTextMode(state)) return;
    state.Enable(TRUE);
    const int32_t shown = !display              ? 0
                          : state.m_nID == 2356 ? display->AreRulersShown()
                                                : display->AreGuidesShown();
    state.SetCheck(shown ? 1 : 0);
  }
  static void Guides(CPDFView& view, UINT) {
    CPDF_DisplayPageView* display = view.GetDisplayPageView();
    if (pdfviewcmd::TextMode() || !display) return;
    display->SetGuides(display->AreGuidesShown() ? 0 : 1);
  }
  static CReader_DockLayout* DockLayout(CPDFView& view) {
    CPDFChildFrame* frame = view.GetChildFrame();
    return frame ? frame->GetDockLayout() : nullptr;
  }
  static void Panels(CPDFView& view, UINT) {
    // An in-place frame's own panel bar is its frame's to hide.
    if (pdfviewcmd::InPlace()) return;
    CReader_DockLayout* layout = DockLayout(view);
    if (!layout) return;
    if (!view.ArePanelsShown()) {
      if (pdfviewcmd::ReadMode())
        if (IReader_FrameHost* host = pdfviewcmd::FrameHost()) host->ExitReadMode();
      view.SetPanelsShown(1);
      layout->ShowBars(true);
    } else {
      view.SetPanelsShown(0);
      layout->ShowBars(false);
    }
  }
  static void UpdatePanels(CPDFView& view, FwCmdUI& state) {
    CKL_WideString text;
    Reader_LoadString(text, view.ArePanelsShown() ? pdfviewcmd::kHidePanelsString
                                                  : pdfviewcmd::kShowPanelsString);
    if (!text.IsEmpty()) state.SetText(text);
    state.Enable(TRUE);
  }
  static bool IsDockable(KitDockingPane* bar) {
    if (!bar || !bar->m_hWnd) return false;
    const KitDockingPane* group = bar->GetParentTabbedPane();
    return bar->IsFloating() || bar->IsAutoHideMode() || (group && group->IsFloating());
  }
  static void DockAll(CPDFView& view, UINT) {
    if (CReader_DockLayout* layout = DockLayout(view)) layout->GatherPanels();
  }
  static void UpdateDockAll(CPDFView& view, FwCmdUI& state) {
    CReader_DockLayout* layout = DockLayout(view);
    bool any = false;
    for (int i = 0; layout && i < layout->GetBarCount(); ++i)
      any |= IsDockable(layout->GetBarAt(i));
    state.Enable(any);
  }
  // A navigation panel button names its panel's page through the panel
  // registered under its command.
  static std::string PanelName(UINT id) {
    CReader_App* app = Reader_GetApp();
    CReader_NavPanel* panel = app ? app->GetToolByCommandId(static_cast<int32_t>(id)) : nullptr;
    return panel ? std::string(static_cast<const char*>(panel->GetCommandName())) : std::string();
  }
  static void PanelButton(CPDFView& view, UINT id) {
    if (pdfviewcmd::ReadMode())
      if (IReader_FrameHost* host = pdfviewcmd::FrameHost()) host->ExitReadMode();
    CReader_DockLayout* layout = DockLayout(view);
    const std::string name = PanelName(id);
    KitDockingPane* bar = layout && !name.empty() ? layout->FindBar(name) : nullptr;
    if (!bar) return;
    if (!bar->m_hWnd || !::IsWindowVisible(bar->m_hWnd)) {
      layout->ShowBar(name, true);
      return;
    }
    KitTabbedPane* tabs = bar->GetParentTabbedPane();
    if (tabs && !tabs->IsFloating() && !tabs->IsAutoHideMode()) layout->ShowBar(name, true);
  }
  static void UpdatePanelButton(CPDFView& view, FwCmdUI& state) {
    CReader_DockLayout* layout = DockLayout(view);
    const std::string name = PanelName(state.m_nID);
    KitDockingPane* bar = layout && !name.empty() ? layout->FindBar(name) : nullptr;
    state.Enable(TRUE);
    state.SetCheck(bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd) ? 1 : 0);
  }
  static void UpdateModuleToolbar(CPDFView&, FwCmdUI& state) {
    if (pdfviewcmd::MainFullScreen()) return state.Enable(FALSE);
    CReader_App* app = Reader_GetApp();
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    CReader_Toolbar* toolbar =
        ui ? ui->FindToolbarById(static_cast<int32_t>(state.m_nID)) : nullptr;
    state.Enable(TRUE);
    state.SetCheck(toolbar && toolbar->GetBarWnd() && toolbar->IsVisible() ? 1 : 0);
  }

  // --- Document, editing and text mode --------------------------------------
  static void Nothing(CPDFView&, UINT) {}
  static void Disable(CPDFView&, FwCmdUI& state) { state.Enable(FALSE); }
  static void EnableAlways(CPDFView&, FwCmdUI& state) { state.Enable(TRUE); }
  static void DisableInPlace(CPDFView&, FwCmdUI& state) { state.Enable(!pdfviewcmd::InPlace()); }
  static void CloseDocument(CPDFView& view, UINT) {
    FwDocument* doc = view.GetDocument();
    if (!doc) return;
    std::vector<HWND> frames;
    KL_POSITION position = doc->GetFirstViewPosition();
    while (position)
      if (FwView* each = doc->GetNextView(position); each && each->m_hWnd)
        if (HWND parent = ::GetParent(each->m_hWnd))
          if (HWND frame = ::GetParent(parent)) frames.push_back(frame);
    for (HWND frame : frames) ::PostMessageW(frame, WM_CLOSE, 0, 0);
  }
  static void CloseFrame(CPDFView& view, UINT) {
    if (FwFrameWnd* frame = view.GetParentFrame(); frame && frame->m_hWnd)
      ::PostMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  }
  // The document's own save: the container's copy when embedded, else
  // the document chooses between Save, Save As and the read-only route. A
  // save asked while one runs (a message box pumps messages) is ignored.
  static void Save(CPDFView& view, UINT) {
    if (pdfviewcmd::Embedded()) {
      if (view.m_hWnd) ::SendMessageW(view.m_hWnd, WM_COMMAND, pdfviewcmd::kUpdateContainer, 0);
      return;
    }
    if (view.save_depth_ > 0) return;
    ++view.save_depth_;
    if (CPDFDoc* doc = view.GetPDFDoc()) doc->SaveCommand();
    --view.save_depth_;
  }
  // Print opens the print dialog; a command that reaches a view whose
  // document may not be printed (or that may not print now) does nothing.
  static bool MayPrint(CPDFView& view) {
    if (pdfviewcmd::InPlace() || pdfviewcmd::Embedded() || pdfviewcmd::TextMode()) return false;
    CPDFDoc* doc = view.GetPDFDoc();
    return doc && doc->GetReaderDocument() && doc->GetPDFDoc().CanPrint();
  }
  static void Print(CPDFView& view, UINT) {
    if (MayPrint(view)) view.PrintDocument(0);
  }
  static void UpdatePrint(CPDFView& view, FwCmdUI& state) { state.Enable(MayPrint(view)); }
  static void SaveCopy(CPDFView& view, UINT) {
    if (CPDFDoc* doc = view.GetPDFDoc()) doc->SaveAsCopy();
  }
  static void UpdateSave(CPDFView& view, FwCmdUI& state) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (pdfviewcmd::InPlace() || pdfviewcmd::TextMode() || !document) return state.Enable(FALSE);
    state.Enable(document->IsModified() != 0);
  }
  static void Reload(CPDFView& view, UINT) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    CPDFDoc* doc = view.GetPDFDoc();
    if (!document || !doc) return;
    const CKL_ByteString now = document->GetFileTimeStamp();
    const CKL_ByteString& then = document->GetStoredFileTimeStamp();
    // Byte order of the "%d-%02d-%02d,%02d:%02d,%02d" texts is time order;
    // a file that is gone (empty text) is never newer.
    if (std::strcmp(static_cast<const char*>(then), static_cast<const char*>(now)) >= 0) return;
    CKL_WideString path;
    doc->GetDocPath(path, 0);
    CKL_WideString question;
    if (document->IsModified()) {
      CKL_WideString product;
      Reader_LoadString(product, pdfviewcmd::kProductNameString);
      question = pdfviewcmd::FormatString(pdfviewcmd::kReloadModifiedQuestion, {&path, &product});
    } else {
      question = pdfviewcmd::FormatString(pdfviewcmd::kReloadQuestion, {&path});
    }
    if (pdfviewcmd::AskUser(question, pdfviewcmd::kYesNoQuestion) != pdfviewcmd::kYes) return;
    KL_POSITION position = doc->GetFirstViewPosition();
    FwView* first = position ? doc->GetNextView(position) : nullptr;
    FwFrameWnd* frame = first ? first->GetParentFrame() : nullptr;
    // The view and its document are gone once the frame has closed.
    if (frame && frame->m_hWnd) ::SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
    if (FwApp* app = FwGetApp()) app->OpenDocumentFile(path);
  }
  static void Cut(CPDFView& view, UINT) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (document && document->CanCut()) document->Cut();
  }
  static void UpdateCut(CPDFView& view, FwCmdUI& state) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    state.Enable(document && document->CanCut());
  }
  static bool CanCopyText(CPDFView& view) {
    CPDFDoc* doc = view.GetPDFDoc();
    return doc && doc->GetReaderDocument() && doc->GetPDFDoc().CanCopy();
  }
  static void Copy(CPDFView& view, UINT) {
    if (pdfviewcmd::TextMode()) {
      HWND edit = view.GetTextEditCtrl();
      if (!edit || !CanCopyText(view)) return;
      DWORD start = 0, end = 0;
      ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
      const int length = ::GetWindowTextLengthW(edit);
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      ::GetWindowTextW(edit, reinterpret_cast<LPWSTR>(text.data()), length + 1);
      text.resize(static_cast<size_t>(length));
      if (end > text.size()) end = static_cast<DWORD>(text.size());
      if (start >= end) return;
      view.CopyTextToClipboard(CKL_WideString(text.substr(start, end - start).c_str()));
      return;
    }
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (document && document->CanCopy()) document->CopySelection();
  }
  static void UpdateCopy(CPDFView& view, FwCmdUI& state) {
    if (pdfviewcmd::TextMode()) {
      HWND edit = view.GetTextEditCtrl();
      DWORD start = 0, end = 0;
      if (edit)
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
      state.Enable(CanCopyText(view) && start < end);
      return;
    }
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    state.Enable(document && document->CanCopy());
  }
  static void Paste(CPDFView& view, UINT) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (document && document->CanPaste()) document->Paste();
  }
  static void UpdatePaste(CPDFView& view, FwCmdUI& state) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    state.Enable(document && document->CanPaste());
  }
  static void Delete(CPDFView& view, UINT) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (document && document->CanDelete()) document->DeleteSelection();
  }
  static void UpdateDelete(CPDFView& view, FwCmdUI& state) {
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    state.Enable(document && document->CanDelete());
  }
  static void SelectAll(CPDFView& view, UINT id) {
    const bool all = id == 57642;
    if (pdfviewcmd::TextMode()) {
      if (HWND edit = view.GetTextEditCtrl()) {
        ::SendMessageW(edit, EM_SETSEL, all ? 0 : static_cast<WPARAM>(-1), -1);
        ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
      }
      return;
    }
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    if (!document) return;
    if (all)
      document->SelectAll();
    else
      document->DeselectAll();
  }
  static void UpdateSelectAll(CPDFView& view, FwCmdUI& state) {
    if (pdfviewcmd::TextMode()) return state.Enable(TRUE);
    CReader_Document* document = pdfviewcmd::AppDocument(view);
    state.Enable(document &&
                 (state.m_nID == 57642 ? document->CanSelectAll() : document->CanDeselectAll()));
  }
  static void Find(CPDFView& view, UINT) {
    if (!pdfviewcmd::TextMode() || view.find_dialog_) return;
    CReader_TextViewer* text = view.GetTextViewWnd();
    CReader_TextViewEdit* edit = text ? text->GetEdit() : nullptr;
    if (!edit) return;
    auto dialog = std::make_unique<FwFindReplaceDialog>();
    const CKL_WideString what = edit->GetFindDefault();
    if (!dialog->Create(TRUE, what, nullptr, edit->GetFindFlags(), &view)) return;
    // From here on the dialog deletes itself with its window.
    view.find_dialog_ = dialog.release();
    view.find_kind_ = 1;
  }
  static void FindNext(CPDFView& view, UINT id) {
    if (!pdfviewcmd::TextMode()) return;
    CReader_TextViewer* text = view.GetTextViewWnd();
    CReader_TextViewEdit* edit = text ? text->GetEdit() : nullptr;
    if (!edit || !edit->HasSearched()) return Find(view, id);
    const auto& find = Reader_GetPreferences().FindInfo;
    edit->FindNext(find.find_text, find.bSearchDown != 0, find.bMatchCase != 0,
                   find.bMatchWholeWord != 0);
  }
  static void Font(CPDFView& view, UINT) {
    CReader_TextViewer* text = view.GetTextViewWnd();
    if (!pdfviewcmd::TextMode() || !text) return;
    LOGFONTW font = text->GetFont();
    FwFontDialog dialog(&font, pdfviewcmd::kFontDialogFlags, nullptr, &view);
    dialog.m_cf.rgbColors = text->GetTextColor();
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&font);
    text->ApplyChosenFont(font, dialog.GetColor());
  }
  static void Bold(CPDFView& view, UINT id) {
    CReader_TextViewer* text = view.GetTextViewWnd();
    if (!pdfviewcmd::TextMode() || !text) return;
    if (id == 2292)
      text->ToggleBold();
    else
      text->ToggleItalic();
  }
  static void UpdateFontStyle(CPDFView& view, FwCmdUI& state) {
    CReader_TextViewer* text = view.GetTextViewWnd();
    state.Enable(pdfviewcmd::TextMode());
    const LOGFONTW font = text ? text->GetFont() : LOGFONTW{};
    state.SetCheck(
        (state.m_nID == 2292 ? font.lfWeight == pdfviewcmd::kBold : font.lfItalic != 0) ? 1 : 0);
  }
  // The dialog sets the two shared colours; the edit's background brush
  // follows the new background.
  static void Colour(CPDFView& view, UINT) {
    CReader_TextViewer* text = view.GetTextViewWnd();
    if (!pdfviewcmd::TextMode() || !text) return;
    CReader_DlgTextViewColors dialog(&view);
    if (dialog.DoModal() != IDOK) return;
    text->SetBackgroundColor(text->GetBackgroundColor());
    if (HWND edit = text->GetEditCtrl()) ::InvalidateRect(edit, nullptr, TRUE);
  }
  static void PDFFonts(CPDFView& view, UINT) {
    CReader_TextViewer* text = view.GetTextViewWnd();
    if (!pdfviewcmd::TextMode() || !text) return;
    pdfviewcmd::TextViewFontsTarget target(text);
    CReader_DlgPDFFonts dialog(text->GetDocument(), &target, &view);
    dialog.DoModal();
  }
  static void UpdatePageSizePane(CPDFView& view, FwCmdUI& state) {
    view.OnUpdatePageSizePane(&state);
  }
};

namespace pdfviewcmd {

using C = CPDFViewCommands;

// The table. Rows without a handler leave the command to the frames;
// rows without an update rule keep the platform's default state.
struct Row {
  UINT first;
  UINT last;
  CPDFViewCommands::Run run;
  CPDFViewCommands::Update update;
};
constexpr Row kRows[] = {
    // Navigation.
    {2213, 2213, &C::FirstPage, &C::UpdateNavigation},
    {2214, 2214, &C::PreviousPage, &C::UpdateNavigation},
    {2215, 2215, &C::NextPage, &C::UpdateNavigation},
    {2216, 2216, &C::LastPage, &C::UpdateNavigation},
    {2217, 2217, &C::GoToPageDialog, &C::EnableAlways},
    {1213, 1213, &C::PageNumberEnter, nullptr},
    {2300, 2301, &C::History, &C::UpdateHistory},
    // Zoom.
    {2223, 2223, &C::ZoomIn, &C::UpdateZoomIn},
    {2224, 2224, &C::ZoomOut, &C::UpdateZoomOut},
    {2225, 2225, &C::ZoomToDialog, &C::EnableAlways},
    {2226, 2228, &C::FitZoom, &C::UpdateFitZoom},
    {33239, 33239, &C::FitZoom, &C::UpdateFitVisible},
    {2245, 2255, &C::ZoomMenu, nullptr},
    {2337, 2341, &C::ZoomMenu, nullptr},
    {63577, 63577, &C::ZoomSlider, &C::UpdatePageModeOnly},
    {63578, 63578, nullptr, &C::UpdatePageModeOnly},
    // Page display, rotation and view modes.
    {2261, 2261, &C::Layout, &C::UpdateSinglePage},
    {2262, 2262, &C::Layout, &C::UpdateLayout},
    {2267, 2268, &C::Layout, &C::UpdateLayout},
    {2361, 2361, &C::CoverPage, &C::UpdateCoverPage},
    {2266, 2266, &C::Rotate, &C::UpdatePageModeOnly},
    {2269, 2269, &C::Rotate, &C::UpdatePageModeOnly},
    {2270, 2270, &C::ReverseView, &C::UpdateReverseView},
    {2220, 2220, &C::Tool, &C::UpdateTool},
    {2222, 2222, &C::Tool, &C::UpdateTool},
    {2229, 2229, &C::TextViewer, &C::UpdateTextViewer},
    {2219, 2219, &C::FullScreen, &C::UpdateFullScreen},
    {4076, 4076, &C::FullScreen, nullptr},
    {33265, 33265, &C::ReadMode, &C::UpdateReadMode},
    {2360, 2360, &C::AutoScroll, &C::UpdateAutoScroll},
    {2356, 2356, &C::Rulers, &C::UpdateRulerItems},
    {2357, 2357, &C::Guides, &C::UpdateRulerItems},
    {2368, 2368, &C::Panels, &C::UpdatePanels},
    {2370, 2370, &C::DockAll, &C::UpdateDockAll},
    {45401, 45700, &C::PanelButton, &C::UpdatePanelButton},
    {45051, 45400, nullptr, &C::UpdateModuleToolbar},
    // Document, editing and text mode.
    {2212, 2212, &C::DocumentProperties, nullptr},
    {57602, 57602, &C::CloseDocument, &C::DisableInPlace},
    {2358, 2358, &C::CloseFrame, nullptr},
    {57603, 57603, &C::Save, &C::UpdateSave},
    {2264, 2264, &C::Nothing, &C::Disable},
    {2336, 2336, &C::SaveCopy, nullptr},
    {2289, 2289, &C::Nothing, &C::Disable},
    {57607, 57607, &C::Print, &C::UpdatePrint},
    {2231, 2231, nullptr, &C::EnableAlways},
    {57665, 57665, nullptr, &C::DisableInPlace},
    {33235, 33235, &C::Reload, &C::EnableAlways},
    {57635, 57635, &C::Cut, &C::UpdateCut},
    {57634, 57634, &C::Copy, &C::UpdateCopy},
    {57637, 57637, &C::Paste, &C::UpdatePaste},
    {33241, 33241, &C::Delete, &C::UpdateDelete},
    {57642, 57642, &C::SelectAll, &C::UpdateSelectAll},
    {33242, 33242, &C::SelectAll, &C::UpdateSelectAll},
    {57636, 57636, &C::Find, nullptr},
    {2260, 2260, &C::FindNext, nullptr},
    {2296, 2296, &C::Font, &C::UpdateTextModeOnly},
    {2292, 2293, &C::Bold, &C::UpdateFontStyle},
    {2297, 2297, &C::Colour, &C::UpdateTextModeOnly},
    {2298, 2298, &C::PDFFonts, &C::UpdateTextModeOnly},
    {63528, 63528, &C::Nothing, nullptr},
    {63541, 63542, &C::Nothing, nullptr},
    {1022, 1022, nullptr, &C::UpdatePageSizePane},
};
constexpr size_t kRowCount = std::size(kRows);

template <size_t I>
BOOL InvokeRun(FwCmdTarget* target, UINT id, void*, LRESULT*) {
  kRows[I].run(*static_cast<CPDFView*>(target), id);
  return TRUE;
}
template <size_t I>
BOOL InvokeUpdate(FwCmdTarget* target, UINT, void* extra, LRESULT*) {
  kRows[I].update(*static_cast<CPDFView*>(target), *static_cast<FwCmdUI*>(extra));
  return TRUE;
}
// The message map's entries: a command entry for each row with a handler
// and an update entry for each row with a rule. Made when the program
// loads: under the sanitizers the compiler cannot test the address of a
// function declared elsewhere while compiling, so the list is no constant.
struct Entries {
  std::array<FwCmdEntry, 2 * kRowCount> list{};
  size_t count = 0;
};
template <size_t... I>
Entries MakeEntries(std::index_sequence<I...>) {
  constexpr FwCmdInvoke runs[] = {&InvokeRun<I>...};
  constexpr FwCmdInvoke updates[] = {&InvokeUpdate<I>...};
  Entries entries;
  for (size_t i = 0; i < kRowCount; ++i) {
    if (kRows[i].run)
      entries.list[entries.count++] = {kRows[i].first, kRows[i].last, 0, FwCmdKind::kCommandId,
                                       runs[i]};
    if (kRows[i].update)
      entries.list[entries.count++] = {kRows[i].first, kRows[i].last, 0, FwCmdKind::kUpdate,
                                       updates[i]};
  }
  return entries;
}
const Entries kEntries = MakeEntries(std::make_index_sequence<kRowCount>());

}  // namespace pdfviewcmd

const FwCmdMap CPDFView::kCommandMap{
    &FwView::kCommandMap,
    std::span<const FwCmdEntry>(pdfviewcmd::kEntries.list.data(), pdfviewcmd::kEntries.count)};

// --- Operations the rows use ------------------------------------------------------

CReader_StatusHost* CPDFView::GetNavigationOverride() const {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->GetStatusHost() : nullptr;
}

bool CPDFView::IsAutoScrolling() const {
  CPDF_TVPreview* page_window = GetPageWindow();
  return page_window && page_window->IsAutoScrollerRunning();
}

void CPDFView::StartAutoScroll() {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (pdfviewcmd::TextMode() || !page_window) return;
  CReader_App* app = Reader_GetApp();
  CReader_Tool* hand = app ? app->GetHandTool() : nullptr;
  if (hand && app->GetCurrentTool() != hand) Reader_SetCurrentTool(hand, 1);
  if (CPDF_AutoScroll* scroller = page_window->GetAutoScroller()) scroller->Start();
}

void CPDFView::StopViewAutoScroll() {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (pdfviewcmd::TextMode() || !page_window) return;
  page_window->StopAutoScroller();
}

void CPDFView::PauseAutoScroll() {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (pdfviewcmd::TextMode() || !page_window) return;
  if (CPDF_AutoScroll* scroller = page_window->GetAutoScroller()) scroller->Pause();
}

void CPDFView::ResumeAutoScroll() {
  CPDF_TVPreview* page_window = GetPageWindow();
  if (pdfviewcmd::TextMode() || !page_window) return;
  if (CPDF_AutoScroll* scroller = page_window->GetAutoScroller()) scroller->Resume();
}

void CPDFView::OnFindReplaceMessage(WPARAM wParam, LPARAM lParam) {
  FwFindReplaceDialog* dialog = FwFindReplaceDialog::GetNotifier(lParam);
  if (dialog && dialog->IsTerminating()) {
    if (dialog == find_dialog_) find_dialog_ = nullptr;
    return;
  }
  if (CReader_TextViewer* text = GetTextViewWnd();
      pdfviewcmd::TextMode() && text && text->GetEdit())
    text->GetEdit()->OnFindMessage(wParam, lParam);
}
