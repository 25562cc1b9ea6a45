// Helpers of the variable text tests: building an engine and reading its
// laid-out text back through the iterator.
#ifndef PDF_INTERACTIVE_TESTS_VARTEXT_TEST_UTIL_H_
#define PDF_INTERACTIVE_TESTS_VARTEXT_TEST_UTIL_H_

#include <ostream>
#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"

inline void PrintTo(const CPDF_TextPlace& place, std::ostream* os) {
  *os << "(" << place.section << ", " << place.line << ", " << place.char_index << ")";
}

struct VarTextLine {
  CPDF_TextLineRecord record;
  std::u16string text;
  std::vector<CPDF_TextChar> chars;
};

// Every line of the text in order, read with the usual iterator loop.
inline std::vector<VarTextLine> ReadLines(CPDF_VariableText& vt) {
  std::vector<VarTextLine> lines;
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(vt.GetBeginPlace());
  auto start_line = [&]() {
    VarTextLine line;
    if (it->GetLine(line.record)) lines.push_back(line);
  };
  start_line();
  while (it->NextChar()) {
    const CPDF_TextPlace place = it->GetAt();
    CPDF_TextChar ch;
    if (it->GetChar(ch)) {
      if (lines.empty()) start_line();
      lines.back().text.push_back(ch.character);
      lines.back().chars.push_back(ch);
    } else if (place.char_index == -1) {
      start_line();
    }
  }
  return lines;
}

// The text read through the iterator, sections joined by "\n".
inline std::u16string ReadText(CPDF_VariableText& vt) {
  std::u16string text;
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(vt.GetBeginPlace());
  while (it->NextChar()) {
    const CPDF_TextPlace place = it->GetAt();
    CPDF_TextChar ch;
    if (it->GetChar(ch))
      text.push_back(ch.character);
    else if (place.line == 0 && place.char_index == -1 && place.section > 0)
      text.push_back(u'\n');
  }
  return text;
}

inline std::vector<std::u16string> LineTexts(CPDF_VariableText& vt) {
  std::vector<std::u16string> texts;
  for (const VarTextLine& line : ReadLines(vt)) texts.push_back(line.text);
  return texts;
}

inline CKL_WideStringView View(const std::u16string& text) {
  return CKL_WideStringView(text.data(), static_cast<int>(text.size()));
}

#endif  // PDF_INTERACTIVE_TESTS_VARTEXT_TEST_UTIL_H_
