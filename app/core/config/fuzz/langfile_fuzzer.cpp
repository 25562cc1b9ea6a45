// libFuzzer target over language files: the input is parsed as a language
// document, as selecting a language parses its file, and then looked up
// with string, dialog (all attributes) and menu keys.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/core/config/reader_language.h"
#include "base/ckl_xmlelement.h"
#include "base/fuzz/fuzz_entry.h"

int KL_LangFileFuzzOne(const uint8_t* data, size_t size) {
  const std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(data, size));
  if (!root) return 0;
  static const char16_t* const kKeys[] = {u"100", u"0", u"1", u"128", u"&File", u"|0", u"|0|2"};
  for (const char16_t* key : kKeys) {
    Reader_LookupTranslation(root.get(), "Strings", key, {}, "text");
    for (const char16_t* sub : kKeys) {
      Reader_LookupTranslation(root.get(), "Dialogs", key, sub, "All Attrib");
      Reader_LookupTranslation(root.get(), "Menus", key, sub, "text");
    }
  }
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_LangFileFuzzOne)
