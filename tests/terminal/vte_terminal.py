#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A VTE terminal (the widget of GNOME Terminal) in a window of its own, for the terminal tests.

    vte_terminal.py COLUMNS ROWS COMMAND [ARGUMENT...]

Runs COMMAND in the terminal and ends, with COMMAND's exit status, when it ends. Needs Debian's
python3-gi and gir1.2-vte-2.91 (so the system's python3, which has them).
"""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import GLib, Gtk, Vte  # noqa: E402


def main():
    columns, rows, command = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    window = Gtk.Window()
    terminal = Vte.Terminal()
    terminal.set_size(columns, rows)
    window.add(terminal)
    window.move(0, 0)
    status = {"code": 1}

    def ended(_terminal, wait_status):
        status["code"] = os.waitstatus_to_exitcode(wait_status) if wait_status >= 0 else 1
        Gtk.main_quit()

    terminal.connect("child-exited", ended)
    window.connect("destroy", lambda _window: Gtk.main_quit())
    terminal.spawn_async(Vte.PtyFlags.DEFAULT, os.getcwd(), command, None,
                         GLib.SpawnFlags.SEARCH_PATH, None, None, -1, None, None, None)
    window.show_all()
    Gtk.main()
    return status["code"]


if __name__ == "__main__":
    sys.exit(main())
