// resource.h - ids of the installer's resources.
#define IDD_SETUP 102
#define IDC_HAND_POINTER 131
#define IDI_SETUP 140
