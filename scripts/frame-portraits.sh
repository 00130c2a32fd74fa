#!/usr/bin/env bash
# Frames every photo of a folder of real portraits as the unattended batch
# does and prints a line a photo: framed or the exception and its reason, the
# sides where the frame reached past the photo, which the wall filled and
# which were refused, any side left white, and the eye line's roll before and
# after. With OUT the crops and a contact sheet (contact-sheet.png) go there.
#   scripts/frame-portraits.sh [FOLDER [OUT]] [--size-type 学籍/身份证]
# FOLDER defaults to ../shared/portraits beside the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/../shared/portraits}"
[ $# -gt 0 ] && shift
"$root/scripts/install-deps.sh" >/dev/null
"$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DIDPHOTO_BUILD_TESTS=OFF >/dev/null
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
"$root/build-bench/bench/portrait_report" "$folder" "$@"
