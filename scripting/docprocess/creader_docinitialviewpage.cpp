#include "scripting/docprocess/creader_docinitialviewpage.h"

#include <cstdio>
#include <cstdlib>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"
#include "scripting/docprocess/docprocess_resources.h"

namespace initial_view_detail {

constexpr FwCmdEntry kInitialViewCommands[] = {
    FwOnControl<&CReader_DocInitialViewPage::OnHideBarsClicked>(BN_CLICKED,
                                                                kInitialViewHideToolbar),
    FwOnControl<&CReader_DocInitialViewPage::OnHideBarsClicked>(BN_CLICKED,
                                                                kInitialViewHideWindowUI),
};

constexpr const char* kPreferenceKeys[6] = {"FitWindow",   "CenterWindow", "DisplayDocTitle",
                                            "HideMenubar", "HideToolbar",  "HideWindowUI"};

int32_t* PreferenceFields(CReader_InitialViewSettings& s, int i) {
  int32_t* fields[6] = {&s.fitWindow,   &s.centerWindow, &s.displayDocTitle,
                        &s.hideMenubar, &s.hideToolbar,  &s.hideWindowUI};
  return fields[i];
}

int IndexIn(const char* const* table, int count, const CKL_ByteString& name) {
  for (int i = 0; i < count; ++i)
    if (name == table[i]) return i;
  return -1;
}

CKL_WideString ViewFromAscii(const char* text) {
  CKL_WideString out;
  for (const char* p = text; *p; ++p) {
    const char16_t c[2] = {static_cast<char16_t>(*p), 0};
    out += c;
  }
  return out;
}

CPDF_Document* ActiveCore(CReader_App* app, CReader_Document** document = nullptr) {
  auto* active = dynamic_cast<CReader_Document*>(app ? app->GetActiveDocument() : nullptr);
  if (document) *document = active;
  return active ? active->GetPDFDocument() : nullptr;
}

}  // namespace initial_view_detail

using namespace initial_view_detail;

const char* const CReader_InitialViewSettings::kPageModes[kPageModeCount] = {
    "UseNone", "UseOutlines", "UseThumbs", "UseAttachments", "UseOC"};
const char* const CReader_InitialViewSettings::kLayouts[kLayoutCount] = {
    "Default",       "SinglePage",   "OneColumn",     "TwoPageLeft",
    "TwoColumnLeft", "TwoPageRight", "TwoColumnRight"};

void CReader_InitialViewSettings::Read(CPDF_Document* document, CReader_InitialViewSettings& out) {
  out = CReader_InitialViewSettings();
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  if (!root) return;
  const CKL_ByteString mode = root->GetString("PageMode");
  out.fullScreen = mode == "FullScreen" ? 1 : 0;
  if (!out.fullScreen) out.pageMode = mode;
  out.pageLayout = root->GetString("PageLayout");
  if (CPDF_Dictionary* prefs = root->GetDict("ViewerPreferences")) {
    if (out.fullScreen) out.pageMode = prefs->GetString("NonFullScreenPageMode");
    for (int i = 0; i < 6; ++i) *PreferenceFields(out, i) = prefs->GetBoolean(kPreferenceKeys[i]);
  }
  CPDF_Dictionary* open = root->GetDict("OpenAction");
  CPDF_Array* dest = open ? CPDF_Action(open).GetDest(document) : nullptr;
  if (!dest) return;
  CPDF_Dest view(dest);
  out.openPage = view.GetPageIndex(document);
  switch (view.GetZoomMode()) {
    case 1:
      out.zoomPercent = static_cast<int32_t>(view.GetParam(2) * 100);
      out.zoomKind = out.zoomPercent == 0 ? 0 : out.zoomPercent == 100 ? 1 : -1;
      break;
    case 2:
      out.zoomKind = 2;
      break;
    case 3:
      out.zoomKind = 3;
      break;
    case 4:
      out.zoomKind = 4;
      break;
    case 7:
      out.zoomKind = 5;
      break;
    default:
      out.zoomKind = 0;
      break;
  }
}

