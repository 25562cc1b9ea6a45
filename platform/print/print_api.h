// Printers and their settings: the winspool and gdi32 print calls with
// Win32's records, constants and buffer rules, over a printer backend
// (printer_backend.h: the CUPS scheduler, or the tests' fake printers).
//
// Records carrying pointers have their natural 64-bit layout. A DEVMODEW
// handed out carries, after its public fields, our private block
// (dmDriverExtra bytes: a magic, the queue it was made for and the IPP
// keywords of choices Win32 has no code for), so every choice round-trips;
// a foreign or damaged block is ignored and the public fields still apply.
#ifndef PLATFORM_PRINT_PRINT_API_H_
#define PLATFORM_PRINT_PRINT_API_H_

#include <cstddef>

#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Records.

inline constexpr int CCHDEVICENAME = 32, CCHFORMNAME = 32;
inline constexpr WORD DM_SPECVERSION = 0x0401;

struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    struct {
      short dmOrientation;
      short dmPaperSize;
      short dmPaperLength;
      short dmPaperWidth;
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;
    };
    struct {
      POINT dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
typedef DEVMODEW* LPDEVMODEW;
typedef DEVMODEW* PDEVMODEW;
static_assert(sizeof(DEVMODEW) == 220 && offsetof(DEVMODEW, dmFields) == 72 &&
              offsetof(DEVMODEW, dmOrientation) == 76 && offsetof(DEVMODEW, dmPrintQuality) == 90 &&
              offsetof(DEVMODEW, dmColor) == 92 && offsetof(DEVMODEW, dmCollate) == 100 &&
              offsetof(DEVMODEW, dmFormName) == 102 && offsetof(DEVMODEW, dmLogPixels) == 166 &&
              offsetof(DEVMODEW, dmDisplayFrequency) == 184 &&
              offsetof(DEVMODEW, dmPanningHeight) == 216);
// The smallest dmSize accepted: the record up to the end of dmCollate.
inline constexpr WORD DEVMODEW_MIN_SIZE = 102;

struct DEVNAMES {
  WORD wDriverOffset;  // in characters from the start of the record
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
static_assert(sizeof(DEVNAMES) == 8);
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;  // a file, "FILE:" to ask for one, or null for the queue
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
typedef DOCINFOW* LPDOCINFOW;
static_assert(sizeof(DOCINFOW) == 40 && offsetof(DOCINFOW, fwType) == 32);
// The older record ends after lpszOutput.
inline constexpr int DOCINFOW_V1_SIZE = 24;

struct PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
};
static_assert(sizeof(PRINTER_INFO_1W) == 32);

struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  LPDEVMODEW pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
static_assert(sizeof(PRINTER_INFO_2W) == 136 && offsetof(PRINTER_INFO_2W, Attributes) == 104 &&
              offsetof(PRINTER_INFO_2W, Status) == 124);

struct PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
};
static_assert(sizeof(PRINTER_INFO_4W) == 24);

struct PRINTER_INFO_8W {
  LPDEVMODEW pDevMode;
};
struct PRINTER_INFO_9W {
  LPDEVMODEW pDevMode;
};
static_assert(sizeof(PRINTER_INFO_8W) == 8 && sizeof(PRINTER_INFO_9W) == 8);

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  LPDEVMODEW pDevMode;
  DWORD DesiredAccess;
};
typedef PRINTER_DEFAULTSW* LPPRINTER_DEFAULTSW;
static_assert(sizeof(PRINTER_DEFAULTSW) == 24);

struct JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;
};
static_assert(sizeof(JOB_INFO_1W) == 96 && offsetof(JOB_INFO_1W, Status) == 56 &&
              offsetof(JOB_INFO_1W, Submitted) == 76);

struct JOB_INFO_2W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pNotifyName;
  LPWSTR pDatatype;
  LPWSTR pPrintProcessor;
  LPWSTR pParameters;
  LPWSTR pDriverName;
  LPDEVMODEW pDevMode;
  LPWSTR pStatus;
  void* pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME Submitted;
  DWORD Time;
  DWORD PagesPrinted;
};
static_assert(sizeof(JOB_INFO_2W) == 160 && offsetof(JOB_INFO_2W, Status) == 104 &&
              offsetof(JOB_INFO_2W, Submitted) == 132 &&
              offsetof(JOB_INFO_2W, PagesPrinted) == 152);

// ---------------------------------------------------------------------------
// Constants.

