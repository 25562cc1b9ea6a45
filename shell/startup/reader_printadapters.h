// Printing reached from the program's shell: the command-line switches'
// file jobs and the main frame's tab jobs over the printing library's
// print jobs, installed once at start-up.
#ifndef SHELL_STARTUP_READER_PRINTADAPTERS_H_
#define SHELL_STARTUP_READER_PRINTADAPTERS_H_

#include "shell/frame/reader_tabprintjob.h"
#include "shell/startup/reader_fileprintjob.h"

// Installs the object model's, the command line's and the main frame's
// print-job factories. Never fails.
void Reader_InstallPrinting();

// The factories themselves (tests call them directly).
IReader_FilePrintJob* Reader_MakeFilePrintJob(const CKL_WideString& path, int silent,
                                              const CKL_WideString& password);
IReader_TabPrintJob* Reader_MakeTabPrintJob(CPDFView* view, int mode,
                                            const CKL_WideString& printer);

#endif  // SHELL_STARTUP_READER_PRINTADAPTERS_H_
