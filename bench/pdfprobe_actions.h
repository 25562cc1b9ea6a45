// pdfprobe's navigation and action commands (see pdfprobe.cpp): "outline",
// "links" and "actions".
#ifndef BENCH_PDFPROBE_ACTIONS_H_
#define BENCH_PDFPROBE_ACTIONS_H_

class CPDF_Document;

// One line per outline item, depth first, each item once.
int PDFProbe_Outline(CPDF_Document* document);
// One line per link of page page_number (from 1); exit status 6 when the
// page does not exist.
int PDFProbe_Links(CPDF_Document* document, long page_number);
// One line per action the document holds, with its "Next" chain.
int PDFProbe_Actions(CPDF_Document* document);

#endif  // BENCH_PDFPROBE_ACTIONS_H_
