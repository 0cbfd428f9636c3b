// resource.h - ids of the installer's resources.
#define IDD_SETUP 102
