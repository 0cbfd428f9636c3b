#include "ctl_common.h"
namespace ctl { void RegisterEditClass() {} }
