// The main frame's roads for files that come from outside a document: the
// routing of a path, the FDF route to its PDF, the open dialog, drops from
// the shell and through OLE, and the recent-file notice.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/chrome/controls/reader_path.h"
#include "app/chrome/controls/reader_shellopen.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "base/kl_file.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_ole_drop_target.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_view.h"
#include "platform/net/urlmon_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfdoc.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_shortcut.h"

namespace cmainframe_open {

// The open dialog's name buffer: 6,000 characters.
constexpr DWORD kOpenNameChars = 6000;
constexpr DWORD kMessageBoxError = 0x10;
constexpr DWORD kMessageBoxYesNoExclamation = 0x34;

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

int ShowMessage(CReader_App* app, const CKL_WideString& text, uint32_t style,
                const CKL_WideString& caption) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->MessageBox(text, style, caption, nullptr, 0, nullptr) : 0;
}

bool HasExtension(const char16_t* path, const char16_t* extension) {
  return Reader_GetPathExtension(path).CompareNoCase(extension) == 0;
}

void FocusActiveView() {
  if (FwView* view = Reader_GetActiveView(); view && view->m_hWnd) ::SetFocus(view->m_hWnd);
}

// "|" ends every part of a filter; the dialog takes NUL in its place.
std::u16string FilterForDialog(const CKL_WideString& filter) {
  std::u16string text(static_cast<const char16_t*>(filter), filter.GetLength());
  for (char16_t& ch : text)
    if (ch == u'|') ch = 0;
  text.push_back(0);
  return text;
}

// A document embedded in a container has the container's client site: the
// container is asked to navigate, with the document as hyperlink site.
// False when there is no such document or the container could not, so
// the caller opens the address itself.
bool NavigateContainer(FwDocument* hosting, const CKL_WideString& url) {
  auto* server = FwDynamicDowncast<FwOleServerDoc>(hosting);
  if (!server || !server->IsEmbedded()) return false;
  return HlinkSimpleNavigateToString(url, nullptr, nullptr, server->GetControllingUnknown(),
                                     nullptr, nullptr, 0, 0) == S_OK;
}

}  // namespace cmainframe_open

