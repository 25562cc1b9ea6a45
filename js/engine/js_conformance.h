// The conformance runner: a directory of test scripts, each opened by a
// "/*--- ... ---*/" block (description, includes: [...], flags: [...],
// negative: {phase: parse|runtime, type: ...}), run through the embedding
// interface in a fresh runtime each, after the harness files (harness/
// assert.js and harness/sta.js, then the test's includes) unless the test
// is flagged raw. A test fails by throwing. Results are held against a list
// of known failures, so an unexpected failure and an unexpected pass are
// both reported. Also the UTF-8 script-file reading that jsrun shares.
//
// The caller starts the engine on the calling thread (JSEngine_Initialize).
#ifndef JS_ENGINE_JS_CONFORMANCE_H_
#define JS_ENGINE_JS_CONFORMANCE_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 to UTF-16 (a leading byte-order mark skipped; malformed bytes
// become U+FFFD) and back (unpaired surrogates become U+FFFD).
std::u16string JSScriptText_FromUtf8(std::string_view text);
std::string JSScriptText_ToUtf8(std::u16string_view text);

struct JSConformanceTest {
  std::string path;  // relative to the directory, with "/"
  std::vector<std::string> includes;
  std::vector<std::string> flags;
  std::string negativePhase;  // "", "parse" or "runtime"
  std::string negativeType;
};

// Reads the metadata block of a test's text.
JSConformanceTest JSConformance_ParseMetadata(const std::string& path, std::string_view text);

struct JSConformanceReport {
  int passed = 0;
  int failed = 0;  // expected failures included
  int skipped = 0;
  // "path: message" for every failure that is not listed, and the listed
  // tests that passed (or do not exist).
  std::vector<std::string> unexpectedFailures;
  std::vector<std::string> unexpectedPasses;
  bool Clean() const { return unexpectedFailures.empty() && unexpectedPasses.empty(); }
};

// Known failures: "path  # reason" per line; blank lines and lines starting
// with "#" are skipped. False when the file cannot be read.
bool JSConformance_ReadKnownFailures(const std::string& file,
                                     std::map<std::string, std::string>* known);

// Runs every .js file under dir (the harness directory excepted) in path
// order. False (with *error) when the directory or its harness cannot be
// read.
bool JSConformance_Run(const std::string& dir, const std::map<std::string, std::string>& known,
                       JSConformanceReport* report, std::string* error);

#endif  // JS_ENGINE_JS_CONFORMANCE_H_
