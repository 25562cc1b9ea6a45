#include "bookstore/reader_updatecheck.h"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include "app/chrome/cribbonstatusbar.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_servicequery.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_dlgupdatedownload.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/reader_servicerequest.h"
#include "platform/framework/fw_thread.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"

namespace reader_updatecheck {

const char16_t* P(const CKL_WideString& text) { return text; }

int32_t Ask(const CKL_WideString& text, uint32_t style) {
  CReader_App* app = Reader_GetApp();
  if (!app || !app->GetUIManager()) return IDCANCEL;
  return app->GetUIManager()->MessageBox(text, style, u"", nullptr, 0, nullptr);
}

bool FileExists(const CKL_WideString& path) {
  struct stat info {};
  return ::stat(std::string(path.UTF8Encode()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::mutex g_lock;
FwThread* g_thread = nullptr;  // owned; kept (leaked) when it outlives the wait
bool g_started = false;

}  // namespace reader_updatecheck

CKL_WideString Reader_UpdateDisplayName(const CKL_WideString& name, const CKL_WideString& number) {
  return name + u" V" + number;
}

void Reader_OpenUpdateFolder() {
  const CKL_WideString folder = Reader_GetUpdateFolder(true);
  const auto code = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, u"open", folder, nullptr, nullptr, SW_SHOWNORMAL));
  if (code > 32) return;
  CKL_WideString text;
  text.Format(u"启动%s失败:%s", reader_updatecheck::P(folder),
              reader_updatecheck::P(Reader_GetShellErrorText(code)));
  Reader_Log(u"%s", reader_updatecheck::P(text));
  reader_updatecheck::Ask(text + u"\n请手动启动该程序。", MB_OK);
}

CKL_WideString Reader_UpdateCheckQuery() {
  return Reader_BuildServiceQuery(kStoreActionUpdate, kStoreReturnType, u"") + u"&type=1";
}

UINT Reader_UpdateCheckThread(LPVOID param) {
  using reader_updatecheck::P;
  std::unique_ptr<CReader_UpdateCheckJob> job(static_cast<CReader_UpdateCheckJob*>(param));
  const CKL_WideString reply =
      Reader_PostRequest(Reader_GetStoreAddress(StoreAddress::Client), job->query, false);
  if (reply.IsEmpty()) {
    Reader_Log(u"%s", u"自动更新功能获取更新信息时发现异常");
    return 0;
  }
  CReader_ServiceReply parsed(reply);
  if (!parsed.IsSuccess()) {
    Reader_Log(u"自动更新功能获取更新信息时失败:%s", P(reply));
    return 0;
  }
  const CReader_ServiceReply* version = parsed.GetObject(u"version");
  if (parsed.GetInteger(u"isNew") != 1 || !version) return 0;
  const auto size = static_cast<int32_t>(version->GetLong(u"fileSize"));
  CKL_WideString url = version->GetString(u"url");
  url.Remove(u'\\');
  const CKL_WideString display =
      Reader_UpdateDisplayName(version->GetString(u"name"), version->GetString(u"no"));
  // The name comes from the reply and becomes a file name: one that could
  // name a file elsewhere offers nothing.
  if (!Reader_IsSafeInstallerName(display)) {
    Reader_Log(u"自动更新功能获取更新信息时失败:%s", P(reply));
    return 0;
  }
  const CKL_WideString installer = Reader_GetUpdateFolder(true) + display + u".exe";
  const bool present = reader_updatecheck::FileExists(installer);

  if (parsed.GetInteger(u"isCompatible") == 1) {
    // Required: refusing it closes the program all the same.
    if (reader_updatecheck::Ask(u"为保证您的正常使用，请更新至" + display, MB_OKCANCEL) == IDOK) {
      bool install = present;
      if (!present) {
        CReader_DlgUpdateDownload dialog;
        dialog.SetDownloadInfo(url, size, display);
        install = dialog.DoModal() == IDOK;
      }
      if (install) Reader_OpenUpdateFolder();
    }
    if (job->main_window) ::PostMessageW(job->main_window, WM_CLOSE, 0, 0);
    return 0;
  }
  if (reader_updatecheck::Ask(u"有新版本，是否更新？", MB_YESNO) != IDYES) return 0;
  if (present) {
    Reader_OpenUpdateFolder();
    return 0;
  }
  if (job->listener && job->status_bar) {
    job->listener->SetDownloadInfo(url, size, display);
    ::PostMessageW(job->status_bar, kStatusDownloadStart, 0, 0);
  }
  return 0;
}

void Reader_StartUpdateCheck(HWND main_window, CRibbonStatusBar* bar) {
  std::lock_guard<std::mutex> hold(reader_updatecheck::g_lock);
  if (reader_updatecheck::g_started) return;
  if (Reader_GetStoreAddress(StoreAddress::Client).IsEmpty()) return;
  auto job = std::make_unique<CReader_UpdateCheckJob>();
  job->query = Reader_UpdateCheckQuery();
  job->main_window = main_window;
  if (bar) {
    job->status_bar = bar->m_hWnd;
    job->listener = bar->ShareDownloadListener();
  }
  FwThread* thread = FwBeginThread(Reader_UpdateCheckThread, job.get(), THREAD_PRIORITY_HIGHEST, 0,
                                   CREATE_SUSPENDED);
  if (!thread) return;
  job.release();  // the thread's now
  thread->m_bAutoDelete = FALSE;
  reader_updatecheck::g_thread = thread;
  reader_updatecheck::g_started = true;
  thread->ResumeThread();
}

bool Reader_WaitForUpdateCheck(DWORD timeout_ms) {
  std::lock_guard<std::mutex> hold(reader_updatecheck::g_lock);
  FwThread* thread = reader_updatecheck::g_thread;
  if (!thread) return true;
  HANDLE handle = thread->m_hThread;
  if (handle && plat::WaitDeliveringSends(1, &handle, FALSE, timeout_ms) != WAIT_OBJECT_0)
    return false;
  delete thread;
  reader_updatecheck::g_thread = nullptr;
  return true;
}
