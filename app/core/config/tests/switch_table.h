// The deployment switches the program asks for, as the callers name them:
// the reference of the switch tests and the hive fuzz target.
#ifndef APP_CORE_CONFIG_TESTS_SWITCH_TABLE_H_
#define APP_CORE_CONFIG_TESTS_SWITCH_TABLE_H_

namespace config_test {

enum class Op { kBool, kInteger, kString };

struct Switch {
  Op op;
  const char16_t* policy_sub_key;
  const char16_t* policy_value;
  const char16_t* path;
  const char16_t* item;
  const char* attribute;
};

inline constexpr Switch kSwitches[] = {
    {Op::kBool, u"Preferences", u"DisableWelcomeDlg", u"Preferences", u"WelcomeDlg", "Disable"},
    {Op::kInteger, u"Preferences", u"DisableWriteSafeReading", u"Preferences", u"SafeReadingMode",
     "Write"},
    {Op::kInteger, u"Preferences", u"SafeReadingMode", u"Preferences", u"SafeReadingMode", "Mode"},
    {Op::kInteger, u"Preferences", u"DisableWriteToolbarMode", u"Preferences", u"ToolbarMode",
     "Write"},
    {Op::kInteger, u"Preferences", u"ToolbarMode", u"Preferences", u"ToolbarMode", "Mode"},
    {Op::kBool, u"Menus\\View", u"DisableStartPage", u"Menus\\View", u"StartPage", "Disable"},
    {Op::kBool, u"Menus\\File", u"DisableEmail", u"Menus\\File", u"Email", "Disable"},
    {Op::kBool, u"Menus\\Help", u"DisableCommandLineHelp", u"Menus\\Help", u"CommandLineHelp",
     "Disable"},
    {Op::kBool, u"Menus\\Help", u"DisableFreeOffers", u"Menus\\Help", u"FreeOffers", "Disable"},
    {Op::kBool, u"Menus\\Help", u"DisableTicketSupport", u"Menus\\Help", u"TicketSupport",
     "Disable"},
    {Op::kBool, u"Menus\\Help", u"DisableHomePage", u"Menus\\Help", u"HomePage", "Disable"},
    {Op::kString, u"Menus\\Help", u"HomePageTitle", u"Menus\\Help", u"HomePage", "Title"},
    {Op::kString, u"Menus\\Help", u"HomePageTip", u"Menus\\Help", u"HomePage", "Tooltip"},
    {Op::kString, u"Menus\\Help", u"HomePageURL", u"Menus\\Help", u"HomePage", "Url"},
    {Op::kString, u"", u"", u"Preferences", u"MainFrameName", "Title"},
    {Op::kString, u"", u"", u"Preferences", u"AboutDlg", "TitlePath"},
    {Op::kString, u"", u"", u"Preferences", u"AboutDlg", "LogoPath"},
    {Op::kString, u"", u"", u"Preferences", u"AboutDlg", "Copyright"},
    {Op::kString, u"", u"", u"Preferences", u"AboutDlg", "ScrollInfo"},
    {Op::kBool, u"Preferences", u"RemoveDefaultReaderMenu", u"Preferences", u"DefaultReader",
     "Disable"},
    {Op::kBool, u"Preferences", u"DefaultPDFReaderMode", u"Preferences", u"DefaultReader", "Mode"},
    {Op::kBool, u"Preferences", u"DefaultEmbedReaderMode", u"Preferences", u"EmbedReader", "Mode"},
    {Op::kBool, u"Menus\\Forms", u"DisableFormOrder", u"Menus\\Forms", u"FormOrder", "Disable"},
    {Op::kBool, u"Menus\\Forms", u"DisableJavaScript", u"Menus\\Forms", u"JavaScript", "Disable"},
    {Op::kString, u"", u"", u"Plugins", u"PluginUnload", "PluginArray"},
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_SWITCH_TABLE_H_
