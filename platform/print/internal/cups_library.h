// The scheduler's client library, opened when printing is first used
// rather than at program start: libcups and the libraries it needs (TLS,
// Kerberos, the service browser, D-Bus ...) cost a share of every start.
// The entries keep the library's own names and signatures.
#ifndef PLATFORM_PRINT_INTERNAL_CUPS_LIBRARY_H_
#define PLATFORM_PRINT_INTERNAL_CUPS_LIBRARY_H_

#include <cups/cups.h>
#include <cups/ppd.h>

namespace plat::print {

struct CupsLibrary {
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsCancelDestJob) cupsCancelDestJob;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsFindDestDefault) cupsFindDestDefault;
  decltype(&::cupsFindDestSupported) cupsFindDestSupported;
  decltype(&::cupsFinishDestDocument) cupsFinishDestDocument;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsFreeJobs) cupsFreeJobs;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsGetDest) cupsGetDest;
  decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex;
  decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount;
  decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
  decltype(&::cupsGetDests2) cupsGetDests2;
  decltype(&::cupsGetJobs2) cupsGetJobs2;
  decltype(&::cupsGetOption) cupsGetOption;
// The printer's PPD file, for its PostScript level: still the only place
// the scheduler gives it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  decltype(&::cupsGetPPD2) cupsGetPPD2;
#pragma GCC diagnostic pop
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsParseOptions) cupsParseOptions;
  decltype(&::cupsServer) cupsServer;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::httpClose) httpClose;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::ippAttributeString) ippAttributeString;
  decltype(&::ippGetCount) ippGetCount;
  decltype(&::ippGetRange) ippGetRange;
  decltype(&::ippGetResolution) ippGetResolution;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippPort) ippPort;
};

// Borrowed: the process's table, valid until the process ends; the first
// call opens libcups. Null when it cannot be opened or lacks an entry.
const CupsLibrary* LoadCupsLibrary();

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_CUPS_LIBRARY_H_
