// The Win32 error codes the layer returns or its callers test, with the
// system's English message texts, as one data list: X(name, value, text).
// Expanded into the ERROR_* constants (win_constants.h) and the
// FormatMessageW system table (win_error.cpp).
#ifndef PLATFORM_SYSTEM_WIN_ERROR_LIST_H_
#define PLATFORM_SYSTEM_WIN_ERROR_LIST_H_

#define PLAT_ERROR_CODES(X)                                                                        \
  X(ERROR_SUCCESS, 0, "The operation completed successfully.")                                     \
  X(ERROR_INVALID_FUNCTION, 1, "Incorrect function.")                                              \
  X(ERROR_FILE_NOT_FOUND, 2, "The system cannot find the file specified.")                         \
  X(ERROR_PATH_NOT_FOUND, 3, "The system cannot find the path specified.")                         \
  X(ERROR_TOO_MANY_OPEN_FILES, 4, "The system cannot open the file.")                              \
  X(ERROR_ACCESS_DENIED, 5, "Access is denied.")                                                   \
  X(ERROR_INVALID_HANDLE, 6, "The handle is invalid.")                                             \
  X(ERROR_NOT_ENOUGH_MEMORY, 8,                                                                    \
    "Not enough memory resources are available to process this command.")                          \
  X(ERROR_BAD_FORMAT, 11, "An attempt was made to load a program with an incorrect format.")       \
  X(ERROR_INVALID_ACCESS, 12, "The access code is invalid.")                                       \
  X(ERROR_INVALID_DATA, 13, "The data is invalid.")                                                \
  X(ERROR_OUTOFMEMORY, 14,                                                                         \
    "Not enough memory resources are available to complete this operation.")                       \
  X(ERROR_INVALID_DRIVE, 15, "The system cannot find the drive specified.")                        \
  X(ERROR_NOT_SAME_DEVICE, 17, "The system cannot move the file to a different disk drive.")       \
  X(ERROR_NO_MORE_FILES, 18, "There are no more files.")                                           \
  X(ERROR_WRITE_PROTECT, 19, "The media is write protected.")                                      \
  X(ERROR_NOT_READY, 21, "The device is not ready.")                                               \
  X(ERROR_BAD_COMMAND, 22, "The device does not recognize the command.")                           \
  X(ERROR_CRC, 23, "Data error (cyclic redundancy check).")                                        \
  X(ERROR_BAD_LENGTH, 24, "The program issued a command but the command length is incorrect.")     \
  X(ERROR_WRITE_FAULT, 29, "The system cannot write to the specified device.")                     \
  X(ERROR_READ_FAULT, 30, "The system cannot read from the specified device.")                     \
  X(ERROR_GEN_FAILURE, 31, "A device attached to the system is not functioning.")                  \
  X(ERROR_SHARING_VIOLATION, 32,                                                                   \
    "The process cannot access the file because it is being used by another process.")             \
  X(ERROR_LOCK_VIOLATION, 33,                                                                      \
    "The process cannot access the file because another process has locked a portion of the "      \
    "file.")                                                                                       \
  X(ERROR_HANDLE_EOF, 38, "Reached the end of the file.")                                          \
  X(ERROR_HANDLE_DISK_FULL, 39, "The disk is full.")                                               \
  X(ERROR_NOT_SUPPORTED, 50, "The request is not supported.")                                      \
  X(ERROR_BAD_NETPATH, 53, "The network path was not found.")                                      \
  X(ERROR_PRINT_CANCELLED, 63, "Your file waiting to be printed was deleted.")                     \
  X(ERROR_FILE_EXISTS, 80, "The file exists.")                                                     \
  X(ERROR_INVALID_PARAMETER, 87, "The parameter is incorrect.")                                    \
  X(ERROR_BROKEN_PIPE, 109, "The pipe has been ended.")                                            \
  X(ERROR_OPEN_FAILED, 110, "The system cannot open the device or file specified.")                \
  X(ERROR_BUFFER_OVERFLOW, 111, "The file name is too long.")                                      \
  X(ERROR_DISK_FULL, 112, "There is not enough space on the disk.")                                \
  X(ERROR_CALL_NOT_IMPLEMENTED, 120, "This function is not supported on this system.")             \
  X(ERROR_SEM_TIMEOUT, 121, "The semaphore timeout period has expired.")                           \
  X(ERROR_INSUFFICIENT_BUFFER, 122, "The data area passed to a system call is too small.")         \
  X(ERROR_INVALID_NAME, 123, "The filename, directory name, or volume label syntax is incorrect.") \
  X(ERROR_INVALID_LEVEL, 124, "The system call level is not correct.")                             \
  X(ERROR_MOD_NOT_FOUND, 126, "The specified module could not be found.")                          \
  X(ERROR_PROC_NOT_FOUND, 127, "The specified procedure could not be found.")                      \
  X(ERROR_DIR_NOT_EMPTY, 145, "The directory is not empty.")                                       \
  X(ERROR_NOT_LOCKED, 158, "The segment is already unlocked.")                                     \
  X(ERROR_BAD_PATHNAME, 161, "The specified path is invalid.")                                     \
  X(ERROR_BUSY, 170, "The requested resource is in use.")                                          \
  X(ERROR_ALREADY_EXISTS, 183, "Cannot create a file when that file already exists.")              \
  X(ERROR_BAD_EXE_FORMAT, 193, "%1 is not a valid Win32 application.")                             \
  X(ERROR_ENVVAR_NOT_FOUND, 203,                                                                   \
    "The system could not find the environment option that was entered.")                          \
  X(ERROR_FILENAME_EXCED_RANGE, 206, "The filename or extension is too long.")                     \
  X(ERROR_PIPE_BUSY, 231, "All pipe instances are busy.")                                          \
  X(ERROR_NO_DATA, 232, "The pipe is being closed.")                                               \
  X(ERROR_MORE_DATA, 234, "More data is available.")                                               \
  X(ERROR_NO_MORE_ITEMS, 259, "No more data is available.")                                        \
  X(ERROR_DIRECTORY, 267, "The directory name is invalid.")                                        \
  X(ERROR_NOT_OWNER, 288, "Attempt to release mutex not owned by caller.")                         \
  X(ERROR_TOO_MANY_POSTS, 298, "Too many posts were made to a semaphore.")                         \
  X(ERROR_PARTIAL_COPY, 299,                                                                       \
    "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.")               \
  X(ERROR_MR_MID_NOT_FOUND, 317,                                                                   \
    "The system cannot find message text for message number 0x%1 in the message file for %2.")     \
  X(ERROR_INVALID_ADDRESS, 487, "Attempt to access invalid address.")                              \
  X(ERROR_ARITHMETIC_OVERFLOW, 534, "Arithmetic result exceeded 32 bits.")                         \
  X(ERROR_OPERATION_ABORTED, 995,                                                                  \
    "The I/O operation has been aborted because of either a thread exit or an application "        \
    "request.")                                                                                    \
  X(ERROR_IO_PENDING, 997, "Overlapped I/O operation is in progress.")                             \
  X(ERROR_NOACCESS, 998, "Invalid access to memory location.")                                     \
  X(ERROR_INVALID_MESSAGE, 1002, "The window cannot act on the sent message.")                     \
  X(ERROR_INVALID_FLAGS, 1004, "Invalid flags.")                                                   \
  X(ERROR_NO_TOKEN, 1008, "An attempt was made to reference a token that does not exist.")         \
  X(ERROR_BADDB, 1009, "The configuration registry database is corrupt.")                          \
  X(ERROR_BADKEY, 1010, "The configuration registry key is invalid.")                              \
  X(ERROR_CANTOPEN, 1011, "The configuration registry key could not be opened.")                   \
  X(ERROR_CANTREAD, 1012, "The configuration registry key could not be read.")                     \
  X(ERROR_CANTWRITE, 1013, "The configuration registry key could not be written.")                 \
  X(ERROR_KEY_DELETED, 1018,                                                                       \
    "Illegal operation attempted on a registry key that has been marked for deletion.")            \
  X(ERROR_SERVICE_NOT_ACTIVE, 1062, "The service has not been started.")                           \
  X(ERROR_END_OF_MEDIA, 1100, "The physical end of the tape has been reached.")                    \
  X(ERROR_NO_UNICODE_TRANSLATION, 1113,                                                            \
    "No mapping for the Unicode character exists in the target multi-byte code page.")             \
  X(ERROR_DLL_INIT_FAILED, 1114, "A dynamic link library (DLL) initialization routine failed.")    \
  X(ERROR_NO_ASSOCIATION, 1155,                                                                    \
    "No application is associated with the specified file for this operation.")                    \
  X(ERROR_DLL_NOT_FOUND, 1157,                                                                     \
    "One of the library files needed to run this application cannot be found.")                    \
  X(ERROR_MESSAGE_SYNC_ONLY, 1159, "The message can be used only with synchronous operations.") \
  X(ERROR_DEVICE_NOT_CONNECTED, 1167, "The device is not connected.")                              \
  X(ERROR_NOT_FOUND, 1168, "Element not found.")                                                   \
  X(ERROR_CANCELLED, 1223, "The operation was canceled by the user.")                              \
  X(ERROR_REQUEST_ABORTED, 1235, "The request was aborted.")                                      \
  X(ERROR_PRIVILEGE_NOT_HELD, 1314, "A required privilege is not held by the client.")             \
  X(ERROR_FILE_CORRUPT, 1392, "The file or directory is corrupted and unreadable.")                \
  X(ERROR_INVALID_WINDOW_HANDLE, 1400, "Invalid window handle.")                                   \
  X(ERROR_INVALID_MENU_HANDLE, 1401, "Invalid menu handle.")                                       \
  X(ERROR_INVALID_CURSOR_HANDLE, 1402, "Invalid cursor handle.")                                   \
  X(ERROR_INVALID_ACCEL_HANDLE, 1403, "Invalid accelerator table handle.")                         \
  X(ERROR_INVALID_HOOK_HANDLE, 1404, "Invalid hook handle.")                                       \
  X(ERROR_TLW_WITH_WSCHILD, 1406, "Cannot create a top-level child window.")                       \
  X(ERROR_CANNOT_FIND_WND_CLASS, 1407, "Cannot find window class.")                                \
  X(ERROR_WINDOW_OF_OTHER_THREAD, 1408, "Invalid window; it belongs to other thread.")             \
  X(ERROR_CLASS_ALREADY_EXISTS, 1410, "Class already exists.")                                     \
  X(ERROR_CLASS_DOES_NOT_EXIST, 1411, "Class does not exist.")                                     \
  X(ERROR_CLASS_HAS_WINDOWS, 1412, "Class still has open windows.")                                \
  X(ERROR_INVALID_INDEX, 1413, "Invalid index.")                                                   \
  X(ERROR_INVALID_ICON_HANDLE, 1414, "Invalid icon handle.")                                       \
  X(ERROR_CLIPBOARD_NOT_OPEN, 1418, "Thread does not have a clipboard open.")                      \
  X(ERROR_CONTROL_ID_NOT_FOUND, 1421, "Control ID not found.")                                     \
  X(ERROR_DC_NOT_FOUND, 1425, "Invalid device context (DC) handle.")                               \
  X(ERROR_INVALID_HOOK_FILTER, 1426, "Invalid hook procedure type.")                              \
  X(ERROR_HOOK_NEEDS_HMOD, 1428, "Cannot set nonlocal hook without a module handle.")             \
  X(ERROR_HOOK_NOT_INSTALLED, 1431, "The hook procedure is not installed.")                        \
  X(ERROR_CHILD_WINDOW_MENU, 1436, "Child windows cannot have menus.")                             \
  X(ERROR_NOT_CHILD_WINDOW, 1442, "The window is not a child window.")                             \
  X(ERROR_INVALID_THREAD_ID, 1444, "Invalid thread identifier.")                                   \
  X(ERROR_POPUP_ALREADY_ACTIVE, 1446, "Popup menu already active.")                                \
  X(ERROR_NO_SYSTEM_RESOURCES, 1450,                                                               \
    "Insufficient system resources exist to complete the requested service.")                      \
  X(ERROR_MENU_ITEM_NOT_FOUND, 1456, "Menu item not found.")                                       \
  X(ERROR_TIMEOUT, 1460, "This operation returned because the timeout period expired.")            \
  X(ERROR_INVALID_USER_BUFFER, 1784,                                                               \
    "The supplied user buffer is not valid for the requested operation.")                          \
  X(ERROR_INVALID_PRINTER_NAME, 1801, "The printer name is invalid.")                              \
  X(ERROR_INVALID_DATATYPE, 1804, "The specified datatype is invalid.")                            \
  X(ERROR_RESOURCE_DATA_NOT_FOUND, 1812,                                                           \
    "The specified image file did not contain a resource section.")                                \
  X(ERROR_RESOURCE_TYPE_NOT_FOUND, 1813,                                                           \
    "The specified resource type cannot be found in the image file.")                              \
  X(ERROR_RESOURCE_NAME_NOT_FOUND, 1814,                                                           \
    "The specified resource name cannot be found in the image file.")                              \
  X(ERROR_RESOURCE_LANG_NOT_FOUND, 1815,                                                           \
    "The specified resource language ID cannot be found in the image file.")                       \
  X(ERROR_NOT_ENOUGH_QUOTA, 1816, "Not enough quota is available to process this command.")        \
  X(ERROR_INVALID_PRINTER_STATE, 1906, "The state of the printer is invalid.")                     \
  X(ERROR_SPL_NO_STARTDOC, 3003, "No startdoc was issued.")                                        \
  X(ERROR_INVALID_OPERATION, 4317, "The operation identifier is not valid.")

#endif  // PLATFORM_SYSTEM_WIN_ERROR_LIST_H_
