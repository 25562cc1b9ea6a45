#include "app/chrome/look/creader_skinsettings.h"

#include <algorithm>

#include "platform/kit/kit_tag_reader.h"
#include "platform/win/win_system.h"

namespace skin_settings_detail {

constexpr std::array<CReader_SkinKeyInfo, kReaderSkinKeyCount> kKeys = {{
#define READER_SKIN_KEY_ROW(section, id, name, type, def, value, min, max)                      \
  {CReader_SkinSection::section, CReader_SkinKey::id,          name, CReader_SkinKeyType::type, \
   CReader_SkinDefault::def,     static_cast<uint32_t>(value), min,  max},
    READER_SKIN_KEYS(READER_SKIN_KEY_ROW)
#undef READER_SKIN_KEY_ROW
}};

constexpr const char* kSections[] = {
#define READER_SKIN_SECTION_NAME(name) #name,
    READER_SKIN_SECTIONS(READER_SKIN_SECTION_NAME)
#undef READER_SKIN_SECTION_NAME
};
static_assert(std::size(kSections) == kReaderSkinSectionCount);

// The percentage a skin gives outside 0..100 is taken as a half.
constexpr int kDockBarPercentFallback = 50;

}  // namespace skin_settings_detail

const std::array<CReader_SkinKeyInfo, kReaderSkinKeyCount>& Reader_SkinKeyTable() {
  return skin_settings_detail::kKeys;
}

const char* Reader_SkinSectionName(CReader_SkinSection section) {
  const auto index = static_cast<size_t>(section);
  return index < kReaderSkinSectionCount ? skin_settings_detail::kSections[index] : "";
}

void CReader_SkinSettings::Reset() {
  for (const CReader_SkinKeyInfo& key : skin_settings_detail::kKeys) {
    uint32_t value = 0;
    switch (key.default_kind) {
      case CReader_SkinDefault::kFixed:
        value = key.default_value;
        break;
      case CReader_SkinDefault::kSystem:
        value = GetSysColor(static_cast<int>(key.default_value));
        break;
      case CReader_SkinDefault::kNone:
        value = 0;
        break;
    }
    values_[Index(key.id)] = value;
  }
}

void CReader_SkinSettings::ReadSection(CReader_SkinSection section, KitTagReader& reader) {
  for (const CReader_SkinKeyInfo& key : skin_settings_detail::kKeys) {
    if (key.section != section) continue;
    uint32_t& slot = values_[Index(key.id)];
    switch (key.type) {
      case CReader_SkinKeyType::kColor: {
        COLORREF color = slot;
        if (reader.ReadColor(key.name, &color)) slot = color;
        break;
      }
      case CReader_SkinKeyType::kBool: {
        bool flag = slot != 0;
        if (reader.ReadBool(key.name, &flag)) slot = flag ? 1 : 0;
        break;
      }
      case CReader_SkinKeyType::kInt: {
        int number = static_cast<int>(slot);
        if (reader.ReadInt(key.name, &number)) {
          if (key.min != 0 || key.max != 0) number = std::clamp(number, key.min, key.max);
          slot = static_cast<uint32_t>(number);
        }
        break;
      }
    }
  }
  if (section == CReader_SkinSection::DOCKBAR) {
    const int percent = Int(CReader_SkinKey::DockBarPrecent);
    if (percent < 0 || percent > 100)
      SetRaw(CReader_SkinKey::DockBarPrecent,
             static_cast<uint32_t>(skin_settings_detail::kDockBarPercentFallback));
  }
  if (section == CReader_SkinSection::SCROLLBAR)
    SetRaw(CReader_SkinKey::OwnerDrawScrollBar, 0);  // scroll bars are never skinned
}
