// The two settings files' shared handling: fixed "key:value" lines, the
// protected password form, and the replace-by-rename write.
#ifndef BOOKSTORE_INTERNAL_STORE_FILE_H_
#define BOOKSTORE_INTERNAL_STORE_FILE_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"

namespace bookstore_internal {

// "<ebook root folder><name>"; empty when there is no data folder.
std::string StoreFilePath(const char* name);

// The file's lines without their "\n" and a "\r" before it. False when the
// file cannot be opened.
bool ReadStoreLines(const std::string& path, std::vector<std::string>* lines);

// Reads the fixed keys in order, one per line, each anywhere in its line,
// the value the rest of the line. Returns how many were found before a
// missing line or key stopped the walk.
size_t ReadFixedLines(const std::vector<std::string>& lines, const char* const* keys,
                      size_t key_count, std::vector<std::string>* values);

// The clear password of a stored value: the protected form, else the old
// unprotected Base64 (then *old_form is set). Empty for an empty value.
CKL_WideString ReadPassword(const std::string& value, bool* old_form);
// The stored form of a password; false when protection is refused, so that
// the caller writes nothing.
bool WritePassword(const CKL_WideString& password, std::string* value);

// Makes the ebook root folder (mode 0700, errors shown), writes content to
// "<path>.tmp" with mode 0600 and renames it over path. False, with the old
// file kept, when any step fails.
bool ReplaceStoreFile(const std::string& path, const std::string& content);

inline std::string ToUTF8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}
inline CKL_WideString FromUTF8(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

}  // namespace bookstore_internal

#endif  // BOOKSTORE_INTERNAL_STORE_FILE_H_
