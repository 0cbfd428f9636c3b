// resource.h - ids of the demonstration's resources.
#define IDD_DEMO     100
#define IDC_SCROLL   1001
#define IDC_PROGRESS 1002
#define IDC_HINT     1003
#define IDC_NAME_LABEL 1004
#define IDC_NAME     1005
