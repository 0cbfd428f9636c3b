// ccstack.h - the library's stack over the framework's array: element 0 is the bottom.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

template <class T>
class CCStack : public CArray<T, const T&> {
public:
    CCStack() {}
    // Records that hold a stack are copied by value (the saved line state of the layout).
    CCStack(const CCStack& other) { this->Copy(other); }
    CCStack& operator=(const CCStack& other)
    {
        if (this != &other)
            this->Copy(other);
        return *this;
    }

    void Push(const T& t) { this->Add(t); }
    // On an empty stack, or outside it, an assertion and a default element.
    T Pop()
    {
        ASSERT(!IsEmpty());
        if (IsEmpty())
            return T();
        T t = CArray<T, const T&>::GetAt(GetSize() - 1);
        this->RemoveAt(GetSize() - 1);
        return t;
    }
    T GetAt(int i) const
    {
        ASSERT(!IsEmpty());
        if (i < 0 || i >= GetSize())
            return T();
        return CArray<T, const T&>::GetAt(i);
    }
    int  GetSize() const { return (int)CArray<T, const T&>::GetSize(); }
    BOOL IsEmpty() const { return CArray<T, const T&>::GetSize() == 0; }
    void RemoveAll() { CArray<T, const T&>::RemoveAll(); }
};
