// Stand-ins for the generated binding classes: registered classes under
// real binding names whose engine objects carry the binding runtime's
// holder and native object, with a few members that reach the node, the
// four exec methods, the native methods of the runtime's table, the
// dynamic members of the runtime, the tree's list
// properties and a list class, and every native call recorded. They let
// the runtime be tested end to end (and xfaprobe run with
// "--classes test") before the bindings exist. Library
// xfascript_testclasses.
#ifndef XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_
#define XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_

#include <string>
#include <vector>

namespace xfa_standin {

// The binding names the stand-ins install.
inline constexpr int kStandInCount = 21;
extern const char16_t* const kStandInNames[kStandInCount];

// Installs the stand-ins (all of them, or all but "XMLData") into the
// class registry; Uninstall empties the registry and frees the native
// objects the engine did not destroy.
void Install(bool with_xml_data = true);
void Uninstall();

// Holders (and native objects) alive now.
int LiveObjects();

// The native calls since the last Clear, one line each ("construct
// XFA_SOMField total", "get rawValue price", "register XMLData 1" ...).
std::vector<std::string>& Log();
void ClearLog();

}  // namespace xfa_standin

#endif  // XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_
