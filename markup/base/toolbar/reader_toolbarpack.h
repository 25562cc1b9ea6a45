// The Toolbar module's own resource pack, compiled into the program.
#ifndef MARKUP_BASE_TOOLBAR_READER_TOOLBARPACK_H_
#define MARKUP_BASE_TOOLBAR_READER_TOOLBARPACK_H_

#include <cstdint>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"

class CReader_ResourcePack;

// Opens the pack for as long as the scope lives.
class CReader_ToolbarPackScope {
 public:
  CReader_ToolbarPackScope();
  ~CReader_ToolbarPackScope();
  CReader_ToolbarPackScope(const CReader_ToolbarPackScope&) = delete;
  CReader_ToolbarPackScope& operator=(const CReader_ToolbarPackScope&) = delete;

  // Borrowed: null when the pack cannot be opened.
  CReader_ResourcePack* pack() const { return pack_; }
  // A copy of a dialog template; empty when the pack lacks it.
  std::vector<uint8_t> CopyDialogTemplate(uint32_t id) const;

 private:
  CReader_CompiledResData data_;
  CReader_ResourcePack* pack_ = nullptr;
};

// The pack's data, which lives as long as the program.
IReader_ResourceData* Reader_ToolbarResData();

// The Toolbar module's colour picker in the pack: its dialog template and
// its "no color" and "other color" texts.
constexpr uint32_t kToolbarPickerTemplate = 26093;
constexpr uint32_t kToolbarPickerNoColorText = 26114;
constexpr uint32_t kToolbarPickerOtherColorText = 26115;

// The number of entries of the pack's directory.
uint32_t Reader_ToolbarPackEntryCount();

#endif  // MARKUP_BASE_TOOLBAR_READER_TOOLBARPACK_H_