constexpr FwCmdEntry kMainFrameOpenCommands[] = {
    FwOnCommand<&CMainFrame::OnFileOpen>(ID_FILE_OPEN),
    FwOnUpdate<&CMainFrame::OnUpdateFileOpen>(ID_FILE_OPEN),
    FwOnCommand<&CMainFrame::OnFromFile>(kReaderFromFileCommand),
    // Application-wide commands: tabs, tray, help, task pane, zoom controls.
    FwOnUpdate<&CMainFrame::OnUpdateFromFile>(kReaderFromFileCommand),
    FwOnCommand<&CMainFrame::OnMinimizeToTray>(2344),
    FwOnUpdate<&CMainFrame::OnUpdateMinimizeToTray>(2344),
    FwOnCommand<&CMainFrame::OnTrayShow>(2345),
    FwOnUpdate<&CMainFrame::OnUpdateTrayShow>(2345),
    FwOnCommand<&CMainFrame::OnNormalMinimize>(2364),
    FwOnUpdate<&CMainFrame::OnUpdateNormalMinimize>(2364),
    FwOnCommand<&CMainFrame::OnTrayExit>(2346),
    FwOnCommand<&CMainFrame::OnSkinDialog866>(1374),
    FwOnCommand<&CMainFrame::OnPluginsDialog>(33253),
    FwOnCommand<&CMainFrame::OnUserManual>(2379),
    FwOnCommand<&CMainFrame::OnCommandLineHelp>(2380),
    FwOnCommand<&CMainFrame::OnOrganizer>(2382),
    FwOnUpdate<&CMainFrame::OnUpdateAlwaysEnabled>(2382),
    FwOnCommand<&CMainFrame::OnFreeOffers>(2362),
    FwOnUpdate<&CMainFrame::OnUpdateAlwaysEnabled>(2362),
    FwOnCommand<&CMainFrame::OnCustomizeToolbars>(2363),
    FwOnUpdate<&CMainFrame::OnUpdateCustomizeToolbars>(2363),
    FwOnCommand<&CMainFrame::OnChangeSkin>(33240),
    FwOnCommand<&CMainFrame::OnNoAction>(33275),
    FwOnCommand<&CMainFrame::OnNoAction>(2383),
    FwOnUpdate<&CMainFrame::OnUpdateAlwaysEnabled>(2383),
    FwOnCommand<&CMainFrame::OnNoAction>(2375),
    FwOnUpdate<&CMainFrame::OnUpdateAlwaysEnabled>(2375),
    FwOnCommand<&CMainFrame::OnNewWindow>(ID_WINDOW_NEW),
    FwOnCommand<&CMainFrame::OnFileClose>(ID_FILE_CLOSE),
    FwOnUpdate<&CMainFrame::OnUpdateFileClose>(ID_FILE_CLOSE),
    FwOnCommand<&CMainFrame::OnCloseTab>(2372),
    FwOnUpdate<&CMainFrame::OnUpdateCloseTab>(2372),
    FwOnCommand<&CMainFrame::OnCloseAllTabs>(2373),
    FwOnUpdate<&CMainFrame::OnUpdateAlwaysEnabled>(2373),
    FwOnCommand<&CMainFrame::OnCloseOtherTabs>(2374),
    FwOnUpdate<&CMainFrame::OnUpdateCloseOtherTabs>(2374),
    FwOnCommand<&CMainFrame::OnCloseLeftTabs>(2376),
    FwOnUpdate<&CMainFrame::OnUpdateCloseLeftTabs>(2376),
    FwOnCommand<&CMainFrame::OnCloseRightTabs>(2377),
    FwOnUpdate<&CMainFrame::OnUpdateCloseRightTabs>(2377),
    FwOnCommand<&CMainFrame::OnPrintCurrentTab>(2378),
    FwOnUpdate<&CMainFrame::OnUpdatePrintCurrentTab>(2378),
    FwOnCommand<&CMainFrame::OnPrintAllTabs>(33252),
    FwOnUpdate<&CMainFrame::OnUpdatePrintAllTabs>(33252),
    FwOnCommand<&CMainFrame::OnShowTaskPane>(33270),
    FwOnUpdate<&CMainFrame::OnUpdateShowTaskPane>(33270),
    FwOnCommandRange<&CMainFrame::OnTaskPanePage>(45701, 45900),
    FwOnUpdateRange<&CMainFrame::OnUpdateTaskPanePage>(45701, 45900),
    FwOnCommandRange<&CMainFrame::OnZoomControl>(63577, 63577),
    FwOnUpdate<&CMainFrame::OnUpdateZoomControl>(63577),
    FwOnUpdate<&CMainFrame::OnUpdateZoomControl>(63578),
    FwOnCommandRange<&CMainFrame::OnZoomControl>(1213, 1213),
    FwOnUpdate<&CMainFrame::OnUpdateZoomControl>(1213),
    FwOnUpdate<&CMainFrame::OnUpdateStatusPane>(1022),
};
// The bar, language and editing-program commands come after the frame's
// own rows, then full screen and read mode.
extern const FwCmdMap kMainFrameBarCommandMap;
const FwCmdMap CMainFrame::kCommandMap{&kMainFrameBarCommandMap, kMainFrameOpenCommands};

void CMainFrame::OnUpdateFileOpen(FwCmdUI* state) { state->Enable(FALSE); }

