#include "start_state.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t kBiosRowsMinusOne = 0x84;

bool NameIs(const uint8_t* name, uint8_t count, const char* wanted) {
    uint8_t i = 0;
    for (; i < count; ++i) {
        if (wanted[i] == '\0' || name[i] != static_cast<uint8_t>(wanted[i])) return false;
    }
    return wanted[i] == '\0';
}

void ParkCursorBelowScreen() {
    Registers regs{};
    regs.ax = 0x0200;
    regs.bx = 0x0000;  // page 0
    regs.dx = 0x1900;  // row 25, column 0
    CallVideoBios(regs);
}

}  // namespace

bool SetUpStartState(const uint8_t* name, uint8_t count) {
    if (NameIs(name, count, "PARK")) {
        ParkCursorBelowScreen();
        return true;
    }
    if (NameIs(name, count, "ROWS0")) {
        PokeByte(kBiosDataSegment, kBiosRowsMinusOne, 0);
        return true;
    }
    return false;
}
