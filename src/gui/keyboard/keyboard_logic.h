#pragma once

#include "records/api_data_misc.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The network keyboard pages' rules, apart from the widgets: the edit dialogs' number check, the
// panels' edit lookup, edit step and removal walk, and the order in which the selection dialogs
// hand ids to the service. Entries are CNetKBCameraInfo or CNetKBChannelInfo (their m_nNumber).
class KeyboardLogic
{
public:
    static constexpr int kOk = 0;
    static constexpr int kEmpty = 1;  // no number typed
    static constexpr int kTaken = 2;  // another entry holds the number
    static constexpr int kGone = 3;   // the edited entry is no longer in the list

    static constexpr int kMaxCameraNumber = 99999999;
    static constexpr int kMaxChannelNumber = 254;

    // The edit dialogs' OK: an empty text is refused; otherwise the text is clamped into
    // 1..maximum as the number field does when editing ends (into number), and refused when it
    // differs from the entry's own number and another entry holds it.
    static int CheckNumber(const QString& text, int own, const QList<int>& used, int maximum, int* number);

    // The panels' Edit: the position of the last entry carrying number (-1 when none does) and
    // every entry's number, in list order.
    template <class Entry>
    static int FindForEdit(const QList<Entry>& entries, int number, QList<int>* numbers)
    {
        int position = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (numbers != nullptr) {
                numbers->append(entries.at(i).m_nNumber);
            }
            if (entries.at(i).m_nNumber == number) {
                position = i;
            }
        }
        return position;
    }

    // The panels' Edit once the dialog is accepted. A reload may have replaced the list while the
    // dialog was open, so the entry is found again: the last one still carrying the checked number
    // and the edited entry's camera or channel. None left: kGone, nothing sent or changed.
    // Otherwise the service is told first and only on 0 that entry is replaced; the service's code.
    template <class Entry>
    static int ApplyEdit(QList<Entry>& entries, int number, const Entry& edited,
                         const std::function<int(const Entry&)>& modify)
    {
        int position = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).m_nNumber == number && IdOf(entries.at(i)) == IdOf(edited)) {
                position = i;
            }
        }
        if (position < 0) {
            return kGone;
        }
        const int result = modify(edited);
        if (result == 0) {
            entries[position] = edited;
        }
        return result;
    }

    // The camera or decoder channel an entry numbers.
    static unsigned long long IdOf(const CNetKBCameraInfo& entry) { return entry.m_ullCameraId; }
    static unsigned long long IdOf(const CNetKBChannelInfo& entry) { return entry.m_ullChannelId; }

    // The panels' Delete: for each checked number in order, every entry with that number in list
    // order is removed through the service; the walk stops at the first refusal, whose code it
    // returns (entries removed before stay removed). 0 when every removal succeeded.
    template <class Entry>
    static int RemoveChecked(QList<Entry>& entries, const QList<int>& checked, const std::function<int(int)>& remove)
    {
        QList<Entry> removal;
        for (const int number : checked) {
            for (const Entry& entry : entries) {
                if (entry.m_nNumber == number) {
                    removal.append(entry);
                }
            }
        }
        for (const Entry& entry : removal) {
            const int result = remove(entry.m_nNumber);
            if (result != 0) {
                return result;
            }
            entries.removeAll(entry);
        }
        return 0;
    }

    // The ids the camera selection hands over: the camera rows (64-bit values) of the checked rows,
    // the one checked last first.
    static QList<unsigned long long> CameraIds(const QList<QVariant>& checkedInOrder);
    // The ids the channel selection hands over: the channel rows (64-bit values) in check order.
    static QList<unsigned long long> ChannelIds(const QList<QVariant>& checkedInOrder);
    // Whether a tree row's value names a camera or a channel (an unsigned 64-bit value).
    static bool IsLeafValue(const QVariant& value);
};
