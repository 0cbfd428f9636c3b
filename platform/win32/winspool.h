// winspool.h - the printers the machine knows: EnumPrinters and the default printer.
#pragma once
#include "windef.h"
#include "wingdi_print.h"

// The flags for the Flags argument of EnumPrinters. They can be joined: local printers and
// connections together are 0x2 | 0x4 = 0x6.
#define PRINTER_ENUM_DEFAULT     0x00000001
#define PRINTER_ENUM_LOCAL       0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME        0x00000008

// Tested in the Attributes member. The value 0x4 is also PRINTER_ENUM_CONNECTIONS, so the two sets
// must not be mixed.
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_LOCAL   0x00000040

// The strings of a PRINTER_INFO structure lie in the same caller's buffer, behind the array, so
// they are valid for as long as that buffer is.
typedef struct _PRINTER_INFO_1A {
    DWORD Flags;
    LPSTR pDescription;
    LPSTR pName;
    LPSTR pComment;
} PRINTER_INFO_1A, *PPRINTER_INFO_1A, *LPPRINTER_INFO_1A;

typedef struct _PRINTER_INFO_2A {
    LPSTR      pServerName;
    LPSTR      pPrinterName;
    LPSTR      pShareName;
    LPSTR      pPortName;
    LPSTR      pDriverName;
    LPSTR      pComment;
    LPSTR      pLocation;
    // Points into the buffer too; copy the DEVMODE before freeing it if it is to be kept.
    LPDEVMODEA pDevMode;
    LPSTR      pSepFile;
    LPSTR      pPrintProcessor;
    LPSTR      pDatatype;
    LPSTR      pParameters;
    LPVOID     pSecurityDescriptor;
    DWORD      Attributes;
    DWORD      Priority;
    DWORD      DefaultPriority;
    // StartTime and UntilTime are minutes after midnight, in UTC.
    DWORD      StartTime;
    DWORD      UntilTime;
    DWORD      Status;
    DWORD      cJobs;
    DWORD      AveragePPM;
} PRINTER_INFO_2A, *PPRINTER_INFO_2A, *LPPRINTER_INFO_2A;

typedef struct _PRINTER_INFO_4A {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
} PRINTER_INFO_4A, *PPRINTER_INFO_4A, *LPPRINTER_INFO_4A;

typedef PRINTER_INFO_1A PRINTER_INFO_1;
typedef PRINTER_INFO_2A PRINTER_INFO_2;
typedef PRINTER_INFO_4A PRINTER_INFO_4;
typedef LPPRINTER_INFO_1A LPPRINTER_INFO_1;
typedef LPPRINTER_INFO_2A LPPRINTER_INFO_2;
typedef LPPRINTER_INFO_4A LPPRINTER_INFO_4;

// Levels 1, 2 and 4. With too small a buffer: FALSE, ERROR_INSUFFICIENT_BUFFER and the bytes
// needed in *pcbNeeded.
BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned);
// Call once with cbBuf 0 to learn the size, allocate it, then call again; pcReturned counts
// structures, not bytes.
#define EnumPrinters EnumPrintersA
// The default printer's name; FALSE with ERROR_FILE_NOT_FOUND when there is none.
BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);
// The size counts characters, including the terminating null.
#define GetDefaultPrinter GetDefaultPrinterA
