#pragma once

#include <list>

// A table manager: 0 success, else a result code.
template <class T>
class IManager
{
public:
    virtual ~IManager() = default;
    // Stores a new element and writes the new row's id back into it.
    virtual int AddElement(T& element) = 0;
    virtual int DelElement(int id) = 0;
    virtual int DelElements(const std::list<int>& ids) = 0;
    virtual int ModifyElement(int id, T& element) = 0;
    // The condition, where a manager uses it, is a filter on the manager's own table.
    virtual int QueryElement(const char* condition, std::list<T>* result) = 0;
};

// Paged reading of a large table.
template <class T>
class INavigation
{
public:
    virtual ~INavigation() = default;
    // Remembers the condition as the current query and gives the number of matching rows.
    virtual int Query(const char* condition, unsigned* count) = 0;
    // One page of the current query; count 0 reads every row from the start.
    virtual int GetItems(int offset, unsigned count, std::list<T>& result) = 0;
};
