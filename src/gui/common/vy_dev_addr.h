#pragma once

#include "gui/common/vy_edit.h"

// Device address field: free text of 1 to 128 characters.
class VyDevAddr : public VyEdit
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 128;

    explicit VyDevAddr(QWidget* parent = nullptr);
};
