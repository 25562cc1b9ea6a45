// The bookstore tests' sandbox: the data, configuration and state folders
// of the process point into the test's temporary folder, so the settings
// files, the protection key and the log are the tests' own.
#ifndef BOOKSTORE_TESTS_BOOKSTORE_TEST_ENV_H_
#define BOOKSTORE_TESTS_BOOKSTORE_TEST_ENV_H_

#include <string>

namespace bookstore_test {

// A fresh data folder for one test (XDG_DATA_HOME), with no process-wide
// settings records; both are dropped again at the end.
class StoreFolder {
 public:
  StoreFolder();
  ~StoreFolder();
  // "<data>/kelstreader/ebook/".
  std::string Root() const;
  std::string ReadFile(const char* name) const;
  void WriteFile(const char* name, const std::string& content) const;
  bool Exists(const char* name) const;
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

// The log's text written since the last call.
std::string NewLogText();

// Base64 of bytes, for files in the old unprotected form.
std::string Base64(const std::string& bytes);

}  // namespace bookstore_test

#endif  // BOOKSTORE_TESTS_BOOKSTORE_TEST_ENV_H_
