// Small system utilities of the application: running the program again
// (elevated or not), the administrator and 32-bit-on-64-bit checks, the
// installation of the maker's editing program, and the installation
// settings the program reads from its deployment switches.
#ifndef SHELL_STARTUP_READER_SYSUTILS_H_
#define SHELL_STARTUP_READER_SYSUTILS_H_

#include "base/ckl_widestring.h"

// 0 only when the process lacks administrator rights and user account
// control is off (the caller then does the work in its own process);
// 1 otherwise: an elevated copy was started, or the process has the
// rights already, in which case run_anyway starts the program again with
// the parameters.
int Reader_RunElevated(const CKL_WideString& parameters, int run_anyway);
// Starts the program again with the parameters; 1.
int Reader_RunSelf(const CKL_WideString& parameters);
// Whether the process runs with administrator rights.
bool Reader_IsAdmin();
// Whether the process is a 32-bit process on a 64-bit system.
bool Reader_IsWow64();
// true with the folder (or program path) of the maker's editing program
// when its installation records one; false leaves *path empty.
bool Reader_GetEditorSetupPath(CKL_WideString* path);

// Installation settings: values of the deployment switches (the built-in
// deployment document's "Installation" section, then the policy key's
// sub-key "Installation"), empty when not set.
inline constexpr const char16_t* kReaderSettingRedirectBase = u"RedirectBase";
inline constexpr const char16_t* kReaderSettingRedirectBaseChinese = u"RedirectBaseChinese";
inline constexpr const char16_t* kReaderSettingEditorUpdateKey = u"EditorUpdateKey";
inline constexpr const char16_t* kReaderSettingEditorKey = u"EditorKey";
inline constexpr const char16_t* kReaderSettingBrowserPluginDomain = u"BrowserPluginDomain";
CKL_WideString Reader_GetInstallationSetting(const char16_t* name);

// The registration as the default reader that command 2272 runs in the
// process; tests put a recorder in its place (null restores the real one).
using Reader_DefaultReaderRegistration = void (*)();
void Reader_SetDefaultReaderRegistration(Reader_DefaultReaderRegistration proc);
// Runs that registration in this process.
void Reader_RunDefaultReaderRegistration();

#endif  // SHELL_STARTUP_READER_SYSUTILS_H_
