#!/usr/bin/env bash
# Builds the release tree and makes the Debian package from it:
#   scripts/package.sh      -> build/package/wheelbase_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release >/dev/null
(cd build && cpack -G DEB -B package >/dev/null)
ls build/package/*.deb
