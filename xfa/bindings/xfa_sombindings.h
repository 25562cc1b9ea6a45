// The binding classes of XFA scripts: installs every generated class into
// the scripting runtime's class registry, so that XFA_RegisterSOMClasses
// defines them in each runtime a document makes.
#ifndef XFA_BINDINGS_XFA_SOMBINDINGS_H_
#define XFA_BINDINGS_XFA_SOMBINDINGS_H_

#include <cstdint>
#include <span>

struct XFA_SOMClassDescriptor;
struct XFA_SOMNativeRow;

// Installs every class of every group; the number installed.
int32_t XFA_InstallSOMBindings();

// Every generated class, the groups in order (base first).
std::span<const XFA_SOMClassDescriptor* const> XFA_GetSOMBindingGroup(int32_t group);
// The members of the group whose rows say native.
std::span<const XFA_SOMNativeRow> XFA_GetSOMNativeRowGroup(int32_t group);
constexpr int32_t XFA_SOM_BINDING_GROUPS = 6;

#endif  // XFA_BINDINGS_XFA_SOMBINDINGS_H_
