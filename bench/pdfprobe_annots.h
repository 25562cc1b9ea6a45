// pdfprobe's "annots" command (see pdfprobe.cpp).
#ifndef BENCH_PDFPROBE_ANNOTS_H_
#define BENCH_PDFPROBE_ANNOTS_H_

class CPDF_Document;

// Loads the annotation list of page page_number (from 1) as a page view
// does and prints one line per annotation in list order:
// "annot I: subtype S flags F rect L B R T appearance yes|no" (S "-" when
// empty, the rectangle normalised, numbers as the base library's float
// text, appearance: a normal-mode stream exists). 6 for a page that does
// not exist.
int PDFProbe_Annots(CPDF_Document* document, long page_number);

#endif  // BENCH_PDFPROBE_ANNOTS_H_
