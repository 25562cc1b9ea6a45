// Reading what another process hands the main window through WM_COPYDATA:
// the command line of a second start ("program|arg|arg|") or the
// updater's notice of installed add-ons ("Kelst_Updater:name:name:").
// The block comes from outside the process, so nothing here trusts it to
// be terminated or well formed.
#ifndef SHELL_FRAME_READER_HANDOVER_H_
#define SHELL_FRAME_READER_HANDOVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"

class CReader_SwitchParser;

// The UTF-16 text of a block of size bytes: the code units up to the first
// NUL, never more than size / 2 of them (an odd last byte is ignored).
// Null data or size 0 give an empty text.
CKL_WideString Reader_CopyDataText(const void* data, uint32_t size);

// Whether the text begins with "Kelst_Updater:", letter case ignored.
bool Reader_IsUpdaterNotice(const CKL_WideString& text);

// The add-on names of an updater notice: after the prefix, each text that
// a ":" ends ("A:B:" and "A:B:C" name A and B; "A:B" only A).
std::vector<CKL_WideString> Reader_UpdaterNoticeNames(const CKL_WideString& text);

// The arguments of a hand-over text: each piece that a "|" ends, empty
// pieces included; text after the last "|" is no argument, and a text
// that begins with "|" has none at all. The first argument is the sending
// program.
std::vector<std::u16string> Reader_HandOverArguments(const CKL_WideString& text);

// A file of a hand-over as its sender meant it: a relative path is read
// in the sender's working folder (when known, else left as it is, for this
// process's folder).
CKL_WideString Reader_HandOverPath(const CKL_WideString& path, const std::u16string& sender_folder);

// Reader_HandOverArguments of the text into parser, which forgets what it
// held before.
void Reader_ParseHandOverText(const CKL_WideString& text, CReader_SwitchParser& parser);

#endif  // SHELL_FRAME_READER_HANDOVER_H_
