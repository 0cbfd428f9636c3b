// files.h - kernel file internals shared by the Win32 calls and the C runtime calls. Internal.
#pragma once
#include <windows.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace zelk {

// A Windows path resolved to the host. On failure the Win32 error is set and false returned.
struct ResolvedPath {
    std::string full;   // "C:\dir\file"
    std::string host;   // "/root/c/dir/file"
    char drive;
    struct stat found {};   // lstat of host where the look-up found the path as spelt; st_mode 0 otherwise
};
bool Resolve(LPCSTR lpPath, ResolvedPath* p);
// stat() of the path as resolved: right after Resolve, the look-up's own lstat stands for it
// where the look-up found the path as spelt and it is no link.
bool StatPath(const ResolvedPath& p, struct stat* pst);

// Nothing may be created, written or deleted here (host read-only folder switch).
bool CheckWritable(const ResolvedPath& p);

// Replaces a file whole with data through a new file of its own beside it (host::WriteFileAtomic):
// the platform's own saves (profiles, shell links). False with the Windows error: a read-only
// file or a folder ERROR_ACCESS_DENIED, a full disk ERROR_DISK_FULL.
bool SaveWholeFile(const ResolvedPath& p, const std::string& data);

// The path names a file marked read-only (no owner write permission), which no one may open for
// writing or cut, root included: true, with ERROR_ACCESS_DENIED set.
bool ReadOnlyRefuses(const ResolvedPath& p);

// Windows-style wildcard match ('*', '?'), without case; "*.*" matches every name.
bool MatchWildcard(const char* pattern, const char* name);

FILETIME FileTimeFromUnix(long long sec, long nsec);

// Whether a file has a mapping or a view in this process: it may then not be cut, emptied or
// deleted (ERROR_USER_MAPPED_FILE, or ERROR_ACCESS_DENIED to delete it).
bool HostFileMapped(const std::string& hostPath);

// A read-only view of a whole host file, held as MapViewOfFile's views are; null for a missing
// or empty file. Freed with UnmapViewOfFile.
const void* ViewHostFile(const std::string& hostPath, size_t* pcbSize);

// Copies cb bytes at p, all in one view, as reading them there would give them, but read from the
// view's file where its pages still show the file, so that the view's pages are not mapped in
// (first touches of pages cost far more than reading a file on some virtual machines). False,
// and nothing to rely on in pOut, where the view's own pages must be read: p not in a view, a
// page the program wrote or that lies past the file's end.
bool ReadViewed(const void* p, size_t cb, void* pOut);
// Whether [p, p + cb) lies in one view that ReadViewed reads from its file (where its pages allow).
bool InReadableView(const void* p, size_t cb);
// Whether [p, p + cb) lies in one view whose pages the program may read (with bWrite: write, a
// copy view), whatever they hold now: the view's handlers make them so at the first touch.
bool ViewAllows(const void* p, size_t cb, bool bWrite);

// The names a search ("C:\dir\*") finds, in FindFirstFile's order, with the attributes the
// folder's entries tell without a stat of each: directory and hidden, never read-only. False
// (and the error set) as FindFirstFile fails. The names are the disk's (UTF-8).
struct FolderName {
    std::string name;
    DWORD dwAttributes;
};
bool ListNames(LPCSTR lpSearch, std::vector<FolderName>* pNames);

// A wide path (cch characters) as an ANSI program names it: each name the ANSI code page holds as
// it is stays, any other is named by its short alias, which leads to it where it exists.
std::string NamingPath(LPCWSTR pwsz, size_t cch);

// A handle open in this process does not share the file for an open with this access (which
// itself shares reading and writing), as CreateFile would fail with ERROR_SHARING_VIOLATION.
bool OpenRefusedByHandles(const ResolvedPath& p, DWORD dwAccess);

} // namespace zelk

namespace zelk {
// A private profile value in full (no buffer limit); false when the key is absent.
bool ReadProfileValue(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName, std::string* pValue);
}
