// afx.h - the MFC subset's core: run-time classes, exceptions, diagnostics, CString and files.
#pragma once
#include <windows.h>
#include <tchar.h>
#include <stdarg.h>

#ifndef AFXAPI
#define AFXAPI
#define AFX_CDECL
#define AFX_INLINE inline
#endif

// On Windows the formats are read by the system's C runtime (msvcrt.dll), which knows fewer
// conversions than C99's (no "ll", "hh", "j", "z" or "t"; 64 bits are "I64"): there the compiler
// checks every literal format against what that runtime reads.
#if defined(_WIN32) && defined(__GNUC__)
#define AFX_MSVCRT_FORMAT(f, a) __attribute__((__format__(__ms_printf__, f, a)))
#else
// Elsewhere the macro expands to nothing, and the declarations that carry it compile without this
// check.
#define AFX_MSVCRT_FORMAT(f, a)
#endif

// ---- diagnostics ------------------------------------------------------------------------------
// Always active: reports are recorded by the host and printed, and the program goes on.
BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
// The two numbers are the places of the format and of the first checked argument, counted from 1.
// A member function's hidden this counts as the first, which is why CString::Format below has 2
// and 3, and FormatV has 0 for its va_list.
void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) AFX_MSVCRT_FORMAT(1, 2);
void AFXAPI AfxTraceLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszFormat, ...) AFX_MSVCRT_FORMAT(3, 4);
void AFXAPI AfxDebugBreak();

#define THIS_FILE __FILE__
// The do/while makes the macro a single statement, so it can stand before an else. The condition
// is evaluated once, and a failed one does not stop the code after it.
#define ASSERT(f)           do { if (!(f)) AfxAssertFailedLine(__FILE__, __LINE__); } while (0)
// Since ASSERT evaluates its expression in every build, calls with needed side effects run the
// same under either macro.
#define VERIFY(f)           ASSERT(f)
// Tests the pointer only; the object's AssertValid is not called.
#define ASSERT_VALID(p)     ASSERT((p) != NULL)
// Calls through p, so p must not be NULL here.
#define ASSERT_KINDOF(c, p) ASSERT((p)->IsKindOf(RUNTIME_CLASS(c)))
#define DEBUG_ONLY(f)       (f)
#define TRACE(...)          AfxTraceLine(__FILE__, __LINE__, __VA_ARGS__)
// The text goes through "%s", so a percent sign in it is printed as it stands. In TRACE and TRACE1
// to TRACE3 the first argument is itself the format.
#define TRACE0(sz)          AfxTraceLine(__FILE__, __LINE__, "%s", sz)
#define TRACE1(sz, p1)      AfxTraceLine(__FILE__, __LINE__, sz, p1)
#define TRACE2(sz, p1, p2)  AfxTraceLine(__FILE__, __LINE__, sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) AfxTraceLine(__FILE__, __LINE__, sz, p1, p2, p3)

// An iterator of the framework's lists and maps.
struct __POSITION {};
typedef __POSITION* POSITION;
// A pointer value with all bits set, distinct from NULL and never to be dereferenced.
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObject;
class CArchive;
class CDumpContext;

