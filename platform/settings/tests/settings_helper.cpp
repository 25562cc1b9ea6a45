// The second process of the settings tests.
//   values NAME      writes 2,000 values NAME0..NAME1999 and 200 shared ones
//                    through the registry calls, saving after every 10
//   ini NAME FILE    the same 2,000 keys through WritePrivateProfileStringW
//   value KEY N      sets "v" of HKEY_CURRENT_USER\Software\KEY to N and
//                    closes the key (which saves it)
//   read KEY         prints "v" of HKEY_CURRENT_USER\Software\KEY, or
//                    "missing"
//   exitinscope KEY N  sets "v" of the key to N and closes it inside a
//                    SettingsSaveScope, then exits without ending the scope
//   saveloop         sets "n" to 1, 2, 3 ... saving each, and prints each n
//                    after its save returned
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/settings/profile_api.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_save_scope.h"

namespace {
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "values" && argc > 2) {
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Tanvik\\Pagory\\Shared", &key)) return 1;
    for (DWORD i = 0; i < 2000; ++i) {
      const std::u16string name = Wide(argv[2] + std::to_string(i));
      RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
      if (i % 10 == 0) {
        const std::u16string shared = Wide("shared" + std::to_string(i / 10));
        RegSetValueExW(key, shared.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.size() + 1) * 2));
      }
      if (i % 10 == 9 && RegFlushKey(key) != ERROR_SUCCESS) return 2;
    }
    RegCloseKey(key);
    return 0;
  }
  if (mode == "ini" && argc > 3) {
    const std::u16string file = Wide(argv[3]);
    for (int i = 0; i < 2000; ++i) {
      const std::u16string key = Wide(argv[2] + std::to_string(i));
      if (!WritePrivateProfileStringW(u"Shared", key.c_str(), u"1", file.c_str())) return 2;
      if (i % 10 == 0) {
        const std::u16string shared = Wide("shared" + std::to_string(i / 10));
        WritePrivateProfileStringW(u"Shared", shared.c_str(), key.c_str(), file.c_str());
      }
    }
    return 0;
  }
  if (mode == "value" && argc > 3) {
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, (u"Software\\" + Wide(argv[2])).c_str(), &key)) return 1;
    const DWORD n = static_cast<DWORD>(std::stoul(argv[3]));
    RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
    return RegCloseKey(key) == ERROR_SUCCESS ? 0 : 2;
  }
  if (mode == "read" && argc > 2) {
    DWORD v = 0, size = sizeof(v);
    if (RegGetValueW(HKEY_CURRENT_USER, (u"Software\\" + Wide(argv[2])).c_str(), u"v",
                     RRF_RT_REG_DWORD, nullptr, &v, &size) != ERROR_SUCCESS) {
      std::printf("missing\n");
    } else {
      std::printf("%u\n", v);
    }
    return 0;
  }
  if (mode == "exitinscope" && argc > 3) {
    plat::SettingsSaveScope scope;
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, (u"Software\\" + Wide(argv[2])).c_str(), &key)) return 1;
    const DWORD n = static_cast<DWORD>(std::stoul(argv[3]));
    RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
    if (RegCloseKey(key) != ERROR_SUCCESS) return 2;
    std::exit(0);
  }
  if (mode == "saveloop") {
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Loop", &key)) return 1;
    for (DWORD n = 1;; ++n) {
      RegSetValueExW(key, u"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
      if (RegFlushKey(key) != ERROR_SUCCESS) return 2;
      std::printf("%u\n", n);
      std::fflush(stdout);
    }
  }
  return 3;
}
