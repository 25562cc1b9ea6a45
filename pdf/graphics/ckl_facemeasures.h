// KL_FaceMeasures and CKL_FaceMeasureCache: what a document font built from
// an installed face reads from that face (its flags, box, angle, cap height,
// PostScript name and the advances of the codes it writes widths for),
// measured once per process and shared.
//
// Typing CJK text into each field of a form adds its own copy of the same
// CJK font, and measuring it means opening a collection of about 20 MB and
// loading every glyph of its width rows; the cache makes every copy after
// the first one a lookup. It is bounded (the least recently used entry goes
// first) and emptied when the font manager goes.
#ifndef PDF_GRAPHICS_CKL_FACEMEASURES_H_
#define PDF_GRAPHICS_CKL_FACEMEASURES_H_

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/kl_types.h"

struct KL_FaceMeasures {
  bool fixed_width = false;
  int family_class = 0;  // the OS/2 family class (high byte); 0 without OS/2
  // Empty when the face has none. A standard string, so threads sharing the
  // measures copy it without sharing a reference count.
  std::string postscript_name;
  KL_INT32 bbox[4] = {};  // at a 1000-unit em
  KL_INT32 italic_angle = 0;
  KL_INT32 cap_height = 0;
  // The advances at a 1000-unit em, in the order the caller measured them.
  std::vector<KL_INT32> advances;
};

class CKL_FaceMeasureCache {
 public:
  static constexpr size_t kDefaultLimit = 64;

  explicit CKL_FaceMeasureCache(size_t limit = kDefaultLimit) : limit_(limit) {}
  CKL_FaceMeasureCache(const CKL_FaceMeasureCache&) = delete;
  CKL_FaceMeasureCache& operator=(const CKL_FaceMeasureCache&) = delete;

  // The measures stored under key, or null.
  std::shared_ptr<const KL_FaceMeasures> Find(const std::string& key);
  // Stores measures under key and returns what the key then holds: the
  // measures given, or those another thread stored first.
  std::shared_ptr<const KL_FaceMeasures> Store(const std::string& key,
                                               std::shared_ptr<const KL_FaceMeasures> measures);
  // Drops every entry (measures in use stay valid).
  void Clear();
  int GetEntryCount();
  // How many measures were stored since the process started (for tests).
  int GetStoreCount();

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const KL_FaceMeasures>>;

  std::mutex lock_;
  size_t limit_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  int store_count_ = 0;
};

// Borrowed: the process's cache, valid for the whole process; the font
// manager empties it when it goes.
CKL_FaceMeasureCache& KL_GetFaceMeasureCache();

#endif  // PDF_GRAPHICS_CKL_FACEMEASURES_H_
