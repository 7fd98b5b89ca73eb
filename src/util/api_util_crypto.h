#pragma once

#include "common/common_export.h"

// The scrambler of stored passwords (CCommonUtil::Encrypt and Decrypt wrap it). No key: the
// form only keeps passwords out of plain sight in files and tables.
//
// Scrambles n plain bytes into 2n alphabet characters and a terminating zero (the empty text
// into the marker word). 0; 2 a null buffer; 5 out is smaller than 2n + 1 (13 for n = 0).
VYM_SVC_EXPORT int Text2Cipher(const char* plain, unsigned int length, char* out, unsigned int size);
// The reverse: 0; 1 a decoded byte is a control character (then out holds the bytes before
// it); 2 a null buffer; 5 odd length or out smaller than length / 2 + 1.
VYM_SVC_EXPORT int Cipher2Text(const char* scrambled, unsigned char* out, unsigned int size);
