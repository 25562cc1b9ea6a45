#include "app/hft/hft_tables.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace hft_detail {

// The entry count of every fixed category, in category order.
constexpr int32_t kEntryCounts[kHFTFixedCategories] = {
    5,  16, 43, 13, 17, 17, 17, 17, 8,  7,  12, 16, 17, 2,  6,  3,  3,  49, 48, 3,  91,
    7,  8,  17, 19, 12, 51, 6,  12, 22, 5,  32, 15, 13, 56, 11, 11, 8,  7,  14, 8,  2,
    12, 11, 8,  54, 8,  9,  8,  7,  58, 8,  13, 17, 15, 2,  81, 61, 10, 54, 22, 22, 2,
    12, 6,  3,  26, 35, 9,  10, 4,  1,  6,  41, 6,  32, 15, 14, 9,  21, 12, 16, 23, 22,
    12, 8,  10, 8,  7,  7,  11, 40, 16, 15, 6,  30, 4,  2,  7,  40, 9,  8,  7,  9,  11,
    18, 1,  18, 15, 5,  12, 12, 7,  16, 5,  5,  8,  8,  12, 10, 17, 8,  6,  6,  6,  2,
    41, 10, 10, 8,  14, 6,  14, 19, 21, 10, 10, 17, 4,  13, 8,  11, 8,  11, 4,  5,
};

// Named tables take the numbers after the fixed ones; the first gets 148.
constexpr int32_t kFirstNamedCategory = 147;

CReader_HFT* Named(HFT_TableHandle table) { return reinterpret_cast<CReader_HFT*>(table); }

// Category 0: the named tables.
void BuildNamedTableCategory(CReader_HFTServer* server, int32_t) {
  server->Register(0, 0, reinterpret_cast<void*>(HFT_NamedTable_New));
  server->Register(0, 1, reinterpret_cast<void*>(HFT_NamedTable_Publish));
  server->Register(0, 2, reinterpret_cast<void*>(HFT_NamedTable_Find));
  server->Register(0, 3, reinterpret_cast<void*>(HFT_NamedTable_Register));
  server->Register(0, 4, reinterpret_cast<void*>(HFT_NamedTable_GetEntry));
}

// The application category's entries come with their own builder; until
// then the host registers the one entry it calls itself.
void BuildHostCloseEntry(CReader_HFTServer* server, int32_t) {
  server->Register(20, 4, reinterpret_cast<void*>(HFT_HostAllowClose));
}

struct ServerState {
  CReader_HFTServer server = {static_cast<int32_t>(sizeof(CReader_HFTServer)), HFT_Server_GetEntry,
                              HFT_Server_Register, HFT_Server_IsReady, HFT_Server_GetPreviousEntry};
  int32_t ready = 0;
  // After shutdown no registry is made again until the next build.
  bool shut_down = false;
  std::unique_ptr<CReader_HFTRegistry> fixed;
  std::unique_ptr<CReader_NamedHFTRegistry> named;
  int32_t next_category = kFirstNamedCategory;
  HFT_CategoryRow rows[kHFTFixedCategories + 1];

  ServerState() {
    for (int32_t i = 0; i < kHFTFixedCategories; ++i) rows[i] = {i, kEntryCounts[i], nullptr};
    rows[kHFTFixedCategories] = {-1, -1, nullptr};
    rows[0].builder = BuildNamedTableCategory;
    rows[20].builder = BuildHostCloseEntry;
  }
};

ServerState& State() {
  static ServerState state;
  return state;
}

CReader_HFT* FixedTable(int32_t category) {
  CReader_HFTRegistry* registry = CReader_HFTRegistry::Get();
  return registry ? registry->GetTable(category) : nullptr;
}

}  // namespace hft_detail

CReader_HFT::CReader_HFT(int32_t entry_count, int32_t category)
    : entries_(entry_count > 0 ? static_cast<size_t>(entry_count) : 0, nullptr),
      category_(category) {}

void* CReader_HFT::GetEntry(int32_t index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)] : nullptr;
}

void CReader_HFT::Register(int32_t index, void* function) {
  if (!function || index < 0 || index >= GetCount()) return;
  void*& slot = entries_[static_cast<size_t>(index)];
  if (slot) {
    if (!HFT_CanReplaceEntry(category_, index)) return;
    replaced_[index].push_back(slot);
  }
  slot = function;
}

void* CReader_HFT::GetPreviousEntry(int32_t index, void* function) const {
  const auto chain = replaced_.find(index);
  if (chain == replaced_.end()) return nullptr;
  // The current entry, then the replaced ones newest first.
  const std::vector<void*>& stack = chain->second;
  if (GetEntry(index) == function) return stack.empty() ? nullptr : stack.back();
  for (size_t i = stack.size(); i-- > 0;) {
    if (stack[i] == function) return i > 0 ? stack[i - 1] : nullptr;
  }
  return nullptr;
}

bool HFT_CanReplaceEntry(int32_t category, int32_t index) {
  return category > kHFTFixedCategories || (category == 20 && index == 4) ||
         (category == 26 && index == 19);
}

const HFT_CategoryRow* HFT_CategoryTable() { return hft_detail::State().rows; }

