// The document information dictionary of a document that has none: made
// indirect, made the document's Info, and referenced from the trailer the
// writer copies, so a save writes it.
#ifndef PDF_DOCUMENT_PDF_DOCINFO_H_
#define PDF_DOCUMENT_PDF_DOCINFO_H_

class CPDF_Dictionary;
class CPDF_Document;

// Borrowed: the document's Info, made when missing; null when it could not
// be made. trailer (may be null: a document built in memory, whose writer
// names Info itself) gets /Info as a reference to it.
CPDF_Dictionary* PDF_EnsureInfoDictionary(CPDF_Document* document, CPDF_Dictionary* trailer);

#endif  // PDF_DOCUMENT_PDF_DOCINFO_H_
