// CReader_InternetSearchPage: the "Internet Search" page of the
// preferences (dialog 5009, three check boxes), and
// CReader_InternetSearchPageProvider, through which the preferences window
// makes, applies and ends it.
#ifndef TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPAGE_H_
#define TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPAGE_H_

#include <cstdint>

#include "app/objects/application/ireader_preferencepage.h"

class CReader_SelectTextModule;

class CReader_InternetSearchPage {
 public:
  static constexpr uint32_t kDialogId = 5009;
  static constexpr int kHideBarBox = 10020;
  static constexpr int kDisableDragBox = 10021;
  static constexpr int kHideAskBox = 10022;
  static constexpr int kGroupBox = 10023;

  // Borrowed: the module, which owns the page.
  explicit CReader_InternetSearchPage(CReader_SelectTextModule* module) : module_(module) {}
  ~CReader_InternetSearchPage();
  CReader_InternetSearchPage(const CReader_InternetSearchPage&) = delete;
  CReader_InternetSearchPage& operator=(const CReader_InternetSearchPage&) = delete;

  // Makes the page as a child of parent, filled from the preferences, and
  // adds it to the preferences under its title; false when the dialog
  // cannot be made.
  bool Create(HWND parent);
  void Destroy();
  // The boxes into the module's preferences, saved; the find toolbar's
  // search button follows.
  void Apply();
  HWND GetWindow() const { return window_; }

 private:
  static INT_PTR DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Fill();

  CReader_SelectTextModule* module_;
  HWND window_ = nullptr;
};

class CReader_InternetSearchPageProvider : public IReader_PreferencePage {
 public:
  explicit CReader_InternetSearchPageProvider(CReader_InternetSearchPage* page) : page_(page) {}
  void CreatePage(HWND parent) override { page_->Create(parent); }
  void DestroyPage() override { page_->Destroy(); }
  void ApplyPage() override { page_->Apply(); }

 private:
  CReader_InternetSearchPage* page_;
};

#endif  // TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCHPAGE_H_
