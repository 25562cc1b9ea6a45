// The installed printers, their settings and status, and the printer
// device context a run draws on (attached to the list itself).
#ifndef PRINT_JOB_CREADER_PRINTERLIST_H_
#define PRINT_JOB_CREADER_PRINTERLIST_H_

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_gdi.h"
#include "platform/print/print_api.h"

class CReader_PrintSource;

class CReader_PrinterList : public FwDC {
 public:
  struct Record {
    CKL_WideString name;
    // Borrowed from the enumeration buffer; null for added settings.
    PRINTER_INFO_2W* info = nullptr;
    // The printer settings block (dmSize + dmDriverExtra bytes); empty
    // until made.
    std::vector<uint8_t> devmode;
    DEVMODEW* GetDevMode() {
      return devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode.data());
    }
  };

  static constexpr size_t kBuckets = 257;
  static constexpr size_t kGrowStep = 256;

  CReader_PrinterList();
  ~CReader_PrinterList() override;

  bool HasPrinters() const;
  bool EnumeratePrinters();
  void GetPrinterNames(std::vector<CKL_WideString>& names) const;
  const CKL_WideString& GetChosenPrinterName() const { return chosen_; }
  void SetChosenPrinterName(const CKL_WideString& name) { chosen_ = name; }
  // Borrowed: valid until the next enumeration.
  Record* FindPrinter(const CKL_WideString& name) const;
  PRINTER_INFO_2W* GetPrinterInfo(const CKL_WideString& name) const;
  CKL_WideString GetStatusText(const CKL_WideString& name) const;
  CKL_WideString GetDriverName(const CKL_WideString& name) const;
  void PrepareDevMode(Record* record) const;
  // Deletes the attached DC and attaches a new one for the printer; paper
  // -1 and source 7 (DMBIN_AUTO) keep the settings' own. Null when no DC
  // was made.
  CReader_PrinterList* CreatePrinterDC(const CKL_WideString& name, int32_t paper, int32_t source);
  int32_t QueryPrinterKind(HDC) const { return 0; }
  // Adds (or replaces the settings of) a record with a private copy of
  // the block. False for an empty name or a block shorter than its header.
  bool AddPrinterSettings(const CKL_WideString& name, const DEVMODEW* settings);

  // Borrowed: for messages only.
  void SetPrintSource(CReader_PrintSource* source) { source_ = source; }
  CReader_PrintSource* GetPrintSource() const { return source_; }
  void SetPaperOverride(int32_t code) {
    paper_override_set_ = 1;
    paper_override_ = code;
  }
  bool HasPaperOverride() const { return paper_override_set_ != 0; }
  int32_t GetPaperOverride() const { return paper_override_; }

  // The status texts of a PRINTER_INFO_2 status, joined by ",", the first
  // character upper case; translated as for a job with a print source.
  static CKL_WideString StatusText(DWORD status, bool translated);

 private:
  Record* AddRecord(const CKL_WideString& name);
  void ClearRecords();
  static size_t Bucket(const CKL_WideString& name);

  std::vector<uint8_t> buffer_;  // PRINTER_INFO_2W array and its strings
  std::array<std::vector<int32_t>, kBuckets> index_;
  std::vector<std::unique_ptr<Record>> records_;
  CKL_WideString chosen_;
  CReader_PrintSource* source_ = nullptr;
  int32_t paper_override_set_ = 0;
  int32_t paper_override_ = 0;
};

// The text of the "windows" profile section's "device" entry up to its
// first comma: the default printer's name, empty when there is none.
CKL_WideString Reader_GetProfileDefaultPrinter();

#endif  // PRINT_JOB_CREADER_PRINTERLIST_H_
