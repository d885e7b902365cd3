#include "host/ctrl_break.h"

#include <signal.h>

#include "platform/emu/machine.h"

namespace {

void PressCtrlBreak(int) { emu::Pc().PressCtrlBreak(); }

}  // namespace

void CatchCtrlC() {
    emu::Pc();  // the machine exists before the handler can run: its creation is not signal-safe
    struct sigaction action = {};
    action.sa_handler = PressCtrlBreak;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}
