// The print job of the command-line print switches: a file opened only to
// be printed, silently, with saved options. The printing subsystem
// installs the factory; without it no job is made and nothing prints.
#ifndef SHELL_STARTUP_READER_FILEPRINTJOB_H_
#define SHELL_STARTUP_READER_FILEPRINTJOB_H_

#include "base/ckl_widestring.h"

// The options saved under the settings section "printer".
struct Reader_FilePrintOptions {
  int zoom_mode = 0;
  double layout_scale = 1.0;
  int auto_center = 1;
  int auto_rotate = 1;
  int gray = 0;
  int collate = 1;
  int page_order = 0;
  int print_what = 1;
};

class IReader_FilePrintJob {
 public:
  virtual void SetPrinterName(const CKL_WideString& name) = 0;
  // 0: all pages.
  virtual void SetPrintRange(int kind) = 0;
  virtual void SetOptions(const Reader_FilePrintOptions& options) = 0;
  // True when the pages went to the printer.
  virtual bool Print() = 0;
  // Ends the job; the object is gone afterwards.
  virtual void Release() = 0;

 protected:
  ~IReader_FilePrintJob() = default;
};

// Opens path with password for printing. Returns an owned job (end with
// Release), or null when the document does not open (its reason already
// shown unless silent) or no factory is installed.
using Reader_FilePrintJobFactory = IReader_FilePrintJob* (*)(const CKL_WideString& path, int silent,
                                                             const CKL_WideString& password);
// Null uninstalls.
void Reader_SetFilePrintJobFactory(Reader_FilePrintJobFactory factory);
IReader_FilePrintJob* Reader_CreatePrintJobForFile(const CKL_WideString& path, int silent,
                                                   const CKL_WideString& password);

#endif  // SHELL_STARTUP_READER_FILEPRINTJOB_H_
