// The text of a page's text objects in content order, with generated spaces
// and line breaks and, on request, the text object and item behind every
// character: a lighter text model than the text page, used by the stream
// search.
#ifndef PDF_PAGE_CPDF_PAGETEXTSTREAM_H_
#define PDF_PAGE_CPDF_PAGETEXTSTREAM_H_

#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_PageObjectList;
class CPDF_TextObject;

// What stands behind one character of the stream: the text object and the
// item index, or a null object for a generated character.
struct PDF_TextStreamRef {
  CPDF_TextObject* object = nullptr;
  KL_INT32 item = 0;
};
using PDF_TextStreamMap = std::vector<PDF_TextStreamRef>;

class CPDF_PageTextStream {
 public:
  // Borrowed: output and map (may be null) must outlive the writer.
  CPDF_PageTextStream(CKL_WideTextBuf* output, bool line_breaks, PDF_TextStreamMap* map);

  // Adds the object's text after what its relation to the previous object
  // asks for (a space, a line break, nothing; a duplicate adds nothing).
  // With stop_at_new_line, returns true without adding when the object
  // starts a new line.
  bool AddTextObject(CPDF_TextObject* object, bool stop_at_new_line);

  // -1 same object (the loose duplicate test), 0 nothing, 1 space, 2 new
  // line, 3 the object's first item (a space) overlaps the previous end.
  static int Relation(CPDF_TextObject* previous, CPDF_TextObject* object);
  // Both boxes empty, or overlapping boxes of one font size with the same
  // codes.
  static bool IsSameTextObject(CPDF_TextObject* a, CPDF_TextObject* b);

 private:
  void Write(char16_t c, CPDF_TextObject* object, KL_INT32 item);
  bool OutputEndsWith(char16_t c) const;
  void DropLast();

  CKL_WideTextBuf* output_;
  bool line_breaks_;
  PDF_TextStreamMap* map_;
  CPDF_TextObject* previous_ = nullptr;
};

// Every text object of the list in list order (form objects are not
// entered); "\r\n" between lines with line_breaks, else a space.
void PDF_BuildPageTextStream(CKL_WideTextBuf& output, CPDF_PageObjectList* objects,
                             bool line_breaks, PDF_TextStreamMap* map);
// The page's text with line breaks, the page parsed text-only.
void PDF_GetPageTextStream(CKL_WideTextBuf& output, CPDF_Document* document,
                           CPDF_Dictionary* page_dict);
// The text of the page's first line.
void PDF_GetFirstTextLine(CKL_WideString& text, CPDF_Document* document,
                          CPDF_Dictionary* page_dict);

#endif  // PDF_PAGE_CPDF_PAGETEXTSTREAM_H_
