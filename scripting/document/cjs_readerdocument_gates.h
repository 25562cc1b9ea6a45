// The first checks the Document members share. Each gives the member's
// answer when the member ends there and no answer when it goes on:
//   if (const std::optional<bool> answer = ReadingGate(document, key))
//     return *answer;
#ifndef SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_GATES_H_
#define SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_GATES_H_

#include <optional>

#include "app/objects/document/creader_document.h"
#include "js/api/cjs_framework.h"

namespace cjs_readerdocument_gates {

// Refused (false) without a document; done (true) without effect in safe
// reading mode.
inline std::optional<bool> ReadingGate(const CReader_Document* document, CJS_ContextKey* key) {
  if (!document) return false;
  if (JSApi_InSecureReadingMode(key)) return true;
  return std::nullopt;
}

// The checks of every page editing member: as ReadingGate, and refused on
// a dynamic XFA document too.
inline std::optional<bool> EditGate(CReader_Document* document, CJS_ContextKey* key) {
  if (document && document->GetXFAKind() == 1) return false;
  return ReadingGate(document, key);
}

}  // namespace cjs_readerdocument_gates

#endif  // SCRIPTING_DOCUMENT_CJS_READERDOCUMENT_GATES_H_
