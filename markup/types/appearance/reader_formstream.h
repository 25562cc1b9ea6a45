// The part every generated appearance of the annotation types shares:
// writing the content of one form XObject, into the stream that is there or
// into a new indirect stream, and its header entries.
#ifndef MARKUP_TYPES_APPEARANCE_READER_FORMSTREAM_H_
#define MARKUP_TYPES_APPEARANCE_READER_FORMSTREAM_H_

#include <cstdint>
#include <functional>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/fwd.h"

// The names a form header writes. One set made for all the forms of an
// update lets their name objects share the bytes instead of each spelling
// its own copy.
struct Reader_FormHeaderNames {
  CKL_ByteString xobject = "XObject";
  CKL_ByteString form = "Form";
};

// "Type" /XObject, "Subtype" /Form, "FormType" 1, "BBox", and "Matrix":
// the matrix, or with use_matrix 0 the translation to the box's origin.
void Reader_PutFormHeader(CPDF_Dictionary* dict, const CKL_FloatRect& bbox, int32_t use_matrix,
                          const CKL_Matrix& matrix);
void Reader_PutFormHeader(CPDF_Dictionary* dict, const CKL_FloatRect& bbox, int32_t use_matrix,
                          const CKL_Matrix& matrix, const Reader_FormHeaderNames& names);

// Writes length bytes of content as the data of existing (borrowed; its
// dictionary made when it has none) or, when existing is null, of a new
// stream numbered in the document's object table. fill is called on the
// stream's dictionary before the data is written. Answers 1 when written,
// with *new_objnum the new stream's number (0 when existing was written);
// 0 for bad arguments or no memory (a new stream is then not kept).
// Returns an owned direct stream holding length bytes of content, its
// dictionary passed through fill first; null for bad arguments or no
// memory. What Reader_WriteFormStream numbers as a new stream.
CPDF_Stream* Reader_MakeFormStream(const char* content, int length,
                                   const std::function<void(CPDF_Dictionary*)>& fill);

int32_t Reader_WriteFormStream(CPDF_Document* document, CPDF_Stream* existing, const char* content,
                               int length, const std::function<void(CPDF_Dictionary*)>& fill,
                               uint32_t* new_objnum);

#endif  // MARKUP_TYPES_APPEARANCE_READER_FORMSTREAM_H_