// DEVMODE fields.
inline constexpr DWORD DM_ORIENTATION = 0x00000001, DM_PAPERSIZE = 0x00000002,
                       DM_PAPERLENGTH = 0x00000004, DM_PAPERWIDTH = 0x00000008,
                       DM_SCALE = 0x00000010, DM_COPIES = 0x00000100, DM_DEFAULTSOURCE = 0x00000200,
                       DM_PRINTQUALITY = 0x00000400, DM_COLOR = 0x00000800, DM_DUPLEX = 0x00001000,
                       DM_YRESOLUTION = 0x00002000, DM_TTOPTION = 0x00004000,
                       DM_COLLATE = 0x00008000, DM_FORMNAME = 0x00010000, DM_LOGPIXELS = 0x00020000,
                       DM_BITSPERPEL = 0x00040000, DM_PELSWIDTH = 0x00080000,
                       DM_PELSHEIGHT = 0x00100000, DM_DISPLAYFLAGS = 0x00200000,
                       DM_DISPLAYFREQUENCY = 0x00400000, DM_NUP = 0x00000040,
                       DM_MEDIATYPE = 0x02000000, DM_DITHERTYPE = 0x04000000;

// DocumentPropertiesW modes.
inline constexpr DWORD DM_UPDATE = 1, DM_COPY = 2, DM_PROMPT = 4, DM_MODIFY = 8,
                       DM_OUT_BUFFER = DM_COPY, DM_IN_PROMPT = DM_PROMPT, DM_IN_BUFFER = DM_MODIFY,
                       DM_OUT_DEFAULT = DM_UPDATE;

inline constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr short DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2;
inline constexpr short DMDUP_SIMPLEX = 1, DMDUP_VERTICAL = 2, DMDUP_HORIZONTAL = 3;
inline constexpr short DMCOLLATE_FALSE = 0, DMCOLLATE_TRUE = 1;
inline constexpr short DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4;

inline constexpr short DMPAPER_LETTER = 1, DMPAPER_LETTERSMALL = 2, DMPAPER_TABLOID = 3,
                       DMPAPER_LEDGER = 4, DMPAPER_LEGAL = 5, DMPAPER_STATEMENT = 6,
                       DMPAPER_EXECUTIVE = 7, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A4SMALL = 10,
                       DMPAPER_A5 = 11, DMPAPER_B4 = 12, DMPAPER_B5 = 13, DMPAPER_FOLIO = 14,
                       DMPAPER_QUARTO = 15, DMPAPER_10X14 = 16, DMPAPER_11X17 = 17,
                       DMPAPER_NOTE = 18, DMPAPER_ENV_9 = 19, DMPAPER_ENV_10 = 20,
                       DMPAPER_ENV_11 = 21, DMPAPER_ENV_12 = 22, DMPAPER_ENV_14 = 23,
                       DMPAPER_ENV_DL = 27, DMPAPER_ENV_C5 = 28, DMPAPER_ENV_C3 = 29,
                       DMPAPER_ENV_C4 = 30, DMPAPER_ENV_C6 = 31, DMPAPER_ENV_C65 = 32,
                       DMPAPER_ENV_B4 = 33, DMPAPER_ENV_B5 = 34, DMPAPER_ENV_B6 = 35,
                       DMPAPER_ENV_ITALY = 36, DMPAPER_ENV_MONARCH = 37, DMPAPER_ENV_PERSONAL = 38,
                       DMPAPER_A6 = 70, DMPAPER_USER = 256;
// Codes of a queue's papers outside the table start here.
inline constexpr short DMPAPER_FIRST_QUEUE = 257;

inline constexpr short DMBIN_UPPER = 1, DMBIN_ONLYONE = 1, DMBIN_LOWER = 2, DMBIN_MIDDLE = 3,
                       DMBIN_MANUAL = 4, DMBIN_ENVELOPE = 5, DMBIN_ENVMANUAL = 6, DMBIN_AUTO = 7,
                       DMBIN_TRACTOR = 8, DMBIN_SMALLFMT = 9, DMBIN_LARGEFMT = 10,
                       DMBIN_LARGECAPACITY = 11, DMBIN_CASSETTE = 14, DMBIN_FORMSOURCE = 15,
                       DMBIN_USER = 256;

// DeviceCapabilitiesW.
inline constexpr WORD DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_MINEXTENT = 4,
                      DC_MAXEXTENT = 5, DC_BINS = 6, DC_DUPLEX = 7, DC_SIZE = 8, DC_EXTRA = 9,
                      DC_VERSION = 10, DC_DRIVER = 11, DC_BINNAMES = 12, DC_ENUMRESOLUTIONS = 13,
                      DC_FILEDEPENDENCIES = 14, DC_TRUETYPE = 15, DC_PAPERNAMES = 16,
                      DC_ORIENTATION = 17, DC_COPIES = 18, DC_COLLATE = 22, DC_COLORDEVICE = 32;

inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001, PRINTER_ENUM_LOCAL = 0x00000002,
                       PRINTER_ENUM_CONNECTIONS = 0x00000004, PRINTER_ENUM_NAME = 0x00000008,
                       PRINTER_ENUM_REMOTE = 0x00000010, PRINTER_ENUM_SHARED = 0x00000020,
                       PRINTER_ENUM_NETWORK = 0x00000040, PRINTER_ENUM_ICON8 = 0x00800000;