void CReader_InitialViewSettings::Write(CPDF_Document* document,
                                        const CReader_InitialViewSettings& s) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  if (!root) return;
  if (s.fullScreen)
    root->PutName("PageMode", "FullScreen");
  else if (!s.pageMode.IsEmpty())
    root->PutName("PageMode", s.pageMode);
  else
    root->Remove("PageMode");
  if (!s.pageLayout.IsEmpty())
    root->PutName("PageLayout", s.pageLayout);
  else
    root->Remove("PageLayout");

  const bool needed = (s.fullScreen && !s.pageMode.IsEmpty()) || s.fitWindow || s.centerWindow ||
                      s.displayDocTitle || s.hideMenubar || s.hideToolbar || s.hideWindowUI;
  CPDF_Dictionary* prefs = root->GetDict("ViewerPreferences");
  if (!prefs && needed) {
    if (CPDF_Dictionary* made = CPDF_Dictionary::Create()) root->Put("ViewerPreferences", made);
    prefs = root->GetDict("ViewerPreferences");
  }
  if (prefs) {
    if (s.fullScreen && !s.pageMode.IsEmpty())
      prefs->PutName("NonFullScreenPageMode", s.pageMode);
    else
      prefs->Remove("NonFullScreenPageMode");
    CReader_InitialViewSettings copy = s;
    for (int i = 0; i < 6; ++i)
      prefs->PutBoolean(kPreferenceKeys[i], *PreferenceFields(copy, i) != 0);
  }

  CPDF_Dictionary* open = root->GetDict("OpenAction");
  if (s.openPage != 0 || s.zoomKind != 0) {
    if (!open) {
      CPDF_Dictionary* made = CPDF_Dictionary::Create();
      if (!made) return;
      const KL_UINT32 objnum = document->GetObjectTable()->AddObject(made);
      if (!objnum) {
        made->Release();
        return;
      }
      made->PutName("S", "GoTo");
      root->PutReference("OpenAction", document->GetObjectTable(), objnum);
      open = made;
    }
    CPDF_Array* dest = open->GetArray("D");
    if (dest) {
      while (dest->GetCount() > 0) dest->RemoveAt(dest->GetCount() - 1);
    } else {
      CPDF_Array* made = CPDF_Array::Create();
      if (!made) return;
      open->Put("D", made);
      dest = open->GetArray("D");
      if (!dest) return;
    }
    CPDF_Dictionary* page = document->PageDictAt(s.openPage);
    if (page && page->GetObjNum())
      dest->AppendReference(document->GetObjectTable(), page->GetObjNum());
    else
      dest->AppendInteger(s.openPage);
    switch (s.zoomKind) {
      case 0:
        dest->AppendName("XYZ");
        for (int i = 0; i < 3; ++i) dest->Append(CPDF_Null::Create());
        break;
      case 1:
        dest->AppendName("XYZ");
        dest->AppendInteger(kUnchanged);
        dest->AppendInteger(kUnchanged);
        dest->AppendInteger(1);
        break;
      case 2:
        dest->AppendName("Fit");
        break;
      case 3:
        dest->AppendName("FitH");
        dest->AppendInteger(kUnchanged);
        break;
      case 4:
        dest->AppendName("FitV");
        dest->AppendInteger(kUnchanged);
        break;
      case 5:
        dest->AppendName("FitBH");
        break;
      default:
        dest->AppendName("XYZ");
        dest->AppendInteger(kUnchanged);
        dest->AppendInteger(kUnchanged);
        dest->AppendNumber(static_cast<KL_FLOAT>(s.zoomPercent * 0.01));
        break;
    }
  } else if (open) {
    if (CPDF_Array* dest = open->GetArray("D"))
      while (dest->GetCount() > 0) dest->RemoveAt(dest->GetCount() - 1);
  }
}

void CReader_InitialViewSettings::WriteTo(CReader_Document* document,
                                          const CReader_InitialViewSettings& settings) {
  if (document) Write(document->GetPDFDocument(), settings);
}

const FwCmdMap CReader_DocInitialViewPage::kCommandMap{&FwDialog::kCommandMap,
                                                       kInitialViewCommands};

CReader_DocInitialViewPage::CReader_DocInitialViewPage(CReader_App* app)
    : CReader_DocPropertyPage(app, kInitialViewPage) {}

CReader_DocInitialViewPage::~CReader_DocInitialViewPage() {
  if (m_hWnd) DestroyWindow();
}

