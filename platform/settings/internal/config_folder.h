// The user's configuration folder under which the settings files live.
#ifndef PLATFORM_SETTINGS_INTERNAL_CONFIG_FOLDER_H_
#define PLATFORM_SETTINGS_INTERNAL_CONFIG_FOLDER_H_

#include <string>

namespace plat {

// $XDG_CONFIG_HOME when set and not empty, else $HOME/.config (/tmp/.config
// without HOME), created mode 0700 in that case.
std::string UserConfigFolder();

}  // namespace plat

#endif  // PLATFORM_SETTINGS_INTERNAL_CONFIG_FOLDER_H_
