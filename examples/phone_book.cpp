// SPDX-License-Identifier: MIT
// Phone book: a full-screen program as DOS programs were written. A menu bar (F10 or Alt with
// the menu's letter), a list of names and numbers that scrolls under a highlight bar (arrows,
// Page Up and Down, Home, End), dialog windows to edit, add and delete entries with a field
// editor (Ins switches between inserting, with an underline cursor, and overwriting, with a block
// cursor), help on F1, tones for a key that does nothing and for a saved entry. Alt-X ends it
// from anywhere, leaving the screen as it is above the DOS prompt.
#include "console_program/console_program.h"

namespace {

// --- The screen -----------------------------------------------------------------------------

constexpr uint8_t kMenuBarAttr = 0x70;    // black on grey
constexpr uint8_t kHotLetterAttr = 0x74;  // red on grey
constexpr uint8_t kChosenAttr = 0x20;     // black on green: the menu or item chosen
constexpr uint8_t kFrameAttr = 0x1F;      // white on blue
constexpr uint8_t kListAttr = 0x17;       // grey on blue
// Black on bright cyan: a bright background, with attribute bit 7 switched from blinking.
constexpr uint8_t kHighlightAttr = 0xB0;
constexpr uint8_t kStatusAttr = 0x30;      // black on cyan
constexpr uint8_t kStatusKeyAttr = 0x34;   // red on cyan
constexpr uint8_t kDialogAttr = 0x70;      // black on grey
constexpr uint8_t kDialogFrameAttr = 0x7F; // white on grey
constexpr uint8_t kFieldAttr = 0x1F;       // white on blue

// The list's window inside the frame: screen columns 2-79, rows 3-23.
constexpr uint8_t kListLeft = 2, kListTop = 3, kListRight = 79, kListBottom = 23;
constexpr uint8_t kListRows = kListBottom - kListTop + 1;
constexpr uint8_t kNameWidth = 30, kPhoneWidth = 16;

// Box-drawing characters of code page 437: double lines for windows, single ones for menus.
struct Lines {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, across, down;
};
constexpr Lines kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr Lines kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

void FullScreen() { SetWindow(1, 1, ScreenWidth(), ScreenHeight()); }

void UseAttr(uint8_t attr) {
    SetForeground(attr & 0x0F);
    SetBackground(attr >> 4);
}

// Text at a screen cell (column, row from 1) in an attribute.
void PutAt(uint8_t column, uint8_t row, uint8_t attr, const Text& text) {
    FullScreen();
    MoveCursor(column, row);
    UseAttr(attr);
    WriteText(text);
}

Text Repeated(uint8_t ch, uint8_t count) {
    Text text;
    for (uint8_t i = 0; i < count; ++i) text.Append(ch);
    return text;
}

// A frame around the screen cells left..right, top..bottom, with a title in its top edge, and
// the inside blanked.
void DrawBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, const Lines& lines,
             uint8_t attr, const Text& title) {
    const uint8_t inside = static_cast<uint8_t>(right - left - 1);
    Text edge = Repeated(lines.across, inside);
    PutAt(left, top, attr, Text{});
    PutChar(lines.topLeft);
    WriteText(edge);
    PutChar(lines.topRight);
    for (uint8_t row = static_cast<uint8_t>(top + 1); row < bottom; ++row) {
        PutAt(left, row, attr, Text{});
        PutChar(lines.down);
        WriteText(Spaces(inside));
        PutChar(lines.down);
    }
    PutAt(left, bottom, attr, Text{});
    PutChar(lines.bottomLeft);
    WriteText(edge);
    PutChar(lines.bottomRight);
    if (!title.Empty()) {
        PutAt(static_cast<uint8_t>(left + 1 + (inside - title.Length()) / 2), top, attr, title);
    }
}

// Short tones: one for a key that does nothing where it is typed, one for a saved entry.
void Beep() {
    StartTone(220);
    WaitMilliseconds(110);
    StopTone();
}

void Chirp() {
    StartTone(880);
    WaitMilliseconds(55);
    StartTone(1320);
    WaitMilliseconds(55);
    StopTone();
}

// --- Ending ---------------------------------------------------------------------------------

