#include "xfa/bindings/xfa_sombindings.h"

#include "xfa/bindings/gen/xfa_bindings_base.h"
#include "xfa/bindings/gen/xfa_bindings_content.h"
#include "xfa/bindings/gen/xfa_bindings_draw.h"
#include "xfa/bindings/gen/xfa_bindings_field.h"
#include "xfa/bindings/gen/xfa_bindings_instances.h"
#include "xfa/bindings/gen/xfa_bindings_subform.h"
#include "xfa/script/xfa_somclassregistry.h"

std::span<const XFA_SOMClassDescriptor* const> XFA_GetSOMBindingGroup(int32_t group) {
  switch (group) {
    case 0:
      return XFA_GetSOMBindings_base();
    case 1:
      return XFA_GetSOMBindings_content();
    case 2:
      return XFA_GetSOMBindings_draw();
    case 3:
      return XFA_GetSOMBindings_instances();
    case 4:
      return XFA_GetSOMBindings_subform();
    case 5:
      return XFA_GetSOMBindings_field();
  }
  return {};
}

std::span<const XFA_SOMNativeRow> XFA_GetSOMNativeRowGroup(int32_t group) {
  switch (group) {
    case 0:
      return XFA_GetSOMNativeRows_base();
    case 1:
      return XFA_GetSOMNativeRows_content();
    case 2:
      return XFA_GetSOMNativeRows_draw();
    case 3:
      return XFA_GetSOMNativeRows_instances();
    case 4:
      return XFA_GetSOMNativeRows_subform();
    case 5:
      return XFA_GetSOMNativeRows_field();
  }
  return {};
}

int32_t XFA_InstallSOMBindings() {
  int32_t installed = 0;
  for (int32_t group = 0; group < XFA_SOM_BINDING_GROUPS; ++group) {
    for (const XFA_SOMClassDescriptor* cls : XFA_GetSOMBindingGroup(group)) {
      XFA_SOMClassInfo info{cls->name, cls->registerClass};
      if (XFA_InstallSOMClass(info)) ++installed;
    }
  }
  return installed;
}
