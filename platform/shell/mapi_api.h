// Simple mail ("mapi32.dll"): a message handed to the desktop's mail
// program through xdg-email. Strings are in the process's ANSI code page.
#ifndef PLATFORM_SHELL_MAPI_API_H_
#define PLATFORM_SHELL_MAPI_API_H_

#include "platform/system/win_types.h"

typedef ULONG_PTR LHANDLE;
typedef LHANDLE* LPLHANDLE;
typedef ULONG FLAGS;

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO, MAPI_CC, MAPI_BCC
  LPSTR lpszName;
  LPSTR lpszAddress;  // "SMTP:" prefix allowed
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};
typedef MapiRecipDesc* lpMapiRecipDesc;

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  LPSTR lpszPathName;  // the file attached
  LPSTR lpszFileName;  // the name the mail shows (null: the file's own)
  LPVOID lpFileType;
};
typedef MapiFileDesc* lpMapiFileDesc;

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
};
typedef MapiMessage* lpMapiMessage;

constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_USER_ABORT = 1;
constexpr ULONG MAPI_E_USER_ABORT = 1;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
constexpr ULONG MAPI_ORIG = 0;
constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_CC = 2;
constexpr ULONG MAPI_BCC = 3;
constexpr FLAGS MAPI_LOGON_UI = 0x00000001;
constexpr FLAGS MAPI_NEW_SESSION = 0x00000002;
constexpr FLAGS MAPI_DIALOG = 0x00000008;

extern "C" {

// Hands the message to xdg-email (--subject, --body, --cc and --bcc by
// class, --attach per file, the "to" addresses last). Each attachment is
// first copied into a folder of this mail under the private temporary
// folder, so the caller may delete its files when the call returns.
// SUCCESS_SUCCESS once xdg-email has started; MAPI_E_FAILURE without it;
// MAPI_E_ATTACHMENT_NOT_FOUND for a missing attachment (nothing is sent).
ULONG MAPISendMail(LHANDLE session, ULONG_PTR ui_param, lpMapiMessage message, FLAGS flags,
                   ULONG reserved);
// Sessions mean nothing here: both answer SUCCESS_SUCCESS.
ULONG MAPILogon(ULONG_PTR ui_param, LPSTR profile, LPSTR password, FLAGS flags, ULONG reserved,
                LPLHANDLE session);
ULONG MAPILogoff(LHANDLE session, ULONG_PTR ui_param, FLAGS flags, ULONG reserved);

}  // extern "C"

#endif  // PLATFORM_SHELL_MAPI_API_H_
