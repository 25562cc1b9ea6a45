// Print settings as one queue resolves them, and their DEVMODEW form:
// reading a caller's record over the queue's defaults, validating against
// what the queue offers, and writing the record the layer hands out with
// its private block.
#ifndef PLATFORM_PRINT_INTERNAL_DEVMODE_H_
#define PLATFORM_PRINT_INTERNAL_DEVMODE_H_

#include <string>
#include <vector>

#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"

namespace plat::print {

// A queue with the codes the layer gives its papers and trays.
struct Queue {
  std::string name;
  PrinterCaps caps;
  std::vector<QueuePaper> papers;
  std::vector<QueueBin> bins;
};
Queue MakeQueue(std::string name, PrinterCaps caps);

struct JobSettings {
  short paper = 0;    // DMPAPER code (DMPAPER_USER for a custom size)
  std::string media;  // the PWG name
  int width = 0;      // hundredths of a millimetre, portrait
  int length = 0;
  short orientation = DMORIENT_PORTRAIT;
  short copies = 1;
  bool collate = false;
  bool color = false;
  short duplex = DMDUP_SIMPLEX;
  short bin = 0;       // 0 when the queue names no trays
  std::string source;  // media-source keyword
  int x_dpi = 300;
  int y_dpi = 300;
  bool resolution_asked = false;  // a caller's record chose the resolution
  short scale = 100;
};

// The queue's defaults: its default paper and tray, IPP options over them,
// and the layer's resolution (300 dpi when offered, else the nearest).
JobSettings DefaultSettings(const Queue& q, const PrinterOptions& options);

// Applies a caller's record: the fields its dmFields names that lie within
// its dmSize, and our private block when it was made for this queue. Then
// validates. False with ERROR_INVALID_PARAMETER when dmSize is not between
// the end of dmCollate and our sizeof.
bool MergeDevmode(const Queue& q, const DEVMODEW* in, JobSettings* settings);

// Unsupported choices become the nearest supported ones, as drivers do.
void Validate(const Queue& q, JobSettings* settings);

// The size of a handed-out record: sizeof(DEVMODEW) plus the private block.
DWORD DevmodeTotalSize();
WORD DevmodePrivateSize();
// Writes DevmodeTotalSize() bytes.
void WriteDevmode(const Queue& q, const JobSettings& settings, DEVMODEW* out);
// dmFields of a record the layer hands out for the queue.
DWORD HandedOutFields(const Queue& q);

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_DEVMODE_H_