bool Reader_IsPDFContent(const char16_t* path) {
  if (!path || !*path) return false;
  // Through the parser's own file access, which serves regular files only:
  // a terminal or another device named here would wait for input for good.
  const std::string system_path = plat::PosixPath(path);
  IKL_FileRead* file = KL_CreateFileRead(
      CKL_ByteStringView(system_path.data(), static_cast<int>(system_path.size())));
  if (!file) return false;
  char head[20] = {};
  const size_t read = std::min<size_t>(sizeof head, static_cast<size_t>(file->GetSize()));
  const bool got = file->ReadBlock(head, 0, read) != 0;
  file->Release();
  return got && std::string_view(head, read).find("%PDF") != std::string_view::npos;
}

bool CMainFrame::IsPDFExtension(const char16_t* path) {
  return cmainframe_open::HasExtension(path, u".pdf");
}

bool CMainFrame::IsFDFExtension(const char16_t* path) {
  return cmainframe_open::HasExtension(path, u".fdf");
}

int CMainFrame::OpenFile(const CKL_WideString& path, FwDocument** document, int report_unsupported,
                         int make_visible, int32_t value) {
  // Unsupported files are ignored without a message whatever the caller
  // asks; the flag keeps its place for callers.
  (void)report_unsupported;
  if (document) *document = nullptr;
  if (app_ && app_->OpenWithHandler(path) != 0) return 1;
  if (path.IsEmpty()) return 0;

  const bool to_template = IsPDFExtension(path) || cmainframe_open::HasExtension(path, u".tvf") ||
                           (app_ && app_->CanOpenWithHandler(path) != 0) ||
                           Reader_IsPDFContent(path);
  if (!to_template) {
    if (!IsFDFExtension(path)) return 0;
    if (!OpenFDFFile(path, document, nullptr)) return 0;
    cmainframe_open::FocusActiveView();
    return 1;
  }

  CKelstMultiDocTemplate* pdf_template = Reader_GetPDFDocTemplate();
  if (!pdf_template) return 0;
  FwDocument* match = nullptr;
  if (pdf_template->MatchDocType(path, match) == FwDocTemplate::yesAlreadyOpen) {
    ActivateDocumentByPath(path, 1);
    return 2;
  }
  FwDocument* opened = pdf_template->OpenDocumentFileWithValue(path, make_visible, value);
  if (document) *document = opened;
  if (!opened) return 0;
  cmainframe_open::FocusActiveView();
  return 1;
}

int32_t CMainFrame::OpenFile(const CKL_WideString& path, int32_t flag, intptr_t value,
                             IReader_Document** document) {
  if (document) *document = nullptr;
  FwDocument* opened = nullptr;
  const int result = OpenFile(path, &opened, 1, flag, static_cast<int32_t>(value));
  if (result == 2) {
    FwDocument* match = nullptr;
    if (CKelstMultiDocTemplate* pdf_template = Reader_GetPDFDocTemplate())
      pdf_template->MatchDocType(path, match);
    opened = match;
  }
  if (document && opened && opened->IsKindOf(&CPDFDoc::kClass))
    *document = static_cast<CPDFDoc*>(opened)->GetReaderDocument();
  return result != 0 ? 1 : 0;
}

bool CMainFrame::ActivateDocumentByPath(const CKL_WideString& path, int activate) {
  if (path.IsEmpty()) return false;
  const CKL_WideString full = Reader_GetFullPath(path);
  std::vector<FwDocTemplate*> templates;
  FwApp* app = FwGetApp();
  if (FwDocManager* manager = app ? app->m_pDocManager : nullptr) {
    for (KL_POSITION pos = manager->GetFirstDocTemplatePosition(); pos;)
      templates.push_back(manager->GetNextDocTemplate(pos));
  }
  if (CReader_DocTemplates* own = Reader_GetDocTemplates(); own && own->GetFDFTemplate())
    templates.push_back(own->GetFDFTemplate());
  for (FwDocTemplate* doc_template : templates) {
    if (!doc_template) continue;
    for (KL_POSITION pos = doc_template->GetFirstDocPosition(); pos;) {
      FwDocument* document = doc_template->GetNextDoc(pos);
      if (!document || document->GetPathName().IsEmpty()) continue;
      if (document->GetPathName() != path && document->GetPathName() != full) continue;
      KL_POSITION view_pos = document->GetFirstViewPosition();
      FwView* view = view_pos ? document->GetNextView(view_pos) : nullptr;
      FwFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
      if (frame && frame->m_hWnd) {
        if (activate)
          frame->ActivateFrame();
        else
          ::SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
      }
      return true;
    }
  }
  return false;
}

