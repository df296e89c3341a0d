#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing
# (locales-all lets the tests prove that numbers ignore a decimal-comma locale;
# clang and libclang-rt-14-dev bring libFuzzer for tests/fuzz; gdal-bin's ogrinfo
# reads saved drawings as another program does).
set -e
pkgs="build-essential cmake libgtest-dev libgmock-dev libbenchmark-dev python3-ezdxf locales-all libcgal-dev libpugixml-dev clang libclang-rt-14-dev libxlsxwriter-dev libcairo2-dev python3-openpyxl python3-html5lib chromium-headless-shell gdal-bin"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
