// CPDF_CMapCache: the predefined CMaps and CID-to-Unicode maps shared by
// all documents, and the CJK data package they are read from. It lives in
// the font globals; every operation holds its lock, since documents opened
// on different threads share it.
#ifndef PDF_PAGE_CPDF_CMAPCACHE_H_
#define PDF_PAGE_CPDF_CMAPCACHE_H_

#include <map>
#include <memory>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"

class CPDF_CID2UnicodeMap;
class CPDF_CMap;
class CPDF_FontGlobals;

class CPDF_CMapCache {
 public:
  // Borrowed: the globals holding the cache, for their built-in tables.
  explicit CPDF_CMapCache(CPDF_FontGlobals* globals);
  // ReloadAll(false).
  ~CPDF_CMapCache();
  CPDF_CMapCache(const CPDF_CMapCache&) = delete;
  CPDF_CMapCache& operator=(const CPDF_CMapCache&) = delete;

  // Borrowed: the data package, opened at the first need and kept open.
  // When it cannot be opened and may_notify is set, the application is
  // told once per cache (CPDF_ModuleRegistry::NotifyAddOnMissing); a
  // non-zero answer retries the open once. Later requests retry silently.
  // Null when the package is missing.
  CPDF_CJKDataPackage* GetDataFile(bool may_notify);
  // Reads an entry of the package into an owned block (release with
  // KL_Free). False without package or entry.
  bool ReadEntry(const CKL_ByteStringView& name, bool may_notify, KL_BYTE** data, KL_UINT32* size);
  // Borrowed, valid while the cache lives: the predefined CMap of the name
  // (a leading "/" is ignored), loaded on first request and kept even when
  // the load failed. Null for an empty name.
  CPDF_CMap* GetPredefinedCMap(const CKL_ByteStringView& name, bool may_notify);
  // Borrowed, valid while the cache lives: the CID-to-Unicode map of
  // collection 1-5, made on first request (loaded or not). Null for
  // another collection.
  CPDF_CID2UnicodeMap* GetCID2UnicodeMap(KL_INT32 charset, bool may_notify);
  // With reload, every cached CMap and CID-to-Unicode map loads again in
  // place (without notifying), so fonts holding them see the package once
  // it is there; without, all are destroyed.
  void ReloadAll(bool reload);

  // The package's path; empty (the default) asks the module registry for
  // the add-on file path. Tests point it elsewhere.
  void SetDataFilePath(const CKL_ByteString& path);
  // Whether the application was told that the package is missing.
  bool HasNotified() const { return notified_; }

  CPDF_FontGlobals* GetFontGlobals() const { return globals_; }

 private:
  CPDF_FontGlobals* globals_;
  CKL_CriticalSection lock_;
  bool notified_ = false;
  CKL_ByteString data_file_path_;
  std::unique_ptr<CPDF_CJKDataPackage, CPDF_CJKDataPackageCloser> data_file_;
  std::map<std::string, std::unique_ptr<CPDF_CMap>> cmaps_;
  std::unique_ptr<CPDF_CID2UnicodeMap> cid_maps_[6];
};

#endif  // PDF_PAGE_CPDF_CMAPCACHE_H_
