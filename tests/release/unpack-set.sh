#!/bin/sh
# Unpacks every package of the release set SET (build/packages) into OUT, as its users unpack
# them: the .deb of Debian architecture ARCH into deb-ARCH, the static archive of processor NAME
# into linux-NAME, the zip into win64. There the tests look at them and run their programs.
# usage: unpack-set.sh SET OUT VERSION
set -eu
set_dir=$1
out=$2
version=$3
rm -rf "$out"
mkdir -p "$out"
for deb in "$set_dir"/nibunhou_"$version"_*.deb; do
  arch=${deb##*_}
  arch=${arch%.deb}
  mkdir -p "$out/deb-$arch"
  dpkg-deb -x "$deb" "$out/deb-$arch"
done
for archive in "$set_dir"/nibunhou-"$version"-linux-*.tar.gz; do
  name=${archive##*-linux-}
  name=${name%.tar.gz}
  mkdir -p "$out/linux-$name"
  tar -xzf "$archive" -C "$out/linux-$name"
done
mkdir -p "$out/win64"
(cd "$out/win64" && unzip -q "$set_dir/nibunhou-$version-win64.zip")
echo "unpacked $(ls "$out" | tr '\n' ' ')in $out"
