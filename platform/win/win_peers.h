// Windows of other instances of the program in the same login session.
//
// Each process with a top-level window listens on "win-<pid>.sock" in the
// session folder; only processes of the same user may connect. FindWindowW
// and FindWindowExW with a null parent search this process first, then each
// live peer in process-id order, and answer a remote handle. A remote handle
// supports SendMessageW / SendMessageTimeoutW of WM_COPYDATA (the bytes are
// shipped, at most 64 MiB; the sender delivers sends to its own thread while
// it waits; the receiver gets wParam null), PostMessageW with plain-integer
// parameters (system messages carrying pointers fail with
// ERROR_MESSAGE_SYNC_ONLY), IsWindow, GetWindowThreadProcessId,
// GetClassNameW, GetWindowTextW, and ShowWindow, SetWindowPos,
// SetForegroundWindow and BringWindowToTop as requests the peer carries
// out; anything else fails with ERROR_ACCESS_DENIED. HWND_BROADCAST with
// WM_SETTINGCHANGE also reaches the peers' top-level windows. When a peer
// dies its handles become invalid and a send waiting on it returns 0.
#ifndef PLATFORM_WIN_WIN_PEERS_H_
#define PLATFORM_WIN_WIN_PEERS_H_

#include <cstdint>
#include <string>

#include "platform/system/win_types.h"

struct COPYDATASTRUCT;

namespace plat {

// Whether a handle names a window of another process (live or not).
bool IsRemoteWindow(HWND hwnd);

// Listens in the current session folder (again when the folder changed).
// Called when a top-level window is made; false when the folder or the
// socket cannot be used.
bool StartPeerListener();

// The socket path of a process in the current session folder (empty when
// the folder cannot be used).
std::string PeerSocketPath(DWORD pid);

// The working folder of the process whose WM_COPYDATA is being delivered
// (data as the window procedure got it), so that the relative paths such a
// block names can be read as that process meant them. Valid while the send
// lasts; false for a send from within this process or when the folder
// cannot be read.
bool CopyDataSenderFolder(const COPYDATASTRUCT* data, std::u16string* folder);

// Whether a message of the system range carries a pointer in wParam or
// lParam (such messages cannot be posted to another process).
bool IsPointerMessage(UINT message);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_PEERS_H_
