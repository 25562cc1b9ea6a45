// The bookshelf's built-in texts: every caption, tooltip, question and
// notice its windows show, one row each. Only the tab title goes through
// the reader's language object.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_TEXTS_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_TEXTS_H_

namespace store_text {

// Message box buttons.
inline constexpr char16_t kOk[] = u"确定";
inline constexpr char16_t kCancel[] = u"取消";
inline constexpr char16_t kAbort[] = u"中止";
inline constexpr char16_t kRetry[] = u"重试";
inline constexpr char16_t kIgnore[] = u"忽略";
inline constexpr char16_t kYes[] = u"是";
inline constexpr char16_t kNo[] = u"否";

// Questions and notices.
inline constexpr char16_t kLeaveEditMode[] = u"您的书架正处于编辑状态，是否放弃本次操作？";
inline constexpr char16_t kNoStoreAddress[] = u"未配置书城地址";
inline constexpr char16_t kStoreHint[] = u"点击在浏览器中打开书城";
inline constexpr char16_t kMissingBookFile[] = u"文件不存在，是否在书架中删除该条目？";
inline constexpr char16_t kBookBeingRead[] = u"阅读中的图书不允许删除，请先关闭阅读。";
inline constexpr char16_t kConfirmDeleteBook[] = u"是否确定要删除电子书?";
inline constexpr char16_t kChooseBooksToDelete[] = u"请选择要删除的书籍。";
inline constexpr char16_t kConfirmDeleteSelected[] = u"是否确定要删除选中电子书?";

// Log lines (formats, filled before they are logged).
inline constexpr char16_t kLogBookmarkRemovalFailed[] = u"删除书签失败：productId为%s,用户为：%s";
inline constexpr char16_t kLogPurchasedInfoFailed[] = u"LoadPurchasedBookInfo failed: %s";

// The categories.
inline constexpr char16_t kAllLocalBooks[] = u"本地电子书";
inline constexpr char16_t kImport[] = u"导入";
inline constexpr char16_t kAddCategory[] = u"添加分类";
inline constexpr char16_t kPurchasedNotDownloaded[] = u"已购未下载";
inline constexpr char16_t kMenuDeleteCategory[] = u"删除分类";
inline constexpr char16_t kConfirmDeleteCategory[] =
    u"是否删除分类%s（分类内图书将移到“未分类”下）？";
inline constexpr char16_t kCategoryTooLong[] = u"分类名称长度不能超过40个字符，请重新输入。";
inline constexpr char16_t kCategoryEmpty[] = u"分类名称不能为空，请重新输入。";
inline constexpr char16_t kCategoryExists[] = u"相同名称的分类已存在，请重新输入。";

// The import.
inline constexpr char16_t kImportInUse[] = u"导入文件失败（文件正在被使用），请先关闭文件再导入。";
inline constexpr char16_t kImportDenied[] = u"导入文件失败（权限不足），请检查文件权限";
inline constexpr char16_t kImportFailed[] = u"导入文件(%s)错误，错误号：%ld";
inline constexpr char16_t kApplyToNextConflicts[] = u"为之后%d个冲突执行此操作";

// The book's menu.
inline constexpr char16_t kMenuRename[] = u"重命名";
inline constexpr char16_t kMenuMoveCategory[] = u"移动分类";
inline constexpr char16_t kMenuDeleteBook[] = u"删除图书";
inline constexpr char16_t kUnfiled[] = u"未分类";
// The publisher or author of a book that names none.
inline constexpr char16_t kUnknown[] = u"不详";

// The search box.
inline constexpr char16_t kSearchPlaceholder[] = u"按名称/作者 搜索";
inline constexpr char16_t kSearchPlaceholderByName[] = u"按名称 搜索";

// The shelf toolbar's tooltips and the sort captions.
inline constexpr char16_t kEdit[] = u"编辑";
inline constexpr char16_t kDelete[] = u"删除";
inline constexpr char16_t kSelectAll[] = u"全选";
inline constexpr char16_t kLeaveEdit[] = u"取消编辑";
inline constexpr char16_t kSort[] = u"排序";
inline constexpr char16_t kDefaultOrder[] = u"默认排序";
inline constexpr char16_t kReadingProgress[] = u"阅读进度";
inline constexpr char16_t kRecentlyRead[] = u"最近阅读";
inline constexpr char16_t kTimeAdded[] = u"添加时间";
inline constexpr char16_t kIconDisplay[] = u"图标式";
inline constexpr char16_t kListDisplay[] = u"列表式";

// The column headings of the list display.
inline constexpr char16_t kHeadingCover[] = u"封面图";
inline constexpr char16_t kHeadingName[] = u"书名";
inline constexpr char16_t kHeadingAuthor[] = u"作者";
inline constexpr char16_t kHeadingPublisher[] = u"出版社";
inline constexpr char16_t kHeadingAdded[] = u"添加时间";
inline constexpr char16_t kHeadingRead[] = u"最近阅读";

// The store's links.
inline constexpr char16_t kStoreHome[] = u"Tanvik数字馆";
inline constexpr char16_t kStoreMobile[] = u"移动客户端下载";
inline constexpr char16_t kStoreWishlist[] = u"我收藏的数字商品";
inline constexpr char16_t kStoreOrders[] = u"我的订单";
inline constexpr char16_t kStoreCoupons[] = u"礼券/礼品卡";

}  // namespace store_text

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_TEXTS_H_
