// The messages by which the bookshelf's windows talk down the frame tree:
// wParam is a page or command code, lParam a parameter that travels
// unchanged (an integer, or the address of data the sender keeps during
// the send).
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_MESSAGES_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_MESSAGES_H_

#include "platform/system/win_types.h"

inline constexpr UINT kStoreFrameMessage = 5001;       // to CFrameShow_View
inline constexpr UINT kStoreLeftFrameMessage = 5002;   // to CLeftFrameShow_View
inline constexpr UINT kStoreRightFrameMessage = 5006;  // to CRightFrameShow_View
inline constexpr UINT kStoreSearchBarMessage = 5007;   // to CRightFrameShowToolBar_View
inline constexpr UINT kStorePagesMessage = 5008;       // to CShow_View
inline constexpr UINT kStorePurchasedMessage = 5009;   // to CBuyNotDownLoadView
inline constexpr UINT kStoreShelfMessage = 5010;       // to CMyBookShelf_View
inline constexpr UINT kStoreStoreViewMessage = 5012;   // to COnlineBookStore
inline constexpr UINT kStoreContentMessage = 4027;     // to CMyBookShelfShow_View
inline constexpr UINT kStoreShelfNavMessage = 5013;    // to CLeftNavigate_myBookShelfView
inline constexpr UINT kStoreCategoryListMessage =
    5020;                                           // to CLeftNavigate_myBookShelf_ClassifyView
inline constexpr UINT kStoreToolbarMessage = 4045;  // to CMyBookShelfViewToolBarCwnd
inline constexpr UINT kStoreBookDownloaded = 0x0400 + 1;  // 1025, to CShow_View
// From the import worker to its owner, sent: 5037 at the end (0, 0); 5038
// after each copy (wParam the source path, lParam the copy's path, both
// std::u16string valid during the send); 5040 to make a copy's cover on
// the UI thread (wParam the copy's path, lParam the cover path).
inline constexpr UINT kStoreImportFinished = 5037;
inline constexpr UINT kStoreBookImported = 5038;
inline constexpr UINT kStoreMakeCover = 5040;
// Posted by the content view to itself: the item windows it took off the
// shelf are freed once no message of theirs is running.
inline constexpr UINT kStoreReleaseRetired = 0x8000 + 1;

// Page and navigation codes.
inline constexpr WPARAM kCodeBookshelf = 4000;
inline constexpr WPARAM kCodeStore = 4002;
inline constexpr WPARAM kCodeSearch = 4007;
inline constexpr WPARAM kCodeEdit = 4008;
inline constexpr WPARAM kCodeSelectAll = 4010;
inline constexpr WPARAM kCodeIconDisplay = 4012;
inline constexpr WPARAM kCodeListDisplay = 4013;
inline constexpr WPARAM kCodeDefaultOrder = 4014;
inline constexpr WPARAM kCodeRecentlyRead = 4015;
inline constexpr WPARAM kCodeTimeAdded = 4016;
inline constexpr WPARAM kCodeReadingProgress = 4017;
inline constexpr WPARAM kCodeShowPurchasedNav = 4018;
inline constexpr WPARAM kCodeShelfCategory = 4019;
inline constexpr WPARAM kCodeShelfNav4020 = 4020;
inline constexpr WPARAM kCodeShelfAll = 4028;
inline constexpr WPARAM kCodeBookCounts = 4032;
inline constexpr WPARAM kCodeCategoryDeleted = 4044;
inline constexpr WPARAM kCodeShelfNav4031 = 4031;
inline constexpr WPARAM kCodeShelfNav4037 = 4037;
inline constexpr WPARAM kCodeBooksChanged = 4038;
inline constexpr WPARAM kCodeDownloaded = 4081;
inline constexpr WPARAM kCodeLeftEdit = 4083;
inline constexpr WPARAM kCodeStorePage = 4201;
inline constexpr WPARAM kCodePurchased = 5009;
inline constexpr WPARAM kCodeShelfNavigation = 5013;
inline constexpr WPARAM kCodeStoreNavigation = 5014;
inline constexpr WPARAM kCodeDeleteBook = 4036;
inline constexpr WPARAM kCodeMoveBook = 5032;
inline constexpr WPARAM kCodeClearCurrentRow = 5039;
inline constexpr WPARAM kCodeRepaint = 4084;
inline constexpr WPARAM kCodeAccount = 10000;
inline constexpr WPARAM kCodeProgress = 10001;

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_MESSAGES_H_