// The step the program puts at the head of the exit chain: attribute bit 7 blinks again for
// the programs after this one, however this one ends (Ctrl-Break included).
ExitStep stepsBefore;

void PutBlinkingBack() {
    SelectBlinking(true);
    SetExitChainHead(stepsBefore);
}

// The status bar gives way to the DOS prompt; the rest of the screen stays as it is.
[[noreturn]] void Quit() {
    FullScreen();
    RestoreStartAttr();
    MoveCursor(1, ScreenHeight());
    ClearToLineEnd();
    Halt(kExitNormal);
}

// The next key: Alt-X ends the program wherever it waits. While no key waits, DOS is asked
// for Ctrl-Break, which it takes only in its own calls; the key word 0000h that the BIOS puts
// in the buffer for Ctrl-Break is passed over.
uint16_t NextKey() {
    for (;;) {
        while (!EnhancedKeyWaiting()) CheckCtrlBreak();
        const uint16_t key = ReadEnhancedKey();
        if (key == Key::Alt('X')) Quit();
        if (key != 0) return key;
    }
}

// --- The phone book -------------------------------------------------------------------------

struct Entry {
    BoundedText<kNameWidth> name;
    BoundedText<kPhoneWidth> phone;
};

constexpr uint8_t kMaxEntries = 40;

constexpr Entry kFirstEntries[] = {
    {"Abbott, Grace", "555-0101"},    {"Baker, Tom", "555-0102"},
    {"Carter, Lynn", "555-0103"},     {"Dalton, Hugh", "555-0104"},
    {"Ellis, Mary", "555-0105"},      {"Foster, Ian", "555-0106"},
    {"Garner, Rose", "555-0107"},     {"Hale, Victor", "555-0108"},
    {"Irving, June", "555-0109"},     {"Jensen, Karl", "555-0110"},
    {"Keller, Ann", "555-0111"},      {"Lowe, Peter", "555-0112"},
    {"Moran, Alice", "555-0113"},     {"Nash, Oliver", "555-0114"},
    {"Owens, Clara", "555-0115"},     {"Parker, Dean", "555-0116"},
    {"Quinn, Edith", "555-0117"},     {"Reyes, Frank", "555-0118"},
    {"Stone, Gwen", "555-0119"},      {"Turner, Hal", "555-0120"},
    {"Upton, Iris", "555-0121"},      {"Vance, Jack", "555-0122"},
    {"Walsh, Kate", "555-0123"},      {"Xavier, Leo", "555-0124"},
    {"Young, Mona", "555-0125"},      {"Zimmer, Ned", "555-0126"},
    {"Archer, Olga", "555-0127"},     {"Bishop, Paul", "555-0128"},
    {"Cole, Rita", "555-0129"},       {"Drake, Sam", "555-0130"},
};

// Set at every start: the emulated PC may run the program more than once in one process.
struct PhoneBook {
    Entry entries[kMaxEntries];
    uint8_t count;
    uint8_t selected;  // the entry under the highlight bar
    uint8_t top;       // the entry on the list's first row
    bool inserting;    // the field editor's mode
} book;

Text ListLine(uint8_t index) {
    const Entry& entry = book.entries[index];
    Text line = " ";
    line.Append(PadRight(entry.name, kNameWidth + 2));
    line.Append(entry.phone);
    return PadRight(line, kListRight - kListLeft + 1);
}

// The entry's line on its row of the list, if the row shows it; blank rows below the last.
void DrawListRow(uint8_t row) {
    const uint8_t index = static_cast<uint8_t>(book.top + row);
    const bool shown = index < book.count;
    PutAt(kListLeft, static_cast<uint8_t>(kListTop + row),
          shown && index == book.selected ? kHighlightAttr : kListAttr,
          shown ? ListLine(index) : Spaces(kListRight - kListLeft + 1));
}

void DrawEntry(uint8_t index) {
    if (index >= book.top && index < book.top + kListRows) DrawListRow(index - book.top);
}

void DrawList() {
    for (uint8_t row = 0; row < kListRows; ++row) DrawListRow(row);
}

// The list's rows move one row up (down) in the list's window, the first (last) row leaving.
void ScrollList(bool up) {
    SetWindow(kListLeft, kListTop, kListRight, kListBottom);
    UseAttr(kListAttr);
    if (up) {
        ScrollUp(1);
    } else {
        ScrollDown(1);
    }
}

