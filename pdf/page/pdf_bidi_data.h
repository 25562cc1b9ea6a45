// Generated bidirectional data: class runs and mirror pairs of the UTF-16
// code units (see scripts/gen-bidi-table.py).
#ifndef PDF_PAGE_PDF_BIDI_DATA_H_
#define PDF_PAGE_PDF_BIDI_DATA_H_

#include <cstdint>

// Code units first..last (inclusive) share the class; units in no run are ON.
struct PDF_BidiClassRun {
  uint16_t first;
  uint16_t last;
  uint8_t bidi_class;
};

struct PDF_BidiMirrorPair {
  uint16_t c;
  uint16_t mirror;
};

extern const PDF_BidiClassRun kPDF_BidiClassRuns[];
extern const int kPDF_BidiClassRunCount;
// Sorted by code unit.
extern const PDF_BidiMirrorPair kPDF_BidiMirrorPairs[];
extern const int kPDF_BidiMirrorPairCount;

#endif  // PDF_PAGE_PDF_BIDI_DATA_H_
