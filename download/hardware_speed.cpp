#include "hardware_speed.h"

ULONG ulHardwareDelay;

ULONG HardwareDelay(ULONG ulSpeed) {
    if (ulSpeed > MAX_HW_SPEED)
        ulSpeed = 0; // never weeks of delay from a wrapped subtraction
    return 20000 - ulSpeed * 15000 / MAX_HW_SPEED;
}