// Moves the highlight bar to the entry (cut to the list), scrolling the list a row when the
// entry is the one just past either end, paging it when the entry is further away.
void Select(int16_t index) {
    if (book.count == 0) return;
    if (index < 0) index = 0;
    if (index >= book.count) index = static_cast<int16_t>(book.count - 1);
    const uint8_t old = book.selected;
    if (index == old) {
        Beep();
        return;
    }
    book.selected = static_cast<uint8_t>(index);
    if (index == book.top + kListRows && index == old + 1) {
        ScrollList(true);
        ++book.top;
    } else if (index == book.top - 1 && index == old - 1) {
        ScrollList(false);
        --book.top;
    } else if (index < book.top || index >= book.top + kListRows) {
        book.top = static_cast<uint8_t>(index < book.top ? index : index - kListRows + 1);
        DrawList();
        return;
    }
    DrawEntry(old);
    DrawEntry(book.selected);
}

// --- Menus ----------------------------------------------------------------------------------

enum Command : uint8_t { kNoCommand, kEdit, kNew, kDelete, kSort, kHelp, kAbout };

struct MenuItem {
    const char* label;  // its first letter chooses it
    const char* keyName;
    Command command;
};

struct Menu {
    const char* title;  // its first letter with Alt pulls it down
    uint8_t column;
    const MenuItem* items;
    uint8_t count;
};

constexpr MenuItem kFileItems[] = {{"Sort by name", "", kSort}, {"Exit", "Alt-X", kNoCommand}};
constexpr MenuItem kEntryItems[] = {
    {"Edit...", "Enter", kEdit}, {"New...", "Ins", kNew}, {"Delete...", "Del", kDelete}};
constexpr MenuItem kHelpItems[] = {{"Keys...", "F1", kHelp}, {"About...", "", kAbout}};
constexpr Menu kMenus[] = {{"File", 2, kFileItems, 2}, {"Entry", 8, kEntryItems, 3},
                           {"Help", 15, kHelpItems, 2}};
constexpr uint8_t kMenuCount = 3;
constexpr uint8_t kMenuWidth = 22;

// The menu bar; the menu pulled down (or kMenuCount for none) in the chosen attribute.
void DrawMenuBar(uint8_t open) {
    PutAt(1, 1, kMenuBarAttr, Spaces(ScreenWidth()));
    for (uint8_t m = 0; m < kMenuCount; ++m) {
        const Text title = kMenus[m].title;
        PutAt(kMenus[m].column, 1, m == open ? kChosenAttr : kMenuBarAttr, " ");
        WriteText(title);
        PutChar(' ');
        if (m != open) {
            PutAt(static_cast<uint8_t>(kMenus[m].column + 1), 1, kHotLetterAttr,
                  Text::FromBytes(title.Data(), 1));
        }
    }
    PutAt(66, 1, kMenuBarAttr, "Phone Book 1.0");
}

void DrawStatusBar() {
    struct Hint {
        const char* key;
        const char* action;
    };
    constexpr Hint kHints[] = {{"F1", "Help"},   {"Enter", "Edit"}, {"Ins", "New"},
                               {"Del", "Delete"}, {"F10", "Menu"},  {"Alt-X", "Exit"}};
    // The bar ends in the screen's last cell: writing it scrolls the screen, unless scrolling
    // at the bottom is off, as it is for that cell.
    Console.ScrollAtBottom = 0;
    PutAt(1, ScreenHeight(), kStatusAttr, Spaces(ScreenWidth()));
    Console.ScrollAtBottom = 1;
    MoveCursor(2, ScreenHeight());
    for (const Hint& hint : kHints) {
        UseAttr(kStatusKeyAttr);
        WriteText(hint.key);
        UseAttr(kStatusAttr);
        Write(StandardOutput(), " ", hint.action, "  ");
    }
}

void DrawMainScreen() {
    HideCursor();
    DrawMenuBar(kMenuCount);
    DrawBox(1, 2, ScreenWidth(), ScreenHeight() - 1, kDouble, kFrameAttr, " Phone Book ");
    DrawList();
    DrawStatusBar();
}

