// host_files.h - the emulated machine's disks: the host root, the drive map, the current
// directory, disk faults, and the translation of Windows paths to host paths.
//
// "X:\dir\file" maps to a host folder per drive letter. C: always exists, at <root>/c;
// Z: is the host's "/". Names are looked up without case, as on Windows. The root is, in order:
// the folder given to SetRoot, the environment variable ZELK_ROOT, $XDG_DATA_HOME/zelk,
// ~/.local/share/zelk.
#pragma once
#include <windef.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace host {

void SetRoot(const std::string& hostFolder);   // resets the drive map and the current directory
std::string Root();

struct DriveSetup {
    std::string hostFolder;
    UINT uType = 3;                 // DRIVE_FIXED
    std::string volumeLabel;
    DWORD dwSerial = 0x1234ABCD;
    std::string fileSystem = "NTFS";
};
void MapDrive(char chLetter, const DriveSetup& setup);
void MapDrive(char chLetter, const std::string& hostFolder, UINT uType = 3);
void UnmapDrive(char chLetter);                // C: cannot be unmapped
bool GetDrive(char chLetter, DriveSetup* pSetup);
std::string DrivesPresent();                   // the mapped letters, upper case, in order

// Free space of a drive as GetDiskFreeSpace(Ex) reports it; without an override the mapped
// folder's file system is asked.
void SetDiskFreeSpace(char chLetter, ULONGLONG ullFreeBytes, ULONGLONG ullTotalBytes = 0);
void ClearDiskFreeSpace(char chLetter);
bool DiskFreeSpaceOverride(char chLetter, ULONGLONG* pFree, ULONGLONG* pTotal);
// A full disk: writing to a file on the drive fails with ERROR_DISK_FULL.
void SetDiskFull(char chLetter, bool bFull = true);
bool IsDiskFull(char chLetter);
// A folder (and everything under it) where nothing can be created, written or deleted, for
// tests that run as root, where the host's own permissions do not stop anything.
void SetReadOnlyFolder(const std::string& windowsPath, bool bReadOnly = true);
bool IsReadOnlyPath(const std::string& fullWindowsPath);

// The Windows folder, where a bare profile file name goes (default "C:\WINDOWS"), and the
// temporary folder GetTempPath reports (default "C:\TEMP\").
void SetWindowsDirectory(const std::string& windowsPath);
std::string WindowsDirectory();
void SetTempDirectory(const std::string& windowsPath);
std::string TempDirectory();

// The process's current directory, per drive as on Windows ("C:\dir"). Default: the host's
// working directory seen through Z:.
std::string CurrentDirectory();
std::string DriveCurrentDirectory(char chLetter);
void SetCurrentDirectoryRaw(const std::string& fullWindowsPath);   // no checks

// Windows path handling. FullWindowsPath makes a path absolute ("C:\a\b") against the current
// directory, with "." and ".." folded; false (and *pdwError) for a bad path or unmapped drive.
bool FullWindowsPath(const std::string& path, std::string* pFull, DWORD* pdwError);
// The host path for a full Windows path: each existing component is found without case. Where
// the whole path was found as spelt, *pstFound (if given) is its lstat; otherwise its st_mode is 0.
bool HostPathOf(const std::string& fullWindowsPath, std::string* pHostPath, DWORD* pdwError,
                struct stat* pstFound = nullptr);
// Both in one: any Windows path to its host path.
bool ResolvePath(const char* pszWindowsPath, std::string* pHostPath, DWORD* pdwError, std::string* pFull = nullptr,
                 struct stat* pstFound = nullptr);
char DriveOf(const std::string& fullWindowsPath);

// A fresh machine for one test: a new temporary root (removed again by the destructor), the
// default drive map, current directory C:\, no faults, no records.
class TemporaryRoot {
public:
    TemporaryRoot();
    ~TemporaryRoot();
    const std::string& Path() const { return m_path; }
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;

private:
    std::string m_path;
};

// Every setting of this header back to its defaults (keeps the root).
void ResetDisks();

} // namespace host