BOOL CReader_DocInitialViewPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_ApplyDocProcessDialogTexts(app_, m_hWnd, kInitialViewPage);
  Reader_ApplyDocProcessTheme(app_, m_hWnd);
  zoom_edit_.SetMinimum(1);
  zoom_edit_.SetMaximum(6400);
  zoom_edit_.SetSuffix(u'%');
  page_edit_.SetMinimum(1);
  page_edit_.SetMaximum(1);
  HWND combo = ::GetDlgItem(m_hWnd, kInitialViewZoom);
  if (HWND edit = combo ? ::GetWindow(combo, GW_CHILD) : nullptr) zoom_edit_.SubclassWindow(edit);
  page_edit_.SubclassDlgItem(kInitialViewOpenPage, this);
  FillLists();
  ShowSettings();
  return TRUE;
}

void CReader_DocInitialViewPage::FillLists() {
  const std::pair<int, uint32_t> lists[3] = {{kInitialViewPageMode, kDocTextPageModes},
                                             {kInitialViewLayout, kDocTextPageLayouts},
                                             {kInitialViewZoom, kDocTextZooms}};
  for (const auto& [id, text_id] : lists) {
    SendDlgItemMessage(id, CB_RESETCONTENT);
    const CKL_WideString text = Reader_LoadDocProcessString(app_, text_id);
    int start = 0;
    while (start <= text.GetLength()) {
      int end = text.Find(u'\n', start);
      if (end < 0) end = text.GetLength();
      const CKL_WideString line = text.Mid(start, end - start);
      if (!line.IsEmpty())
        SendDlgItemMessage(id, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<const char16_t*>(line)));
      start = end + 1;
    }
  }
}

void CReader_DocInitialViewPage::ShowSettings() {
  CReader_Document* document = nullptr;
  CPDF_Document* core = ActiveCore(app_, &document);
  if (!core) return;
  const int count = document->GetPageCount();
  char number[16];
  std::snprintf(number, sizeof number, "%d", count);
  SetDlgItemText(kInitialViewPageCount, static_cast<const char16_t*>(ViewFromAscii(number)));
  page_edit_.SetMaximum(count);
  CReader_InitialViewSettings s;
  CReader_InitialViewSettings::Read(core, s);
  std::snprintf(number, sizeof number, "%d", s.openPage + 1);
  SetDlgItemText(kInitialViewOpenPage, static_cast<const char16_t*>(ViewFromAscii(number)));
  if (s.zoomKind == -1 || s.zoomKind == 1) {
    if (s.zoomPercent == 0) {
      SendDlgItemMessage(kInitialViewZoom, CB_SETCURSEL, 0);
    } else if (s.zoomPercent == 100) {
      SendDlgItemMessage(kInitialViewZoom, CB_SETCURSEL, 1);
    } else {
      char percent[24];
      std::snprintf(percent, sizeof percent, "%.0f%%", static_cast<double>(s.zoomPercent));
      SendDlgItemMessage(kInitialViewZoom, CB_SETCURSEL, static_cast<WPARAM>(-1));
      SetDlgItemText(kInitialViewZoom, static_cast<const char16_t*>(ViewFromAscii(percent)));
    }
  } else if (s.zoomKind >= 2 && s.zoomKind <= 5) {
    SendDlgItemMessage(kInitialViewZoom, CB_SETCURSEL, static_cast<WPARAM>(s.zoomKind));
  } else {
    SendDlgItemMessage(kInitialViewZoom, CB_SETCURSEL, 0);
  }
  const int mode =
      IndexIn(CReader_InitialViewSettings::kPageModes, CReader_InitialViewSettings::kPageModeCount,
              s.pageMode.IsEmpty() ? CKL_ByteString("UseNone") : s.pageMode);
  SendDlgItemMessage(kInitialViewPageMode, CB_SETCURSEL, static_cast<WPARAM>(mode));
  const int layout =
      IndexIn(CReader_InitialViewSettings::kLayouts, CReader_InitialViewSettings::kLayoutCount,
              s.pageLayout.IsEmpty() ? CKL_ByteString("Default") : s.pageLayout);
  SendDlgItemMessage(kInitialViewLayout, CB_SETCURSEL, static_cast<WPARAM>(layout));
  const std::pair<int, int32_t> boxes[7] = {
      {kInitialViewFitWindow, s.fitWindow},      {kInitialViewCenter, s.centerWindow},
      {kInitialViewFullScreen, s.fullScreen},    {kInitialViewTitle, s.displayDocTitle},
      {kInitialViewHideMenubar, s.hideMenubar},  {kInitialViewHideToolbar, s.hideToolbar},
      {kInitialViewHideWindowUI, s.hideWindowUI}};
  for (const auto& [id, value] : boxes) CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED);
  const bool modify = document->CheckPermission(8) != 0;
  for (int id :
       {kInitialViewPageMode, kInitialViewLayout, kInitialViewOpenPage, kInitialViewZoom,
        kInitialViewFitWindow, kInitialViewCenter, kInitialViewFullScreen, kInitialViewTitle,
        kInitialViewHideMenubar, kInitialViewHideToolbar, kInitialViewHideWindowUI})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), modify ? TRUE : FALSE);
  if (s.hideToolbar && s.hideWindowUI) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kInitialViewHideMenubar), FALSE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kInitialViewNote), SW_SHOW);
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, kInitialViewNote), SW_HIDE);
  }
}

