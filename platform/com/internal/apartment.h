// The calling thread's apartment state, for the class registry.
#ifndef PLATFORM_COM_INTERNAL_APARTMENT_H_
#define PLATFORM_COM_INTERNAL_APARTMENT_H_

namespace plat::com_internal {

bool IsComInitialized();

}  // namespace plat::com_internal

#endif  // PLATFORM_COM_INTERNAL_APARTMENT_H_
