#!/bin/bash
# Installs a Debian package with apt-get into a root of the test's own: an
# overlay over this machine's root, in a mount namespace of its own, so that
# nothing is installed on the machine itself. Then runs COMMAND... inside it.
# Needs root (mounting). Nothing is downloaded: every dependency must already
# be installed on the machine, as scripts/install-deps does.
#
#   unshare --mount --propagation private bash install_in_own_root.sh DEB WORK COMMAND...
set -euo pipefail
deb=$1 work=$2
shift 2
root=$work/root
mkdir -p "$work/upper" "$work/overlay-work" "$root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/overlay-work" "$root"
for fs in proc sys dev; do mount --rbind "/$fs" "$root/$fs"; done
mount -t tmpfs tmpfs "$root/tmp"
cp "$deb" "$root/tmp/"
# The manual page index is not rebuilt for one page: it takes longer than
# the rest of the installation.
rm -f "$root/var/lib/man-db/auto-update"
package=/tmp/$(basename "$deb")
others=$(chroot "$root" apt-get install --simulate --no-install-recommends "$package" |
  awk '$1 == "Inst" && $2 != "tervox" { print $2 }')
if [ -n "$others" ]; then
  echo "the package needs packages this machine lacks:" $others >&2
  echo "(scripts/install-deps installs what Tervox needs)" >&2
  exit 1
fi
chroot "$root" env DEBIAN_FRONTEND=noninteractive \
  apt-get install --yes --no-install-recommends "$package"
chroot "$root" "$@"