void CReader_DocInitialViewPage::OnHideBarsClicked() {
  const bool both = IsDlgButtonChecked(kInitialViewHideToolbar) == BST_CHECKED &&
                    IsDlgButtonChecked(kInitialViewHideWindowUI) == BST_CHECKED;
  if (both) CheckDlgButton(kInitialViewHideMenubar, BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, kInitialViewHideMenubar), both ? FALSE : TRUE);
  ::ShowWindow(::GetDlgItem(m_hWnd, kInitialViewNote), both ? SW_SHOW : SW_HIDE);
}

void CReader_DocInitialViewPage::Apply() {
  CReader_Document* document = nullptr;
  CPDF_Document* core = ActiveCore(app_, &document);
  if (!core || !m_hWnd) return;
  CReader_InitialViewSettings next;
  next.fullScreen = IsDlgButtonChecked(kInitialViewFullScreen) == BST_CHECKED;
  const LRESULT layout = SendDlgItemMessage(kInitialViewLayout, CB_GETCURSEL);
  if (layout > 0 && layout < CReader_InitialViewSettings::kLayoutCount)
    next.pageLayout = CReader_InitialViewSettings::kLayouts[layout];
  const LRESULT mode = SendDlgItemMessage(kInitialViewPageMode, CB_GETCURSEL);
  if (mode > 0 && mode < CReader_InitialViewSettings::kPageModeCount)
    next.pageMode = CReader_InitialViewSettings::kPageModes[mode];
  next.fitWindow = IsDlgButtonChecked(kInitialViewFitWindow) == BST_CHECKED;
  next.centerWindow = IsDlgButtonChecked(kInitialViewCenter) == BST_CHECKED;
  next.displayDocTitle = IsDlgButtonChecked(kInitialViewTitle) == BST_CHECKED;
  next.hideMenubar = IsDlgButtonChecked(kInitialViewHideMenubar) == BST_CHECKED;
  next.hideToolbar = IsDlgButtonChecked(kInitialViewHideToolbar) == BST_CHECKED;
  next.hideWindowUI = IsDlgButtonChecked(kInitialViewHideWindowUI) == BST_CHECKED;
  const int32_t page = page_edit_.m_hWnd ? page_edit_.GetInteger() : 0;
  next.openPage = page > 0 ? page - 1 : 0;
  const LRESULT zoom = SendDlgItemMessage(kInitialViewZoom, CB_GETCURSEL);
  next.zoomKind = zoom == CB_ERR ? -1 : static_cast<int32_t>(zoom);
  next.zoomPercent = zoom_edit_.m_hWnd ? zoom_edit_.GetInteger() : 0;
  CReader_InitialViewSettings current;
  CReader_InitialViewSettings::Read(core, current);
  if (next.zoomPercent == 100 && current.zoomPercent == 100) next.zoomKind = current.zoomKind = 1;
  if (next == current) return;
  CReader_InitialViewSettings::Write(core, next);
  document->SetChangeMark();
  auto* item = new CReader_DocInitialViewUndoItem(
      current, next, document, Reader_LoadDocProcessString(app_, kDocTextInitialViewUndo));
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    undo->AddItem(document, item, 0);
  else
    item->Release();
}
