// libFuzzer target over the stored configuration: the input is hive text,
// loaded as the user's and the machine's hive; then the preferences load,
// the accelerator manager starts over the default table with a fixed menu
// bar, and every deployment switch is asked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/fuzz/hive_fuzz_session.h"
#include "app/core/config/tests/switch_table.h"
#include "app/core/resources/reader_resources.h"
#include "base/fuzz/fuzz_entry.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_accel.h"

namespace config_hive_fuzz {

// Menu-bar names of a few default commands, as the stored values use them.
class Names : public IReader_AccelCommandNames {
 public:
  uint16_t CommandIdOf(const CKL_WideString& name) override {
    for (const auto& [id, text] : kNames) {
      if (name == CKL_WideString(text)) return id;
    }
    return 0;
  }
  bool CommandNameOf(uint16_t command, CKL_WideString* name) override {
    for (const auto& [id, text] : kNames) {
      if (id == command) {
        *name = text;
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr std::pair<uint16_t, const char16_t*> kNames[] = {{57603, u"Save"},
                                                                    {57634, u"Copy"},
                                                                    {2226, u"ActualSize"},
                                                                    {2223, u"ZoomIn"},
                                                                    {4000, u"Extra"}};
};

}  // namespace config_hive_fuzz

int KL_ConfigHiveFuzzOne(const uint8_t* data, size_t size) {
  using namespace config_hive_fuzz;
  Reader_RegisterProgramResources();
  config_fuzz::OnHiveText(
      data, size, config_fuzz::Hives::kUserAndMachine, [](CReader_SettingsStore& store) {
        CReader_ProfStore switches;
        CReader_Preferences prefs;
        prefs.Load(&store, &switches);

        Names names;
        CReader_AccelTable::SetCommandNames(&names);
        HACCEL defaults = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(140));
        CReader_AccelManager accelerators(&store);
        accelerators.LoadDefaults(defaults);
        accelerators.Init();
        accelerators.Current().FindCommand({0x09, 'C'});
        if (defaults) DestroyAcceleratorTable(defaults);
        CReader_AccelTable::SetCommandNames(nullptr);

        for (const config_test::Switch& s : config_test::kSwitches) {
          bool flag = false;
          int32_t number = 0;
          CKL_WideString value;
          switches.GetBool(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute, &flag);
          switches.GetInteger(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute,
                              &number);
          switches.GetString(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute, &value);
        }
        CKL_WideStringArray plugins;
        switches.EnumPolicyValues(u"Plugins\\DisabledPluginsExceptions", &plugins);
      });
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_ConfigHiveFuzzOne)
