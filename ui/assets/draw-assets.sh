#!/bin/sh
# Draws the quiz's pictures with ImageMagick. Run it from any folder; it
# writes next to itself. The results are committed and built into the program.
set -eu
cd "$(dirname "$0")"

# The owl in a graduation cap standing on a book, 174 x 194, drawn as a
# full-colour JPEG and kept as the pixels the JPEG decodes to, in a 24-bit
# BMP: the same picture, shown without an image plug-in or libjpeg.
convert -size 174x194 xc:'#fffdf4' \
  -fill '#7a1f1f' -stroke '#3d0f0f' -draw 'polygon 14,160 87,146 160,160 160,186 87,172 14,186' \
  -fill '#f4eedc' -stroke '#9a8f70' -draw 'polygon 20,160 87,148 87,170 20,180' \
  -draw 'polygon 154,160 87,148 87,170 154,180' \
  -stroke '#3d0f0f' -draw 'line 87,148 87,172' \
  -fill '#8b5a2b' -stroke '#4a2c10' -draw 'ellipse 87,108 44,48 0,360' \
  -fill '#d9b98c' -stroke none -draw 'ellipse 87,122 28,32 0,360' \
  -stroke '#a57c4f' -strokewidth 2 -fill none \
  -draw 'arc 73,108 87,120 0,180' -draw 'arc 87,108 101,120 0,180' \
  -draw 'arc 73,124 87,136 0,180' -draw 'arc 87,124 101,136 0,180' \
  -strokewidth 1 -fill '#8b5a2b' -stroke '#4a2c10' -draw 'ellipse 87,66 40,32 0,360' \
  -fill '#ffffff' -stroke '#4a2c10' -draw 'circle 71,66 71,50' -draw 'circle 103,66 103,50' \
  -fill '#f2a81d' -stroke none -draw 'circle 71,66 71,57' -draw 'circle 103,66 103,57' \
  -fill '#000000' -draw 'circle 71,66 71,61' -draw 'circle 103,66 103,61' \
  -fill '#ffffff' -draw 'circle 73,63 73,62' -draw 'circle 105,63 105,62' \
  -fill '#e8901a' -stroke '#8a4f00' -draw 'polygon 81,76 93,76 87,90' \
  -fill '#e8901a' -stroke '#8a4f00' -draw 'ellipse 70,152 9,5 0,360' -draw 'ellipse 104,152 9,5 0,360' \
  -fill '#222233' -stroke '#000000' -draw 'polygon 87,14 146,30 87,46 28,30' \
  -draw 'rectangle 64,34 110,44' \
  -stroke '#e0b000' -strokewidth 2 -draw 'line 87,30 138,40' -draw 'line 138,40 138,62' \
  -fill '#e0b000' -stroke none -draw 'rectangle 135,60 141,70' \
  -quality 92 owl.jpg
convert owl.jpg -type TrueColor BMP3:owl.bmp
rm -f owl.jpg

# The author's portrait, 112 x 152, 24-bit.
convert -size 112x152 gradient:'#cfe3f5'-'#8fb3d9' \
  -fill '#3b2a20' -stroke none -draw 'ellipse 56,62 36,44 0,360' \
  -fill '#2a3d66' -draw 'ellipse 56,150 52,40 180,360' -draw 'rectangle 4,150 108,152' \
  -fill '#f1c9a5' -draw 'rectangle 48,88 64,112' -draw 'ellipse 56,64 26,34 0,360' \
  -fill '#ffffff' -draw 'polygon 44,112 56,128 68,112 56,118' \
  -fill '#3b2a20' -draw 'ellipse 56,36 28,14 180,360' \
  -fill '#2b1d14' -draw 'ellipse 46,60 4,2 0,360' -draw 'ellipse 66,60 4,2 0,360' \
  -stroke '#8c5a3c' -fill none -draw 'line 56,64 54,74' \
  -stroke '#b04a4a' -strokewidth 2 -draw 'arc 48,78 64,86 20,160' \
  -type TrueColor BMP3:portrait.bmp

# The welcome, test and result windows' icon: a desktop computer, 32 x 32, 16 colours.
convert -size 32x32 xc:'#c0c0c0' \
  -fill '#808080' -stroke '#000000' -draw 'rectangle 3,2 28,19' \
  -fill '#0000ff' -stroke '#000000' -draw 'rectangle 6,4 25,16' \
  -fill '#ffffff' -stroke none -draw 'rectangle 8,6 14,7' \
  -fill '#808080' -stroke '#000000' -draw 'rectangle 1,20 30,25' \
  -fill '#00ff00' -stroke none -draw 'point 26,22' \
  -fill '#ffffff' -stroke '#000000' -draw 'polygon 3,27 28,27 30,31 1,31' \
  -stroke '#808080' -draw 'line 5,29 26,29' \
  -colors 16 -type Palette BMP3:window.bmp

# The application icon: a ticked answer box on a blue sheet, 32 x 32, 16 colours.
convert -size 32x32 xc:'#000080' \
  -fill '#ffffff' -stroke '#000000' -draw 'rectangle 5,5 26,26' \
  -fill none -stroke '#008000' -strokewidth 4 -draw 'polyline 8,15 14,22 25,7' \
  -colors 16 -type Palette BMP3:application.bmp

# The Exit button's strip, 36 x 18: an exit door under a small green lamp,
# and its grey disabled copy. Olive is the transparent colour.
door() {  # frame, opening, handle, lamp, lamp rim
  convert -size 18x18 xc:'#808000' \
    -fill "$1" -stroke '#000000' -draw 'rectangle 4,4 13,17' \
    -fill "$2" -stroke none -draw 'rectangle 6,6 11,17' \
    -fill "$3" -draw 'point 10,11' \
    -fill "$4" -stroke "$5" -draw 'rectangle 7,0 10,2' "$6"
}
door '#804000' '#000000' '#ffff00' '#00ff00' '#008000' door-normal.png
door '#808080' '#404040' '#c0c0c0' '#c0c0c0' '#808080' door-grey.png
convert door-normal.png door-grey.png +append -colors 16 -type Palette BMP3:exit.bmp
rm -f door-normal.png door-grey.png
