// The last session inside the History group: the documents open when the
// main frame closed, one "%04d" sub-key per kept tab.
#include <cstring>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"

namespace preferences_session {

constexpr const char16_t* kLastSession = u"Preferences\\History\\LastSession";

// A float is stored as its four bytes; a value of another size reads as 0,
// like a missing one.
float ReadFloat(CReader_SettingsStore* store, HKEY key, const char16_t* name) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  float value = 0;
  if (store->ReadKeyBinary(key, name, &data, &size) && size == sizeof value) {
    std::memcpy(&value, data, sizeof value);
  }
  delete[] data;
  return value;
}

void WriteFloat(CReader_SettingsStore* store, HKEY key, const char16_t* name, float value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof bytes);
  store->WriteKeyBinary(key, name, bytes, sizeof bytes);
}

int32_t ReadInt(CReader_SettingsStore* store, HKEY key, const char16_t* name) {
  return static_cast<int32_t>(store->ReadKeyDWord(key, name, 0));
}

}  // namespace preferences_session

using namespace preferences_session;

void CReader_Preferences::LoadLastSession(CReader_SettingsStore* store) {
  if (!store || !bLastSession) return;
  const int count = store->CountSubsections(kLastSession);
  if (count <= 0) return;
  // The names first: the store enumerates them in order, which the "%04d"
  // names make the tab order.
  std::vector<CKL_WideString> names;
  for (int i = 0; i < count; ++i) names.push_back(store->SubsectionNameAt(kLastSession, i));
  SessionEntries.assign(names.size(), CReader_SessionEntry{});
  Active = store->ReadString(kLastSession, u"Active", u"");
  for (size_t i = 0; i < names.size(); ++i) {
    CReader_SessionEntry& entry = SessionEntries[i];
    entry.ordinal = 0;
    HKEY key = store->OpenSection(CKL_WideString(kLastSession) + u"\\" + names[i]);
    if (!key) continue;
    entry.left = ReadFloat(store, key, u"Left");
    entry.top = ReadFloat(store, key, u"Top");
    entry.zoom = ReadFloat(store, key, u"ZoomScale");
    entry.path = store->ReadKeyString(key, u"FileName", u"");
    entry.page = ReadInt(store, key, u"Page");
    entry.facing = ReadInt(store, key, u"Facing");
    entry.zoomMode = ReadInt(store, key, u"ZoomMode");
    entry.showMode = ReadInt(store, key, u"ShowMode");
    store->CloseKey(key);
  }
}

void CReader_Preferences::SaveLastSession(CReader_SettingsStore* store) {
  if (store) {
    store->DeleteSection(kLastSession);
    if (bLastSession && !SessionEntries.empty()) {
      store->WriteString(kLastSession, u"Active", Active);
      for (const CReader_SessionEntry& entry : SessionEntries) {
        CKL_WideString name;
        name.Format(u"%04d", static_cast<int>(entry.ordinal));
        HKEY key = store->OpenSection(CKL_WideString(kLastSession) + u"\\" + name);
        if (!key) continue;
        if (!entry.path.IsEmpty()) {
          WriteFloat(store, key, u"Left", entry.left);
          WriteFloat(store, key, u"Top", entry.top);
          store->WriteKeyString(key, u"FileName", entry.path);
          store->WriteKeyDWord(key, u"Page", static_cast<uint32_t>(entry.page));
          store->WriteKeyDWord(key, u"Facing", entry.facing ? 1 : 0);
          WriteFloat(store, key, u"ZoomScale", entry.zoom);
          store->WriteKeyDWord(key, u"ZoomMode", static_cast<uint32_t>(entry.zoomMode));
          store->WriteKeyDWord(key, u"ShowMode", static_cast<uint32_t>(entry.showMode));
        }
        store->CloseKey(key);
      }
    }
  }
  SessionEntries.clear();
}
