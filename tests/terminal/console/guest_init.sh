#!/bin/busybox sh
# SPDX-License-Identifier: MIT
# The guest's init: it takes commands from the host on the serial port, one a line, and answers
# there. "run CMD" answers "started", runs CMD on tty1 (the console the host takes pictures of)
# and answers "done" with its exit status; "screen" sends the text of tty1's screen and "end";
# "off" powers the machine off.
/bin/busybox --install -s /bin
export PATH=/bin TERM=linux HOME=/
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
# The modules the host put in, a DRM driver for one: its framebuffer console takes over tty1.
for module in $(cat /modules/order); do insmod "/modules/$module"; done
# A user without rights over the consoles, for runs as "su user -c".
mkdir -p /etc
echo 'root:x:0:0:root:/:/bin/sh' > /etc/passwd
echo 'user:x:1000:1000:user:/:/bin/sh' >> /etc/passwd
printf 'root:x:0:\nuser:x:1000:\n' > /etc/group
exec 3<> /dev/ttyS0
stty raw -echo <&3

# A clear screen with two bars of ten blanks on the first row, their backgrounds in the
# console's colour 4 (blue), the emulated VGA's text colour 1, and colour 7 (light grey).
bar() { printf '\033[H\033[2J\033[44m%10s\033[47m%10s\033[0m\n' '' ''; }

echo ready >&3
while read -r verb rest <&3; do
  case $verb in
    run)
      echo started >&3
      (eval "$rest") < /dev/tty1 > /dev/tty1 2>&1
      echo "done $?" >&3
      ;;
    screen) cat /dev/vcs1 >&3; printf '\nend\n' >&3 ;;
    off) poweroff -f ;;
  esac
done
