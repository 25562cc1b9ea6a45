// CReader_APWriter: writes the form XObjects of one appearance update of
// an annotation into its "AP" dictionary, with the resources the icon
// appearances need (the procedure sets and one opacity graphics state).
#ifndef MARKUP_TYPES_ICONS_CREADER_APWRITER_H_
#define MARKUP_TYPES_ICONS_CREADER_APWRITER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "markup/types/appearance/reader_formstream.h"
#include "pdf/document/fwd.h"

// What the form XObject writer puts into a stream's dictionary.
struct CReader_FormXObjectParams {
  float opacity = 1.0f;
  CKL_ByteString gs_name;
  CKL_ByteString icon_name;  // carried, not written
  std::vector<CKL_ByteString> proc_sets;
  CKL_FloatRect box;
  CKL_Matrix matrix;
  // 0: the matrix written is a translation to the box origin instead.
  int32_t use_matrix = 1;
};

// The names every form of an update writes, made once per writer.
struct CReader_APWriterNames {
  Reader_FormHeaderNames header;
  CKL_ByteString ext_gstate = "ExtGState";
};

class CReader_APWriter {
 public:
  enum Entry : int32_t { kNormal = 0, kRollover = 1, kDown = 2 };

  // Borrowed: both must outlive the writer, which lives for one update.
  CReader_APWriter(CPDF_Dictionary* annot_dict, CPDF_Document* document);

  // Writes content as the form XObject of entry (and of state when not
  // empty): into the stream this writer wrote there before, else into a new
  // indirect stream linked by SetEntry. Answers 1 when written, 0 when not
  // (a bad entry, no document, memory, or SetEntry refusing).
  int32_t WriteFormXObject(const char* content, int length, const CReader_FormXObjectParams& params,
                           int32_t entry, const CKL_ByteString& state);
  // Numbers the form XObject that maker will make when first needed
  // (CPDF_IndirectObjectTable::AddDeferredObject) and links it under entry
  // of "AP" as SetEntry would. Only for an entry this writer has not
  // written; the writer keeps no stream for it. Answers 1 when linked, 0
  // when not (the maker is deleted).
  int32_t WriteDeferredFormXObject(IPDF_DeferredObject* maker, int32_t entry);
  // Returns an owned direct stream holding content with the dictionary
  // WriteFormXObject gives a new form; null when memory runs out.
  static CPDF_Stream* MakeFormXObject(const CKL_ByteString& content,
                                      const CReader_FormXObjectParams& params,
                                      const CReader_APWriterNames& names);
  // Borrowed: the stream this writer wrote for entry and state, or null.
  CPDF_Stream* FindStream(int32_t entry, const CKL_ByteString& state) const;
  // Links stream objnum of the document under entry (and state) of "AP".
  // 0, writing nothing, when objnum is no stream of the document or when
  // the entry holds a state dictionary and state is empty.
  int32_t SetEntry(uint32_t objnum, int32_t entry, const CKL_ByteString& state);

 private:
  // SetEntry's linking of objnum, whose stream is object (null while it is
  // deferred: nothing is then kept for FindStream).
  int32_t Link(uint32_t objnum, CPDF_Object* object, int32_t entry, const CKL_ByteString& state);

  CPDF_Dictionary* annot_dict_;
  CPDF_Document* document_;
  // What this writer put under "N", "R" and "D": null, a stream or a state
  // dictionary (borrowed from the annotation dictionary).
  CPDF_Object* written_[3] = {nullptr, nullptr, nullptr};
  // The names the streams this writer fills share; made by the first one,
  // as a writer of deferred streams only (a note's load) fills none.
  const CReader_APWriterNames& Names();
  std::optional<CReader_APWriterNames> names_;
};

#endif  // MARKUP_TYPES_ICONS_CREADER_APWRITER_H_
