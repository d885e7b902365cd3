#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes TEXTPAL.ZIP, the FreeDOS package of TEXTPAL.COM, laid out as FreeDOS packages are:

  APPINFO/TEXTPAL.LSM       the package's description (Linux Software Map entry)
  BIN/TEXTPAL.COM           the program
  DOC/TEXTPAL/README.TXT    what it does and how to run it
  DOC/TEXTPAL/LICENSE.TXT   the licence (LICENSE) and the font notice (NOTICE)
  SOURCE/TEXTPAL/SOURCES.ZIP  the whole project as released: in the sources' own git checkout
                             the files git has (tracked, and new ones it does not ignore);
                             elsewhere (sources unpacked from a release) every file but the
                             build folders

Every text file in it is ASCII with CR LF line ends. The entries carry the date of
SOURCE_DATE_EPOCH when it is set, otherwise that of the newest file that goes into the package,
so that the same sources give the same package; an unchanged package is not written again.

  make_package.py --com TEXTPAL.COM --source-root DIR --version "0.10 beta" --output TEXTPAL.ZIP
"""

import argparse
import datetime
import filecmp
import io
import os
import subprocess
import sys
import zipfile

PACKAGE = "TEXTPAL"

# Outside a git checkout, what SOURCES.ZIP leaves out: the build folders at the top (build/,
# build-*/, and dpkg-buildpackage's obj-*/), git's own folder and Python's caches.
TOP_BUILD_PREFIXES = ("build", "obj-")
SKIPPED_NAMES = {".git", "__pycache__"}

LSM_FIELDS = [
    ("Title", "TEXTPAL"),
    ("Version", None),  # from --version
    ("Entered-date", None),  # the package's date
    ("Description", "Show and change the 16 text colours of a VGA adapter"),
    ("Keywords", "palette, colour, color, VGA, DAC, text mode, fade"),
    # The address form of LSM entries: an address, the name in parentheses.
    ("Author", "maintainers@users.noreply.c-seed-ebf3b461.example (textpal developers)"),
    ("Maintained-by", "maintainers@users.noreply.c-seed-ebf3b461.example (textpal developers)"),
    # textpal has no public site; the field says so rather than name one.
    ("Primary-site", "none: not published on a public site"),
    ("Platforms", "DOS (3.0 or later), 386 or later, VGA"),
    ("Copying-policy", "MIT"),
]

# Characters of the licence texts that code page 437 lacks, in their ASCII form.
ASCII_FORMS = {"\u00a9": "(C)"}


def dos_text(text):
    """Text as a DOS file holds it: ASCII, CR LF after every line."""
    for character, replacement in ASCII_FORMS.items():
        text = text.replace(character, replacement)
    text.encode("ascii")  # raises on anything left outside ASCII
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def lsm(version, date):
    values = {"Version": version, "Entered-date": date.isoformat()}
    width = max(len(name) for name, _ in LSM_FIELDS) + 2
    lines = ["Begin3"]
    for name, value in LSM_FIELDS:
        lines.append(f"{name + ':':{width}}{values.get(name, value)}")
    lines.append("End")
    return dos_text("\n".join(lines))


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def own_checkout(root):
    """Whether root is the top of a git checkout (not a folder inside another repository)."""
    try:
        top = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=root, check=True,
                             capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return False
    return os.path.realpath(top) == os.path.realpath(root)


def source_files(root):
    """The (path in the archive, path on disk) of every file of the project, sorted."""
    if own_checkout(root):
        listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], cwd=root, check=True,
                                capture_output=True).stdout.decode().split("\0")
        names = [name for name in listed
                 if name and os.path.isfile(os.path.join(root, name))
                 and not os.path.islink(os.path.join(root, name))]
    else:
        names = []
        for folder, folders, files in os.walk(root):
            top = os.path.samefile(folder, root)
            folders[:] = [f for f in folders if f not in SKIPPED_NAMES
                          and not (top and f.startswith(TOP_BUILD_PREFIXES))]
            names += [os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                      for name in files if not os.path.islink(os.path.join(folder, name))]
    return sorted((name, os.path.join(root, name)) for name in set(names))


def add(archive, name, data, timestamp, executable=False):
    info = zipfile.ZipInfo(name, date_time=timestamp)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = (0o755 if executable else 0o644) << 16
    archive.writestr(info, data)


def sources_zip(sources, timestamp):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, path in sources:
            with open(path, "rb") as f:
                add(archive, name, f.read(), timestamp, os.access(path, os.X_OK))
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--com", required=True, help="the built TEXTPAL.COM")
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    root = args.source_root
    here = os.path.dirname(os.path.abspath(__file__))
    readme_path = os.path.join(here, "README.TXT")
    sources = source_files(root)
    inputs = [args.com, readme_path] + [path for _, path in sources]
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or max(os.path.getmtime(p) for p in inputs)
    moment = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc)
    # Zip keeps even seconds from 1980 on.
    timestamp = (max(moment.year, 1980), moment.month, moment.day, moment.hour, moment.minute,
                 moment.second // 2 * 2)
    licence = "\n\n".join(read_text(os.path.join(root, name)) for name in ["LICENSE", "NOTICE"])
    with open(args.com, "rb") as f:
        program = f.read()

    output = args.output + ".part"
    with zipfile.ZipFile(output, "w") as archive:
        add(archive, f"APPINFO/{PACKAGE}.LSM", lsm(args.version, moment.date()), timestamp)
        add(archive, f"BIN/{PACKAGE}.COM", program, timestamp)
        add(archive, f"DOC/{PACKAGE}/README.TXT",
            dos_text(read_text(readme_path)), timestamp)
        add(archive, f"DOC/{PACKAGE}/LICENSE.TXT", dos_text(licence), timestamp)
        add(archive, f"SOURCE/{PACKAGE}/SOURCES.ZIP", sources_zip(sources, timestamp), timestamp)
    if os.path.exists(args.output) and filecmp.cmp(output, args.output, shallow=False):
        os.remove(output)
    else:
        os.replace(output, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
