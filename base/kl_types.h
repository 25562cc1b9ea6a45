// Fixed-width types of the core's interfaces.
#ifndef BASE_KL_TYPES_H_
#define BASE_KL_TYPES_H_

#include <cstddef>
#include <cstdint>

using KL_BOOL = int32_t;  // 32-bit boolean: 0 is false, anything else true
using KL_INT8 = int8_t;
using KL_UINT8 = uint8_t;
using KL_BYTE = uint8_t;
using KL_INT16 = int16_t;
using KL_UINT16 = uint16_t;
using KL_WORD = uint16_t;
using KL_INT32 = int32_t;
using KL_UINT32 = uint32_t;
using KL_DWORD = uint32_t;
using KL_INT64 = int64_t;
using KL_UINT64 = uint64_t;
using KL_FLOAT = float;

// File positions and sizes are signed 32-bit values in the stored and
// interface forms; 64-bit arithmetic is used only inside implementations.
using KL_FILESIZE = int32_t;

// A UTF-16 code unit. Wide text is UTF-16 everywhere; wchar_t never crosses an
// interface.
using KL_WCHAR = char16_t;

// Pointer-sized integers for values that carry pointers (message parameters,
// callback records).
using KL_INTPTR = intptr_t;
using KL_UINTPTR = uintptr_t;

#endif  // BASE_KL_TYPES_H_
