#pragma once

#include "common/common_export.h"

// Base64 (standard alphabet, "=" padding, no line breaks) over caller-owned buffers. Every
// returned buffer is allocated with new[]; the caller releases it with delete[].

// Zero-terminated base64 text of length bytes; null for null data.
VYM_SVC_EXPORT char* base64Encode(const char* data, unsigned int length);
// Decodes the complete groups of four characters (a trailing partial group is ignored;
// characters outside the alphabet count as 0). With trim, zero bytes at the end are dropped.
// Exactly *resultLength bytes, not zero-terminated; null (and 0) for a null text.
VYM_SVC_EXPORT unsigned char* base64Decode(const char* text, unsigned int* resultLength, int trim);
// A copy of text with its terminating zero; null for null.
VYM_SVC_EXPORT char* strDup(const char* text);
// An uninitialised buffer of strlen(text) + 1 bytes; null for null.
VYM_SVC_EXPORT char* strDupSize(const char* text);
