// pdfprobe's page-label and metadata commands (see pdfprobe.cpp): "labels"
// and "meta".
#ifndef BENCH_PDFPROBE_DOCINFO_H_
#define BENCH_PDFPROBE_DOCINFO_H_

class CPDF_Document;

// One line per page: "page N: LABEL".
int PDFProbe_Labels(CPDF_Document* document);
// The nine Info keys of the XMP packet: "KEY: VALUE", "KEY: -" when there
// is none.
int PDFProbe_Meta(CPDF_Document* document);

#endif  // BENCH_PDFPROBE_DOCINFO_H_
