#include "app/chrome/chrome_host.h"

#include "app/chrome/reader_messagebox.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/reader_installed.h"

namespace chrome_host_detail {
IReader_ChromeHost* g_host = nullptr;
}  // namespace chrome_host_detail

void Reader_SetChromeHost(IReader_ChromeHost* host) { chrome_host_detail::g_host = host; }

IReader_ChromeHost* Reader_GetChromeHost() { return chrome_host_detail::g_host; }

int Reader_ChromeIsTabbedToolbarMode() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->IsTabbedToolbarMode() : 0;
}

FwWnd* Reader_ChromeGetFrameWindow() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->GetFrameWindow() : nullptr;
}

int Reader_ChromeIsInPlaceActive() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->IsInPlaceActive() : 0;
}

CReader_FileHistory* Reader_ChromeGetFileHistory() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->GetFileHistory() : nullptr;
}

int Reader_ChromeIsClassicLook() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->IsClassicLook() : 0;
}

void Reader_ChromeLocalizeDecimalSeparators(CKL_WideString& text, int reading) {
  if (chrome_host_detail::g_host)
    chrome_host_detail::g_host->LocalizeDecimalSeparators(text, reading);
}

int Reader_ChromeIsEmbedded() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->IsEmbedded() : 0;
}

CReader_AccountFields* Reader_ChromeGetAccountFields() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->GetAccountFields() : nullptr;
}

int Reader_ChromeIsFullScreen() {
  return chrome_host_detail::g_host ? chrome_host_detail::g_host->IsFullScreen() : 0;
}

using InstalledToolbarModel = Reader_Installed<IReader_ToolbarModel>;

void Reader_SetToolbarModel(IReader_ToolbarModel* model) { InstalledToolbarModel::Set(model); }

IReader_ToolbarModel* Reader_GetToolbarModel() { return InstalledToolbarModel::Get(); }

bool IReader_ToolbarModel::IsTabbedToolbarMode() { return Reader_ChromeIsTabbedToolbarMode() != 0; }

bool IReader_ToolbarModel::IsEmbedded() { return Reader_ChromeIsEmbedded() != 0; }

int IReader_ChromeHost::MessageBox(HWND owner, const CKL_WideString& text, UINT style) {
  return Reader_KitMessageBox(owner, text, CKL_WideString(), style, nullptr);
}

int Reader_ChromeMessageBox(HWND owner, const CKL_WideString& text, UINT style) {
  if (chrome_host_detail::g_host) return chrome_host_detail::g_host->MessageBox(owner, text, style);
  return Reader_KitMessageBox(owner, text, CKL_WideString(), style, nullptr);
}