void DrawPullDown(uint8_t menu, uint8_t chosen) {
    const Menu& m = kMenus[menu];
    const uint8_t left = static_cast<uint8_t>(m.column - 1);
    DrawBox(left, 2, left + kMenuWidth + 1, static_cast<uint8_t>(m.count + 3), kSingle,
            kMenuBarAttr, Text{});
    for (uint8_t i = 0; i < m.count; ++i) {
        const uint8_t attr = i == chosen ? kChosenAttr : kMenuBarAttr;
        const Text label = m.items[i].label;
        const Text keyName = m.items[i].keyName;
        Text line = " ";
        line.Append(label);
        line = PadRight(line, static_cast<uint8_t>(kMenuWidth - keyName.Length() - 1));
        line.Append(keyName);
        line.Append(' ');
        PutAt(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(3 + i), attr, line);
        if (i != chosen) {
            PutAt(static_cast<uint8_t>(left + 2), static_cast<uint8_t>(3 + i), kHotLetterAttr,
                  Text::FromBytes(label.Data(), 1));
        }
    }
}

bool SameLetter(uint16_t key, const char* text) {
    const uint8_t a = static_cast<uint8_t>(LowByte(key) | 0x20);
    return LowByte(key) != 0 && a == static_cast<uint8_t>(text[0] | 0x20);
}

// The menus from the one pulled down first, until an item is chosen (its command) or Esc
// (kNoCommand); Left and Right go to the neighbouring menu.
Command PullDownMenus(uint8_t menu) {
    uint8_t chosen = 0;
    for (;;) {
        DrawMenuBar(menu);
        DrawPullDown(menu, chosen);
        const Menu& m = kMenus[menu];
        const uint16_t key = NextKey();
        uint8_t next = menu;
        if (key == Key::Escape) break;
        if (key == Key::Enter) {
            if (m.items[chosen].command == kNoCommand) Quit();  // File, Exit
            DrawMainScreen();
            return m.items[chosen].command;
        }
        if (key == Key::Up) chosen = static_cast<uint8_t>((chosen + m.count - 1) % m.count);
        else if (key == Key::Down) chosen = static_cast<uint8_t>((chosen + 1) % m.count);
        else if (key == Key::Left) next = static_cast<uint8_t>((menu + kMenuCount - 1) % kMenuCount);
        else if (key == Key::Right) next = static_cast<uint8_t>((menu + 1) % kMenuCount);
        else {
            bool known = false;
            for (uint8_t i = 0; i < m.count; ++i) {
                if (SameLetter(key, m.items[i].label)) {
                    if (m.items[i].command == kNoCommand) Quit();  // File, Exit
                    DrawMainScreen();
                    return m.items[i].command;
                }
            }
            for (uint8_t i = 0; i < kMenuCount; ++i) {
                if (key == Key::Alt(kMenus[i].title[0])) {
                    next = i;
                    known = true;
                }
            }
            if (!known) Beep();
        }
        if (next != menu) {
            DrawMainScreen();  // the other menu's box covers other cells
            menu = next;
            chosen = 0;
        }
    }
    DrawMainScreen();
    return kNoCommand;
}

// --- Dialogs --------------------------------------------------------------------------------

constexpr uint8_t kDialogLeft = 15, kDialogRight = 66;

void DrawDialog(uint8_t top, uint8_t bottom, const Text& title) {
    DrawBox(kDialogLeft, top, kDialogRight, bottom, kDouble, kDialogFrameAttr, title);
    SetWindow(kDialogLeft + 1, top + 1, kDialogRight - 1, bottom - 1);
    UseAttr(kDialogAttr);
    ClearWindow();
}

void ShowInsertMode() {
    if (book.inserting) {
        UnderlineCursor();
    } else {
        FullBlockCursor();
    }
}

// One line of text being edited in a field of its width at a screen cell.
struct Field {
    uint8_t column, row, width;
    uint8_t chars[kNameWidth];
    uint8_t length;
    uint8_t at;  // the cursor's place, 0..length
};

void DrawField(const Field& field) {
    PutAt(field.column, field.row, kFieldAttr,
          PadRight(Text::FromBytes(field.chars, field.length), field.width));
    FullScreen();
    MoveCursor(static_cast<uint8_t>(field.column + field.at), field.row);
}