FwDocument* CMainFrame::OpenPDFDocument(const CKL_WideString& path) {
  CKelstMultiDocTemplate* pdf_template = Reader_GetPDFDocTemplate();
  if (!pdf_template || path.IsEmpty()) return nullptr;
  FwDocument* match = nullptr;
  if (pdf_template->MatchDocType(path, match) == FwDocTemplate::yesAlreadyOpen) {
    ActivateDocumentByPath(path, 1);
    return match;
  }
  return pdf_template->OpenDocumentFile(path, TRUE);
}

bool CMainFrame::OpenPDFWithFormData(const CKL_WideString& pdf_path, const CKL_WideString& fdf_path,
                                     FwDocument** document) {
  FwDocument* opened = OpenPDFDocument(pdf_path);
  if (document) *document = opened;
  if (!opened) return false;
  if (opened->IsKindOf(&CPDFDoc::kClass)) {
    auto* pdf_doc = static_cast<CPDFDoc*>(opened);
    pdf_doc->SetFormDataPath(fdf_path);
    pdf_doc->ImportFormDataInViews();
  }
  return true;
}

bool CMainFrame::OpenFDFFile(const CKL_WideString& fdf_path, FwDocument** document,
                             FwDocument* hosting) {
  using cmainframe_open::LoadText;
  if (document) *document = nullptr;
  if (fdf_path.IsEmpty()) return false;
  CKL_WideString target;
  {
    // The file name's own bytes, not their code-page spelling, which would
    // name another file or none.
    CKL_ByteString name;
    const std::unique_ptr<CFDF_Document> fdf =
        KL_SystemFileName(fdf_path, &name) ? CFDF_Document::ParseFile(name) : nullptr;
    if (!fdf) {
      cmainframe_open::ShowMessage(app_, LoadText(kReaderFDFOpenFailedString),
                                   cmainframe_open::kMessageBoxError, CKL_WideString());
      return false;
    }
    target = fdf->GetTargetPath();
  }
  if (target.IsEmpty()) return AskForFDFTarget(Reader_GetPathTitle(fdf_path), fdf_path, document);

  if (PathIsURLW(target)) {
    target.Replace(u"\\", u"/");
    const CKL_WideString question =
        KL_FillPlaceholder(LoadText(kReaderSecurityWarningText), target);
    if (cmainframe_open::ShowMessage(app_, question, cmainframe_open::kMessageBoxYesNoExclamation,
                                     LoadText(kReaderSecurityWarningCaption)) == IDYES &&
        !cmainframe_open::NavigateContainer(hosting, target))
      Reader_ShellOpen(m_hWnd, target, SW_SHOW);
    return false;
  }

  // Only a path that starts at no root is joined to the FDF file's folder:
  // on Linux an absolute path has no drive.
  const bool absolute =
      !Reader_GetPathDrive(target).IsEmpty() || target[0] == u'/' || target[0] == u'\\';
  if (!absolute) target = Reader_GetPathFolder(fdf_path) + target;
  if (OpenPDFWithFormData(target, fdf_path, document)) return true;
  return AskForFDFTarget(Reader_GetPathTitle(target), fdf_path, document);
}

