// Drives: their list, types, volumes and free space, from the host's drive map.
#include "files.h"

#include <ctype.h>
#include <sys/stat.h>
#include <host.h>

#include <string.h>
#include <sys/statvfs.h>

using namespace zelk;

namespace {

// The drive a root argument names ("C:\", "C:", NULL for the current drive), or 0.
char DriveOfRoot(LPCSTR lpRootPathName)
{
    // A null root means the current drive, read as the first character of the current directory.
    if (!lpRootPathName)
        return host::CurrentDirectory()[0];
    // Only the letter and the colon are looked at, so "c:" and "C:\Data" both give 'C'. The cast
    // matters because isalpha and toupper are undefined for negative char values.
    if (isalpha((unsigned char)lpRootPathName[0]) && lpRootPathName[1] == ':')
        return (char)toupper((unsigned char)lpRootPathName[0]);
    // One leading backslash is a path on the current drive; two begin a network name, which has no
    // drive letter.
    if (lpRootPathName[0] == '\\' && lpRootPathName[1] != '\\')
        return host::CurrentDirectory()[0];
    return 0;
}

// Shared by both free-space calls. The three results are written only on success; on failure the
// last error is set, by Resolve or here, and the callers just return FALSE.
bool FreeSpace(LPCSTR lpDirectoryName, ULONGLONG* pAvail, ULONGLONG* pTotal, ULONGLONG* pFree)
{
    ResolvedPath path;
    if (!Resolve(lpDirectoryName ? lpDirectoryName : "\\", &path))
        return false;
    struct stat st;
    // The name must lead to an existing folder: a file fails here too.
    if (stat(path.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    ULONGLONG ullFree, ullTotal;
    // Sizes set by the host win over the real file system and over the disk-full state checked
    // below.
    if (host::DiskFreeSpaceOverride(path.drive, &ullFree, &ullTotal)) {
        *pAvail = *pFree = ullFree;
        *pTotal = ullTotal;
        return true;
    }
    // statvfs counts blocks in units of f_frsize, and the cast to 64 bits comes before the
    // multiplication so that large volumes do not overflow. f_bavail leaves out blocks reserved
    // for privileged users, which f_bfree includes.
    struct statvfs vfs;
    if (statvfs(path.host.c_str(), &vfs) != 0) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    *pTotal = (ULONGLONG)vfs.f_blocks * vfs.f_frsize;
    // A drive the host made full has nothing free, whatever its folder has.
    bool bFull = host::IsDiskFull(path.drive);
    *pAvail = bFull ? 0 : (ULONGLONG)vfs.f_bavail * vfs.f_frsize;
    *pFree = bFull ? 0 : (ULONGLONG)vfs.f_bfree * vfs.f_frsize;
    return true;
}

} // namespace

BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    ULONGLONG avail = 0, total = 0, free = 0;
    if (!FreeSpace(lpDirectoryName, &avail, &total, &free))
        return FALSE;
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = avail;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = total;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = free;
    return TRUE;
}

// 512-byte sectors, 8 to a cluster; counts that do not fit are cut to 0xFFFFFFFF.
BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                              LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters)
{
    ULONGLONG avail = 0, total = 0, free = 0;
    if (!FreeSpace(lpRootPathName, &avail, &total, &free))
        return FALSE;
    // Must stay the product of the two values reported below, 8 * 512. Division drops a partial
    // cluster: 10,000,000 bytes available give 2441 clusters.
    const ULONGLONG cluster = 4096;
    if (lpSectorsPerCluster)
        *lpSectorsPerCluster = 8;
    if (lpBytesPerSector)
        *lpBytesPerSector = 512;
    if (lpNumberOfFreeClusters)
        *lpNumberOfFreeClusters = (DWORD)min<ULONGLONG, ULONGLONG>(avail / cluster, 0xFFFFFFFFull);
    if (lpTotalNumberOfClusters)
        *lpTotalNumberOfClusters = (DWORD)min<ULONGLONG, ULONGLONG>(total / cluster, 0xFFFFFFFFull);
    return TRUE;
}

DWORD WINAPI GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string letters = host::DrivesPresent();
    // Drives C and D give "C:\", NUL, "D:\", NUL: 8 characters. A buffer of 9 or more takes them
    // with the closing NUL and 8 is returned; a smaller or null one gets 9 and is not touched.
    std::string s;
    for (char c : letters) {
        s += c;
        s += ":\\";
        s += '\0';
    }
    // The length without the final NUL; the size needed when the buffer is too small.
    if (!lpBuffer || nBufferLength < s.size() + 1)
        return (DWORD)s.size() + 1;
    // The NULs inside the list rule out strcpy, which would stop after the first drive.
    memcpy(lpBuffer, s.data(), s.size());
    lpBuffer[s.size()] = '\0';
    return (DWORD)s.size();
}

DWORD WINAPI GetLogicalDrives(void)
{
    // Bit 0 is A, so C and D give 4 + 8 = 12. The shift relies on the letters being upper case.
    DWORD mask = 0;
    for (char c : host::DrivesPresent())
        mask |= 1u << (c - 'A');
    return mask;
}

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName)
{
    // An unusable root and a drive the host does not have give the same answer, and no last error
    // is set here.
    char chDrive = DriveOfRoot(lpRootPathName);
    host::DriveSetup d;
    if (!chDrive || !host::GetDrive(chDrive, &d))
        return DRIVE_NO_ROOT_DIR;
    return d.uType;
}

BOOL WINAPI GetVolumeInformationA(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                                  LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                                  LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize)
{
    char chDrive = DriveOfRoot(lpRootPathName);
    host::DriveSetup d;
    if (!chDrive || !host::GetDrive(chDrive, &d)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // Both buffers are checked before anything is written, so a failure leaves every output as it
    // was. The <= keeps room for the NUL that strcpy adds below: a label of 4 characters needs a
    // size of 5.
    if ((lpVolumeNameBuffer && nVolumeNameSize <= d.volumeLabel.size()) ||
        (lpFileSystemNameBuffer && nFileSystemNameSize <= d.fileSystem.size())) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (lpVolumeNameBuffer)
        strcpy(lpVolumeNameBuffer, d.volumeLabel.c_str());
    if (lpFileSystemNameBuffer)
        strcpy(lpFileSystemNameBuffer, d.fileSystem.c_str());
    if (lpVolumeSerialNumber)
        *lpVolumeSerialNumber = d.dwSerial;
    if (lpMaximumComponentLength)
        *lpMaximumComponentLength = 255;
    if (lpFileSystemFlags)
        *lpFileSystemFlags = 0x00000003;   // case-preserved, case-sensitive search
    return TRUE;
}
