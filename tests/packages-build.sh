#!/bin/sh
# Makes the three release packages with packaging/build into OUT and unpacks each into
# OUT/unpacked/{amd64,arm64,win64}, where the package tests look at them and run their programs.
# usage: packages-build.sh SOURCE_DIR OUT VERSION
set -eu
source_dir=$1
out=$2
version=$3
rm -rf "$out"
"$source_dir/packaging/build" "$out"
mkdir -p "$out/unpacked/amd64" "$out/unpacked/arm64" "$out/unpacked/win64"
dpkg-deb -x "$out/nibunhou_${version}_amd64.deb" "$out/unpacked/amd64"
dpkg-deb -x "$out/nibunhou_${version}_arm64.deb" "$out/unpacked/arm64"
(cd "$out/unpacked/win64" && cmake -E tar xf "../../nibunhou-${version}-win64.zip")
