// The demonstration program: grows with what is built.
#include <windows.h>
#include <stdio.h>

int main()
{
    printf("Zelk: platform types ready (RECT %u bytes, BITMAPINFOHEADER %u bytes)\n",
           (unsigned)sizeof(RECT), (unsigned)sizeof(BITMAPINFOHEADER));
    return 0;
}
