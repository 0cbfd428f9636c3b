// afxcoll.h - the framework's ready-made collections, over the templates of afxtempl.h.
#pragma once
#include <windows.h>
#include "afx.h"
#include "afxtempl.h"

// Gives the array, list and map templates of afxtempl.h fixed element types, so code can use plain
// class names without template arguments. The classes add no data of their own, and storage and
// growth stay in the templates. Where strings are held, the element type is CString but the
// argument type is LPCSTR, so callers pass a character pointer and the collection keeps a string
// object. Collections of void* or CObject* hold bare pointers.
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, LPCSTR> {
public:
    // Declaring Add here hides the base's Add, so both argument forms are spelled out; this one
    // converts the CString to LPCSTR for the base.
    INT_PTR Add(const CString& newElement) { return CArray<CString, LPCSTR>::Add(newElement); }
    INT_PTR Add(LPCSTR newElement) { return CArray<CString, LPCSTR>::Add(newElement); }
};

class CPtrList : public CList<void*, void*> {
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
class CObList : public CList<CObject*, CObject*> {
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
class CStringList : public CList<CString, LPCSTR> {
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, LPCSTR>(nBlockSize) {}
};

// Each map names its key and value types for CTypedPtrMap.
#define ZELK_DECLARE_MAP(name, key, argkey, value, argvalue) \
    class name : public CMap<key, argkey, value, argvalue> { \
    public: \
        typedef key BASE_KEY; \
        typedef argkey BASE_ARG_KEY; \
        typedef value BASE_VALUE; \
        typedef argvalue BASE_ARG_VALUE; \
        explicit name(INT_PTR nBlockSize = 10) : CMap<key, argkey, value, argvalue>(nBlockSize) {} \
    };

// In each expansion the first type of a pair is what is stored and the second is how it is passed.
ZELK_DECLARE_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
ZELK_DECLARE_MAP(CMapPtrToWord, void*, void*, WORD, WORD)
ZELK_DECLARE_MAP(CMapPtrToPtr, void*, void*, void*, void*)
ZELK_DECLARE_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*)
ZELK_DECLARE_MAP(CMapStringToPtr, CString, LPCSTR, void*, void*)
ZELK_DECLARE_MAP(CMapStringToOb, CString, LPCSTR, CObject*, CObject*)
ZELK_DECLARE_MAP(CMapStringToString, CString, LPCSTR, CString, LPCSTR)
#undef ZELK_DECLARE_MAP
