// The run after a crash ("-crashreport REPORT MODULE"): the dialog that
// tells where the report is, and the record of a crashed plug-in, both in a
// process of their own, away from the signal handler of the faulting one.
#include "shell/startup/creader_crashreport.h"

#include "app/objects/application/creader_pluginloader.h"
#include "dialogs/creader_dlgcrashreport.h"
#include "shell/startup/reader_redirecturl.h"

namespace crashreport_run {

// The folder part of a path, without its last separator.
CKL_WideString FolderOf(const CKL_WideString& path) {
  int at = -1;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == u'/' || path[i] == u'\\') at = i;
  return at <= 0 ? path.Left(at + 1) : path.Left(at);
}

CKL_WideString FileNameOf(const CKL_WideString& path) {
  int at = -1;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == u'/' || path[i] == u'\\') at = i;
  return path.Mid(at + 1);
}

}  // namespace crashreport_run

bool Reader_RunCrashReportSwitch(const std::vector<std::u16string>& arguments) {
  using namespace crashreport_run;
  if (arguments.size() < 2 || arguments[1] != kReaderCrashReportSwitch) return false;
  const CKL_WideString report = arguments.size() > 2 ? arguments[2].c_str() : u"";
  const CKL_WideString module = arguments.size() > 3 ? arguments[3].c_str() : u"";
  CReader_DlgCrashReport dialog(FolderOf(report), Reader_BuildRedirectURL(u"crash"));
  dialog.DoModal();
  // The loader writes only names that end with the plug-in extension.
  CReader_PluginLoader::RecordCrashedAddin(FileNameOf(module), module);
  return true;
}
