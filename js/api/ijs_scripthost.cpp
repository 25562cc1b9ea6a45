#include "js/api/ijs_scripthost.h"

#include <algorithm>
#include <string_view>

#include "js/api/cjs_alertdlg.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_responsedlg.h"
#include "js/api/jsmodule_resources.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win.h"

namespace {

// The owner of a script dialog: the page view's window, else the main frame.
HWND ScriptDialogOwner(IJS_ScriptHost& host, CReader_PageView* page_view) {
  HWND owner = page_view ? host.GetPageViewWindow(page_view) : nullptr;
  return owner ? owner : host.GetMainFrameWnd();
}

}  // namespace

CKL_WideString IJS_ScriptHost::LoadModuleString(uint32_t id) {
  std::u16string_view text = JSModuleResources().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

std::vector<uint8_t> IJS_ScriptHost::GetGlobalStoreKey() {
  std::span<const uint8_t> key = CJS_GlobalStore::DefaultKey();
  return {key.begin(), key.end()};
}

int32_t IJS_ScriptHost::ShowAlertDialog(CReader_PageView* page_view, const CKL_WideString& message,
                                        const CKL_WideString& title, int32_t button_set,
                                        int32_t icon) {
  CJS_AlertDlg dialog(this, page_view);
  dialog.SetMessage(message);
  dialog.SetTitle(title);
  dialog.SetButtonSet(button_set);
  dialog.SetIcon(icon);
  return dialog.Run(ScriptDialogOwner(*this, page_view));
}

uint32_t IJS_ScriptHost::GetThemeBackgroundColor(HWND window) { return GetSysColor(COLOR_BTNFACE); }

void IJS_ScriptHost::PageViewScreenToClient(CReader_PageView* page_view, int32_t& x, int32_t& y) {
  HWND window = GetPageViewWindow(page_view);
  if (!window) return;
  POINT point{x, y};
  ScreenToClient(window, &point);
  x = point.x;
  y = point.y;
}

bool IJS_ScriptHost::ShowResponseDialog(CReader_PageView* page_view, const CKL_WideString& question,
                                        const CKL_WideString& title,
                                        const CKL_WideString& default_answer,
                                        const CKL_WideString& label, bool password,
                                        CKL_WideString& answer) {
  CJS_ResponseDlg dialog(this, page_view);
  dialog.SetTitle(title);
  dialog.SetDefault(default_answer);
  dialog.SetLabel(label);
  dialog.SetQuestion(question);
  dialog.SetPassword(password);
  if (dialog.Run(ScriptDialogOwner(*this, page_view)) != IDOK) return false;
  answer = dialog.GetAnswer();
  return true;
}

uint32_t IJS_ScriptHost::TrackPopupMenu(HMENU menu, int32_t x, int32_t y) {
  HWND owner = GetMainFrameWnd();
  if (!owner) return 0;
  return static_cast<uint32_t>(::TrackPopupMenu(menu, TPM_RETURNCMD, x, y - 2, 0, owner, nullptr));
}

bool IJS_ScriptHost::BrowseForDocument(bool save, const CKL_WideString& initial_name,
                                       CKL_WideString& chosen_path) {
  constexpr int kFileRoom = 256;
  constexpr int kTitleRoom = 100;
  char16_t file[kFileRoom] = {};
  char16_t file_title[kTitleRoom] = {};
  std::copy_n(static_cast<const char16_t*>(initial_name),
              std::min(initial_name.GetLength(), kFileRoom - 1), file);
  // One filter, its description and pattern each ended by a zero, and the
  // list ended by another.
  static constexpr char16_t kFilter[] = u"Adobe Pdf Files\0*.pdf\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetMainFrameWnd();
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = kFileRoom;
  dialog.lpstrFileTitle = file_title;
  dialog.nMaxFileTitle = kTitleRoom;
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  dialog.lpstrDefExt = u"pdf";
  if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
  chosen_path = CKL_WideString(file);
  return true;
}
