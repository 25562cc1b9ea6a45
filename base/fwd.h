// Forward declarations of the base library's types, for headers that only
// pass them by pointer or reference.
#ifndef BASE_FWD_H_
#define BASE_FWD_H_

template <typename CharT>
class CKL_StringViewTemplate;
using CKL_ByteStringView = CKL_StringViewTemplate<char>;
using CKL_WideStringView = CKL_StringViewTemplate<char16_t>;

class CKL_ByteString;
class CKL_WideString;
class CKL_BinaryBuf;
class CKL_ByteTextBuf;
class CKL_WideTextBuf;
class CKL_Matrix;
class CKL_FloatRect;
class CKL_MemoryMgr;
class CKL_Object;
class CKL_CriticalSection;
class IKL_FileRead;
class IKL_FileWrite;
class IKL_StreamWrite;
class IKL_FileStream;
class IKL_PauseCheck;

#endif  // BASE_FWD_H_
