/*
 * Implements KeyboardLogic's non-template rules: the edit dialogs' number check, and the turning
 * of checked tree values into the id lists that the selection dialogs hand to the service.
 */
#include "gui/keyboard/keyboard_logic.h"

#include "gui/common/edit_limits.h"

int KeyboardLogic::CheckNumber(const QString& text, int own, const QList<int>& used, int maximum, int* number)
{
    if (text.isEmpty()) {
        return kEmpty;
    }
    const int value = static_cast<int>(EditLimits::ClampNumber(text, static_cast<unsigned long long>(maximum), 1));
    if (number != nullptr) {
        *number = value;
    }
    // The entry's own number is never reported as taken: with own 3 and used {3, 9}, 3 passes and
    // 9 is refused.
    if (value != own && used.contains(value)) {
        return kTaken;
    }
    return kOk;
}

bool KeyboardLogic::IsLeafValue(const QVariant& value)
{
    return value.userType() == QMetaType::ULongLong;
}

QList<unsigned long long> KeyboardLogic::CameraIds(const QList<QVariant>& checkedInOrder)
{
    QList<unsigned long long> ids;
    // Walks backwards, so checked leaf values [a, b, c] give [c, b, a].
    for (auto it = checkedInOrder.crbegin(); it != checkedInOrder.crend(); ++it) {
        if (IsLeafValue(*it)) {
            ids.append(it->toULongLong());
        }
    }
    return ids;
}

QList<unsigned long long> KeyboardLogic::ChannelIds(const QList<QVariant>& checkedInOrder)
{
    QList<unsigned long long> ids;
    // Keeps check order: [a, b, c] gives [a, b, c], with any value that is not an unsigned 64-bit
    // value skipped.
    for (const QVariant& value : checkedInOrder) {
        if (IsLeafValue(value)) {
            ids.append(value.toULongLong());
        }
    }
    return ids;
}