inline constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001, PRINTER_ATTRIBUTE_DIRECT = 0x00000002,
                       PRINTER_ATTRIBUTE_DEFAULT = 0x00000004,
                       PRINTER_ATTRIBUTE_SHARED = 0x00000008,
                       PRINTER_ATTRIBUTE_NETWORK = 0x00000010,
                       PRINTER_ATTRIBUTE_HIDDEN = 0x00000020, PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

inline constexpr DWORD PRINTER_STATUS_PAUSED = 0x00000001, PRINTER_STATUS_ERROR = 0x00000002,
                       PRINTER_STATUS_PENDING_DELETION = 0x00000004,
                       PRINTER_STATUS_PAPER_JAM = 0x00000008, PRINTER_STATUS_PAPER_OUT = 0x00000010,
                       PRINTER_STATUS_MANUAL_FEED = 0x00000020,
                       PRINTER_STATUS_PAPER_PROBLEM = 0x00000040,
                       PRINTER_STATUS_OFFLINE = 0x00000080, PRINTER_STATUS_IO_ACTIVE = 0x00000100,
                       PRINTER_STATUS_BUSY = 0x00000200, PRINTER_STATUS_PRINTING = 0x00000400,
                       PRINTER_STATUS_OUTPUT_BIN_FULL = 0x00000800,
                       PRINTER_STATUS_NOT_AVAILABLE = 0x00001000,
                       PRINTER_STATUS_WAITING = 0x00002000, PRINTER_STATUS_PROCESSING = 0x00004000,
                       PRINTER_STATUS_INITIALIZING = 0x00008000,
                       PRINTER_STATUS_WARMING_UP = 0x00010000,
                       PRINTER_STATUS_TONER_LOW = 0x00020000, PRINTER_STATUS_NO_TONER = 0x00040000,
                       PRINTER_STATUS_PAGE_PUNT = 0x00080000,
                       PRINTER_STATUS_USER_INTERVENTION = 0x00100000,
                       PRINTER_STATUS_OUT_OF_MEMORY = 0x00200000,
                       PRINTER_STATUS_DOOR_OPEN = 0x00400000,
                       PRINTER_STATUS_SERVER_UNKNOWN = 0x00800000,
                       PRINTER_STATUS_POWER_SAVE = 0x01000000;

inline constexpr DWORD JOB_STATUS_PAUSED = 0x00000001, JOB_STATUS_ERROR = 0x00000002,
                       JOB_STATUS_DELETING = 0x00000004, JOB_STATUS_SPOOLING = 0x00000008,
                       JOB_STATUS_PRINTING = 0x00000010, JOB_STATUS_OFFLINE = 0x00000020,
                       JOB_STATUS_PAPEROUT = 0x00000040, JOB_STATUS_PRINTED = 0x00000080,
                       JOB_STATUS_DELETED = 0x00000100, JOB_STATUS_BLOCKED_DEVQ = 0x00000200,
                       JOB_STATUS_USER_INTERVENTION = 0x00000400, JOB_STATUS_RESTART = 0x00000800,
                       JOB_STATUS_COMPLETE = 0x00001000;

inline constexpr int SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3, SP_OUTOFDISK = -4,
                     SP_OUTOFMEMORY = -5;

extern "C" {

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned);
BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
BOOL ClosePrinter(HANDLE printer);
// Levels 2, 4, 8 (the queue's defaults) and 9 (the user's own settings;
// without any, a null pDevMode in 8 bytes).
BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// FALSE with ERROR_FILE_NOT_FOUND when the scheduler names no default.
BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size);
LONG DocumentPropertiesW(HWND hwnd, HANDLE printer, LPWSTR device, PDEVMODEW out, PDEVMODEW in,
                         DWORD mode);
int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                        const DEVMODEW* devmode);

// Printer DCs and jobs. StartDocW answers the job's id; lpszOutput names a
// file the job's PDF goes to instead of the queue ("FILE:", which asks for
// one, is not supported yet). The page raster is the printable area;
// between pages the DC keeps its drawing state.
typedef BOOL (*ABORTPROC)(HDC, int);
int StartDocW(HDC dc, const DOCINFOW* doc);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// Asked at every EndPage; FALSE abandons the job (SP_APPABORT).
int SetAbortProc(HDC dc, ABORTPROC proc);
// New settings outside a page; null between StartPage and EndPage.
HDC ResetDCW(HDC dc, const DEVMODEW* devmode);
// Levels 1 and 2: the process's own jobs first, then the scheduler's.
BOOL GetJobW(HANDLE printer, DWORD id, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);

}  // extern "C"

namespace plat {

// Installs the printer-DC provider and the "windows"/"device" profile
// answer. Idempotent; every exported print call runs it first, and the
// program calls it at start-up. Never fails.
void InitPrinting();

}  // namespace plat

#endif  // PLATFORM_PRINT_PRINT_API_H_
