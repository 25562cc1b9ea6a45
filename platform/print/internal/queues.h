// The queues as the print calls see them through the current backend.
#ifndef PLATFORM_PRINT_INTERNAL_QUEUES_H_
#define PLATFORM_PRINT_INTERNAL_QUEUES_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/print/internal/devmode.h"
#include "platform/print/printer_backend.h"
#include "platform/system/win_types.h"

namespace plat::print {

// The current backend, after InitPrinting.
std::shared_ptr<PrinterBackend> Backend();
// The scheduler's list, or false with ERROR_SERVICE_NOT_ACTIVE.
bool List(std::vector<PrinterFacts>* out);
// One destination's facts; false with ERROR_INVALID_PRINTER_NAME when
// there is none of that name.
bool Find(const std::string& name, PrinterFacts* facts);
bool LoadQueue(const std::string& name, Queue* q);
JobSettings QueueDefaults(const Queue& q);
// What a dialog starts from for a printer: the user's own settings over
// the queue's, or the queue's when the user has none (GetPrinterW 9, else 8).
JobSettings StartSettings(const Queue& q);
// The printer properties dialog over one queue's settings, owned by
// `owner`: IDOK with the settings changed, or IDCANCEL with them untouched.
INT_PTR RunPropertiesDialog(HWND owner, const Queue& q, JobSettings* settings);
// The queue name of a printer handle; false (ERROR_INVALID_HANDLE) for a
// bad handle.
bool PrinterNameOf(HANDLE printer, std::u16string* name);
// The print-to-file prompt: the path typed, or false with ERROR_CANCELLED.
bool AskForFile(std::u16string* path);
// The same prompt shown by `thread` (the one that made the DC) when that
// is not the calling one, the caller waiting for its answer.
bool AskForFileOn(DWORD thread, std::u16string* path);
// Makes CreateDCW of a printer come here.
void InstallPrinterDcProvider();

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_QUEUES_H_