// ---- run-time class information ---------------------------------------------------------------
struct CRuntimeClass {
    // These five fields are filled by position in IMPLEMENT_RUNTIMECLASS, so their order must
    // match the initializer there.
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF for classes declared without a schema of their own; IMPLEMENT_SERIAL puts its number
    // here.
    UINT m_wSchema;
    // NULL for classes made with IMPLEMENT_DYNAMIC, which cannot be created from their class
    // information.
    CObject* (*m_pfnCreateObject)();
    // Links each class to its base, so a walk along these pointers passes through every ancestor
    // the macros were given.
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// Pastes the name onto "class": RUNTIME_CLASS(CFile) is the address of CFile::classCFile. A class
// without a DECLARE macro of its own would not compile here, as no such member exists.
#define RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))

// Leaves the access at public, so members that follow are public until the next access label.
#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

// Declares the same members as DECLARE_DYNCREATE; the schema number appears only in the matching
// IMPLEMENT_SERIAL.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The initializer holds only constants and addresses, so the compiler can fill the record before
// any code runs, and a base class defined in another source file needs no particular start-up
// order. IMPLEMENT_DYNAMIC(CException, CObject) gives the name "CException", its size, 0xFFFF,
// NULL and the address of CObject::classCObject.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name) }; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

// The class needs a constructor callable without arguments. The object comes from new, and the
// caller receives it as a CObject pointer.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Differs from IMPLEMENT_DYNCREATE only in storing the given schema instead of 0xFFFF.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// The root of the framework's classes. Its virtual destructor lets an object be deleted through a
// CObject pointer, and the virtual GetRuntimeClass lets IsKindOf see the real class behind such a
// pointer. The protected constructor allows it only as a base.
class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() {}
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    virtual void AssertValid() const {}
    virtual BOOL IsSerializable() const { return FALSE; }

protected:
    CObject() {}

private:
    // Deleted copying carries over to derived classes, so files, exceptions and image lists are
    // passed by pointer or reference. A derived class that must be copied has to write its own
    // copy operations.
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;
};

// The object when it is of the class or derived from it, else NULL (NULL stays NULL).
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
// The argument must convert to CObject*. Test the result for NULL before use, as an object of
// another class gives NULL.
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object)))
// The object as the class, unchecked (the framework checks only in debug builds).
#define STATIC_DOWNCAST(class_name, object) ((class_name*)(object))

// ---- CString: a byte string in the ANSI code page ------------------------------------------------
class CString {
public:
    CString();
    CString(const CString& stringSrc);
    // Being noexcept, the move lets standard containers move strings rather than copy them when
    // they grow.
    CString(CString&& stringSrc) noexcept;
    // A single char converts to a string implicitly; with a count, CString('-', 3) is "---".
    CString(char ch, int nRepeat = 1);
    CString(LPCSTR lpsz);
    // Takes a counted run of bytes, so the source needs no terminating zero.
    CString(LPCSTR lpch, int nLength);
    CString(const unsigned char* psz);
    ~CString();

    // Counts bytes, not characters: in a double-byte code page one character can count as two.
    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty();

    char GetAt(int nIndex) const;
    // Returns the char by value, so s[0] = 'x' does not compile; writing goes through SetAt or a
    // buffer.
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    // The pointer is the string's own storage. Changing or destroying the string may leave it
    // dangling, so copy the text if it must outlive that.
    operator LPCSTR() const { return m_pchData; }
    // Use this or an LPCSTR cast in the variable arguments of Format or TRACE: the object holds a
    // pointer and two ints and has its own copy constructor, so it cannot stand for a plain
    // pointer there.
    LPCSTR GetString() const { return m_pchData; }

    const CString& operator=(const CString& stringSrc);
    const CString& operator=(CString&& stringSrc) noexcept;
    const CString& operator=(char ch);
    const CString& operator=(LPCSTR lpsz);
    const CString& operator=(const unsigned char* psz);

    const CString& operator+=(const CString& string);
    const CString& operator+=(char ch);
    const CString& operator+=(LPCSTR lpsz);
    void Append(LPCSTR lpsz, int nLength);

    friend CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend CString AFXAPI operator+(const CString& string, char ch);
    friend CString AFXAPI operator+(char ch, const CString& string);
    friend CString AFXAPI operator+(const CString& string, LPCSTR lpsz);
    friend CString AFXAPI operator+(LPCSTR lpsz, const CString& string);

