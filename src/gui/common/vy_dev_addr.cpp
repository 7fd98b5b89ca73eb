/*
 * A VyEdit of text type taking 1 to kMaxLength characters.
 */
#include "gui/common/vy_dev_addr.h"

VyDevAddr::VyDevAddr(QWidget* parent) : VyEdit(parent)
{
    SetType(TypeText, kMaxLength, 1);
}
