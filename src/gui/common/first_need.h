#pragma once

#include <QPointer>

#include <functional>
#include <utility>

// A part of a window that is made the first time it is needed (opened, hovered, used) instead of
// with the window: the frame builds every page, hidden, before the login, and most of a page's
// pop-ups are never opened in a session. The part is made once; the owner's Qt parent ownership
// keeps it, and a part that went with its parent is not made again.
template <class T>
class FirstNeed
{
public:
    using Make = std::function<T*()>;

    FirstNeed() = default;
    explicit FirstNeed(Make make) : m_oMake(std::move(make)) {}

    // How the part is made; set before the first Get.
    void SetMake(Make make) { m_oMake = std::move(make); }

    // The part, made now if it is the first need.
    T* Get()
    {
        if (!m_bMade && m_oMake) {
            m_bMade = true;
            m_pPart = m_oMake();
        }
        return m_pPart.data();
    }

    // The part if it was made, else null: for callers with nothing to do to a part never made.
    T* IfMade() const { return m_pPart.data(); }
    bool Made() const { return m_bMade; }

private:
    Make m_oMake;
    QPointer<T> m_pPart;
    bool m_bMade = false;
};
