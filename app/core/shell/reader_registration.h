// The registration routines that the command-line switches run before the
// run ends: the program as the default reader, file associations and the
// browser integration. Each does its registry work in the file-association
// layer; until that layer is built each routine does nothing and answers
// as when nothing needed doing.
#ifndef APP_CORE_SHELL_READER_REGISTRATION_H_
#define APP_CORE_SHELL_READER_REGISTRATION_H_

void Reader_RegisterAsDefault();
// 1 when run.
int Reader_Unregister();
void Reader_RestoreAssociations();
// 1 when the browser servers were registered.
int Reader_DisplayInBrowser();
// 1 when run.
int Reader_UndisplayInBrowser();
int Reader_ShowDownloadDialog();
int Reader_HideDownloadDialog();

#endif  // APP_CORE_SHELL_READER_REGISTRATION_H_
