// The DEVNAMES block the print dialog hands to the application with the
// chosen printer: driver, device and port names after the header, each
// with its terminating zero.
#ifndef PRINT_DIALOG_READER_PRINTDEVNAMES_H_
#define PRINT_DIALOG_READER_PRINTDEVNAMES_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

// Returns an owned movable, zero-filled block; release with GlobalFree.
// Offsets count wide characters: the driver at 4, the device and the port
// after it. Null when the memory cannot be had or the names are too long
// for the record's 16-bit offsets.
HGLOBAL Print_BuildDevNames(const CKL_WideString& driver, const CKL_WideString& device,
                            const CKL_WideString& port);

#endif  // PRINT_DIALOG_READER_PRINTDEVNAMES_H_