// One key for the field: true when the field took it.
bool EditField(Field& field, uint16_t key) {
    const uint8_t ch = LowByte(key);
    if (key == Key::Left && field.at > 0) {
        --field.at;
    } else if (key == Key::Right && field.at < field.length) {
        ++field.at;
    } else if (key == Key::Home) {
        field.at = 0;
    } else if (key == Key::End) {
        field.at = field.length;
    } else if (key == Key::Insert) {
        book.inserting = !book.inserting;
        ShowInsertMode();
    } else if ((key == Key::Backspace && field.at > 0) ||
               (key == Key::Delete && field.at < field.length)) {
        if (key == Key::Backspace) --field.at;
        for (uint8_t i = field.at; i + 1 < field.length; ++i) field.chars[i] = field.chars[i + 1];
        --field.length;
    } else if (ch >= 0x20 && ch != 0x7F && field.at < field.width &&
               (!book.inserting || field.length < field.width)) {
        if (book.inserting) {
            for (uint8_t i = field.length; i > field.at; --i) field.chars[i] = field.chars[i - 1];
            ++field.length;
        } else if (field.at == field.length) {
            ++field.length;
        }
        field.chars[field.at++] = ch;
    } else {
        return false;
    }
    DrawField(field);
    return true;
}

template <uint8_t Capacity>
Field FieldOf(uint8_t column, uint8_t row, const BoundedText<Capacity>& text) {
    Field field{};
    field.column = column;
    field.row = row;
    field.width = Capacity;
    field.length = text.Length();
    for (uint8_t i = 0; i < field.length; ++i) field.chars[i] = text.At(i + 1);
    field.at = field.length;
    return field;
}

// The entry in a dialog with its two fields; true when Enter took it (with a name).
bool EditDialog(Entry& entry, const Text& title) {
    constexpr uint8_t kTop = 8, kFieldColumn = 25;
    DrawDialog(kTop, kTop + 7, title);
    PutAt(kDialogLeft + 3, kTop + 2, kDialogAttr, "Name:");
    PutAt(kDialogLeft + 3, kTop + 4, kDialogAttr, "Phone:");
    PutAt(kDialogLeft + 3, kTop + 6, kDialogAttr, "Enter OK  Esc Cancel  Tab Field  Ins Mode");
    Field fields[2] = {FieldOf(kFieldColumn, kTop + 2, entry.name),
                       FieldOf(kFieldColumn, kTop + 4, entry.phone)};
    DrawField(fields[1]);
    uint8_t current = 0;
    DrawField(fields[current]);
    ShowInsertMode();
    for (;;) {
        const uint16_t key = NextKey();
        if (key == Key::Escape) return false;
        if (key == Key::Enter && fields[0].length > 0) {
            entry.name = BoundedText<kNameWidth>::FromBytes(fields[0].chars, fields[0].length);
            entry.phone = BoundedText<kPhoneWidth>::FromBytes(fields[1].chars, fields[1].length);
            return true;
        }
        if (key == Key::Tab || key == Key::ShiftTab || key == Key::Up || key == Key::Down) {
            current = static_cast<uint8_t>(1 - current);
            DrawField(fields[current]);
        } else if (!EditField(fields[current], key)) {
            Beep();
        }
    }
}

// A dialog of lines of text that a key closes; the key is given back.
uint16_t MessageDialog(const Text& title, const char* const* lines, uint8_t count) {
    constexpr uint8_t kTop = 7;
    DrawDialog(kTop, static_cast<uint8_t>(kTop + count + 3), title);
    for (uint8_t i = 0; i < count; ++i) {
        PutAt(kDialogLeft + 3, static_cast<uint8_t>(kTop + 2 + i), kDialogAttr, lines[i]);
    }
    HideCursor();
    return NextKey();
}

// --- Commands -------------------------------------------------------------------------------

void EditSelected() {
    if (book.count == 0) {
        Beep();
        return;
    }
    if (EditDialog(book.entries[book.selected], " Edit entry ")) Chirp();
    DrawMainScreen();
}

void AddEntry() {
    Entry entry{};
    if (book.count == kMaxEntries) {
        Beep();
    } else if (EditDialog(entry, " New entry ")) {
        book.entries[book.count++] = entry;
        Chirp();
        book.selected = static_cast<uint8_t>(book.count - 1);
        if (book.selected >= book.top + kListRows) book.top = book.selected - kListRows + 1;
    }
    DrawMainScreen();
}

