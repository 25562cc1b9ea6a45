#ifndef PLATFORM_COM_INTERNAL_SHELL_LINK_CLASS_H_
#define PLATFORM_COM_INTERNAL_SHELL_LINK_CLASS_H_

#include "platform/com/com_base.h"

namespace plat::com_detail {

// The class table's maker of shell link objects.
HRESULT CreateShellLink(REFIID riid, void** out);

}  // namespace plat::com_detail

#endif  // PLATFORM_COM_INTERNAL_SHELL_LINK_CLASS_H_
