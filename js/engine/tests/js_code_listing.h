// The listing of a compiled code block in a form the compiler tests compare
// against: one line per instruction, squeezed and with pointers masked.
#ifndef JS_ENGINE_TESTS_JS_CODE_LISTING_H_
#define JS_ENGINE_TESTS_JS_CODE_LISTING_H_

#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_ircode.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_syntaxtree.h"

namespace js_code_listing {

// The listing of one code block with the "%2d(%d):" prefixes, tabs and
// repeated spaces removed, instructions separated by "; ", object pointers
// masked.
inline std::string CodeListing(const FunctionDefinition* f) {
  JSOutBuffer out;
  EXPECT_TRUE(JSCodeBlock_List(static_cast<const JSCodeBlock*>(f->code), &out));
  std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
  std::string result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end + 1;
    line = line.substr(line.find(':') + 2);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.find("IRobject") != std::string::npos)
      line = line.substr(0, line.find(',') + 1) + " <object>";
    std::string squeezed;
    for (char c : line)
      if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
    if (!result.empty()) result += "; ";
    result += squeezed;
  }
  return result;
}

}  // namespace js_code_listing

#endif  // JS_ENGINE_TESTS_JS_CODE_LISTING_H_