void DeleteSelected() {
    if (book.count == 0) {
        Beep();
        return;
    }
    Text question = "Delete ";
    question.Append(book.entries[book.selected].name);
    question.Append('?');
    constexpr uint8_t kTop = 7;
    DrawDialog(kTop, kTop + 5, " Delete entry ");
    PutAt(kDialogLeft + 3, kTop + 2, kDialogAttr, question);
    PutAt(kDialogLeft + 3, kTop + 3, kDialogAttr, "Y  Yes, delete it     N  No");
    HideCursor();
    for (;;) {
        const uint16_t key = NextKey();
        if (SameLetter(key, "y")) {
            for (uint8_t i = book.selected; i + 1 < book.count; ++i) {
                book.entries[i] = book.entries[i + 1];
            }
            --book.count;
            if (book.selected == book.count && book.selected > 0) --book.selected;
            if (book.top > 0 && book.top + kListRows > book.count) --book.top;
            break;
        }
        if (SameLetter(key, "n") || key == Key::Escape) break;
        Beep();
    }
    DrawMainScreen();
}

bool NameBefore(const Entry& a, const Entry& b) {
    for (uint8_t i = 1; i <= a.name.Length() && i <= b.name.Length(); ++i) {
        if (a.name.At(i) != b.name.At(i)) return a.name.At(i) < b.name.At(i);
    }
    return a.name.Length() < b.name.Length();
}

void SortByName() {
    for (uint8_t i = 1; i < book.count; ++i) {
        const Entry entry = book.entries[i];
        uint8_t j = i;
        for (; j > 0 && NameBefore(entry, book.entries[j - 1]); --j) {
            book.entries[j] = book.entries[j - 1];
        }
        book.entries[j] = entry;
    }
    book.selected = 0;
    book.top = 0;
    DrawMainScreen();
}

void ShowHelp() {
    const char* const lines[] = {
        "Up, Down, PgUp, PgDn,",  "Home, End    move in the list",
        "Enter        edit the entry", "Ins, Del     add, delete an entry",
        "F10, Alt-F, Alt-E, Alt-H    the menus", "Alt-X        end the program"};
    MessageDialog(" Keys ", lines, 6);
    DrawMainScreen();
}

void ShowAbout() {
    const char* const lines[] = {"Phone Book 1.0", "An example of the textpal console library"};
    MessageDialog(" About ", lines, 2);
    DrawMainScreen();
}

void Run(Command command) {
    switch (command) {
    case kEdit: EditSelected(); break;
    case kNew: AddEntry(); break;
    case kDelete: DeleteSelected(); break;
    case kSort: SortByName(); break;
    case kHelp: ShowHelp(); break;
    case kAbout: ShowAbout(); break;
    case kNoCommand: break;
    }
}

}  // namespace

void ConsoleMain() {
    book = PhoneBook{};
    for (const Entry& entry : kFirstEntries) book.entries[book.count++] = entry;
    book.inserting = true;
    stepsBefore = ExitChainHead();
    SetExitChainHead(PutBlinkingBack);
    SelectBlinking(false);
    DrawMainScreen();
    for (;;) {
        const uint16_t key = NextKey();
        switch (key) {
        case Key::Up: Select(book.selected - 1); break;
        case Key::Down: Select(book.selected + 1); break;
        case Key::PgUp: Select(book.selected - (kListRows - 1)); break;
        case Key::PgDn: Select(book.selected + (kListRows - 1)); break;
        case Key::Home: Select(0); break;
        case Key::End: Select(book.count - 1); break;
        case Key::Enter: Run(kEdit); break;
        case Key::Insert: Run(kNew); break;
        case Key::Delete: Run(kDelete); break;
        case Key::F1: Run(kHelp); break;
        case Key::F10: Run(PullDownMenus(0)); break;
        default: {
            bool known = false;
            for (uint8_t m = 0; m < kMenuCount; ++m) {
                if (key == Key::Alt(kMenus[m].title[0])) {
                    Run(PullDownMenus(m));
                    known = true;
                }
            }
            if (!known) Beep();
        }
        }
    }
}