void HFT_SetCategoryBuilder(int32_t category, HFT_Builder builder) {
  if (category >= 0 && category < kHFTFixedCategories)
    hft_detail::State().rows[category].builder = builder;
}

CReader_HFTRegistry::CReader_HFTRegistry() {
  tables_.reserve(kHFTFixedCategories);
  for (int32_t i = 0; i < kHFTFixedCategories; ++i)
    tables_.push_back(std::make_unique<CReader_HFT>(hft_detail::kEntryCounts[i], i));
}

CReader_HFTRegistry* CReader_HFTRegistry::Get() {
  hft_detail::ServerState& state = hft_detail::State();
  if (!state.fixed && !state.shut_down) state.fixed.reset(new CReader_HFTRegistry);
  return state.fixed.get();
}

CReader_HFT* CReader_HFTRegistry::GetTable(int32_t category) const {
  if (category < 0 || category >= static_cast<int32_t>(tables_.size())) return nullptr;
  return tables_[static_cast<size_t>(category)].get();
}

CReader_NamedHFTRegistry* CReader_NamedHFTRegistry::Get() {
  return hft_detail::State().named.get();
}

std::string CReader_NamedHFTRegistry::MakeKey(const char* name, int32_t version) {
  return std::string(name ? name : "") + "_" + std::to_string(version);
}

CReader_HFT* CReader_NamedHFTRegistry::NewTable(int32_t entry_count) {
  return new CReader_HFT(entry_count, ++hft_detail::State().next_category);
}

int32_t CReader_NamedHFTRegistry::Publish(const char* name, int32_t version, CReader_HFT* table) {
  CReader_HFT*& slot = tables_[MakeKey(name, version)];
  if (slot) return 2;
  slot = table;
  const bool owned = std::any_of(owned_.begin(), owned_.end(),
                                 [table](const auto& held) { return held.get() == table; });
  if (!owned) owned_.emplace_back(table);
  return 1;
}

CReader_HFT* CReader_NamedHFTRegistry::Find(const char* name, int32_t version) const {
  const auto found = tables_.find(MakeKey(name, version));
  return found == tables_.end() ? nullptr : found->second;
}

void HFT_BuildTables() {
  hft_detail::ServerState& state = hft_detail::State();
  state.shut_down = false;
  state.named = std::make_unique<CReader_NamedHFTRegistry>();
  for (const HFT_CategoryRow* row = state.rows; row->category >= 0; ++row)
    if (row->builder) row->builder(&state.server, 0);
  state.ready = 1;
}

void HFT_ShutdownTables() {
  hft_detail::ServerState& state = hft_detail::State();
  state.fixed.reset();
  state.named.reset();
  state.shut_down = true;
}

int32_t HFT_HostAllowClose() { return 1; }

void* HFT_GetEntry(int32_t category, int32_t index) {
  return HFT_Server_GetEntry(category, index, nullptr);
}

extern "C" {

CReader_HFTServer* HFT_GetServer(void) { return &hft_detail::State().server; }

void* HFT_Server_GetEntry(int32_t category, int32_t index, void*) {
  const CReader_HFT* table = hft_detail::FixedTable(category);
  return table ? table->GetEntry(index) : nullptr;
}

int32_t HFT_Server_Register(int32_t category, int32_t index, void* function) {
  CReader_HFT* table = hft_detail::FixedTable(category);
  if (!table || index < 0 || index >= table->GetCount()) return 0;
  table->Register(index, function);
  return 1;
}

int32_t HFT_Server_IsReady(void) { return hft_detail::State().ready; }

void* HFT_Server_GetPreviousEntry(int32_t category, int32_t index, void* function) {
  const CReader_HFT* table = hft_detail::FixedTable(category);
  if (!table || index < 0 || index >= table->GetCount()) return nullptr;
  return table->GetPreviousEntry(index, function);
}

HFT_TableHandle HFT_NamedTable_New(int32_t entry_count) {
  CReader_NamedHFTRegistry* registry = CReader_NamedHFTRegistry::Get();
  return registry ? reinterpret_cast<HFT_TableHandle>(registry->NewTable(entry_count)) : nullptr;
}

int32_t HFT_NamedTable_Publish(const char* name, int32_t version, HFT_TableHandle table) {
  CReader_NamedHFTRegistry* registry = CReader_NamedHFTRegistry::Get();
  if (!table) return 3;
  // Without a registry (before start-up or after shutdown) the table stays
  // with its creator.
  return registry ? registry->Publish(name, version, hft_detail::Named(table)) : 2;
}

HFT_TableHandle HFT_NamedTable_Find(const char* name, int32_t version) {
  CReader_NamedHFTRegistry* registry = CReader_NamedHFTRegistry::Get();
  return registry ? reinterpret_cast<HFT_TableHandle>(registry->Find(name, version)) : nullptr;
}

void HFT_NamedTable_Register(HFT_TableHandle table, int32_t index, void* function) {
  hft_detail::Named(table)->Register(index, function);
}

void* HFT_NamedTable_GetEntry(HFT_TableHandle table, int32_t index) {
  return hft_detail::Named(table)->GetEntry(index);
}

}  // extern "C"
