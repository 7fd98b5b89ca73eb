/*
 * Special members are defaulted out of line, so copies take every declared field.
 */
#include "gui/playback/file_item_bean.h"

CFileItemBean::CFileItemBean() = default;

CFileItemBean::CFileItemBean(const CFileItemBean& other) = default;

CFileItemBean& CFileItemBean::operator=(const CFileItemBean& other) = default;

CFileItemBean::~CFileItemBean() = default;
