// Ids of the dialog tests' resource script.
#define IDD_MAIN        100
#define IDD_TABS        101
#define IDD_EMPTY       102
#define IDD_CLASSIC     103
#define IDI_APP         140
#define IDC_POINTER     131
#define IDB_STRIPES     150
#define IDR_BLOB        160
#define IDD_KEYS        106

#define IDC_LABEL       1000
#define IDC_NAME        1001
#define IDC_REMEMBER    1002
#define IDC_LIST        1003
#define IDC_SCROLL      1004
#define IDC_PICTURE     1005
#define IDC_DISABLED    1006
// The three radio ids run without a gap, so a first and a last id can name the group.
#define IDC_RADIO1      1007
#define IDC_RADIO2      1008
#define IDC_RADIO3      1009
#define IDC_NOTES       1010
#define IDC_GO          1011
#define IDC_NOTESLABEL  1012

// Leave 201 unused: the string test expects loading it to fail. 200 and 217 fall in different
// blocks of 16.
#define IDS_HELLO       200
#define IDS_QUOTE       217
