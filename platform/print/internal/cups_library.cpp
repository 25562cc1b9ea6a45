#include "platform/print/internal/cups_library.h"

#include <dlfcn.h>

namespace plat::print {
namespace cups_library_detail {

template <typename T>
bool Resolve(void* library, const char* name, T* entry) {
  *entry = reinterpret_cast<T>(dlsym(library, name));
  return *entry != nullptr;
}

bool Load(CupsLibrary* out) {
  // Kept open for the process: the destinations and jobs it gives may live
  // as long.
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  CupsLibrary c{};
  if (!(Resolve(library, "cupsAddOption", &c.cupsAddOption) &&
        Resolve(library, "cupsCancelDestJob", &c.cupsCancelDestJob) &&
        Resolve(library, "cupsCopyDestInfo", &c.cupsCopyDestInfo) &&
        Resolve(library, "cupsCreateDestJob", &c.cupsCreateDestJob) &&
        Resolve(library, "cupsEncryption", &c.cupsEncryption) &&
        Resolve(library, "cupsFindDestDefault", &c.cupsFindDestDefault) &&
        Resolve(library, "cupsFindDestSupported", &c.cupsFindDestSupported) &&
        Resolve(library, "cupsFinishDestDocument", &c.cupsFinishDestDocument) &&
        Resolve(library, "cupsFreeDestInfo", &c.cupsFreeDestInfo) &&
        Resolve(library, "cupsFreeDests", &c.cupsFreeDests) &&
        Resolve(library, "cupsFreeJobs", &c.cupsFreeJobs) &&
        Resolve(library, "cupsFreeOptions", &c.cupsFreeOptions) &&
        Resolve(library, "cupsGetDest", &c.cupsGetDest) &&
        Resolve(library, "cupsGetDestMediaByIndex", &c.cupsGetDestMediaByIndex) &&
        Resolve(library, "cupsGetDestMediaCount", &c.cupsGetDestMediaCount) &&
        Resolve(library, "cupsGetDestMediaDefault", &c.cupsGetDestMediaDefault) &&
        Resolve(library, "cupsGetDests2", &c.cupsGetDests2) &&
        Resolve(library, "cupsGetJobs2", &c.cupsGetJobs2) &&
        Resolve(library, "cupsGetOption", &c.cupsGetOption) &&
        Resolve(library, "cupsGetPPD2", &c.cupsGetPPD2) &&
        Resolve(library, "cupsLastError", &c.cupsLastError) &&
        Resolve(library, "cupsParseOptions", &c.cupsParseOptions) &&
        Resolve(library, "cupsServer", &c.cupsServer) &&
        Resolve(library, "cupsStartDestDocument", &c.cupsStartDestDocument) &&
        Resolve(library, "cupsWriteRequestData", &c.cupsWriteRequestData) &&
        Resolve(library, "httpClose", &c.httpClose) &&
        Resolve(library, "httpConnect2", &c.httpConnect2) &&
        Resolve(library, "httpSetTimeout", &c.httpSetTimeout) &&
        Resolve(library, "ippAttributeString", &c.ippAttributeString) &&
        Resolve(library, "ippGetCount", &c.ippGetCount) &&
        Resolve(library, "ippGetRange", &c.ippGetRange) &&
        Resolve(library, "ippGetResolution", &c.ippGetResolution) &&
        Resolve(library, "ippGetString", &c.ippGetString) &&
        Resolve(library, "ippPort", &c.ippPort))) {
    return false;
  }
  *out = c;
  return true;
}

}  // namespace cups_library_detail

const CupsLibrary* LoadCupsLibrary() {
  static CupsLibrary library{};
  static const bool loaded = cups_library_detail::Load(&library);
  return loaded ? &library : nullptr;
}

}  // namespace plat::print
