// uiprobe's command for the document security module:
//
//   security   the active document's security record: its kind, cipher, key
//              bytes, P, the open, permissions and owner-access flags and
//              whether each password is set (never its value), or a
//              certificate record's recipients with their permissions
//              ("recipient: NAME P printing:yes|no"); then
//              IsSecured, HasPermissionPassword and whether each of the
//              five security commands is enabled
//
// Exit code 4 without an active document.
//
//   security-policies FILE
//              the policies of a policy file as the policy store loads them:
//              for each, its name, kind, date text, cipher, key bytes,
//              metadata, then P and whether each password is set (never its
//              value), or each recipient's subject and permission
//
// Exit code 4 when the file does not load.
#ifndef BENCH_UIPROBE_SECURITY_H_
#define BENCH_UIPROBE_SECURITY_H_

#include <string>
#include <vector>

class CReader_App;

bool UiProbe_IsSecurityCommand(const std::string& word);
// False when cmd is not the command above; *rc gets the exit code.
bool UiProbe_SecurityCommand(const std::string& cmd, CReader_App* app, int* rc);

// False when cmd is not "security-policies"; *rc gets the exit code.
bool UiProbe_SecurityPoliciesCommand(const std::string& cmd, const std::vector<std::string>& words,
                                     size_t& i, CReader_App* app, int* rc);

#endif  // BENCH_UIPROBE_SECURITY_H_
