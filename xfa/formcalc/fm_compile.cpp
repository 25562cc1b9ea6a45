#include "xfa/formcalc/fm_compile.h"

#include <memory>
#include <vector>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_parser.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_opcodes.h"
#include "xfa/formcalc/fm_scriptrunner.h"

bool FM_CompileScript(CFormcalc_Context* context, std::u16string_view source, std::string* listing,
                      std::u16string* errors) {
  std::u16string text(source);
  CFormcalc_ErrorSink sink;
  CFormcalc_Parser parser;
  parser.Setup(nullptr, text.c_str(), &sink);
  parser.Advance();
  std::vector<FM_StatementPtr> body;
  if (!parser.HasError()) body = parser.ParseProgram();
  bool ok = false;
  if (!parser.HasError()) {
    std::vector<std::shared_ptr<CFormcalc_FunctionDecl>> functions;
    for (const auto& statement : body) {
      if (statement->GetKind() == CFormcalc_Statement::kFunction) {
        functions.push_back(std::static_pointer_cast<CFormcalc_FunctionDecl>(statement));
      }
    }
    auto root = std::make_shared<CFormcalc_FunctionDecl>(1, u"", std::vector<std::u16string>(),
                                                         std::move(body), true);
    root->context_scope = context->GetGlobalScope();
    CFormcalc_ScopeStack scopes;
    scopes.PushScope(std::make_unique<CFormcalc_Object>());
    CFormcalc_Compile compile{&sink, &scopes};
    root->Resolve(&compile);
    if (sink.Text().empty()) root->Generate(nullptr, &compile);
    root->ReleaseBody();
    ok = sink.Text().empty() && root->code;
    if (ok && listing) {
      *listing = FM_ListCode(*root->code);
      for (const auto& function : functions) {
        *listing += "func " + FM_Utf16ToUtf8(function->name) + "\n";
        if (function->code) *listing += FM_ListCode(*function->code);
      }
    }
  }
  if (errors) *errors = sink.Text();
  return ok;
}