    // Byte order (unsigned), like strcmp; NoCase folds ASCII letters only.
    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    // Both collating forms use the byte order of Compare and CompareNoCase; no locale takes part.
    int Collate(LPCSTR lpsz) const { return Compare(lpsz); }
    int CollateNoCase(LPCSTR lpsz) const { return CompareNoCase(lpsz); }

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    void AFX_CDECL Format(LPCSTR lpszFormat, ...) AFX_MSVCRT_FORMAT(2, 3);
    // Takes the number of a string resource in place of the format text, so the compiler cannot
    // check the arguments against it.
    void AFX_CDECL Format(UINT nFormatID, ...);
    void AFX_CDECL AppendFormat(LPCSTR lpszFormat, ...) AFX_MSVCRT_FORMAT(2, 3);
    void FormatV(LPCSTR lpszFormat, va_list argList) AFX_MSVCRT_FORMAT(2, 0);

    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR lpszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR lpszTargets);
    // Changes the string in place and hands back a reference, so calls can be chained.
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& Trim(char chTarget) { TrimRight(chTarget); return TrimLeft(chTarget); }
    CString& Trim(LPCSTR lpszTargets) { TrimRight(lpszTargets); return TrimLeft(lpszTargets); }

    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const { return Find(lpszSub, 0); }
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;
    // The position lives in the caller's iStart, not in the string, which stays unchanged;
    // separate scans of one string need only separate variables.
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    // Gives direct access to the storage. GetLength returns the stored m_nLength, so after writing
    // text of another length call ReleaseBuffer to bring that count up to date.
    LPSTR GetBuffer(int nMinBufLength);
    // Asks only for room for the present text, which suits changes in place but not longer text.
    LPSTR GetBuffer() { return GetBuffer(m_nLength); }
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    // No lock is taken: this is GetBuffer under another name, and UnlockBuffer does nothing, not
    // even refresh the length.
    LPSTR LockBuffer() { return GetBuffer(m_nLength); }
    void UnlockBuffer() {}
    void Preallocate(int nLength) { Reserve(nLength); }

    BOOL LoadString(UINT nID);

private:
    void Reserve(int nLength);
    void Assign(LPCSTR lpch, int nLength);

    // While m_nCapacity is 0 this is storage shared with other empty strings, so it must not be
    // written to or freed; a writer needs a buffer of its own first.
    char* m_pchData;
    int m_nLength;
    int m_nCapacity;   // 0: m_pchData points at the shared empty string
};

// Each operator has three forms so that a C string on either side matches exactly. With the
// CString form alone, s == "a" would be ambiguous between converting the literal to CString and
// converting s to a pointer, and the latter would compare addresses.
bool AFXAPI operator==(const CString& s1, const CString& s2);
bool AFXAPI operator==(const CString& s1, LPCSTR s2);
bool AFXAPI operator==(LPCSTR s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, LPCSTR s2);
bool AFXAPI operator!=(LPCSTR s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, LPCSTR s2);
bool AFXAPI operator<(LPCSTR s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, LPCSTR s2);
bool AFXAPI operator>(LPCSTR s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, LPCSTR s2);
bool AFXAPI operator<=(LPCSTR s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, LPCSTR s2);
bool AFXAPI operator>=(LPCSTR s1, const CString& s2);

// CString already holds bytes, so the explicit narrow name is the same type.
typedef CString CStringA;

// ---- exceptions ----------------------------------------------------------------------------------
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // Exceptions are thrown as pointers, and the flag tells Delete whether the object is the
    // heap's to free. Pass FALSE for one on the stack or in static storage.
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    void Delete();
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// Base of the exceptions that carry no data beyond a fixed text. A derived class supplies that
// text through Message; CUserException keeps the one given here.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException() {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

protected:
    virtual LPCSTR Message() const { return "An unknown error occurred."; }
};

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
protected:
    LPCSTR Message() const override { return "Out of memory."; }
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
protected:
    LPCSTR Message() const override { return "An unsupported operation was attempted."; }
};

class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
protected:
    LPCSTR Message() const override { return "Encountered an improper argument."; }
};

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
protected:
    LPCSTR Message() const override { return "A required resource was unavailable."; }
};

