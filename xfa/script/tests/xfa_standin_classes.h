// Stand-ins for the generated binding classes: a few registered classes
// under real binding names whose members reach script nodes through the
// script context, with every native call recorded. They let the runtime,
// the provider and the context be tested end to end before the bindings
// exist.
#ifndef XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_
#define XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_

#include <string>
#include <vector>

namespace xfa_standin {

// The binding names the stand-ins install.
extern const char16_t* const kStandInNames[9];

// Installs the stand-ins (all of them, or all but "XMLData") into the
// class registry; Uninstall empties the registry and frees what the
// native objects held.
void Install(bool with_xml_data = true);
void Uninstall();

// The native calls since the last Clear, one line each ("construct
// XFA_SOMField total", "get rawValue price", "register XMLData 1" ...).
std::vector<std::string>& Log();
void ClearLog();

}  // namespace xfa_standin

#endif  // XFA_SCRIPT_TESTS_XFA_STANDIN_CLASSES_H_
