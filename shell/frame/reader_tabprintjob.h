// The print job of a document tab printed with the saved options: the
// printing subsystem installs the factory; without it no job is made and
// the tab is not printed.
#ifndef SHELL_FRAME_READER_TABPRINTJOB_H_
#define SHELL_FRAME_READER_TABPRINTJOB_H_

#include "base/ckl_widestring.h"

class CPDFView;

// The options saved under the settings section "printer".
struct Reader_TabPrintOptions {
  int zoom_mode = 0;
  float layout_scale = 1.0f;
  int auto_center = 1;
  int gray = 0;
  int collate = 1;
  int page_order = 0;
  int print_what = 1;
  // Pages per sheet across and down; 0 when not saved.
  int pages_across = 0;
  int pages_down = 0;
};

class IReader_TabPrintJob {
 public:
  // 0: all pages.
  virtual void SetPrintRange(int kind) = 0;
  virtual void SetOptions(const Reader_TabPrintOptions& options) = 0;
  virtual void Print() = 0;
  // Ends the job; the object is gone afterwards.
  virtual void Release() = 0;

 protected:
  ~IReader_TabPrintJob() = default;
};

// A job for the view's document on the named printer (empty: the default
// printer) in mode (1: without the print dialog). Returns an owned job (end
// with Release), or null.
using Reader_TabPrintJobFactory = IReader_TabPrintJob* (*)(CPDFView* view, int mode,
                                                           const CKL_WideString& printer);
// Null uninstalls.
void Reader_SetTabPrintJobFactory(Reader_TabPrintJobFactory factory);
IReader_TabPrintJob* Reader_CreateTabPrintJob(CPDFView* view, int mode,
                                              const CKL_WideString& printer);

// The options as the settings section "printer" holds them; missing
// values keep the defaults, each integer is the number the text starts
// with.
class CReader_SettingsStore;
Reader_TabPrintOptions Reader_ReadTabPrintOptions(CReader_SettingsStore* store);

#endif  // SHELL_FRAME_READER_TABPRINTJOB_H_