class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // Numbered from 0 in this order, with fileNotFound 2 and endOfFile 14. A name inserted in the
    // middle would renumber those after it, so new causes belong at the end.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    // The default of -1 stands for no system error known, as 0 would read as success.
    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCSTR lpszArchiveName = NULL);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCSTR lpszFileName = NULL);
    // Takes a C errno, not a Windows error code, and the two must not be mixed: on Linux errno 5
    // is EIO, while Windows error 5 is access denied.
    static void PASCAL ThrowErrno(int nErrno, LPCSTR lpszFileName = NULL);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// These helpers leave by throwing a pointer, so a handler catches by pointer, such as
// CMemoryException*, and calls Delete when done.
void AFXAPI AfxThrowMemoryException();
void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = NULL);
void AFXAPI AfxThrowNotSupportedException();
void AFXAPI AfxThrowInvalidArgException();
void AFXAPI AfxThrowResourceException();
void AFXAPI AfxThrowUserException();


// ---- files -------------------------------------------------------------------------------------------
class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    // Flags from several groups are combined with OR: modeCreate | modeWrite | shareDenyWrite is
    // 0x1021. The access and share groups hold values, not single bits: modeRead is 0 and
    // shareDenyRead (0x30) contains the bits of shareExclusive and shareDenyWrite. Mask with 0x3
    // or 0x70 and compare, rather than test one flag.
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    // The values of readOnly, hidden, system, directory and archive equal the Windows
    // FILE_ATTRIBUTE_ bits.
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
    // Same numbers as FILE_BEGIN, FILE_CURRENT and FILE_END.
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);   // throws CFileException*
    ~CFile() override;

    // Lends the handle; the object goes on using it, so the caller must not close it.
    operator HANDLE() const { return m_hFile; }

    // Reports failure by its result and through pError when one is given, unlike the constructor
    // that takes a name, which throws.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    // Goes through the virtual Seek, so in a CStdioFile its override runs and the read-ahead stays
    // in step.
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();

    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    // Changes only the recorded name; the file on disk and the open handle are untouched.
    virtual void SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

    static void PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void PASCAL Remove(LPCSTR lpszFileName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

// Text mode (the default; typeBinary turns it off) writes "\n" as CR LF and reads CR LF as "\n",
// as the Windows C runtime does.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);   // throws CFileException*
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    // Up to nMax - 1 characters, up to and with the "\n"; NULL at the end of the file.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // One line without its "\n"; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);
    virtual void WriteString(LPCSTR lpsz);

    // The position calls are overridden along with reading and writing because bytes read ahead
    // into m_buf leave the handle further on than what the caller has consumed.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    // An int, so that the byte 0xFF (255) stays distinct from the end mark.
    int GetByte();          // -1 at the end
    void DropReadAhead();
    BOOL m_bText;
    char m_buf[4096];
    UINT m_nBuf;
    UINT m_nPos;
};

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    // A search loop keeps the result, calls FindNextFile at the top of each pass and then uses the
    // current file: b = FindFile(mask); while (b) { b = FindNextFile(); ... }. The pass in which b
    // turns FALSE still has a file to handle, so testing b before using it would lose the last
    // one.
    virtual BOOL FindFile(LPCSTR pstrName = NULL, DWORD dwUnused = 0);
    // Moves to the next file; FALSE when the file moved to is the last one.
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetRoot() const;
    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    virtual BOOL MatchesMask(DWORD dwMask) const;
    virtual BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    // A fixed answer; the attribute bits are not consulted.
    BOOL IsCompressed() const { return FALSE; }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    HANDLE m_hContext;
    // The entry being looked at and the one after it. Holding one entry in advance is what lets
    // FindNextFile tell that the file it moves to is the last.
    WIN32_FIND_DATAA m_found;
    WIN32_FIND_DATAA m_next;
    BOOL m_bHaveFound;
    BOOL m_bHaveNext;
    CString m_strRoot;
};
