#!/bin/sh
# Wraps an uncompressed BMP with a palette (the 16-colour icons) into an ICO
# file of one image, fully opaque, for the Windows program's resources.
# Usage: icon-from-bitmap.sh IN.bmp OUT.ico
set -eu
in=$1
out=$2

# Little-endian unsigned number of $2 bytes at offset $1 of the BMP.
number() { od -An -t "u$2" -j "$1" -N "$2" "$in" | tr -d ' '; }
# $1 as $2 little-endian bytes.
bytes() {
  n=$1
  i=0
  while [ "$i" -lt "$2" ]; do
    printf "\\$(printf '%03o' $((n % 256)))"
    n=$((n / 256))
    i=$((i + 1))
  done
}

bits_offset=$(number 10 4)
header_size=$(number 14 4)
width=$(number 18 4)
height=$(number 22 4)
depth=$(number 28 2)
colours=$(number 46 4)
[ "$header_size" -eq 40 ] && [ "$depth" -le 8 ] && [ "$(number 30 4)" -eq 0 ] ||
  { echo "$in: not an uncompressed BMP with a palette" >&2; exit 1; }
[ "$colours" -ne 0 ] || colours=$((1 << depth))
xor_size=$(((width * depth + 31) / 32 * 4 * height))
and_size=$(((width + 31) / 32 * 4 * height))
palette_size=$((bits_offset - 14 - 40))
image_size=$((40 + palette_size + xor_size + and_size))

{
  bytes 0 2; bytes 1 2; bytes 1 2                       # icon file, one image
  bytes "$width" 1; bytes "$height" 1; bytes "$colours" 1; bytes 0 1
  bytes 1 2; bytes "$depth" 2; bytes "$image_size" 4; bytes 22 4
  bytes 40 4; bytes "$width" 4; bytes $((height * 2)) 4  # the image and its mask
  dd if="$in" bs=1 skip=26 count=8 2>/dev/null         # planes, depth, compression
  bytes $((xor_size + and_size)) 4
  dd if="$in" bs=1 skip=38 count=16 2>/dev/null        # resolution, colours used and important
  dd if="$in" bs=1 skip=54 count=$((palette_size + xor_size)) 2>/dev/null
  head -c "$and_size" /dev/zero                         # the mask: every pixel opaque
} >"$out"
