#pragma once

// Name orders of the lists the facade hands out: order value 1 ascending by name (bytes compared
// unsigned, a shorter equal beginning first), any other value descending. SortByName gives the
// descending order as the ascending stable order reversed, so equal names come out in reverse.

#include "common/common_export.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <functional>
#include <list>
#include <string>

class VYM_SVC_EXPORT CGroupGreater
{
public:
    explicit CGroupGreater(int order);
    virtual ~CGroupGreater();
    bool operator()(const CGroupBean& a, const CGroupBean& b) const;

private:
    int m_nOrder;
};

class VYM_SVC_EXPORT CCameraGreater
{
public:
    explicit CCameraGreater(int order);
    virtual ~CCameraGreater();
    bool operator()(const CCameraBean& a, const CCameraBean& b) const;

private:
    int m_nOrder;
};

class VYM_SVC_EXPORT CViewGreater
{
public:
    explicit CViewGreater(int order);
    bool operator()(const CViewBean& a, const CViewBean& b) const;

private:
    int m_nOrder;
};

// True when a's name goes before b's in ascending order.
VYM_SVC_EXPORT bool NameLess(const std::string& a, const std::string& b);

// Sorts in place for the order value: 0 leaves the list as it is.
template <class T, class Greater>
void SortByName(std::list<T>& list, int order)
{
    if (order == 0) {
        return;
    }
    list.sort(Greater(1));
    if (order != 1) {
        list.reverse();
    }
}
