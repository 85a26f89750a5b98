/*
 * Defines the program's single device pointer, null until a device exists.
 */
#include "platform/device.h"

Device* device = nullptr;
