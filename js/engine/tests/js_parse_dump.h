// Test helpers for the parser: run a parse over UTF-8 text and write the
// tree as S-expressions, one per node, from its kind and fields.
#ifndef JS_ENGINE_TESTS_JS_PARSE_DUMP_H_
#define JS_ENGINE_TESTS_JS_PARSE_DUMP_H_

#include <string>

#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_syntaxtree.h"

namespace js_parse_dump {

std::u16string Widen(const std::string& utf8);
std::string Narrow(const char16_t* text, size_t length);
std::string Narrow(const char16_t* text);
std::string Narrow(const JSString* text);

std::string Dump(const Expression* node);
std::string Dump(const TopStatement* node);
std::string DumpList(const JSPtrArray& statements);

struct ParseResult {
  bool failed = false;
  std::string tree;     // the statements, separated by spaces
  std::string message;  // the error record, when failed
  std::string sourceLine;
  int line = 0;
  int column = 0;
  int code = 0;
};

// Parses UTF-8 text as a program named "Anonymous"; the tree is written
// only when dump is set.
ParseResult Parse(const std::string& text, bool dump = true);
// The same over UTF-16 units.
ParseResult ParseUnits(const std::u16string& text, bool dump = true);

}  // namespace js_parse_dump

#endif  // JS_ENGINE_TESTS_JS_PARSE_DUMP_H_
