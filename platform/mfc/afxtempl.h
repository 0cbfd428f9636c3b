// afxtempl.h - the framework's collection templates: CArray, CList, CMap and the typed pointer
// wrappers. An index or position out of range is reported (ASSERT) and throws
// CInvalidArgException-like CException*, as newer MFC does, instead of corrupting memory.
#pragma once
#include <windows.h>
#include "afx.h"

#include <new>
#include <utility>
#include <vector>

// ---- hashing and comparison helpers ------------------------------------------------------------
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    // The low four bits of an address vary little because of alignment, so they are dropped. Small
    // integer keys therefore share hashes: 0 to 15 all give 0, and 16 to 31 give 1.
    return (UINT)(((DWORD_PTR)key) >> 4);
}
// Hashes the characters; the general template would hash the address, and equal strings in
// different buffers would get different buckets.
template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    UINT nHash = 0;
    // A NULL key and an empty string both give 0. Otherwise each step is hash * 33 + byte,
    // wrapping as unsigned: "AB" gives 65, then 65 * 33 + 66 = 2211. The BYTE cast stops
    // characters above 127 from being added as negative numbers.
    while (key && *key)
        nHash = (nHash << 5) + nHash + (BYTE)*key++;
    return nHash;
}
// CMap names its ARG_KEY explicitly when it calls HashKey, so the reference and the by-value forms
// of CString each need a specialization.
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return HashKey<LPCSTR>((LPCSTR)key);
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return HashKey<LPCSTR>((LPCSTR)key);
}

template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    // Uses the element type's own operator==, so CString elements compare by text but plain char
    // pointers compare by address. A map whose KEY is LPCSTR thus finds an entry only through the
    // same pointer, although its hash is taken from the text.
    return *pElement1 == *pElement2;
}

// ---- CArray --------------------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() : m_nGrowBy(0) {}
    ~CArray() override {}

    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop that runs while i <= GetUpperBound() does nothing.
    INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }

    // New elements are value-initialised (zero for plain types), as MFC clears them.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        // Checked before the cast, because a negative size would turn into a huge size_t.
        if (nNewSize < 0) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        // Shrinking destroys the elements at the end. Growing may move the storage, which
        // invalidates pointers from GetData and references from GetAt or ElementAt.
        m_data.resize((size_t)nNewSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Destroys the elements but keeps the capacity for reuse; FreeExtra afterwards asks the vector
    // to give it back.
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    // An empty vector may return a non-null data pointer, so the empty case is made NULL
    // explicitly.
    const TYPE* GetData() const { return m_data.empty() ? NULL : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? NULL : m_data.data(); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        TYPE copy = newElement;   // the argument may live in this array
        // With 2 elements and index 5 the array grows to 6, and elements 2 to 4 are
        // value-initialised.
        if ((size_t)nIndex >= m_data.size())
            m_data.resize((size_t)nIndex + 1);
        m_data[(size_t)nIndex] = copy;
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        TYPE copy = newElement;
        m_data.push_back(copy);
        return (INT_PTR)m_data.size() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        // The old size is also the index of the first appended element, which is what the caller
        // gets back.
        INT_PTR nOld = GetSize();
        // The temporary copy lets an array be appended to itself; inserting straight from src
        // would read a range that the insertion may move.
        std::vector<TYPE> copy(src.m_data);
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return nOld;
    }
    void Copy(const CArray& src)
    {
        if (this != &src)
            m_data = src.m_data;
    }

    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Inserting past the end grows the array first, as MFC does.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        // A negative index throws, while a count of zero or less with a valid index asserts and
        // leaves the array unchanged.
        if (nIndex < 0 || nCount <= 0) {
            ASSERT(nIndex >= 0 && nCount > 0);
            if (nIndex < 0)
                AfxThrowInvalidArgException();
            return;
        }
        TYPE copy = newElement;
        // With 2 elements, inserting one at index 4 first grows the array to 4 and then inserts,
        // leaving 5. An index equal to the size needs no growth and simply appends.
        if ((size_t)nIndex > m_data.size())
            m_data.resize((size_t)nIndex);
        m_data.insert(m_data.begin() + nIndex, (size_t)nCount, copy);
    }
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray)
    {
        if (!pNewArray || pNewArray->GetSize() == 0)
            return;
        // Copied first so that an array can be inserted into itself.
        std::vector<TYPE> copy(pNewArray->m_data);
        if ((size_t)nStartIndex > m_data.size())
            m_data.resize((size_t)nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // The range may end exactly at the array's end: with 5 elements, RemoveAt(3, 2) is
        // accepted and RemoveAt(3, 3) throws. A count of 0 removes nothing.
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize()) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    // The shared gate for indexed access by GetAt, SetAt, ElementAt and both operators. The size
    // is cast to a signed type so that the comparison with nIndex stays signed.
    size_t Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= (INT_PTR)m_data.size()) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        return (size_t)nIndex;
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy;
};

