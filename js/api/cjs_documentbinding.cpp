#include "js/api/cjs_documentbinding.h"

#include <algorithm>
#include <vector>

namespace cjs_documentbinding_detail {
std::vector<CJS_DocumentBinding*>& Bindings() {
  static std::vector<CJS_DocumentBinding*> bindings;
  return bindings;
}
}  // namespace cjs_documentbinding_detail

CJS_DocumentBinding::CJS_DocumentBinding() {
  cjs_documentbinding_detail::Bindings().push_back(this);
}

CJS_DocumentBinding::~CJS_DocumentBinding() {
  auto& bindings = cjs_documentbinding_detail::Bindings();
  bindings.erase(std::remove(bindings.begin(), bindings.end(), this), bindings.end());
}

void JSApi_DropDocumentBindings(CReader_Document* document) {
  if (!document) return;
  // Dropping a binding may release other bound objects (a Field lets go of
  // its Document object), so the walk is over a copy and checks each entry
  // is still registered.
  const std::vector<CJS_DocumentBinding*> snapshot = cjs_documentbinding_detail::Bindings();
  for (CJS_DocumentBinding* binding : snapshot) {
    const auto& live = cjs_documentbinding_detail::Bindings();
    if (std::find(live.begin(), live.end(), binding) == live.end()) continue;
    if (binding->GetBoundDocument() == document) binding->DropDocumentBinding();
  }
}
