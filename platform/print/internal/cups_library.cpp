#include "platform/print/internal/cups_library.h"

#include <dlfcn.h>

#include "base/kl_librarysymbol.h"

namespace plat::print {
namespace cups_library_detail {

bool Load(CupsLibrary* out) {
  // Kept open for the process: the destinations and jobs it gives may live
  // as long.
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  CupsLibrary c{};
  if (!(KL_ResolveSymbol(library, "cupsAddOption", &c.cupsAddOption) &&
        KL_ResolveSymbol(library, "cupsCancelDestJob", &c.cupsCancelDestJob) &&
        KL_ResolveSymbol(library, "cupsCopyDestInfo", &c.cupsCopyDestInfo) &&
        KL_ResolveSymbol(library, "cupsCreateDestJob", &c.cupsCreateDestJob) &&
        KL_ResolveSymbol(library, "cupsEncryption", &c.cupsEncryption) &&
        KL_ResolveSymbol(library, "cupsFindDestDefault", &c.cupsFindDestDefault) &&
        KL_ResolveSymbol(library, "cupsFindDestSupported", &c.cupsFindDestSupported) &&
        KL_ResolveSymbol(library, "cupsFinishDestDocument", &c.cupsFinishDestDocument) &&
        KL_ResolveSymbol(library, "cupsFreeDestInfo", &c.cupsFreeDestInfo) &&
        KL_ResolveSymbol(library, "cupsFreeDests", &c.cupsFreeDests) &&
        KL_ResolveSymbol(library, "cupsFreeJobs", &c.cupsFreeJobs) &&
        KL_ResolveSymbol(library, "cupsFreeOptions", &c.cupsFreeOptions) &&
        KL_ResolveSymbol(library, "cupsGetDest", &c.cupsGetDest) &&
        KL_ResolveSymbol(library, "cupsGetDestMediaByIndex", &c.cupsGetDestMediaByIndex) &&
        KL_ResolveSymbol(library, "cupsGetDestMediaCount", &c.cupsGetDestMediaCount) &&
        KL_ResolveSymbol(library, "cupsGetDestMediaDefault", &c.cupsGetDestMediaDefault) &&
        KL_ResolveSymbol(library, "cupsGetDests2", &c.cupsGetDests2) &&
        KL_ResolveSymbol(library, "cupsGetJobs2", &c.cupsGetJobs2) &&
        KL_ResolveSymbol(library, "cupsGetOption", &c.cupsGetOption) &&
        KL_ResolveSymbol(library, "cupsGetPPD2", &c.cupsGetPPD2) &&
        KL_ResolveSymbol(library, "cupsLastError", &c.cupsLastError) &&
        KL_ResolveSymbol(library, "cupsParseOptions", &c.cupsParseOptions) &&
        KL_ResolveSymbol(library, "cupsServer", &c.cupsServer) &&
        KL_ResolveSymbol(library, "cupsStartDestDocument", &c.cupsStartDestDocument) &&
        KL_ResolveSymbol(library, "cupsWriteRequestData", &c.cupsWriteRequestData) &&
        KL_ResolveSymbol(library, "httpClose", &c.httpClose) &&
        KL_ResolveSymbol(library, "httpConnect2", &c.httpConnect2) &&
        KL_ResolveSymbol(library, "httpSetTimeout", &c.httpSetTimeout) &&
        KL_ResolveSymbol(library, "ippAttributeString", &c.ippAttributeString) &&
        KL_ResolveSymbol(library, "ippGetCount", &c.ippGetCount) &&
        KL_ResolveSymbol(library, "ippGetRange", &c.ippGetRange) &&
        KL_ResolveSymbol(library, "ippGetResolution", &c.ippGetResolution) &&
        KL_ResolveSymbol(library, "ippGetString", &c.ippGetString) &&
        KL_ResolveSymbol(library, "ippPort", &c.ippPort))) {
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
