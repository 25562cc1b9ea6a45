// Reading the XML-like lines of mutool's page trace in the peer tests.
#ifndef PDF_PAGE_CONTENT_TESTS_TRACE_TEST_UTIL_H_
#define PDF_PAGE_CONTENT_TESTS_TRACE_TEST_UTIL_H_

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace trace_test {

// The value of name="..." on a trace line; empty when it is not there.
inline std::string Attribute(const std::string& line, const std::string& name) {
  const std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(line, match, pattern) ? match[1].str() : std::string();
}

// The numbers of a space-separated attribute value, up to the first that
// does not read.
inline std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace trace_test

#endif  // PDF_PAGE_CONTENT_TESTS_TRACE_TEST_UTIL_H_
