// The host's side of the function tables: the tables, the registries of the
// fixed categories and of named tables, the category table that drives
// registration, and start-up and shutdown.
#ifndef APP_HFT_HFT_TABLES_H_
#define APP_HFT_HFT_TABLES_H_

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/hft/hft_server.h"

// One table: a fixed number of entries, and for each replaced index the
// entries it replaced, newest last.
class CReader_HFT {
 public:
  CReader_HFT(int32_t entry_count, int32_t category);
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t GetCategory() const { return category_; }
  void* GetEntry(int32_t index) const;
  // Stores function; a filled index is replaced only where the category
  // allows it. A null function or an index out of range changes nothing.
  void Register(int32_t index, void* function);
  void* GetPreviousEntry(int32_t index, void* function) const;

 private:
  std::vector<void*> entries_;
  std::map<int32_t, std::vector<void*>> replaced_;
  int32_t category_;
};

// Whether a filled entry of the category may be replaced: every named
// table, and the two host entries plug-ins may take over.
bool HFT_CanReplaceEntry(int32_t category, int32_t index);

inline constexpr int32_t kHFTFixedCategories = 146;

// A category's builder registers its entries through the server.
using HFT_Builder = void (*)(CReader_HFTServer* server, int32_t reserved);
struct HFT_CategoryRow {
  int32_t category;
  int32_t entry_count;
  HFT_Builder builder;
};
// 146 rows in category order and the end row {-1, -1, null}.
const HFT_CategoryRow* HFT_CategoryTable();
// Installs the builder of a fixed category, run by the next HFT_BuildTables.
void HFT_SetCategoryBuilder(int32_t category, HFT_Builder builder);

class CReader_HFTRegistry {
 public:
  // Made on first use; null after HFT_ShutdownTables.
  static CReader_HFTRegistry* Get();
  CReader_HFT* GetTable(int32_t category) const;

 private:
  friend void HFT_ShutdownTables();
  friend void HFT_BuildTables();
  CReader_HFTRegistry();
  std::vector<std::unique_ptr<CReader_HFT>> tables_;
};

class CReader_NamedHFTRegistry {
 public:
  // Made by HFT_BuildTables; null before it and after shutdown.
  static CReader_NamedHFTRegistry* Get();
  static std::string MakeKey(const char* name, int32_t version);
  // A new unpublished table with the next category number (148 upwards);
  // the caller owns it until it is published.
  CReader_HFT* NewTable(int32_t entry_count);
  int32_t Publish(const char* name, int32_t version, CReader_HFT* table);
  CReader_HFT* Find(const char* name, int32_t version) const;

 private:
  std::unordered_map<std::string, CReader_HFT*> tables_;
  // Every published table once, under however many keys it was published.
  std::vector<std::unique_ptr<CReader_HFT>> owned_;
};

// Installs the generated builders of the families that need only the base
// library and the PDF core (named tables, containers, streams and
// encodings, strings, Base64 and XML). Called before HFT_BuildTables.
void HFT_InstallCoreBuilders();

// Fills the server record, makes the named-table registry, runs every
// builder and sets the ready flag.
void HFT_BuildTables();
// Destroys both registries; the ready flag stays set.
void HFT_ShutdownTables();

// The host's entry at 20/4, asked before the main window closes: 1 allows.
int32_t HFT_HostAllowClose();
// The function now stored at (category, index) for the host's own calls.
void* HFT_GetEntry(int32_t category, int32_t index);

#endif  // APP_HFT_HFT_TABLES_H_
