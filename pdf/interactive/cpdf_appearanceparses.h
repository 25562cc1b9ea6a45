// The parsed appearance forms of one annotation list, kept so that streams
// of equal content are parsed once. A page of notes made alike carries one
// content in thousands of streams of their own; parsing each again was most
// of what drawing such a page first cost. Each form still reads its own
// stream: the list only hands it clones of the objects a parse of an equal
// stream gave, and only for streams whose parse holds nothing of the stream
// itself (paths drawn with device colours and plain graphics-state values,
// every resource a direct value).
#ifndef PDF_INTERACTIVE_CPDF_APPEARANCEPARSES_H_
#define PDF_INTERACTIVE_CPDF_APPEARANCEPARSES_H_

#include <memory>
#include <vector>

#include "pdf/document/fwd.h"

class CPDF_FormXObject;

class CPDF_AppearanceParses {
 public:
  CPDF_AppearanceParses();
  ~CPDF_AppearanceParses();
  CPDF_AppearanceParses(const CPDF_AppearanceParses&) = delete;
  CPDF_AppearanceParses& operator=(const CPDF_AppearanceParses&) = delete;

  // Parses the unparsed form as CPDF_FormXObject::ParseAll with no states,
  // matrix, Type 3 record or flags does: from the objects of a kept parse
  // of an equal stream when there is one, else by parsing its content (and
  // keeping that parse when its stream may be shared). Never fails; a form
  // already parsing or parsed is left alone.
  void Parse(CPDF_FormXObject* form);

  // The most parses kept; the oldest gives way.
  static constexpr size_t kKept = 8;

 private:
  struct Kept;
  std::vector<std::unique_ptr<Kept>> kept_;
  size_t next_ = 0;
};

#endif  // PDF_INTERACTIVE_CPDF_APPEARANCEPARSES_H_
