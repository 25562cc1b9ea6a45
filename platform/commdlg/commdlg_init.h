// Set-up shared by every common dialog.
#pragma once

namespace plat::commdlg {

// Registers the dialogs' templates and strings on the "user32.dll"
// pseudo-module. Every entry point calls it before it looks up a template.
void InitCommonDialogs();

}  // namespace plat::commdlg
