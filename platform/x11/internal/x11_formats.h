// Conversions between the layer's clipboard formats and the MIME types
// other X clients exchange: packed DIBs as PNG files, file lists as
// text/uri-list. Pure functions of their bytes; empty output means the
// input was refused.
#ifndef PLATFORM_X11_INTERNAL_X11_FORMATS_H_
#define PLATFORM_X11_INTERNAL_X11_FORMATS_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::x11 {

// True when the packed DIB's header is sane and its pixels are all there
// (uncompressed or bit-field images only), so it can be handed to GDI.
bool DibIsWhole(const std::vector<BYTE>& dib);
// An opaque RGB PNG of the DIB (the fourth byte of 32-bit pixels is not
// alpha on the clipboard: GDI leaves it 0).
std::vector<BYTE> PngOfDib(const std::vector<BYTE>& dib);
// A 32-bit bottom-up DIB of the PNG, transparency blended over white
// (DIB consumers ignore the fourth byte).
std::vector<BYTE> DibOfPng(const std::vector<BYTE>& png);

// A CF_HDROP block (DROPFILES, wide or ANSI list) as file:// URIs, one a
// line with CR LF; empty when the block is malformed or lists no file.
// Wide names' carried bytes (FileNameToUtf16) are encoded as the bytes
// they stand for, and the URIs' bytes that are not UTF-8 come back
// carried, so that a list names the same files both ways.
std::string UriListOfDropFiles(const std::vector<BYTE>& block);
// The file:// URIs of a text/uri-list as a wide CF_HDROP block (other
// schemes and comments skipped); empty when no file is listed.
std::vector<BYTE> DropFilesOfUriList(const std::string& list);
// A file:// URI's path, percent-decoded; empty for other schemes.
std::string PathOfUri(const std::string& uri);

}  // namespace plat::x11

#endif  // PLATFORM_X11_INTERNAL_X11_FORMATS_H_