// ---- CList -----------------------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // A POSITION is the address of one of these nodes. It stays valid while other nodes come and
    // go, and dangles once its own node is removed.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    explicit CList(INT_PTR nBlockSize = 10) : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Node(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return Node(m_pNodeHead)->data; }
    TYPE& GetTail() { return Node(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return Node(m_pNodeTail)->data; }

    TYPE RemoveHead()
    {
        CNode* p = Node(m_pNodeHead);
        // The value is copied out first because Unlink deletes the node.
        TYPE ret = p->data;
        Unlink(p);
        return ret;
    }
    TYPE RemoveTail()
    {
        CNode* p = Node(m_pNodeTail);
        TYPE ret = p->data;
        Unlink(p);
        return ret;
    }

    // On an empty list the head position is NULL, which InsertBefore accepts, so the first element
    // needs no special case. AddTail relies on InsertAfter in the same way.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    void AddHead(CList* pNewList)
    {
        // Walks the source backwards so that its order survives: putting 3, 4 in front of 1, 2
        // adds 4, then 3, and gives 3, 4, 1, 2.
        for (POSITION pos = pNewList->GetTailPosition(); pos;)
            AddHead(pNewList->GetPrev(pos));
    }
    void AddTail(CList* pNewList)
    {
        for (POSITION pos = pNewList->GetHeadPosition(); pos;)
            AddTail(pNewList->GetNext(pos));
    }
    void RemoveAll()
    {
        // Frees nodes directly without relinking neighbours, as the whole chain goes. The next
        // pointer must be read before the delete.
        while (m_pNodeHead) {
            CNode* p = m_pNodeHead;
            m_pNodeHead = p->pNext;
            delete p;
        }
        m_pNodeTail = NULL;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // Returns the element at rPosition and moves rPosition to the following node, or to NULL after
    // the tail, which ends the usual loop. To remove the element just returned, keep a copy of the
    // position from before the call.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = Node((CNode*)rPosition);
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = Node((CNode*)rPosition);
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = Node((CNode*)rPosition);
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = Node((CNode*)rPosition);
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return Node((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node((CNode*)pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(Node((CNode*)position)); }

    // NULL inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        CNode* pAt = (CNode*)position;
        // Link needs two adjacent neighbours: for a given node these are its predecessor and the
        // node itself, for NULL they are nothing and the current head.
        return Link(new CNode{NULL, NULL, newElement}, pAt ? pAt->pPrev : NULL, pAt ? pAt : m_pNodeHead);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* pAt = (CNode*)position;
        return Link(new CNode{NULL, NULL, newElement}, pAt ? pAt : m_pNodeTail, pAt ? pAt->pNext : NULL);
    }

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        // The search begins after startAfter, not at it, so passing the previous result finds the
        // next match and does not return the same node again.
        CNode* p = startAfter ? ((CNode*)startAfter)->pNext : m_pNodeHead;
        TYPE value(searchValue);   // e.g. a CString for a string list searched with a char pointer
        for (; p; p = p->pNext)
            if (CompareElements<TYPE, TYPE>(&p->data, &value))
                return (POSITION)p;
        return NULL;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // An index out of range gives NULL here and does not throw, so the caller must test the
        // result. A valid index costs a walk from the head.
        if (nIndex < 0 || nIndex >= m_nCount)
            return NULL;
        CNode* p = m_pNodeHead;
        while (nIndex--)
            p = p->pNext;
        return (POSITION)p;
    }

protected:
    // Turns an empty list or a NULL position into an exception before anything is dereferenced. It
    // tests for NULL only, so any other position must belong to a live node of this list.
    CNode* Node(CNode* p) const
    {
        if (!p) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        return p;
    }
    // A missing neighbour means that the new node is at that end, so the head or tail pointer is
    // updated instead. In an empty list both are missing and the node becomes head and tail at
    // once.
    POSITION Link(CNode* pNew, CNode* pPrev, CNode* pNext)
    {
        pNew->pPrev = pPrev;
        pNew->pNext = pNext;
        if (pPrev)
            pPrev->pNext = pNew;
        else
            m_pNodeHead = pNew;
        if (pNext)
            pNext->pPrev = pNew;
        else
            m_pNodeTail = pNew;
        m_nCount++;
        return (POSITION)pNew;
    }
    // Mirrors Link and then deletes the node, so data still needed must be copied out before the
    // call.
    void Unlink(CNode* p)
    {
        if (p->pPrev)
            p->pPrev->pNext = p->pNext;
        else
            m_pNodeHead = p->pNext;
        if (p->pNext)
            p->pNext->pPrev = p->pPrev;
        else
            m_pNodeTail = p->pPrev;
        delete p;
        m_nCount--;
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
};

// ---- CMap -------------------------------------------------------------------------------------------
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        // Holds the bucket index, already reduced modulo the table size, not the raw hash.
        // GetNextAssoc depends on this to know which bucket comes next.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    // Starts with 17 buckets, and the bucket array is allocated at the first insertion. The table
    // does not grow with the content, so a large map gets long chains unless InitHashTable is
    // called first.
    explicit CMap(INT_PTR nBlockSize = 10) : m_nCount(0), m_nHashTableSize(17) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        ASSERT(m_nCount == 0 && hashSize > 0);
        // The size may change only while the map is empty, because each entry's chain and stored
        // bucket index were worked out from the old size. Clearing the table makes the next
        // insertion allocate it anew.
        if (m_nCount == 0 && hashSize > 0) {
            m_nHashTableSize = hashSize;
            m_table.clear();
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        // On a miss rValue keeps whatever the caller had in it.
        if (!p)
            return FALSE;
        rValue = p->value;
        return TRUE;
    }
    // Looking up a missing key inserts it with a value-initialised VALUE, so use Lookup to test
    // for presence. SetAt builds on this: an existing key has its value replaced and the count
    // stays the same.
    VALUE& operator[](ARG_KEY key)
    {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        if (!p) {
            if (m_table.empty())
                m_table.assign(m_nHashTableSize, NULL);
            // The new entry goes to the front of its chain. nHash is usable even if the table was
            // empty a moment ago, since GetAssocAt computes it before it looks at the table.
            p = new CAssoc{m_table[nHash], nHash, KEY(key), VALUE()};
            m_table[nHash] = p;
            m_nCount++;
        }
        return p->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        // The table has no buckets before the first insertion or after RemoveAll, so indexing it
        // would be out of bounds.
        if (m_table.empty())
            return FALSE;
        UINT nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        KEY k(key);
        // pp is the address of the link that leads to the current entry, either the bucket slot or
        // the previous entry's pNext. Unlinking is therefore the same assignment at the front and
        // in the middle of a chain.
        for (CAssoc** pp = &m_table[nHash]; *pp; pp = &(*pp)->pNext) {
            if (CompareElements<KEY, KEY>(&(*pp)->key, &k)) {
                CAssoc* p = *pp;
                *pp = p->pNext;
                delete p;
                m_nCount--;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        // head refers to the bucket slot itself, so each step advances the slot to the next entry
        // before the old one is deleted.
        for (CAssoc*& head : m_table)
            while (head) {
                CAssoc* p = head;
                head = p->pNext;
                delete p;
            }
        m_table.clear();
        m_nCount = 0;
    }

    // Iteration in bucket order; the order is fixed for a given content and table size.
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        CAssoc* p = (CAssoc*)rNextPosition;
        if (!p) {
            ASSERT(FALSE);
            AfxThrowInvalidArgException();
        }
        // The start marker is not a real entry and must be replaced by the first one before
        // anything is read through p.
        if (p == (CAssoc*)BEFORE_START_POSITION)
            p = FirstFrom(0);
        rKey = p->key;
        rValue = p->value;
        // Follows the chain, then takes the first non-empty later bucket; NULL ends the iteration.
        // The position already names the next entry, so the key just returned may be removed
        // without upsetting the loop.
        CAssoc* pNext = p->pNext ? p->pNext : FirstFrom(p->nHashValue + 1);
        rNextPosition = (POSITION)pNext;
    }

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
    {
        // For a pointer key 0x120 the hash is 0x12, or 18, and with 17 buckets the entry belongs
        // in bucket 1.
        nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        if (m_table.empty())
            return NULL;
        // Converts the argument to KEY once, so that the comparisons in the chain are between two
        // KEY values, for example two CStrings when ARG_KEY is a char pointer.
        KEY k(key);
        for (CAssoc* p = m_table[nHash]; p; p = p->pNext)
            if (CompareElements<KEY, KEY>(&p->key, &k))
                return p;
        return NULL;
    }
    // Returns the head of the first non-empty chain at or after nBucket, or NULL when there is
    // none, including when nBucket is past the last bucket.
    CAssoc* FirstFrom(UINT nBucket) const
    {
        for (UINT i = nBucket; i < m_table.size(); i++)
            if (m_table[i])
                return m_table[i];
        return NULL;
    }

    std::vector<CAssoc*> m_table;
    INT_PTR m_nCount;
    UINT m_nHashTableSize;
};

// ---- typed pointer wrappers -------------------------------------------------------------------------
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // Views the stored slot itself as a TYPE, so assigning through the reference changes the
    // array. This needs TYPE to be a pointer with the same representation as the base's element.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    // There is no cast on the way in, so the compiler rejects a TYPE that does not convert to the
    // base's element type. The casts back in GetAt rely on that.
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    // The non-const form gives a reference to the slot in the node, while the const form gives a
    // copy of the pointer.
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    // BASE_CLASS has to supply the type names BASE_ARG_KEY, BASE_KEY and BASE_VALUE, which the
    // CMap template above does not define.
    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        // The base fills a reference to its own value type, so a local receives the value and is
        // cast afterwards. A failed lookup leaves rValue untouched.
        typename BASE_CLASS::BASE_VALUE v;
        if (!BASE_CLASS::Lookup(key, v))
            return FALSE;
        rValue = (VALUE)v;
        return TRUE;
    }
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // Key and value are fetched in the base's types and then cast; rPosition is advanced by
        // the base call.
        typename BASE_CLASS::BASE_KEY k;
        typename BASE_CLASS::BASE_VALUE v;
        BASE_CLASS::GetNextAssoc(rPosition, k, v);
        rKey = (KEY)k;
        rValue = (VALUE)v;
    }
};
