#!/bin/sh
# Makes the release set with packaging/build into OUT and unpacks every package of it into
# OUT/unpacked: the .deb of Debian architecture ARCH into deb-ARCH, the static archive of
# processor NAME into linux-NAME, the zip into win64. There the package tests look at them and
# run their programs.
# The set's browser page is PAGE, the page the test build made and its browser test drives, and
# its cross targets' programs come from the test build's cross builds in BUILDS.
# usage: packages-build.sh SOURCE_DIR OUT VERSION PAGE BUILDS
set -eu
source_dir=$1
out=$2
version=$3
rm -rf "$out"
NIBUNHOU_WEB_PAGE=$4 NIBUNHOU_PACKAGE_BUILDS=$5 "$source_dir/packaging/build" "$out"
for deb in "$out"/nibunhou_"$version"_*.deb; do
  arch=${deb##*_}
  arch=${arch%.deb}
  mkdir -p "$out/unpacked/deb-$arch"
  dpkg-deb -x "$deb" "$out/unpacked/deb-$arch"
done
for archive in "$out"/nibunhou-"$version"-linux-*.tar.gz; do
  name=${archive##*-linux-}
  name=${name%.tar.gz}
  mkdir -p "$out/unpacked/linux-$name"
  tar -xzf "$archive" -C "$out/unpacked/linux-$name"
done
mkdir -p "$out/unpacked/win64"
(cd "$out/unpacked/win64" && cmake -E tar xf "../../nibunhou-$version-win64.zip")
