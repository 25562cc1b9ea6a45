// An EPUB package: the archive, its container and OPF (metadata, manifest,
// spine) and the table of contents from the EPUB 3 nav or the NCX.
#ifndef PLATFORM_EBOOK_LX_PACKAGE_H_
#define PLATFORM_EBOOK_LX_PACKAGE_H_

#include <string>

#include "platform/ebook/lx_memory.h"
#include "platform/ebook/lx_zip.h"

namespace lx {

inline constexpr int kMaxTocDepth = 64;
inline constexpr int kMaxTocEntries = 100000;

// href resolved against the folder of the file from: percent-decoded, the
// fragment cut off into *fragment, "." and ".." applied. Empty when it
// climbs above the archive's root or names an outside address.
std::string ResolveHref(const std::string& from, const std::string& href, std::string* fragment);
// Whether href starts with a scheme ("http:", "mailto:" ...).
bool IsOutsideAddress(const std::string& href);

struct TocEntry {
  std::string title;  // UTF-8, white space collapsed
  std::string path;   // resolved target in the archive; empty for none
  std::string fragment;
  bool outside = false;  // an outside address
  int parent = -1;
  std::vector<int> children;
};

struct SpineItem {
  std::string path;
  std::string media_type;
  bool linear = true;
};

class Package {
 public:
  // 0, or the archive's codes; 4 also for a missing container or OPF and
  // for a book protected by encryption other than font obfuscation.
  int32_t Load(YS_FileAccess* file);
  // The table of contents, read once: the nav's toc list when the package
  // has a nav, else the NCX's navMap.
  void ReadToc(std::vector<TocEntry>* entries);

  Archive& archive() { return archive_; }
  const std::vector<SpineItem>& spine() const { return spine_; }
  const std::string& title() const { return title_; }
  const std::string& creator() const { return creator_; }
  const std::string& language() const { return language_; }

 private:
  int32_t ReadContainer(std::string* opf);
  int32_t CheckEncryption();
  int32_t ReadOpf(const std::string& opf);

  Archive archive_;
  std::string title_, creator_, language_;
  std::vector<SpineItem> spine_;
  std::string ncx_, nav_;
};

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_PACKAGE_H_