bool CMainFrame::AskForFDFTarget(const CKL_WideString& initial_title,
                                 const CKL_WideString& fdf_path, FwDocument** document) {
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                      this);
  const CKL_WideString initial = initial_title + u".pdf";
  if (PromptOpenFileName(dialog, initial, 1, 0, 0) != IDOK) return false;
  const CKL_WideString chosen = dialog.GetPathName();
  Reader_RememberOpenFolder(&Reader_GetPreferences(), chosen);
  return OpenPDFWithFormData(chosen, fdf_path, document);
}

INT_PTR CMainFrame::PromptOpenFileName(FwFileDialog& dialog, const char16_t* initial_name, int pdf,
                                       int fdf, int multiple) {
  using cmainframe_open::LoadText;
  if (!open_name_buffer_)
    open_name_buffer_ = std::make_unique<char16_t[]>(cmainframe_open::kOpenNameChars);
  const CKL_WideString files = LoadText(61488);
  const CKL_WideString form_data = LoadText(61946);
  const CKL_WideString all_files = LoadText(61497);
  const CKL_WideString common = LoadText(63710);

  // Document-type handlers add their types here once they register any.
  const CKL_WideString display = u"*.pdf *.fdf";
  const CKL_WideString patterns = u"*.PDF;*.FDF";
  const CKL_WideString handler_filters;

  CKL_WideString filter;
  filter.Format(u"%s(%s)|%s|", static_cast<const char16_t*>(common),
                static_cast<const char16_t*>(display), static_cast<const char16_t*>(patterns));
  CKL_WideString part;
  if (pdf && fdf)
    part.Format(u"PDF %s(*.pdf)|*.PDF|%s (*.fdf)|*.FDF|", static_cast<const char16_t*>(files),
                static_cast<const char16_t*>(form_data));
  else if (pdf)
    part.Format(u"PDF %s(*.pdf)|*.PDF|", static_cast<const char16_t*>(files));
  else
    part = u"Form Data Files (*.fdf)|*.FDF|";
  filter += part;
  filter += handler_filters;
  part.Format(u"%s(*.*)|*.*|", static_cast<const char16_t*>(all_files));
  filter += part;
  open_filter_ = cmainframe_open::FilterForDialog(filter);

  dialog.m_ofn.lpstrFilter = open_filter_.c_str();
  const CKL_WideString& folder = Reader_GetPreferences().csInitialOpenDir;
  dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<const char16_t*>(folder);
  dialog.m_ofn.lpstrDefExt = u"pdf";
  dialog.m_ofn.Flags |= OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  char16_t* buffer = open_name_buffer_.get();
  if (multiple) {
    dialog.m_ofn.Flags |= OFN_ALLOWMULTISELECT;
    std::fill_n(buffer, cmainframe_open::kOpenNameChars, u'\0');
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = cmainframe_open::kOpenNameChars;
  } else if (initial_name && *initial_name) {
    std::fill_n(buffer, cmainframe_open::kOpenNameChars, u'\0');
    const std::u16string_view name(initial_name);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), cmainframe_open::kOpenNameChars - 1),
                buffer);
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = cmainframe_open::kOpenNameChars;
  }
  return dialog.DoModal();
}

void CMainFrame::NotifyRecentFileList(int result, const CKL_WideString& path) {
  if (!app_) return;
  CKL_WideStringArray files;
  app_->GetRecentFiles(&files);
  int found = -1;
  for (int i = 0; i < files.GetSize(); ++i) {
    if (!files[i].IsEmpty() && files[i] == path) {
      found = i;
      break;
    }
  }
  if (found < 0)
    files.Add(path);
  else if (result == 0)
    files.RemoveAt(found);
  // The listeners take the changed path; the list as it now reads is the
  // application's recent-file copy.
  app_->FireRecentFilesChanged(path);
}

IReader_Document* CMainFrame::CreateNewDocument() { return Reader_CreateNewPDFDocument(); }

IReader_Document* CMainFrame::OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                               const CKL_WideString& title) {
  return Reader_OpenPDFDocumentFromCore(std::move(core), title);
}
