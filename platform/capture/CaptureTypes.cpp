#include "CaptureTypes.h"
