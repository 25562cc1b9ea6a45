// libFuzzer target over the XML reader: the input is an XML document read
// from memory (trailing white space kept when the input's size is odd).
// The tree is walked (names, namespaces, attributes, texts), written out,
// and the written text read again.
// The seed corpus is base/tests/data/xml_seeds; the test suite replays it
// on every build through KL_XmlFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"

namespace xml_fuzzer_detail {

void Walk(const CKL_XMLElement* element) {
  (void)element->GetTagName(true);
  (void)element->GetNamespace(true);
  (void)element->GetNamespaceURI(CKL_ByteStringView(""));
  CKL_ByteString space, name;
  CKL_WideString value;
  for (KL_INT32 i = 0; element->GetAttrByIndex(i, space, name, value); ++i) {
    int number = 0;
    (void)element->GetAttrInteger(CKL_ByteStringView(name), number);
  }
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    if (element->GetChildType(i) == CKL_XMLElement::Content) {
      (void)element->GetContent(i);
    } else if (const CKL_XMLElement* child = element->GetElement(i)) {
      (void)element->FindElement(child);
      Walk(child);
    }
  }
}

}  // namespace xml_fuzzer_detail

int KL_XmlFuzzOne(const uint8_t* data, size_t size) {
  using namespace xml_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  size_t parsed = 0;
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(data, size, size & 1, &parsed));
  if (parsed > size) __builtin_trap();
  if (!root) return 0;
  Walk(root.get());
  const CKL_ByteString text = root->OutputStream();
  std::unique_ptr<CKL_XMLElement> again(CKL_XMLElement::Parse(
      static_cast<const char*>(text), static_cast<size_t>(text.GetLength()), size & 1));
  if (again) Walk(again.get());
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XmlFuzzOne(data, size);
}
#endif
