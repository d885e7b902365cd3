// SPDX-License-Identifier: MIT
// Two windows: lines inserted and deleted in one, characters in the other, each scrolling when
// it fills; then the cursor shapes one after the other, a tone, and a key to end.
#include "console_program/console_program.h"

namespace {

void Pause() { WaitMilliseconds(400); }

// The left window: numbered lines, one inserted and one deleted.
void LineWindow() {
    TextStream& out = StandardOutput();
    SetWindow(3, 3, 38, 10);
    SetBackground(3);
    SetForeground(0);
    ClearWindow();
    for (uint8_t n = 1; n <= 6; ++n) WriteLine(out, "line ", IntToText(n));
    Pause();
    MoveCursor(1, 3);
    InsertLine();  // lines 3-6 move down; the new row 3 is blank
    Write(out, "inserted before line 3");
    Pause();
    MoveCursor(1, 6);
    DeleteLine();  // line 5 goes, line 6 moves up
    Pause();
    MoveCursor(1, 7);
    // Past the window's last row the window scrolls: line 1 leaves at the top.
    for (uint8_t n = 7; n <= 8; ++n) WriteLine(out, "line ", IntToText(n));
}

// The right window: a row of letters with a character inserted and one deleted.
void CharacterWindow() {
    TextStream& out = StandardOutput();
    SetWindow(43, 3, 78, 10);
    SetBackground(4);
    SetForeground(15);
    ClearWindow();
    WriteLine(out, "ABCDEFGHIJ");
    WriteLine(out, "ABCDEFGHIJ");
    Pause();
    MoveCursor(4, 1);
    InsertChar();  // a blank before D
    PutChar('*');
    MoveCursor(4, 2);
    DeleteChar();  // D goes
    Pause();
    MoveCursor(1, 4);
    Write(out, "tab:");
    TabForward();  // to the next tab stop, column 8
    Write(out, "at column 8");
}

// Each cursor shape for a moment, with its name on the bottom row.
void CursorShapes() {
    TextStream& out = StandardOutput();
    SetWindow(1, 13, ScreenWidth(), 13);
    RestoreStartAttr();
    struct Shape {
        void (*set)();
        const char* name;
    };
    const Shape shapes[] = {{UnderlineCursor, "underline"}, {HalfBlockCursor, "half block"},
                            {FullBlockCursor, "full block"}, {HideCursor, "hidden"}};
    for (const Shape& shape : shapes) {
        ClearWindow();
        Write(out, "Cursor: ", shape.name, " ");
        shape.set();
        Pause();
    }
    RestoreCursor();
}

}  // namespace

void ConsoleMain() {
    ClearWindow();
    WriteLine(StandardOutput(), "Windows demo");
    LineWindow();
    CharacterWindow();
    CursorShapes();
    StartTone(440);
    WaitMilliseconds(200);
    StopTone();
    ClearWindow();
    Write(StandardOutput(), "Press a key to end.");
    // DOS takes Ctrl-Break only in its own calls: ask it while no key waits.
    while (!KeyWaiting()) CheckCtrlBreak();
    ReadKeyChar();
    ClearWindow();
    Write(StandardOutput(), "Done.");
}
