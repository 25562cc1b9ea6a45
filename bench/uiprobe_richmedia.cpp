#include "bench/uiprobe_richmedia.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmediaannothandler.h"
#include "media/richmedia/creader_richmediamodule.h"
#include "media/richmedia/creader_richmediaplayerdlg.h"
#include "media/richmedia/creader_richmediaviewhandler.h"
#include "media/richmedia/cshockwaveflash.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/shell/shell_api.h"
#include "platform/win/win_window.h"

bool UiProbe_IsRichMediaCommand(const std::string& word) { return word == "richmedia"; }

bool UiProbe_RichMediaCommand(const std::string& cmd, CReader_App* app, HWND main, int* rc) {
  if (cmd != "richmedia") return false;
  CReader_RichMediaModule* module = RichMedia_FindModule(app);
  CReader_RichMediaAnnotHandler* handler = module ? module->GetHandler() : nullptr;
  CReader_RichMediaViewHandler* view = handler ? handler->GetViewHandler() : nullptr;
  if (!view) {
    *rc = 4;
    return true;
  }
  RECT frame{};
  GetWindowRect(main, &frame);
  for (const auto& entry : view->GetEntries()) {
    CKL_ByteString nm;
    if (CPDF_Dictionary* dict = entry->annot ? entry->annot->GetAnnotDict() : nullptr)
      nm = dict->GetString("NM");
    HWND window = entry->flash ? entry->flash->m_hWnd : nullptr;
    const bool live = window && IsWindow(window);
    RECT rect{};
    if (live) {
      GetWindowRect(window, &rect);
      OffsetRect(&rect, -frame.left, -frame.top);
    }
    const char* kind = "embedded";
    if (!entry->embedded)
      kind =
          entry->dialog && entry->dialog->GetMode() == CReader_RichMediaPlayerDlg::kModeFullScreen
              ? "fullscreen"
              : "windowed";
    struct stat info {};
    const bool folder = lstat(entry->folder.c_str(), &info) == 0;
    std::printf("player %s %s %s %ld %ld %ld %ld %s", static_cast<const char*>(nm), kind,
                live ? "live" : "gone", static_cast<long>(rect.left), static_cast<long>(rect.top),
                static_cast<long>(rect.right), static_cast<long>(rect.bottom),
                folder ? "present" : "gone");
    if (!entry->embedded && entry->dialog && entry->dialog->m_hWnd) {
      HWND host = entry->dialog->m_hWnd;
      const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
      const LONG_PTR ex_style = GetWindowLongPtrW(host, GWL_EXSTYLE);
      std::printf(" caption %d topmost %d", (style & WS_CAPTION) == WS_CAPTION ? 1 : 0,
                  (ex_style & WS_EX_TOPMOST) ? 1 : 0);
    }
    std::printf("\n");
  }
  HCURSOR hand = view->GetHandCursor();
  std::printf("hand: %d\n", hand && GetCursor() == hand ? 1 : 0);
  HWND tip = view->GetTooltip();
  std::printf("tip: %d\n", tip && IsWindow(tip) && IsWindowVisible(tip) ? 1 : 0);
  std::printf("fullscreen: %d\n", module->GetFullScreen());
  // The asset folders standing in the private temporary folder.
  WCHAR temp[MAX_PATH + 1] = {};
  int folders = 0;
  if (GetTempPathW(MAX_PATH, temp)) {
    std::error_code error;
    const std::string root(CKL_WideString(temp).UTF8Encode());
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
      folders += it->is_directory(error) && !it->is_symlink(error);
  }
  std::printf("folders: %d\n", folders);
  return true;
}
