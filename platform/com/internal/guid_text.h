// Reading braced identifier text, shared by the identifier calls.
#ifndef PLATFORM_COM_INTERNAL_GUID_TEXT_H_
#define PLATFORM_COM_INTERNAL_GUID_TEXT_H_

#include "platform/com/com_base.h"

namespace plat::com_internal {

// Exactly "{8-4-4-4-12}" hexadecimal digits of either case.
bool ParseGuid(const OLECHAR* text, GUID* out);

}  // namespace plat::com_internal

#endif  // PLATFORM_COM_INTERNAL_GUID_TEXT_H_
