#include "platform/framework/fw_doc_manager.h"

#include <algorithm>
#include <string>

#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_view.h"
#include "platform/framework/internal/fw_path.h"

const FwRuntimeClass FwDocManager::kClass =
    FwRuntimeClassOf<FwDocManager, FwObject>("FwDocManager");

namespace {

struct NewTypeChoice {
  std::vector<FwDocTemplate*> offers;
  FwDocTemplate* chosen = nullptr;
};

INT_PTR NewTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* choice = reinterpret_cast<NewTypeChoice*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      choice = reinterpret_cast<NewTypeChoice*>(lParam);
      const HWND list = GetDlgItem(dialog, static_cast<int>(FW_IDC_NEWTYPE_LIST));
      for (FwDocTemplate* t : choice->offers) {
        CKL_WideString name;
        t->GetDocString(name, FwDocTemplate::fileNewName);
        const auto index = SendMessageW(list, LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(name)));
        SendMessageW(list, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(t));
      }
      SendMessageW(list, LB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      const bool pick = id == IDOK || (id == FW_IDC_NEWTYPE_LIST && HIWORD(wParam) == LBN_DBLCLK);
      if (pick && choice) {
        const HWND list = GetDlgItem(dialog, static_cast<int>(FW_IDC_NEWTYPE_LIST));
        const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (index != LB_ERR) {
          choice->chosen =
              reinterpret_cast<FwDocTemplate*>(SendMessageW(list, LB_GETITEMDATA, index, 0));
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

HWND OwnerWindow() {
  FwApp* app = FwGetApp();
  return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

}  // namespace

FwDocManager::FwDocManager() = default;

FwDocManager::~FwDocManager() = default;

void FwDocManager::AddDocTemplate(FwDocTemplate* doc_template) {
  if (!doc_template) return;
  for (const auto& t : templates_) {
    if (t.get() == doc_template) return;
  }
  templates_.emplace_back(doc_template);
}

KL_POSITION FwDocManager::GetFirstDocTemplatePosition() const {
  return templates_.empty() ? nullptr : reinterpret_cast<KL_POSITION>(static_cast<uintptr_t>(1));
}

FwDocTemplate* FwDocManager::GetNextDocTemplate(KL_POSITION& position) const {
  const auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > templates_.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index < templates_.size() ? reinterpret_cast<KL_POSITION>(index + 1) : nullptr;
  return templates_[index - 1].get();
}

FwDocument* FwDocManager::OpenDocumentFile(LPCWSTR path) {
  if (!path || !*path) return nullptr;
  const CKL_WideString full = FwFullPath(path);
  FwDocTemplate* best = nullptr;
  FwDocTemplate::Confidence best_match = FwDocTemplate::noAttempt;
  FwDocument* open = nullptr;
  for (const auto& t : templates_) {
    FwDocument* match = nullptr;
    const FwDocTemplate::Confidence c = t->MatchDocType(full, match);
    if (c > best_match) {
      best_match = c;
      best = t.get();
      if (c == FwDocTemplate::yesAlreadyOpen) {
        open = match;
        break;
      }
    }
  }
  if (open) {
    KL_POSITION pos = open->GetFirstViewPosition();
    if (FwView* view = open->GetNextView(pos)) {
      if (FwFrameWnd* frame = view->GetParentFrame()) {
        frame->ActivateFrame();
        if (FwFrameWnd* outer = FwGetParentFrame(frame->m_hWnd)) outer->ActivateFrame();
      }
    }
    return open;
  }
  if (!best) {
    FwMessageBox(FW_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  return best->OpenDocumentFile(full);
}

void FwDocManager::OnFileNew() {
  NewTypeChoice choice;
  for (const auto& t : templates_) {
    CKL_WideString name;
    if (t->GetDocString(name, FwDocTemplate::fileNewName)) choice.offers.push_back(t.get());
  }
  if (choice.offers.empty()) return;
  if (choice.offers.size() == 1) {
    choice.offers.front()->OpenDocumentFile(nullptr);
    return;
  }
  if (DialogBoxParamW(FwFrameworkModule(), MAKEINTRESOURCEW(FW_IDD_NEWTYPEDLG), OwnerWindow(),
                      NewTypeProc, reinterpret_cast<LPARAM>(&choice)) != IDOK ||
      !choice.chosen) {
    return;
  }
  choice.chosen->OpenDocumentFile(nullptr);
}

void FwDocManager::OnFileOpen() {
  CKL_WideString name;
  if (!DoPromptFileName(name, 0, 0, TRUE, nullptr)) return;
  OpenDocumentFile(name);
}

namespace {

// "name|pattern|" for a template with a filter; the pattern is the filter
// extension(s) with "*" in front.
void AppendFilter(std::u16string& filter, FwDocTemplate* t, std::u16string* default_ext) {
  CKL_WideString name, ext;
  if (!t->GetDocString(name, FwDocTemplate::filterName) ||
      !t->GetDocString(ext, FwDocTemplate::filterExt)) {
    return;
  }
  std::u16string pattern;
  const std::u16string exts(static_cast<const char16_t*>(ext), ext.GetLength());
  size_t start = 0;
  while (start <= exts.size()) {
    size_t end = exts.find(u';', start);
    if (end == std::u16string::npos) end = exts.size();
    std::u16string one = exts.substr(start, end - start);
    if (!one.empty() && one[0] == u'*') one.erase(0, 1);
    if (!one.empty()) {
      if (!pattern.empty()) pattern += u';';
      pattern += u'*' + one;
      if (default_ext && default_ext->empty()) *default_ext = one[0] == u'.' ? one.substr(1) : one;
    }
    start = end + 1;
  }
  filter.append(static_cast<const char16_t*>(name), name.GetLength());
  filter += u'|';
  filter += pattern;
  filter += u'|';
}

}  // namespace

BOOL FwDocManager::DoPromptFileName(CKL_WideString& file_name, UINT title_id, DWORD flags,
                                    BOOL open_file, FwDocTemplate* doc_template) {
  std::u16string filter, default_ext;
  if (doc_template) {
    AppendFilter(filter, doc_template, &default_ext);
  } else {
    for (const auto& t : templates_) AppendFilter(filter, t.get(), nullptr);
  }
  const CKL_WideString all = FwLoadString(FW_IDS_ALLFILTER);
  filter.append(static_cast<const char16_t*>(all), all.GetLength());
  filter += u"|*.*||";
  FwApp* app = FwGetApp();
  FwFileDialog dialog(open_file, default_ext.empty() ? nullptr : default_ext.c_str(), file_name,
                      flags | OFN_HIDEREADONLY |
                          (open_file ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST),
                      filter.c_str(), app ? app->m_pMainWnd : nullptr);
  const CKL_WideString title = title_id ? FwLoadString(title_id) : CKL_WideString();
  if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return FALSE;
  file_name = dialog.GetPathName();
  return TRUE;
}

BOOL FwDocManager::SaveAllModified() {
  for (const auto& t : templates_) {
    if (!t->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void FwDocManager::CloseAllDocuments(BOOL end_session) {
  for (const auto& t : templates_) t->CloseAllDocuments(end_session);
}

int FwDocManager::GetOpenDocumentCount() const {
  int count = 0;
  for (const auto& t : templates_) {
    KL_POSITION pos = t->GetFirstDocPosition();
    while (pos) {
      t->GetNextDoc(pos);
      ++count;
    }
  }
  return count;
}
