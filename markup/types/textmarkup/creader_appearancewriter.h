// CReader_AppearanceWriter: writes one generated appearance stream of an
// annotation into its "AP" dictionary, reusing the stream (and its
// dictionary) that is already there, and sets the box or matrix of every
// stream of the normal, rollover and down appearances.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_APPEARANCEWRITER_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_APPEARANCEWRITER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/fwd.h"

// What one appearance write puts into the stream's dictionary.
struct CReader_AppearanceParams {
  CKL_FloatRect bbox;
  // 0: the matrix written is a translation to the box origin instead.
  int32_t use_matrix = 0;
  CKL_Matrix matrix;
  std::vector<CKL_ByteString> proc_sets{CKL_ByteString("PDF")};
  CKL_ByteString gs_name{"KELST"};
  float opacity = 1.0f;
  // Fonts are carried for other writers; text markups leave them empty.
  int32_t use_fonts = 0;
};

class CReader_AppearanceWriter {
 public:
  enum Kind : int32_t { kNormal = 0, kRollover = 1, kDown = 2 };

  // Reads "AP" and its "N", "R" and "D" entries. Borrowed: both must
  // outlive the writer, which lives for one write.
  void Open(CPDF_Dictionary* annot_dict, CPDF_Document* document);
  // Borrowed: the entry itself when it is a stream, its stream under state
  // when it is a state dictionary, else null.
  CPDF_Stream* GetStream(int32_t kind, const CKL_ByteString& state) const;
  // Writes content as the form of kind (and state); 1 when written, 0 for a
  // bad kind, no dictionary or document, or no memory.
  int32_t WriteStream(const char* content, int length, const CReader_AppearanceParams& params,
                      int32_t kind, const CKL_ByteString& state);
  // Into every stream of "N", "R" and "D".
  void SetBBox(const CKL_FloatRect& rect);
  void SetMatrix(const CKL_Matrix& matrix);

 private:
  template <typename Fn>
  void ForEachStream(Fn fn);

  CPDF_Dictionary* annot_dict_ = nullptr;
  CPDF_Document* document_ = nullptr;
  // Borrowed from "AP": null, a stream or a state dictionary.
  CPDF_Object* entries_[3] = {nullptr, nullptr, nullptr};
};

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_APPEARANCEWRITER_H_
