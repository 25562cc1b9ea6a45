// The printer backend over the CUPS scheduler (cupsServer(): CUPS_SERVER,
// the client configuration or the local socket).
#ifndef PLATFORM_PRINT_INTERNAL_CUPS_BACKEND_H_
#define PLATFORM_PRINT_INTERNAL_CUPS_BACKEND_H_

#include <memory>

#include "platform/print/printer_backend.h"

namespace plat::print {

// Null when this build has no scheduler library.
std::shared_ptr<PrinterBackend> MakeCupsBackend();

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_CUPS_BACKEND_H_
