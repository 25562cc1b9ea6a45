#include "dialogs/cpdf_dlgplugininfo.h"

#include <ctime>
#include <vector>

#include "app/objects/application/creader_pluginloader.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_time.h"
#include "platform/win/win_window.h"

namespace cpdf_dlgplugininfo {

// The text after the last folder separator ("\" or "/").
CKL_WideString FileNameOf(const CKL_WideString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == u'\\' || path[i] == u'/') start = i + 1;
  return path.Mid(start);
}

}  // namespace cpdf_dlgplugininfo

CPDF_DlgPluginInfo::CPDF_DlgPluginInfo(const std::vector<CReader_PluginRecord*>& plugins,
                                       FwWnd* parent)
    : FwDialog(kTemplateId, parent) {
  for (CReader_PluginRecord* record : plugins)
    if (record) plugins_.push_back(record);
}

CKL_WideString CPDF_DlgPluginInfo::EntryText(const CReader_PluginRecord& record) {
  if (!record.name.IsEmpty())
    return CKL_WideString::FromLocal(static_cast<const char*>(record.name),
                                     record.name.GetLength());
  CKL_WideString file = cpdf_dlgplugininfo::FileNameOf(record.module_path);
  int dot = -1;
  for (int i = 0; i < file.GetLength(); ++i)
    if (file[i] == u'.') dot = i;
  return dot >= 0 ? file.Left(dot) : file;
}

CKL_WideString CPDF_DlgPluginInfo::VersionText(const CKL_WideString& module_path) {
  const char16_t* path = static_cast<const char16_t*>(module_path);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  CKL_WideString text;
  if (size == 0) return text;
  // The fixed file information sits in the first 256 bytes.
  std::vector<uint8_t> block(256);
  if (!GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data())) return text;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), u"\\", &value, &length) || !value ||
      length < sizeof(VS_FIXEDFILEINFO))
    return text;
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
  text.Format(u"%d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
              HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  return text;
}

CKL_WideString CPDF_DlgPluginInfo::DateText(const CKL_WideString& module_path) {
  CKL_WideString text;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(static_cast<const char16_t*>(module_path), GetFileExInfoStandard,
                            &data))
    return text;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  plat::UnixFromFileTime(data.ftCreationTime, &seconds, &nanoseconds);
  const time_t instant = static_cast<time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&instant, &local)) return text;
  char buffer[64] = {};
  std::strftime(buffer, sizeof(buffer), "%Y/%m/%d %H:%M:%S", &local);
  return CKL_WideString::FromUTF8(buffer);
}

CPDF_PluginDetails CPDF_DlgPluginInfo::GetDetails(const CReader_PluginRecord& record) {
  CPDF_PluginDetails details;
  details.name = cpdf_dlgplugininfo::FileNameOf(record.module_path);
  details.loaded = record.main_called == 1 ? CKL_WideString(u"Yes") : CKL_WideString(u"No");
  details.description.Format(u"This is %s", static_cast<const char16_t*>(details.name));
  details.version = VersionText(record.module_path);
  details.date = DateText(record.module_path);
  return details;
}

void CPDF_DlgPluginInfo::ShowDetails(int index) {
  if (index < 0 || index >= static_cast<int>(plugins_.size())) return;
  const CPDF_PluginDetails details = GetDetails(*plugins_[index]);
  SetDlgItemText(kNameText, details.name);
  SetDlgItemText(kLoadText, details.loaded);
  SetDlgItemText(kVersionText, details.version);
  SetDlgItemText(kDateText, details.date);
  SetDlgItemText(kDescriptionEdit, details.description);
}

BOOL CPDF_DlgPluginInfo::OnInitDialog() {
  // Neither translated nor themed.
  FwDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, kList);
  if (list) list_.SubclassWindow(list);
  for (CReader_PluginRecord* record : plugins_) {
    const CKL_WideString text = EntryText(*record);
    ::SendMessageW(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
  ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  ShowDetails(0);
  return TRUE;
}

BOOL CPDF_DlgPluginInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_SELCHANGE) {
    ShowDetails(static_cast<int>(::SendDlgItemMessageW(m_hWnd, kList, LB_GETCURSEL, 0, 0)));
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}
