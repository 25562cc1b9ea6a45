// The printer of our own that every printer list holds: it writes a job to
// a PDF or PostScript file the user names, as the desktop's own print
// dialogs always offer, so printing works on a machine whose scheduler has
// no destination or does not run.
#ifndef PLATFORM_PRINT_INTERNAL_FILE_PRINTER_H_
#define PLATFORM_PRINT_INTERNAL_FILE_PRINTER_H_

#include <memory>
#include <string>

#include "platform/print/printer_backend.h"

namespace plat::print {

// The printer's name in every list.
inline constexpr char kFilePrinterName[] = "Print to File";

bool IsFilePrinter(const std::string& name);

// Whether a job printed to `path` on the file printer is PostScript: a name
// ending in ".ps" or ".eps" (letter case ignored); every other one is PDF.
bool IsPostScriptFileName(const std::u16string& path);

// The scheduler's printers followed by the file printer, which is the
// default when it is alone; where the scheduler names no default, its first
// printer is the default. Its list never fails: with no
// scheduler answering it holds the file printer alone. Everything about
// the scheduler's printers and their jobs goes to `scheduler`.
std::shared_ptr<PrinterBackend> WithFilePrinter(std::shared_ptr<PrinterBackend> scheduler);

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_FILE_PRINTER_H_
