#include "markup/types/textmarkup/reader_textmarkupsettings.h"

#include "app/core/config/creader_settingsstore.h"
#include "base/ckl_widestring.h"

namespace textmarkupsettings_detail {

constexpr char16_t kCommentsSection[] = u"Comments";

struct ToolDefault {
  const char* tool;
  uint32_t color;
};

constexpr ToolDefault kToolDefaults[] = {
    {"Underline", 0x0000FF}, {"Highlight", 0x00FFFF}, {"Squiggly", 0xFF0000},
    {"StrikeOut", 0xFFFF00}, {"Caret", 0xFF00FF},     {"Replace", 0x00FF00},
};

CKL_WideString ToolKey(const CKL_ByteString& tool, const char16_t* suffix) {
  CKL_WideString key = CKL_WideString::FromUTF8(static_cast<const char*>(tool), tool.GetLength());
  key += suffix;
  return key;
}

}  // namespace textmarkupsettings_detail

using namespace textmarkupsettings_detail;

uint32_t Reader_TextMarkupDefaultColor(const CKL_ByteString& tool) {
  for (const ToolDefault& entry : kToolDefaults)
    if (tool == entry.tool) return entry.color;
  return 0;
}

uint32_t Reader_ReadTextMarkupToolColor(CReader_SettingsStore* store, const CKL_ByteString& tool) {
  if (!store) return 0;
  const uint32_t fallback = Reader_TextMarkupDefaultColor(tool);
  const CKL_WideString key = ToolKey(tool, u"_Color");
  const uint32_t stored = store->ReadInt(kCommentsSection, static_cast<const char16_t*>(key), 0);
  return stored ? stored : fallback;
}

int32_t Reader_ReadTextMarkupToolOpacity(CReader_SettingsStore* store, const CKL_ByteString& tool) {
  if (!store) return 100;
  const CKL_WideString key = ToolKey(tool, u"_Opacity");
  return static_cast<int32_t>(
      store->ReadInt(kCommentsSection, static_cast<const char16_t*>(key), 100));
}

bool Reader_WriteTextMarkupToolColor(CReader_SettingsStore* store, const CKL_ByteString& tool,
                                     uint32_t color) {
  if (!store) return false;
  const CKL_WideString key = ToolKey(tool, u"_Color");
  return store->WriteInt(kCommentsSection, static_cast<const char16_t*>(key), color);
}

bool Reader_WriteTextMarkupToolOpacity(CReader_SettingsStore* store, const CKL_ByteString& tool,
                                       int32_t opacity) {
  if (!store) return false;
  const CKL_WideString key = ToolKey(tool, u"_Opacity");
  return store->WriteInt(kCommentsSection, static_cast<const char16_t*>(key),
                         static_cast<uint32_t>(opacity));
}
