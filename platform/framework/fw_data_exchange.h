// Dialog data exchange: DoDataExchange moves values between a window's
// members and its controls, in one direction per pass (UpdateData), and
// checks them on the way in.
//
// A failed conversion or check while saving tells the user in a message box
// owned by the dialog, moves the focus to the control (selecting an edit's
// whole text) and ends the pass: the exchanges and checks after it do
// nothing, and UpdateData answers FALSE. Nothing throws.
//
// A check (DDV_) applies to the control of the exchange just before it.
#ifndef PLATFORM_FRAMEWORK_FW_DATA_EXCHANGE_H_
#define PLATFORM_FRAMEWORK_FW_DATA_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class FwDataExchange {
 public:
  FwDataExchange(FwWnd* dialog, BOOL save_and_validate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members, checked
  FwWnd* m_pDlgWnd;         // borrowed

  // The control of that id, remembered as the one the next checks apply
  // to. Null (and the pass failed) when the dialog has no such control, or
  // when the pass has already failed.
  HWND PrepareCtrl(int id);
  // The same for a control whose text is exchanged: a failure selects it.
  HWND PrepareEditCtrl(int id);
  // Ends the pass: the focus goes to the last prepared control.
  void Fail();
  // Fails the pass after telling the user: a message box owned by the
  // dialog with the framework's string, %1 and %2 replaced.
  void FailWith(UINT string_id, const std::u16string& arg1 = {}, const std::u16string& arg2 = {});
  bool HasFailed() const { return failed_; }

  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

 private:
  bool failed_ = false;
};

// Text exchange with an edit (or any control's window text). Integers take
// optional blanks, an optional sign, decimal digits and optional blanks,
// nothing else, within the type's range (`long` within the 32-bit range
// of Win32's LONG; DWORD is UINT here); doubles and floats are written with %.15g and %.6g and read
// back with strtod in the "C" locale.
// The window's whole text; empty for a window without one. Never fails.
CKL_WideString FwGetWindowText(HWND hwnd);

void DDX_Text(FwDataExchange* dx, int id, CKL_WideString& value);
void DDX_Text(FwDataExchange* dx, int id, int& value);
void DDX_Text(FwDataExchange* dx, int id, UINT& value);
void DDX_Text(FwDataExchange* dx, int id, long& value);
void DDX_Text(FwDataExchange* dx, int id, double& value);
void DDX_Text(FwDataExchange* dx, int id, float& value);
// A check box's state: 0, 1 or 2.
void DDX_Check(FwDataExchange* dx, int id, int& value);
// The index of the checked radio button in the group that starts at the
// control id and runs to the next WS_GROUP; -1 for none (loading -1 clears
// them all).
void DDX_Radio(FwDataExchange* dx, int id, int& value);
void DDX_CBIndex(FwDataExchange* dx, int id, int& index);
// Loading selects the first item that starts with the text (or the exact
// item); a combo box with an edit field shows the text when none matches.
void DDX_CBString(FwDataExchange* dx, int id, CKL_WideString& value);
void DDX_CBStringExact(FwDataExchange* dx, int id, CKL_WideString& value);
void DDX_LBIndex(FwDataExchange* dx, int id, int& index);
void DDX_LBString(FwDataExchange* dx, int id, CKL_WideString& value);
void DDX_Scroll(FwDataExchange* dx, int id, int& value);
void DDX_Slider(FwDataExchange* dx, int id, int& value);
// Subclasses the control with the object on the first pass; later passes
// do nothing. The object is borrowed and must outlive the window or be
// destroyed first.
void DDX_Control(FwDataExchange* dx, int id, FwWnd& control);

// Checks, when saving (DDV_MaxChars also limits the edit when loading).
void DDV_MinMaxInt(FwDataExchange* dx, int value, int min_value, int max_value);
void DDV_MinMaxUInt(FwDataExchange* dx, UINT value, UINT min_value, UINT max_value);
void DDV_MinMaxLong(FwDataExchange* dx, long value, long min_value, long max_value);
void DDV_MinMaxDouble(FwDataExchange* dx, double value, double min_value, double max_value);
void DDV_MaxChars(FwDataExchange* dx, const CKL_WideString& value, int max_chars);

// The conversions DDX_Text uses. False when the text is not such a number
// or lies outside [min_value, max_value].
bool FwParseIntegerText(std::u16string_view text, int64_t min_value, int64_t max_value,
                        int64_t* value);
bool FwParseUnsignedText(std::u16string_view text, uint64_t max_value, uint64_t* value);
// A number strtod takes whole, between optional blanks, that is not
// infinite or NaN (an overflow is refused; an underflow reads as the
// nearest double).
bool FwParseRealText(std::u16string_view text, double* value);
// %.<precision>g in the "C" locale; a finite value whose rounded text
// would not read back (near the largest double) gets its shortest exact
// text instead.
std::u16string FwFormatRealText(double value, int precision);

#endif  // PLATFORM_FRAMEWORK_FW_DATA_EXCHANGE_H_
