/*
 * Every field takes its in-class default: schedule copy, task id -1, waiting.
 */
#include "gui/playback/task_item_bean.h"

CTaskItemBean::CTaskItemBean() = default;
