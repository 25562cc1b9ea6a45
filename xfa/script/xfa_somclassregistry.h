// The registry of binding classes: each class installs its registration
// function under its name, and XFA_RegisterSOMClasses registers every
// installed class into a runtime in the fixed order (bases first, the
// element classes, "XMLData" last).
#ifndef XFA_SCRIPT_XFA_SOMCLASSREGISTRY_H_
#define XFA_SCRIPT_XFA_SOMCLASSREGISTRY_H_

#include <array>
#include <cstdint>

class CXFA_ScriptRuntime;

// A class's registration: defines the class with its members in the runtime
// (global flag 1 for a class that describes one static object) and answers
// the class id, or -1 when the runtime refused any part of it.
using XFA_SOMRegisterFunction = int32_t (*)(CXFA_ScriptRuntime* runtime, int32_t global_flag,
                                            void* extra);

struct XFA_SOMClassInfo {
  const char16_t* name;
  XFA_SOMRegisterFunction registerClass;
};

constexpr int32_t XFA_SOM_CLASS_COUNT = 159;

// The registration order of the binding classes.
extern const std::array<const char16_t*, XFA_SOM_CLASS_COUNT> kXFA_SOMRegistrationOrder;

// Installs (or replaces) the class's registration; false for a name that is
// not one of the binding classes or a null function.
bool XFA_InstallSOMClass(const XFA_SOMClassInfo& info);
void XFA_UninstallSOMClasses();
int32_t XFA_CountInstalledSOMClasses();

// Registers every installed class in order, "XMLData" with the global flag
// 1 and the others with 0; a failing or missing class does not stop the
// others. The answer is that of "XMLData" (-1 when it is not installed).
int32_t XFA_RegisterSOMClasses(CXFA_ScriptRuntime* runtime);

#endif  // XFA_SCRIPT_XFA_SOMCLASSREGISTRY_H_
